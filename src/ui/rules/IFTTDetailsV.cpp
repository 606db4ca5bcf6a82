/*
 * Edits one rule of a module: groups of conditions, of which any may hold, and an ordered list of
 * actions. Edits go into the copy() held by EditorPage, and buildBody() turns that copy into
 * cards. A tap starts a dialog or another screen as a task; its result is written into the copy,
 * and changed() queues a rebuild of the whole body. Actions go through editThen(), which returns a
 * new action or null and leaves the rule to its caller. Names and pick lists come from m_module,
 * the snapshot taken on opening, while runSave() looks up the live module.
 */
#include "ui/rules/IFTTDetailsV.h"

#include "core/json/JsonWrite.h"
#include "core/module/ModuleRuleText.h"
#include "core/rules/ConditionGroupState.h"
#include "core/rules/RuleEditing.h"
#include "core/schedule/ScheduleM.h"
#include "core/util/DisplayText.h"
#include "core/util/TextForm.h"
#include "net/commands/CodeLists.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/rpc/ReplyError.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/WCardList.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/rules/RulePickers.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

namespace {

QLabel* detailsLabel(const QString& text, TextStyle style, int weight = -1) {
    auto* l = new EdgeLabel;
    l->setText(text);
    l->setFont(Theme::font(style, weight));
    return l;
}

// "OR" between two groups: a line with the word in its middle.
QWidget* orSeparator(const QString& name, const QString& word) {
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(Space::xl, 0, Space::xl, 0);
    // QFrame draws a plain line in the palette's WindowText colour, so the colour is set there.
    // Both lines get stretch 1, which keeps the word between them centred.
    auto line = [] {
        auto* f = new QFrame;
        f->setFrameShape(QFrame::HLine);
        f->setFixedHeight(1);
        QPalette pal = f->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().outlineVariant);
        f->setPalette(pal);
        return f;
    };
    row->addWidget(line(), 1);
    auto* l = detailsLabel(word, TextStyle::LabelMedium, QFont::Bold);
    l->setObjectName(name + QStringLiteral(".text"));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    l->setPalette(pal);
    row->addWidget(l);
    row->addWidget(line(), 1);
    return w;
}

}  // namespace

// Without a rule in args the page starts from an empty one. The save command is left empty because
// runSave() does the sending.
IFTTDetailsV::IFTTDetailsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : EditorPage<IFTTM>(ctx, QStringLiteral("ruleEditorPage"), args.valueAs<IFTTM>().value_or(IFTTM{}), {}, parent),
      m_mid(args.mid) {
    followModuleLink(m_mid);
    // A copy, not the pointer: the page goes on drawing from this module even after the list was
    // rebuilt or the module left it.
    if (const ModuleVM* m = ctx.modules ? ctx.modules->find(m_mid) : nullptr) m_module = *m;
    m_isNew = true;
    // The rule counts as new unless the module already holds one with the same id. Rules without
    // an id are skipped, so two missing ids never count as a match.
    for (const IFTTM& r : m_module.ruleList())
        if (r.id && r.id == copy().id) m_isNew = false;
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formLayout()->addWidget(m_scroll, 1);
    // This draws the body into m_scroll, so the scroll area has to exist by now.
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

IFTTDetailsV* IFTTDetailsV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    // An unlisted module gives no page at all, so callers must expect null.
    const ModuleVM* m = ctx.modules ? ctx.modules->find(args.mid) : nullptr;
    if (!m) return nullptr;
    if (args.valueAs<IFTTM>()) return new IFTTDetailsV(ctx, args);
    ScreenArgs withNew = args;
    // With no rule passed in, a fresh one is made with an id chosen against the rules the module
    // has now. The arguments are copied first because args is const.
    withNew.value = rules::newRule(rules::firstAvailableId(m->ruleList()));
    return new IFTTDetailsV(ctx, withNew);
}

bool IFTTDetailsV::isDirty() const {
    // A new rule is dirty even when untouched. An existing one is compared by its JSON, so an edit
    // that was changed back by hand counts as clean again.
    return m_isNew || dumpJson(copy().toMap()) != dumpJson(original().toMap());
}

void IFTTDetailsV::retranslate() {
    EditorPage<IFTTM>::retranslate();
    setTitle(tr("If-Then Details"));
    redraw();
}

void IFTTDetailsV::changed() {
    edited();
    scheduleRedraw();
}

void IFTTDetailsV::scheduleRedraw() {
    // After the event that changed the rule: the control that sent it must outlive it.
    if (m_redrawPending) return;
    // Several changes before the event loop runs again share one redraw: the flag stays set until
    // redraw() clears it.
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

void IFTTDetailsV::redraw() {
    m_redrawPending = false;
    // The focused control may belong to the body about to be deleted, so its name is copied now
    // and the pointer is not used afterwards. Focus outside this page is left alone.
    QWidget* focused = QApplication::focusWidget();
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    const int scrollY = m_scroll->verticalScrollBar()->value();
    // QScrollArea deletes the widget it held when it gets a new one, so pointers into the old body
    // are dead after this line.
    m_scroll->setWidget(buildBody());
    m_scroll->verticalScrollBar()->setValue(scrollY);
    // Names carry positions, so focus follows the place and not the item: after the first of two
    // groups is deleted, focus on group0.delete lands on the button of the group that moved up. If
    // no control has the name any more, focus is not restored.
    if (!focusName.isEmpty())
        if (auto* w = m_scroll->widget()->findChild<QWidget*>(focusName)) w->setFocus();
}

QString IFTTDetailsV::repeatPeriodLabel() const {
    const std::optional<int64_t>& rp = copy().rp;
    // No value, zero and negative values all read as disabled; from 1 second on the duration
    // itself is shown.
    if (!rp || *rp < 1) return tr("Disabled");
    return ScheduleM::duration_to_readable(*rp);
}

QWidget* IFTTDetailsV::buildBody() {
    // A reference into the editable copy, good for this build only. The handlers below run later,
    // so they capture this and an index and read copy() again.
    const IFTTM& r = copy();
    const QString p = objectName() + u'.';
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    col->setSpacing(Space::s);

    // Name.
    const bool noName = !r.name || r.name->isEmpty();
    auto* nameCard = new RuleTapCard(p + QStringLiteral("nameCard"));
    nameCard->setTone(noName ? RuleTone::error : RuleTone::plain);
    nameCard->setOnTap([this] { editName(); });
    auto* nameRow = new QHBoxLayout(nameCard);
    nameRow->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
    auto* nameTexts = new QVBoxLayout;
    nameTexts->setSpacing(Space::xxs);
    auto* nameLabel = ruleMuted(tr("Name"));
    nameTexts->addWidget(nameLabel);
    auto* nameText = detailsLabel(noName ? tr("If-Then name cannot be empty") : text::forDisplay(*r.name),
                                  TextStyle::TitleMedium, QFont::DemiBold);
    nameText->setObjectName(p + QStringLiteral("nameText"));
    nameText->setWordWrap(true);
    if (noName) {
        QPalette pal = nameText->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().error);
        nameText->setPalette(pal);
    }
    nameTexts->addWidget(nameText);
    nameRow->addLayout(nameTexts, 1);
    // This local hides the method of the same name from here on, which is why the handler below
    // calls this->editName().
    auto* editName = new IconButton(Glyph::Pencil, p + QStringLiteral("editName"), nullptr, 40, 20);
    editName->setToolTip(tr("Change If-Then name"));
    editName->setAccessibleName(editName->toolTip());
    connect(editName, &QAbstractButton::clicked, this, [this] { this->editName(); });
    nameRow->addWidget(editName);
    col->addWidget(nameCard);

    // A section head: caption, count badge, note.
    auto sectionHead = [&](const QString& caption, const QString& key, int count, const QString& note) {
        col->addSpacing(Space::m);
        auto* head = new QHBoxLayout;
        head->setSpacing(Space::s);
        auto* c = ruleCaption(caption);
        c->setObjectName(p + key + QStringLiteral("Caption"));
        head->addWidget(c);
        if (count > 0) {
            auto* badge = new RuleCountBadge(QString::number(count));
            badge->setObjectName(p + key + QStringLiteral("Count"));
            head->addWidget(badge);
        }
        // The note explains how several entries combine, so a single entry gets the badge "1" but
        // no note, and an empty section gets neither.
        if (count >= 2) {
            auto* n = ruleMuted(note);
            n->setWordWrap(false);
            n->setObjectName(p + key + QStringLiteral("Note"));
            head->addWidget(n);
        }
        head->addStretch(1);
        col->addLayout(head);
    };
    auto addButton = [&](const QString& key, const QString& text, std::function<void()> run) {
        auto* b = makeButton(ButtonKind::Outlined, p + key, nullptr, Glyph::Plus);
        b->setText(text);
        connect(b, &QPushButton::clicked, this, std::move(run));
        col->addWidget(b);
    };

    // Conditions.
    sectionHead(tr("If"), QStringLiteral("if"), int(r.ifs.size()), tr("(any of these happen)"));
    if (r.ifs.isEmpty()) {
        auto* e = ruleMuted(tr("No conditions yet - add one to start."));
        e->setObjectName(p + QStringLiteral("ifEmpty"));
        col->addWidget(e);
    }
    for (int i = 0; i < r.ifs.size(); ++i) {
        col->addWidget(buildGroupCard(i));
        // A separator goes between groups and not after the last: three groups give or0 and or1.
        if (i + 1 < r.ifs.size()) col->addWidget(orSeparator(p + QStringLiteral("or%1").arg(i), tr("OR")));
    }
    // -1 matches no group, so editGroup() opens with no conditions and appends what comes back.
    addButton(QStringLiteral("addGroup"), tr("Add another condition"), [this] { editGroup(-1); });

    // Actions.
    sectionHead(tr("Then"), QStringLiteral("then"), int(r.thens.size()), tr("(all these actions done)"));
    if (r.thens.isEmpty()) {
        auto* e = ruleMuted(tr("No actions yet - add one to define what happens."));
        e->setObjectName(p + QStringLiteral("thenEmpty"));
        col->addWidget(e);
    } else {
        auto* list = new WCardList(p + QStringLiteral("thens"), WCardList::Arrangement::vertical);
        // With a single action there is nothing to reorder.
        list->setReorderable(r.thens.size() >= 2);
        for (int i = 0; i < r.thens.size(); ++i) list->addCard(buildThenCard(i));
        connect(list, &WCardList::moved, this, [this](int from, int to) {
            // The list has moved its card; the rule follows (to counted after the move).
            QList<ThenPtr>& thens = copy().thens;
            if (from < 0 || from >= thens.size() || to < 0 || to >= thens.size()) return;
            // With actions A, B, C, a move from 0 to 2 gives B, C, A, the order the cards already
            // have.
            thens.move(from, to);
            changed();
        });
        col->addWidget(list);
    }
    addButton(QStringLiteral("addThen"), tr("Add another action"), [this] { addAction(); });

    // Advanced.
    if (m_module.supportsIfttRepeatPeriod()) {
        col->addSpacing(Space::m);
        auto* head = ruleCaption(tr("Advanced Settings"));
        col->addWidget(head);
        auto* card = new RuleTapCard(p + QStringLiteral("repeat"));
        card->setOnTap([this] { editRepeatPeriod(); });
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
        row->setSpacing(Space::m);
        auto* icon = new GlyphWidget(Glyph::Repeat, Size::iconXL);
        icon->setColorFn([](const ColorScheme& c) { return c.primary; });
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        auto* t = detailsLabel(tr("Repeat actions while If stays true"), TextStyle::TitleSmall, QFont::DemiBold);
        t->setWordWrap(true);
        texts->addWidget(t);
        texts->addWidget(ruleMuted(tr("Runs Then actions again at this interval only while the If conditions remain true.")));
        row->addLayout(texts, 1);
        // The same limit as in repeatPeriodLabel(), so the badge is marked on exactly when it
        // shows a duration.
        const bool on = r.rp && *r.rp > 0;
        auto* chip = new RuleCountBadge(repeatPeriodLabel(), on);
        chip->setObjectName(p + QStringLiteral("repeatValue"));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(chip, 0, Qt::AlignVCenter);
        col->addWidget(card);
    }
    // Takes up the spare height, so that a short rule keeps its cards together at the top.
    col->addStretch(1);
    return body;
}

QWidget* IFTTDetailsV::buildGroupCard(int index) {
    // index must be a valid group; buildBody() loops over the list to ensure it. The handlers keep
    // the number, which stays right because each change to the groups is followed by a rebuild of
    // all cards.
    const QList<IfPtr>& group = copy().ifs[index];
    const QString name = objectName() + QStringLiteral(".group%1").arg(index);
    const ModuleRuleText texts(m_module);
    auto* card = new RuleTapCard(name);
    card->setOnTap([this, index] { editGroup(index); });
    card->setOnDelete([this, index] { removeGroup(index); });
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::m, Space::m, Space::xs, Space::m);
    row->setSpacing(Space::m);
    auto* badge = new RuleCountBadge(QString::number(index + 1));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(Space::xs);
    for (int j = 0; j < group.size(); ++j) {
        // All conditions in one group must hold, so an "and" chip goes before each one but the
        // first: three conditions give and1 and and2.
        if (j > 0) {
            auto* chip = new RuleCountBadge(tr("and").toUpper(), false);
            chip->setObjectName(name + QStringLiteral(".and%1").arg(j));
            lines->addWidget(chip, 0, Qt::AlignLeading);
        }
        // An empty pointer in the group still gets its line, with no text, so the numbering of the
        // labels matches the positions in the list.
        auto* t = detailsLabel(group[j] ? text::forDisplay(group[j]->tostring_for_ui(texts)) : QString(),
                               TextStyle::BodyMedium);
        t->setObjectName(name + QStringLiteral(".text%1").arg(j));
        t->setWordWrap(true);
        lines->addWidget(t);
    }
    row->addLayout(lines, 1);
    auto* del = new IconButton(Glyph::Trash, name + QStringLiteral(".delete"), nullptr, 36, 18);
    del->setColorFn([](const ColorScheme& c) { return c.error; });
    del->setToolTip(tr("Delete"));
    del->setAccessibleName(del->toolTip());
    // The same operation as the card's own delete handler, so both ways ask for confirmation.
    connect(del, &QAbstractButton::clicked, this, [this, index] { removeGroup(index); });
    row->addWidget(del, 0, Qt::AlignTop);
    return card;
}

QWidget* IFTTDetailsV::buildThenCard(int index) {
    // As with group cards, index must be valid and the number held by the handlers lasts until the
    // next rebuild.
    const ThenPtr& then = copy().thens[index];
    const QString name = objectName() + QStringLiteral(".then%1").arg(index);
    const ModuleRuleText texts(m_module);
    auto* card = new RuleTapCard(name);
    card->setOnTap([this, index] { editAction(index); });
    card->setOnDelete([this, index] { removeAction(index); });
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::m, Space::s, Space::xs, Space::s);
    row->setSpacing(Space::m);
    // A null action is drawn with the glyph for code 0 and an empty text instead of being
    // dereferenced.
    auto* icon = new GlyphWidget(thenGlyph(then ? then->getType().code : 0), Size::iconXL);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    row->addWidget(icon);
    auto* t = detailsLabel(then ? text::forDisplay(then->to_string_for_ui(texts)) : QString(), TextStyle::BodyMedium);
    t->setObjectName(name + QStringLiteral(".text"));
    t->setWordWrap(true);
    // Caps the text at two lines plus 2 pixels: a line spacing of 18 gives 38. Longer descriptions
    // are cut off, which keeps the action cards low.
    t->setMaximumHeight(QFontMetrics(t->font()).lineSpacing() * 2 + 2);
    row->addWidget(t, 1);
    auto* del = new IconButton(Glyph::Trash, name + QStringLiteral(".delete"), nullptr, 36, 18);
    del->setColorFn([](const ColorScheme& c) { return c.error; });
    del->setToolTip(tr("Delete"));
    del->setAccessibleName(del->toolTip());
    connect(del, &QAbstractButton::clicked, this, [this, index] { removeAction(index); });
    row->addWidget(del);
    return card;
}

// ---- operations ----------------------------------------------------------------------------

void IFTTDetailsV::editName() {
    EditNameOptions o;
    o.initialName = copy().name.value_or(QString());
    o.prefixIcon = Glyph::Label;
    // start() delivers the answer only while this page exists, so the handler may use this freely.
    // No name means the dialog gave no answer, and the rule stays as it is.
    start(dEditName2(tr("Change If-Then name"), o), [this](std::optional<QString> name) {
        if (!name) return;
        copy().name = nameAsEdited(copy().name.value_or(QString()), *name);
        changed();
    });
}

void IFTTDetailsV::editGroup(int index) {
    if (!context().navigator) return;
    rules::RuleGroupArgs args;
    // The conditions are cloned, so the other screen can change them without touching this rule; a
    // visit that ends without a result leaves nothing to undo. For -1 the loop is skipped and the
    // screen gets an empty list.
    if (index >= 0 && index < copy().ifs.size())
        for (const IfPtr& c : copy().ifs[index])
            if (c) args.conditions << c->clone();
    start(context().navigator->openForResult<rules::RuleGroupResult>(Screen::ruleConditions,
                                                                      ScreenArgs::record(m_mid, args)),
          [this, index](std::optional<rules::RuleGroupResult> result) {
              if (!result) return;
              QList<QList<IfPtr>>& ifs = copy().ifs;
              // Checked again on return, because the groups may differ from those at the time of
              // opening.
              const bool existing = index >= 0 && index < ifs.size();
              // An empty result deletes an existing group and adds nothing for a new one, so no
              // empty group enters the rule from here. Otherwise the conditions replace group
              // index, or form one new group at the end.
              if (result->conditions.isEmpty()) {
                  if (!existing) return;
                  ifs.removeAt(index);
              } else if (existing) {
                  ifs[index] = result->conditions;
              } else {
                  ifs.append(result->conditions);
              }
              changed();
          });
}

void IFTTDetailsV::removeGroup(int index) {
    ConfirmationOptions o;
    o.title = tr("Delete");
    o.destructive = true;
    o.confirmLabel = tr("Delete");
    start(dConfirmation(tr("Are you sure you want to delete this condition?"), o),
          [this, index](std::optional<bool> yes) {
              // Comparing with true rejects both "no" and a dialog closed without an answer. The
              // index is checked only now, since the list may have become shorter while the
              // question was open.
              if (yes != true || index < 0 || index >= copy().ifs.size()) return;
              copy().ifs.removeAt(index);
              changed();
          });
}

void IFTTDetailsV::addAction() {
    if (!context().navigator) return;
    start(context().navigator->openForResult<rules::RuleActionResult>(Screen::ruleActionType,
                                                                       ScreenArgs::module(m_mid)),
          [this](std::optional<rules::RuleActionResult> fresh) {
              // Adding takes two steps: one screen picks the type, then editThen() fills in the
              // details. Leaving either step without a result adds nothing.
              if (!fresh || !fresh->action) return;
              ThenPtr action = fresh->action;
              // The fresh action is not in the rule yet, so applyEditedAction() will not find it
              // and appends the edited one.
              start(editThen(action), [this, action](ThenPtr edited) { applyEditedAction(action, edited); });
          });
}

void IFTTDetailsV::editAction(int index) {
    if (index < 0 || index >= copy().thens.size()) return;
    // The action itself is remembered and not its index, so the result goes to the right place
    // even if the list was reordered in the meantime.
    ThenPtr action = copy().thens[index];
    start(editThen(action), [this, action](ThenPtr edited) { applyEditedAction(action, edited); });
}

void IFTTDetailsV::applyEditedAction(ThenPtr original, ThenPtr edited) {
    if (!edited) return;
    QList<ThenPtr>& thens = copy().thens;
    // Shared pointers compare by address, so this finds that very action and not another one with
    // equal contents. When it is not in the list, the edited action goes to the end.
    const qsizetype at = thens.indexOf(original);
    if (at < 0 || !original)
        thens.append(edited);
    else
        thens[at] = edited;
    changed();
}

void IFTTDetailsV::removeAction(int index) {
    if (index < 0 || index >= copy().thens.size()) return;
    // Held by pointer across the confirmation, so a changed order cannot make the answer delete a
    // different action.
    ThenPtr action = copy().thens[index];
    ConfirmationOptions o;
    o.title = tr("Delete");
    o.destructive = true;
    o.confirmLabel = tr("Delete");
    start(dConfirmation(tr("Are you sure you want to delete this action?"), o),
          [this, action](std::optional<bool> yes) {
              if (yes != true) return;
              // Removes by address: a second action with the same contents stays, and if the
              // action is already gone nothing is removed.
              copy().thens.removeAll(action);
              changed();
          });
}

void IFTTDetailsV::moveAction(int from, int to) {
    rules::moveItem(copy().thens, from, to);
    changed();
}

void IFTTDetailsV::editRepeatPeriod() {
    // A missing period opens the dialog at zero, and a negative one is raised to zero below.
    const int64_t now = copy().rp.value_or(0);
    start(dEditDuration(std::chrono::seconds(std::max<int64_t>(now, 0)), tr("Repeat actions while If stays true")),
          [this](std::optional<std::chrono::microseconds> picked) {
              if (!picked) return;
              // The cast cuts off fractions of a second: 90.5 seconds become 90.
              rules::setRepeatPeriod(copy(), std::chrono::duration_cast<std::chrono::seconds>(*picked).count());
              changed();
          });
}

// Lets the user edit one action by its type. The result is a new action, or null for "no change";
// the rule itself is not written here. The action is taken by value, so it stays alive while the
// coroutine waits.
QCoro::Task<ThenPtr> IFTTDetailsV::editThen(ThenPtr action) {
    // The page can be deleted while a dialog or screen is open. After such a wait, self must be
    // checked before any member is used.
    QPointer<IFTTDetailsV> self(this);
    if (!action) co_return ThenPtr();
    const ThenType type = action->getType();
    Navigator* nav = context().navigator;
    // The types edited on a screen of their own; the others fall through to the dialogs below.
    const auto screenFor = [&type]() -> std::optional<Screen> {
        if (type == ThenType::SWITCH) return Screen::ruleSwitchAction;
        if (type == ThenType::NOTIFY) return Screen::ruleNotifyAction;
        if (type == ThenType::SMS) return Screen::ruleSmsAction;
        if (type == ThenType::CALL) return Screen::ruleCallAction;
        return std::nullopt;
    };
    if (const std::optional<Screen> screen = screenFor()) {
        if (!nav) co_return ThenPtr();
        // The screen gets a clone, so the action in the rule stays unchanged until the result is
        // applied.
        const ScreenArgs args = ScreenArgs::record(m_mid, rules::RuleActionArgs{action->clone()});
        const std::optional<rules::RuleActionResult> result =
            co_await nav->openForResult<rules::RuleActionResult>(*screen, args);
        // No member is used after the wait, so self needs no check on this path.
        co_return result ? result->action : ThenPtr();
    }
    if (type == ThenType::DELAY) {
        // The type test just above is what makes this static cast valid; the casts further down
        // rely on their own tests in the same way.
        const int64_t seconds = std::static_pointer_cast<ThenDelay>(action)->seconds;
        const QString title = tr("Delay");
        const std::optional<std::chrono::microseconds> picked =
            co_await dEditDuration(std::chrono::seconds(std::max<int64_t>(seconds, 0)), title);
        if (!self || !picked) co_return ThenPtr();
        // Whole seconds only: 1.9 seconds become 1, while 0.9 becomes 0 and is refused below.
        const int64_t whole = std::chrono::duration_cast<std::chrono::seconds>(*picked).count();
        // A delay of zero cannot be set: an existing one keeps its value, a fresh one is not added.
        if (whole < 1) co_return ThenPtr();
        auto d = std::make_shared<ThenDelay>();
        d->seconds = whole;
        co_return d;
    }
    if (type == ThenType::SECURITY_STATE) {
        const std::optional<int64_t> current = std::static_pointer_cast<ThenSecurityState>(action)->state;
        const ModuleRuleText texts(m_module);
        QList<RulePickRow> rows;
        // The rows stand for states 1 to 4 in order, so row index and state differ by one. A state
        // without a label is shown as its number.
        for (int64_t v = 1; v <= 4; ++v) {
            RulePickRow row;
            row.label = texts.securityStateLabel(v).value_or(QString::number(v));
            row.icon = v == 1 ? Glyph::Lock : Glyph::Shield;
            row.selected = current == v;
            rows << row;
        }
        const std::optional<int> picked = co_await pickRuleRow(QStringLiteral("securityStatePicker"),
                                                               tr("Command to security system"), rows, QString());
        if (!self || !picked) co_return ThenPtr();
        auto s = std::make_shared<ThenSecurityState>();
        // Back from row index to state: picking the third row gives index 2 and state 3.
        s->state = *picked + 1;
        co_return s;
    }
    if (type == ThenType::SCHED || type == ThenType::SCENE) {
        const bool sched = type == ThenType::SCHED;
        QList<RulePickRow> rows;
        // Runs parallel to rows: add() appends to both, so the picked row index also finds the id.
        // Sorting or filtering one list alone would select the wrong entry.
        QList<std::optional<int64_t>> ids;
        auto add = [&](const std::optional<QString>& n, const std::optional<int64_t>& id, const QString& word) {
            RulePickRow row;
            // Entries with a missing or empty name are labelled with the word and a number made
            // from their id.
            row.label = n && !n->isEmpty() ? *n : word + text::plusOne(id.value_or(0));
            row.icon = sched ? Glyph::Clock : Glyph::Grid;
            rows << row;
            ids << id;
        };
        if (sched)
            for (const ScheduleM& s : m_module.schedList()) add(s.name, s.id, tr("Schedule "));
        else
            for (const SceneM& s : m_module.sceneList()) add(s.name, s.id, tr("Scenario "));
        const QString title = sched ? tr("Select Schedule") : tr("Select Scenario");
        const std::optional<int> picked = co_await pickRuleRow(
            sched ? QStringLiteral("schedulePicker") : QStringLiteral("scenePicker"), title, rows,
            tr("Nothing available."));
        // Past this check a row was picked, so the index lies within ids; with an empty list there
        // is only the "Nothing available." text.
        if (!self || !picked) co_return ThenPtr();
        ThenPtr made = sched ? ThenPtr(std::make_shared<ThenSched>()) : ThenPtr(std::make_shared<ThenScene>());
        made->id = ids[*picked];
        co_return made;
    }
    if (type == ThenType::IR_SEND) co_return co_await pickIrCode(action);
    // Types without an editor here give null, so a tap on such an action changes nothing.
    co_return ThenPtr();
}

// Opens the dialog at once in its loading state and lets the module's answer fill it in, so the
// user can close it without waiting for the module. The result is a new action with the chosen
// code, or null.
QCoro::Task<ThenPtr> IFTTDetailsV::pickIrCode(ThenPtr action) {
    QPointer<IFTTDetailsV> self(this);
    QWidget* host = WindowHost::host();
    if (!host) co_return ThenPtr();
    const std::optional<int64_t> current = std::static_pointer_cast<ThenIRSend>(action)->irid;
    auto result = std::make_shared<std::optional<int>>();
    // Shared by this coroutine and the reply handler: the handler fills the list and the coroutine
    // reads it after the dialog closed, whichever of them finishes last.
    auto codes = std::make_shared<QList<IRCodeM>>();
    auto* dlg = new RulePickDialog(host, QStringLiteral("irCodePicker"), tr("Select IR code"), result);
    dlg->showLoading(QStringLiteral("Loading..."));
    // The dialog may be closed and deleted before the answer comes; the handler sees that through
    // this pointer.
    QPointer<RulePickDialog> shown(dlg);
    if (context().commands) {
        const QString empty = tr("No IR codes stored. Learn codes from IR remotes first.");
        // Started without waiting, so that the dialog can be awaited below while the request runs.
        // The handler runs only while the page exists.
        start(commands::readIrCodes(context().commands->deps().requests, m_module), [shown, codes, current, empty](Outcome o) {
            // A dialog closed before the answer drops it.
            if (!shown) return;
            if (!o.ok) return shown->showMessage(shownErrorText(o.error), true);
            *codes = rules::ConditionGroupState::irCodesOf(o.reply.value_or(Json()));
            if (codes->isEmpty()) return shown->showMessage(empty, false);
            QList<RulePickRow> rows;
            for (const IRCodeM& c : std::as_const(*codes)) {
                RulePickRow row;
                row.label = c.displayName();
                row.second = c.detailLine();
                row.icon = Glyph::Chip;
                // The id must be present as well as equal: otherwise a code without an id would be
                // marked as chosen when the action has none either.
                row.selected = c.id && c.id == current;
                // A code without an id cannot be sent, so its row is shown but cannot be picked.
                row.enabled = c.id.has_value();
                rows << row;
            }
            shown->showRows(rows);
        });
    } else {
        // Without commands nothing can be read; the dialog shows the connection error, and codes
        // stays empty.
        dlg->showMessage(connectionErrorText(), true);
    }
    const std::optional<int> picked = co_await detail::awaitDialog(dlg, result);
    // The rows were made from codes in the same order, so the row index is valid for it; the range
    // check also covers a list that was never filled.
    if (!self || !picked || *picked < 0 || *picked >= codes->size()) co_return ThenPtr();
    const IRCodeM& code = codes->at(*picked);
    if (!code.id) co_return ThenPtr();
    auto send = std::make_shared<ThenIRSend>();
    send->irid = code.id;
    send->codeName = code.displayName();
    co_return send;
}

// Prepares the rule, takes the prepared form over into the page and sends it. A module that is no
// longer listed, missing commands or a missing name end in a failure before anything is sent.
QCoro::Task<Outcome> IFTTDetailsV::runSave() {
    QPointer<IFTTDetailsV> self(this);
    // The module as it is listed now and not the snapshot in m_module, since the rule is prepared
    // for and sent to its present state.
    const ModuleVM* live = context().modules ? context().modules->find(m_mid) : nullptr;
    if (!live || !context().commands) co_return Outcome::failure(tr("The module is gone"));
    // Preparing may alter the rule, so it works on a deep copy: when the name is missing, the
    // page's copy stays as the user left it.
    IFTTM rule = copy().deepCopy();
    if (rules::prepareForSave(rule, *live) == rules::RuleSaveProblem::noName) {
        const QString text = tr("If-Then name cannot be empty");
        if (context().dialogs) context().dialogs->info(text);
        co_return Outcome::failure(text);
    }
    // What is sent is what the page keeps (a dropped repeat period too).
    copy() = rule;
    // live points into the module list, which can be rebuilt during the wait below; the local copy
    // lasts until the coroutine ends.
    const ModuleVM vm = *live;
    Commands* commands = context().commands;
    // copy() now shares its conditions and actions with rule, so another deep copy is sent, and
    // later edits on the page cannot reach into a save that is still running.
    co_return co_await commands->collections().saveRule(vm, rule.deepCopy());
}

}  // namespace halvo
