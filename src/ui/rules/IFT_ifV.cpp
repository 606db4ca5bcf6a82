/*
 * Builds the page on which a user switches on the conditions of one rule group and hands the
 * finished list to the navigator as the page's result. The edits live in m_state, while the cards
 * are throwaway widgets drawn from it. A click changes m_state and calls changed(), which queues
 * redraw(), and that replaces the whole scroll content with a fresh buildBody(). Typed text goes
 * straight into m_state without a redraw. RF and IR code lists arrive later through the load
 * functions and take the same route. save() either shows one problem or closes the page.
 */
#include "ui/rules/IFT_ifV.h"

#include "core/module/ModuleRuleText.h"
#include "core/module/SensorType.h"
#include "core/rules/RuleEditing.h"
#include "net/commands/CodeLists.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/rpc/ReplyError.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/DigitsValidator.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/schedule/SchedulePickers.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

namespace {

using rules::ConditionRow;

// A card of the group editor: accent border, icon and count badge while something in it
// is on.
class GroupSectionFrame final : public QWidget {
public:
    GroupSectionFrame(const QString& name, bool active) : m_active(active) { setObjectName(name); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        // The pen is centred on the path, so the rectangle is pulled in by half its width on each
        // side, for example 0.8 for the active 1.6 pen. Without the inset the outer half of the
        // border would be clipped at the widget's edge.
        const qreal w = m_active ? 1.6 : 1.0;
        p.setBrush(c.surfaceContainerLow);
        p.setPen(QPen(m_active ? c.primary : c.outlineVariant, w));
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), Radius::xl, Radius::xl);
    }

private:
    // Fixed at construction: a section changes its look by being built again in redraw(), not by
    // an update of this widget.
    bool m_active;
};

// A tinted box for one row while it is on.
class GroupRowBox final : public QWidget {
public:
    GroupRowBox(const QString& name, bool on) : m_on(on) { setObjectName(name); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        p.setBrush(m_on ? Theme::alpha(c.primary, 0.07) : c.surfaceContainer);
        // A row that is off gets a transparent pen, so it shows no outline while the shape keeps
        // the same size in both states.
        p.setPen(QPen(m_on ? Theme::alpha(c.primary, 0.6) : Qt::transparent, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::l, Radius::l);
    }

private:
    bool m_on;
};

// The label comes back without a parent; the layout it is added to gives it one.
QLabel* groupLabel(const QString& text, TextStyle style, int weight = -1) {
    auto* l = new EdgeLabel;
    l->setText(text);
    l->setFont(Theme::font(style, weight));
    return l;
}

// Starts from the label's own palette so that only the text colour changes. The colour is resolved
// at the time of the call, unlike the glyphs here, which are given a function of the colour
// scheme.
void colorLabel(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// The card frame with its head (badge, title, subtitle, count) over the content.
QWidget* groupSectionCard(const QString& name, const QString& title, Glyph icon, const QString& subtitle, int active,
                     QWidget* content) {
    // The card is returned without a parent and the caller places it; content becomes a child of
    // the card through the layout. The active argument is the number of conditions that are on,
    // and any value above zero selects the accent look. Child names are built from name, so it
    // must be unique on the page.
    auto* card = new GroupSectionFrame(name, active > 0);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    col->setSpacing(Space::m);
    auto* head = new QHBoxLayout;
    head->setSpacing(Space::m);
    auto* badge = new GlyphWidget(icon, Size::iconXL);
    if (active > 0)
        badge->setColorFn([](const ColorScheme& c) { return c.primary; });
    else
        badge->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    head->addWidget(badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    auto* t = groupLabel(title, TextStyle::TitleMedium, QFont::Bold);
    t->setObjectName(name + QStringLiteral(".title"));
    texts->addWidget(t);
    if (!subtitle.isEmpty()) {
        auto* s = ruleMuted(subtitle);
        s->setObjectName(name + QStringLiteral(".subtitle"));
        texts->addWidget(s);
    }
    head->addLayout(texts, 1);
    // The count is left out at zero, so a card without a badge has nothing switched on.
    if (active > 0) {
        auto* count = new RuleCountBadge(QString::number(active));
        count->setObjectName(name + QStringLiteral(".count"));
        head->addWidget(count, 0, Qt::AlignTop);
    }
    col->addLayout(head);
    if (content) col->addWidget(content);
    return card;
}

// Makes the number inputs of all cards. The object name matters beyond lookup, because redraw()
// uses it to find the field again and return the focus. The initial text is set before the
// validator is attached, so stored text is shown as it is. The validator is a child of the field
// and is destroyed with it. The direction is fixed to left to right, so numbers are laid out the
// same way under a right-to-left interface.
QLineEdit* digitField(const QString& name, const QString& text, const QString& pattern, const QString& hint) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setValidator(new DigitsValidator(pattern, e));
    e->setPlaceholderText(hint);
    e->setLayoutDirection(Qt::LeftToRight);
    e->setProperty("dense", true);
    return e;
}

}  // namespace

// Sets up the parts that last as long as the page: the hint strip, the scroll area and the save
// button. The cards are not made here but by the retranslate() call near the end, so the module
// and the group's conditions must be in place before that call.
IFT_ifV::IFT_ifV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : PageBase(QStringLiteral("ruleGroupPage"), parent), m_ctx(ctx), m_mid(args.mid) {
    // The page works on its own copy of the module, so later changes in the module list do not
    // reach the cards. If the module is not found the copy stays default-constructed; create()
    // refuses to open the page in that case.
    if (const ModuleVM* m = ctx.modules ? ctx.modules->find(m_mid) : nullptr) m_module = *m;
    // Without group arguments nothing is hydrated and the page starts from a fresh state.
    if (const auto group = args.valueAs<rules::RuleGroupArgs>()) m_state.hydrate(group->conditions);

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(true);
    QPalette bg = strip->palette();
    bg.setColor(QPalette::Window, Theme::alpha(Theme::colors().primary, 0.08));
    strip->setPalette(bg);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
    stripRow->setSpacing(Space::s);
    auto* info = new GlyphWidget(Glyph::Info, Size::iconM);
    info->setColorFn([](const ColorScheme& c) { return c.primary; });
    stripRow->addWidget(info);
    m_strip = named(groupLabel(QString(), TextStyle::BodySmall), QStringLiteral("strip"));
    m_strip->setWordWrap(true);
    stripRow->addWidget(m_strip, 1);
    col->addWidget(strip);
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(m_scroll, 1);
    frame()->setBody(body);
    // Made without a caption, because retranslate() sets it.
    m_save = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".save"), nullptr, Glyph::Check);
    frame()->appBar()->addAction(m_save);
    connect(m_save, &QPushButton::clicked, this, &IFT_ifV::save);

    // Needs m_strip, m_scroll and m_save to exist, since it writes to the strip and the button and
    // then fills the scroll area.
    retranslate();
    // The loads come after the first body is built. Both report through changed(), which only
    // queues a redraw, so the constructor finishes before the cards are built a second time.
    if (m_module.hasRfCodeLibraryCapability()) loadRfCodes();
    if (m_module.hasIrReceiveCapability()) loadIrCodes();
}

// Returns null when there is no module list or the module is not in it, so a caller has to check
// the result before showing it.
IFT_ifV* IFT_ifV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!ctx.modules || !ctx.modules->find(args.mid)) return nullptr;
    return new IFT_ifV(ctx, args);
}

// Sets the lasting texts and then rebuilds the cards, which take their texts from tr() while they
// are built. The same function therefore serves the first display and a language change.
void IFT_ifV::retranslate() {
    frame()->appBar()->setTitle(tr("If Conditions"));
    m_save->setText(tr("Save"));
    m_strip->setText(tr("Enable any conditions below. They will all be combined with AND."));
    redraw();
}

// When the key counts as a save, the event stops here and the base class does not see it. The
// typed text is already in m_state by then, because the fields store it on each edit, so the value
// being typed is saved too.
void IFT_ifV::keyPressEvent(QKeyEvent* event) {
    if (enterSavesForm(event)) {
        save();
        return;
    }
    PageBase::keyPressEvent(event);
}

// Asks for a redraw once control is back in the event loop. It must not redraw at once: most
// callers are click handlers of widgets inside the body, and redraw() destroys that body, which
// would delete the sender while its signal is still running. The flag merges requests, so several
// calls in one turn give one rebuild.
void IFT_ifV::changed() {
    if (m_redrawPending) return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

// Replaces the whole body and puts back what the user would notice losing: focus, text cursor and
// scroll position. All three are read first, because QScrollArea::setWidget deletes the old body
// and leaves the focused pointer dangling. The pending flag is cleared before building, so that a
// later change can queue the next redraw.
void IFT_ifV::redraw() {
    m_redrawPending = false;
    QWidget* focused = QApplication::focusWidget();
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    int cursor = -1;
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) cursor = edit->cursorPosition();
    const int scrollY = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(buildBody());
    m_scroll->verticalScrollBar()->setValue(scrollY);
    // The new widgets are matched by object name, which works because the names come from fixed
    // keys and row indexes and so repeat from one build to the next. Focus outside the body, such
    // as on the save button, finds no match here and is left where it is.
    if (!focusName.isEmpty())
        if (auto* w = m_scroll->widget()->findChild<QWidget*>(focusName)) {
            w->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && cursor >= 0) edit->setCursorPosition(cursor);
        }
}

// Makes one new set of cards from m_module and m_state. The rows are prepared first, since the
// cards look them up by key as they are built. The internet card is always present; the others
// depend on what the module has or on what the group already holds.
QWidget* IFT_ifV::buildBody() {
    m_state.ensureModuleRows(m_module);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    col->setSpacing(Space::m);
    // The order of these ids decides the numbers shown to the user, as dioCard() labels rows by
    // position.
    QList<int64_t> ins, outs;
    for (const ModuleDIn& d : m_module.inputs()) ins << d.id;
    for (const ModuleDOut& d : m_module.outputs()) outs << d.id;
    if (!ins.isEmpty())
        col->addWidget(dioCard(QStringLiteral("inputs"), tr("Input Status"), Glyph::Sensor, ins, IfType::DI_Trigger,
                               tr("Input ")));
    if (!outs.isEmpty())
        col->addWidget(dioCard(QStringLiteral("outputs"), tr("Output Status"), Glyph::Output, outs,
                               IfType::DO_Trigger, tr("Output ")));
    if (!m_module.sensors_value_vms().isEmpty()) col->addWidget(sensorCard());
    col->addWidget(internetCard());
    // A card the module no longer offers stays while the group holds its condition, so
    // that condition can still be changed or switched off.
    if (m_module.sched_enabled == 1 || m_state.hadTime) col->addWidget(timeCard());
    // Capability and firmware must both fit for the card to be offered anew, while a condition
    // already in the group is enough by itself.
    if ((m_module.hasSecuritySystemCapability() && m_module.firmwareAtLeast(QStringLiteral("4.35+119"))) ||
        m_state.hadSecurity)
        col->addWidget(securityCard());
    if (m_module.hasRfCodeLibraryCapability() || m_state.hadRf) col->addWidget(rfCard());
    if (m_module.hasIrReceiveCapability() || m_state.hadIr) col->addWidget(irCard());
    col->addStretch(1);
    return body;
}

// A number field between two words, shared by the row conditions and the security conditions. The
// caller decides where the text goes by passing typed. Empty text is allowed by the pattern and
// shows the placeholder 0.
QWidget* IFT_ifV::timeoutField(const QString& name, const QString& text, std::function<void(const QString&)> typed) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    auto* icon = new GlyphWidget(Glyph::Timer, Size::iconS);
    icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    row->addWidget(icon);
    row->addWidget(ruleMuted(tr("for at least")));
    auto* field = digitField(name, text, QStringLiteral("[0-9]{0,10}"), QStringLiteral("0"));
    field->setFixedWidth(90);
    // Uses textEdited, which fires for user input and not for setText. The callback stores the
    // text without calling changed(), because the field already shows it and a rebuild on each key
    // would be wasted.
    connect(field, &QLineEdit::textEdited, this, [typed = std::move(typed)](const QString& t) { typed(t); });
    row->addWidget(field);
    row->addWidget(ruleMuted(tr("seconds")));
    row->addStretch(1);
    return w;
}

// Off (0) and On (1) of a condition row; tapping the chosen one clears the row's state.
void IFT_ifV::addStatePills(QBoxLayout* into, const QString& rowKey, std::optional<int> state, QAbstractButton* zero,
                            QAbstractButton* one) {
    // The state is captured as it was when the pills were built, which holds because each click
    // leads to new pills. With state 1, a click on the second pill passes no state and a click on
    // the first passes 0.
    for (const int value : {0, 1}) {
        connect(value == 0 ? zero : one, &QAbstractButton::clicked, this, [this, rowKey, state, value] {
            m_state.setRowState(rowKey, state == value ? std::nullopt : std::optional<int>(value));
            changed();
        });
    }
    into->addWidget(zero);
    into->addWidget(one);
}

// The row is looked up again on each edit instead of keeping a pointer to it, so the callback does
// not depend on where the state stores its rows. If the row is gone the text is dropped.
QWidget* IFT_ifV::rowTimeout(const QString& name, const QString& rowKey, const QString& text) {
    return timeoutField(name, text, [this, rowKey](const QString& typed) {
        if (ConditionRow* row = m_state.row(rowKey)) row->timeoutText = typed;
    });
}

// Serves both inputs and outputs; type and rowWord make the difference. Each id gets a row with
// two state pills, and a row that is on also gets its minimum duration. The rows that are on are
// counted for the badge in the card's head.
QWidget* IFT_ifV::dioCard(const QString& key, const QString& title, Glyph icon, const QList<int64_t>& ids,
                          const IfType& type, const QString& rowWord) {
    const QString name = objectName() + u'.' + key;
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    int active = 0;
    for (int i = 0; i < ids.size(); ++i) {
        // The condition is tied to the id, while the label uses the position. For ids 12 and 15
        // the rows read 1 and 2, but their keys hold 12 and 15, so reordering the list changes the
        // labels and not the stored conditions.
        const QString rowKey = rules::ConditionGroupState::key(type, ids[i], std::nullopt);
        const ConditionRow* r = m_state.row(rowKey);
        const bool on = r && r->enabled;
        active += on ? 1 : 0;
        const QString rowName = name + QStringLiteral(".row%1").arg(i);
        auto* box = new GroupRowBox(rowName, on);
        auto* boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
        auto* line = new QHBoxLayout;
        auto* label = groupLabel(rowWord + QString::number(i + 1), TextStyle::BodyMedium, on ? QFont::Bold : -1);
        label->setObjectName(rowName + QStringLiteral(".label"));
        line->addWidget(label, 1);
        // A row that is off yields no state, and an empty optional equals neither 0 nor 1, so both
        // pills stay unlit even if the row still remembers a state.
        const std::optional<int> state = on ? r->state : std::nullopt;
        auto* off = new RulePill(rowName + QStringLiteral(".off"), tr("Off"), Glyph::Circle, RuleTone::error,
                                 state == 0);
        auto* onPill = new RulePill(rowName + QStringLiteral(".on"), tr("On"), Glyph::Power, RuleTone::accent,
                                    state == 1);
        addStatePills(line, rowKey, state, off, onPill);
        boxCol->addLayout(line);
        if (on) boxCol->addWidget(rowTimeout(rowName + QStringLiteral(".timeout"), rowKey, r->timeoutText));
        col->addWidget(box);
    }
    return groupSectionCard(name, title, icon, QString(), active, content);
}

QWidget* IFT_ifV::sensorCard() {
    const QString name = objectName() + QStringLiteral(".sensors");
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    int active = 0;
    const QList<SensorValueVM> channels = m_module.sensors_value_vms();
    for (int i = 0; i < channels.size(); ++i) {
        const SensorValueVM& ch = channels[i];
        // The value index is part of the key because one sensor can supply several values; without
        // it those channels would share one condition.
        const QString rowKey = rules::ConditionGroupState::key(IfType::Sensor, ch.sensorId, ch.valueIndex);
        const ConditionRow* r = m_state.row(rowKey);
        const bool on = r && r->enabled;
        active += on ? 1 : 0;
        const QString rowName = name + QStringLiteral(".row%1").arg(i);
        auto* box = new GroupRowBox(rowName, on);
        auto* boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
        boxCol->setSpacing(Space::s);
        auto* head = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        // A missing or empty name falls back to the sensor id, so the row and its switch have a
        // readable label.
        const QString title = ch.name && !ch.name->isEmpty() ? *ch.name : tr("Sensor ") + QString::number(ch.sensorId);
        auto* t = groupLabel(title, TextStyle::BodyMedium, QFont::DemiBold);
        t->setObjectName(rowName + QStringLiteral(".label"));
        texts->addWidget(t);
        if (ch.type) texts->addWidget(ruleMuted(ch.type->toStringFa()));
        head->addLayout(texts, 1);
        auto* sw = new WSwitch;
        sw->setObjectName(rowName + QStringLiteral(".switch"));
        sw->setChecked(on);
        sw->setAccessibleName(title);
        // Unlike in dioCard(), the state is read even from a row that is off, so that switching it
        // on can reuse the earlier direction.
        const std::optional<int> state = r ? r->state : std::nullopt;
        // Switching off passes no state. Switching on passes the remembered direction, or 1
        // (greater than) if there is none: an empty state gives 1, a remembered 0 gives 0.
        connect(sw, &QAbstractButton::clicked, this, [this, rowKey, on, state] {
            m_state.setRowState(rowKey, on ? std::nullopt : std::optional<int>(state.value_or(1)));
            changed();
        });
        head->addWidget(sw);
        boxCol->addLayout(head);
        if (on) {
            auto* line = new QHBoxLayout;
            // State 1 means above the threshold and 0 below it. The pill is lit in both cases,
            // because it flips between the two directions and does not turn the condition off.
            const bool greater = r->state.value_or(1) == 1;
            auto* cmp = new RulePill(rowName + QStringLiteral(".comparison"),
                                     greater ? tr("greater than") : tr("less than"),
                                     greater ? Glyph::ArrowUp : Glyph::ArrowDown, RuleTone::accent, true);
            connect(cmp, &QAbstractButton::clicked, this, [this, rowKey, greater] {
                m_state.setRowState(rowKey, greater ? 0 : 1);
                changed();
            });
            line->addWidget(cmp);
            // The pattern takes an optional minus, up to 12 digits and up to 6 decimals, such as
            // -12.5. It also matches unfinished text such as a lone minus or an empty field, so
            // the text is kept as typed and a bad threshold is reported from save().
            auto* value = digitField(rowName + QStringLiteral(".value"), r->valueText,
                                      QStringLiteral("-?[0-9]{0,12}([.][0-9]{0,6})?"), tr("Value"));
            connect(value, &QLineEdit::textEdited, this, [this, rowKey](const QString& text) {
                if (ConditionRow* row = m_state.row(rowKey)) row->valueText = text;
            });
            line->addWidget(value, 1);
            boxCol->addLayout(line);
            boxCol->addWidget(rowTimeout(rowName + QStringLiteral(".timeout"), rowKey, r->timeoutText));
        }
        col->addWidget(box);
    }
    return groupSectionCard(name, tr("Sensor"), Glyph::Sensor, QString(), active, content);
}

// The internet condition is a single row with no real id, so its key uses 0 and no value index.
// The same key has to be used wherever this row is looked up.
QWidget* IFT_ifV::internetCard() {
    const QString name = objectName() + QStringLiteral(".internet");
    const QString rowKey = rules::ConditionGroupState::key(IfType::IntertnetConnection_Trigger, 0, std::nullopt);
    const ConditionRow* r = m_state.row(rowKey);
    const bool on = r && r->enabled;
    const std::optional<int> state = on ? r->state : std::nullopt;
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    // Dots stand in for the word until a state is picked, so the sentence does not claim one that
    // was not chosen.
    const QString word = !state ? QStringLiteral("...") : (*state == 1 ? tr("connected") : tr("disconnected"));
    auto* sentence = groupLabel(tr("When internet is %1").arg(word), TextStyle::BodyMedium);
    sentence->setObjectName(name + QStringLiteral(".sentence"));
    col->addWidget(sentence);
    auto* pills = new QHBoxLayout;
    auto* down = new RulePill(name + QStringLiteral(".disconnected"), tr("disconnected"), Glyph::CloudOff,
                              RuleTone::error, state == 0);
    auto* up = new RulePill(name + QStringLiteral(".connected"), tr("connected"), Glyph::Wifi, RuleTone::accent,
                            state == 1);
    addStatePills(pills, rowKey, state, down, up);
    pills->addStretch(1);
    col->addLayout(pills);
    if (on) col->addWidget(rowTimeout(name + QStringLiteral(".timeout"), rowKey, r->timeoutText));
    return groupSectionCard(name, tr("Internet Status"), Glyph::Globe, QString(), on ? 1 : 0, content);
}

namespace {

// "Enabled"/"Disabled" and a switch on one line.
QWidget* groupSwitchLine(const QString& name, const QString& text, bool on, QObject* context,
                         std::function<void()> flip) {
    // The switch only shows the value of on. The new value is set by flip, which changes the state
    // behind the page and asks for a redraw; that redraw then brings the matching text.
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = groupLabel(text, TextStyle::BodyMedium, QFont::Medium);
    label->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(label, 1);
    auto* sw = new WSwitch;
    sw->setObjectName(name);
    sw->setChecked(on);
    sw->setAccessibleName(text);
    // With context as receiver, Qt drops the connection when that object is destroyed, so flip
    // cannot run on a page that is gone.
    QObject::connect(sw, &QAbstractButton::clicked, context, std::move(flip));
    row->addWidget(sw);
    return w;
}

QVBoxLayout* groupColumn(QWidget* content) {
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    return col;
}

}  // namespace

// The flag has to point into m_state, since the pointer is kept for the life of the switch. A
// pointer to a local variable would dangle as soon as the card function returned.
QWidget* IFT_ifV::enabledLine(const QString& name, bool* flag) {
    return groupSwitchLine(name + QStringLiteral(".switch"), *flag ? tr("Enabled") : tr("Disabled"), *flag, this,
                           [this, flag] {
                               *flag = !*flag;
                               changed();
                           });
}

// Shows only the switch until the time condition is on, then the two clock buttons, the day pills
// and the inversion. The subtitle sums up the current choice, so it is put together anew on each
// build.
QWidget* IFT_ifV::timeCard() {
    const QString name = objectName() + QStringLiteral(".time");
    rules::ConditionGroupState& s = m_state;
    auto* content = new QWidget;
    QVBoxLayout* col = groupColumn(content);
    col->addWidget(enabledLine(name, &m_state.timeEnabled));
    QString subtitle = tr("Restrict by clock and days");
    if (s.timeEnabled) {
        int count = 0;
        // Each of the seven low bits is one day. A mask of 3 has two bits set and reads as 2 days,
        // 127 has seven and reads as daily, and 0 reads as 0 days, which save() has a message for.
        for (int bit = 0; bit < 7; ++bit) count += (s.days >> bit) & 1;
        const QString daysText = count == 7 ? tr("daily") : (count == 1 ? tr("1 day") : tr("%1 days").arg(count));
        subtitle = rules::ConditionGroupState::clockText(s.startSeconds) + QStringLiteral(" \u2013 ") +
                   rules::ConditionGroupState::clockText(s.endSeconds) + QStringLiteral(" \u00B7 ") + daysText +
                   (s.outside ? QStringLiteral(" ") + tr("Inverted") : QString());
        auto* times = new QHBoxLayout;
        times->setSpacing(Space::s);
        // The helper may capture by reference because it runs only inside this block. The tap
        // handler in it runs much later, so it copies the start flag and the page pointer instead.
        auto timeButton = [&](const QString& key, const QString& label, Glyph g, int64_t seconds, bool start) {
            auto* b = new RuleTapCard(name + u'.' + key);
            auto* r = new QHBoxLayout(b);
            r->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
            auto* icon = new GlyphWidget(g, Size::iconL);
            icon->setColorFn([](const ColorScheme& c) { return c.primary; });
            r->addWidget(icon);
            auto* tx = new QVBoxLayout;
            tx->setSpacing(0);
            tx->addWidget(ruleMuted(label));
            auto* v = groupLabel(rules::ConditionGroupState::clockText(seconds), TextStyle::TitleMedium, QFont::Bold);
            v->setObjectName(name + u'.' + key + QStringLiteral(".value"));
            tx->addWidget(v);
            r->addLayout(tx, 1);
            b->setOnTap([this, start] { pickTime(start); });
            times->addWidget(b, 1);
        };
        timeButton(QStringLiteral("start"), tr("Start Time"), Glyph::Clock, s.startSeconds, true);
        timeButton(QStringLiteral("end"), tr("End Time"), Glyph::History, s.endSeconds, false);
        col->addLayout(times);
        col->addWidget(ruleMuted(tr("Days of Week")));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, Space::s);
        // The order must follow the bits of the day mask: bit 0 is Saturday and bit 6 is Friday.
        // Moving a name would relabel the days of existing conditions.
        const QStringList names{tr("Sat"), tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri")};
        for (int bit = 0; bit < 7; ++bit) {
            const bool set = (s.days >> bit) & 1;
            auto* chip = new RulePill(name + QStringLiteral(".day%1").arg(bit), names[bit], Glyph::None,
                                      RuleTone::accent, set);
            // The exclusive or flips just this day. With a mask of 3, a tap on Monday (bit 2)
            // gives 3 ^ 4 = 7, and a second tap gives 3 again.
            connect(chip, &QAbstractButton::clicked, this, [this, bit] {
                m_state.days ^= (int64_t(1) << bit);
                changed();
            });
            flow->addWidget(chip);
        }
        col->addWidget(chips);
        col->addWidget(groupSwitchLine(name + QStringLiteral(".invert"), tr("Invert (outside range)"), s.outside, this,
                                       [this] {
                                           m_state.outside = !m_state.outside;
                                           changed();
                                       }));
    }
    return groupSectionCard(name, tr("Time Range"), Glyph::Calendar, subtitle, s.timeEnabled ? 1 : 0, content);
}

// Opens the time picker for one end of the range and writes the answer back when it arrives. The
// state is kept in seconds and the picker works in minutes, so both directions convert.
void IFT_ifV::pickTime(bool start) {
    const int64_t seconds = start ? m_state.startSeconds : m_state.endSeconds;
    // Limits the start value to the minutes of one day. A stored 86400 seconds gives 1440 and is
    // shown as 1439, which is 23:59.
    const int minutes = int(std::clamp<int64_t>(seconds / 60, 0, 1439));
    // Written with this-> because the bool parameter hides the member function of the same name.
    // The callback copies the flag, since pickTime() has returned by the time it runs.
    this->start(pickScheduleTime(this, minutes, QString(), false), [this, start](std::optional<int> picked) {
        // No value means nothing was picked, and the old time stays. A pick of 450 minutes, half
        // past seven, is stored as 27000 seconds.
        if (!picked) return;
        (start ? m_state.startSeconds : m_state.endSeconds) = int64_t(*picked) * 60;
        changed();
    });
}

// Holds two independent conditions, the mode and the alarm status, each with its own switch,
// choice and minimum duration. The badge can therefore show 1 or 2.
QWidget* IFT_ifV::securityCard() {
    const QString name = objectName() + QStringLiteral(".security");
    rules::ConditionGroupState& s = m_state;
    const ModuleRuleText texts(m_module);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    // Draws one of the two conditions. The timeout pointer is kept by the text callback after this
    // function returns, so it must point into m_state. The key names the widgets and also decides
    // which field a choice is written to.
    auto block = [&](const QString& key, const QString& title, bool on, std::function<void()> flip,
                     QList<QPair<int64_t, QString>> choices, std::optional<int64_t> value, const QString& label,
                     QString* timeout) {
        auto* box = new GroupRowBox(name + u'.' + key, on);
        auto* bc = new QVBoxLayout(box);
        bc->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
        bc->setSpacing(Space::s);
        bc->addWidget(groupSwitchLine(name + u'.' + key + QStringLiteral("Switch"), title, on, this, std::move(flip)));
        if (on) {
            auto* line = new QHBoxLayout;
            line->addWidget(ruleMuted(label));
            auto* combo = new QComboBox;
            combo->setObjectName(name + u'.' + key);
            int chosen = -1;
            for (int i = 0; i < choices.size(); ++i) {
                combo->addItem(choices[i].second, QVariant::fromValue<qlonglong>(choices[i].first));
                if (value == choices[i].first) chosen = i;
            }
            // Qt selects the first item added to an empty combo box. Setting -1 when nothing
            // matches undoes that, so an unset or unknown value is shown as no choice and not as
            // the first entry.
            combo->setCurrentIndex(chosen);
            // The activated signal comes from the user alone, so setting the index above does not
            // write to the state. Any key other than mode goes to the alarm field, so a third
            // block would need its own branch here.
            connect(combo, &QComboBox::activated, this, [this, combo, key](int index) {
                const int64_t v = combo->itemData(index).toLongLong();
                (key == QLatin1String("mode") ? m_state.secState : m_state.secRuntime) = v;
                changed();
            });
            line->addWidget(combo, 1);
            bc->addLayout(line);
            bc->addWidget(timeoutField(name + u'.' + key + QStringLiteral("Timeout"), *timeout,
                                       [timeout](const QString& t) { *timeout = t; }));
        }
        col->addWidget(box);
    };
    QList<QPair<int64_t, QString>> modes;
    // The numbers are the values stored in the condition. Where the module's texts have no label
    // for one, the number itself is shown, so each choice stays selectable.
    for (int64_t v = 1; v <= 4; ++v) modes.append({v, texts.securityStateLabel(v).value_or(QString::number(v))});
    QList<QPair<int64_t, QString>> alarms;
    for (int64_t v : {0, 7, 8}) alarms.append({v, texts.securityRuntimeLabel(v).value_or(QString::number(v))});
    block(QStringLiteral("mode"), tr("Security mode"), s.secStateEnabled, [this] {
        m_state.secStateEnabled = !m_state.secStateEnabled;
        changed();
    }, modes, s.secState, tr("Mode"), &s.secStateTimeout);
    block(QStringLiteral("alarm"), tr("Alarm Status"), s.secRuntimeEnabled, [this] {
        m_state.secRuntimeEnabled = !m_state.secRuntimeEnabled;
        changed();
    }, alarms, s.secRuntime, tr("Alarm Status"), &s.secRuntimeTimeout);
    const int active = (s.secStateEnabled ? 1 : 0) + (s.secRuntimeEnabled ? 1 : 0);
    return groupSectionCard(name, tr("Security"), Glyph::Shield, tr("Trigger when arm or alarm state matches"), active,
                       content);
}

namespace {

// A status line for a code card, used both for a failed load and for an empty list. The refresh
// button appears only if a callback is given, and the page is the receiver so that the connection
// ends with it.
QWidget* groupMessageLine(const QString& name, Glyph g, const QString& text, bool error, IFT_ifV* page,
                          std::function<void()> refresh) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    auto* icon = new GlyphWidget(g, Size::iconM);
    if (error)
        icon->setColorFn([](const ColorScheme& c) { return c.error; });
    else
        icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    row->addWidget(icon);
    auto* l = groupLabel(text, TextStyle::BodySmall);
    l->setObjectName(name + QStringLiteral(".message"));
    l->setWordWrap(true);
    colorLabel(l, error ? Theme::colors().error : Theme::colors().onSurfaceVariant);
    row->addWidget(l, 1);
    if (refresh) {
        auto* b = new IconButton(Glyph::Refresh, name + QStringLiteral(".refresh"), nullptr, 36, 18);
        // This free function has no tr() of its own, so the page's context is named in full to
        // find the same translation as text from the class.
        b->setToolTip(QCoreApplication::translate("halvo::IFT_ifV", "Refresh"));
        b->setAccessibleName(b->toolTip());
        QObject::connect(b, &QAbstractButton::clicked, page, std::move(refresh));
        row->addWidget(b);
    }
    return w;
}

QWidget* groupLoadingLine(const QString& name) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    auto* spin = new CircularProgress(nullptr, 16);
    spin->setObjectName(name + QStringLiteral(".loading"));
    row->addWidget(spin);
    row->addWidget(groupLabel(QStringLiteral("Loading..."), TextStyle::BodySmall));
    row->addStretch(1);
    return w;
}

}  // namespace

// The body below the switch has four forms, tried in this order: loading, an error with nothing to
// offer, the list of codes, and the hint that none are saved. Nothing but the switch shows while
// the condition is off.
QWidget* IFT_ifV::rfCard() {
    const QString name = objectName() + QStringLiteral(".rf");
    rules::ConditionGroupState& s = m_state;
    auto* content = new QWidget;
    QVBoxLayout* col = groupColumn(content);
    col->addWidget(enabledLine(name, &m_state.rfEnabled));
    if (s.rfEnabled) {
        // Checked together with the error, so a failed load that still leaves codes to offer shows
        // the list instead of the message and the user can go on choosing.
        const QList<RFCodeM> offered = s.offeredRfCodes();
        if (s.rfLoading) {
            col->addWidget(groupLoadingLine(name));
        } else if (s.rfError && offered.isEmpty()) {
            col->addWidget(groupMessageLine(name, Glyph::ErrorOutline, *s.rfError, true, this, [this] { loadRfCodes(); }));
        } else if (!offered.isEmpty()) {
            auto* line = new QHBoxLayout;
            auto* icon = new GlyphWidget(Glyph::Sensor, Size::iconM);
            line->addWidget(icon);
            line->addWidget(ruleMuted(tr("RF Code")));
            auto* combo = new QComboBox;
            combo->setObjectName(name + QStringLiteral(".codes"));
            // The choice is compared by the key from rfKey(), the same value that is stored as
            // item data and passed to chooseRf(). If two entries share a key, the first is
            // selected.
            const std::optional<int64_t> chosen = s.chosenRfKey();
            int at = -1;
            for (int i = 0; i < offered.size(); ++i) {
                const int64_t key = rules::ConditionGroupState::rfKey(offered[i]);
                combo->addItem(offered[i].displayName(), QVariant::fromValue<qlonglong>(key));
                if (chosen == key && at < 0) at = i;
            }
            // Stays at -1 when the chosen code is not among those offered, which clears the
            // automatic selection of the first entry.
            combo->setCurrentIndex(at);
            connect(combo, &QComboBox::activated, this, [this, combo](int index) {
                m_state.chooseRf(combo->itemData(index).toLongLong());
                changed();
            });
            line->addWidget(combo, 1);
            col->addLayout(line);
        } else {
            col->addWidget(groupMessageLine(name, Glyph::Info,
                                            QStringLiteral("No RF codes saved. Add RF codes from the RF Signals page."),
                                            false, this, [this] { loadRfCodes(); }));
        }
    }
    return groupSectionCard(name, tr("RF Remote"), Glyph::Chip, tr("Trigger when an RF code is received"),
                       s.rfEnabled ? 1 : 0, content);
}

// Loading and error lines appear here even while the condition is off; the list and the hint about
// missing codes need it on. An error takes the place of the list, so after a failed load the
// refresh button is the way back to it.
QWidget* IFT_ifV::irCard() {
    const QString name = objectName() + QStringLiteral(".ir");
    rules::ConditionGroupState& s = m_state;
    auto* content = new QWidget;
    QVBoxLayout* col = groupColumn(content);
    col->addWidget(enabledLine(name, &m_state.irEnabled));
    const QList<IRCodeM> offered = s.offeredIrCodes();
    // The hash of a chosen code that no entry names.
    auto hashLine = [&] {
        // Reads irHash without a check, so callers must make sure it is set. The number is padded
        // to 8 hex digits, and longer ones are shown in full: 6699 becomes 0x00001A2B. Only the
        // digits are put in capitals, which leaves the prefix as it is.
        auto* hash = groupLabel(QStringLiteral("Hash 0x") +
                                    QStringLiteral("%1").arg(quint64(*s.irHash), 8, 16, QLatin1Char('0')).toUpper(),
                                TextStyle::BodySmall);
        hash->setObjectName(name + QStringLiteral(".hash"));
        return hash;
    };
    if (s.irLoading) {
        col->addWidget(groupLoadingLine(name));
    } else if (s.irError) {
        col->addWidget(groupMessageLine(name, Glyph::ErrorOutline, *s.irError, true, this, [this] { loadIrCodes(); }));
    } else if (s.irEnabled && !offered.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->addWidget(ruleMuted(tr("Select IR code")));
        auto* combo = new QComboBox;
        combo->setObjectName(name + QStringLiteral(".codes"));
        int at = -1;
        for (const IRCodeM& c : offered) {
            // Entries without an id cannot be chosen, since the id is what the selection passes
            // on, so they are left out of the combo box.
            if (!c.id) continue;
            combo->addItem(c.displayName(), QVariant::fromValue<qlonglong>(*c.id));
            // The position is taken from the combo box and not from the list, because skipped
            // entries shift it. With one entry lacking an id followed by ids 5 and 9, choosing 9
            // gives position 1, although it is third in the list.
            if (c.id == s.irCodeId && at < 0) at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            m_state.chooseIr(combo->itemData(index).toLongLong());
            changed();
        });
        line->addWidget(combo, 1);
        col->addLayout(line);
        // Shown when a hash is held but no listed entry is selected, so the user can still see
        // which code the condition refers to.
        if (s.irHash && at < 0) {
            col->addWidget(hashLine());
        }
    } else if (s.irEnabled) {
        col->addWidget(groupMessageLine(name, Glyph::Info, tr("No IR codes stored. Learn codes from IR remotes first."),
                                        false, this, [this] { loadIrCodes(); }));
        if (s.irHash) {
            col->addWidget(hashLine());
        }
    }
    return groupSectionCard(name, tr("IR Remote"), Glyph::Chip, tr("Trigger when an IR code is received"),
                       s.irEnabled ? 1 : 0, content);
}

// Reads the RF codes from the module and redraws at the start and at the end. It runs from the
// constructor and from the refresh button, and the loading flag keeps a second request from
// starting while one is under way. Without a local connection or the command service it sets an
// error and sends nothing.
void IFT_ifV::loadRfCodes() {
    if (m_state.rfLoading) return;
    if (m_module.localStatus != WSReconnectStatus::connected || !m_ctx.commands) {
        m_state.rfError = tr("Local connection required");
        changed();
        return;
    }
    m_state.rfLoading = true;
    // Clears the previous error before a retry, since the success path does not touch it and the
    // old message would otherwise remain.
    m_state.rfError.reset();
    changed();
    start(commands::readRfCodes(m_ctx.commands->deps().requests, m_module), [this](Outcome o) {
        if (o.ok) {
            m_state.rfCodes = rules::ConditionGroupState::rfCodesOf(o.reply.value_or(Json()));
        } else {
            m_state.rfError = shownErrorText(o.error);
            // The codes the module's configuration lists, as they are.
            m_state.rfCodes = m_module.rfCodes();
        }
        // Cleared on success and on failure alike. If it stayed set, the card would keep its
        // spinner and the guard at the top would refuse each later load.
        m_state.rfLoading = false;
        changed();
    });
}

// The IR counterpart of loadRfCodes(), with two differences. It does not check for a local
// connection, and it returns without an error text when there is no command service. A failed read
// sets only the error, with no fallback list.
void IFT_ifV::loadIrCodes() {
    if (m_state.irLoading || !m_ctx.commands) return;
    m_state.irLoading = true;
    m_state.irError.reset();
    changed();
    start(commands::readIrCodes(m_ctx.commands->deps().requests, m_module), [this](Outcome o) {
        if (o.ok)
            m_state.irCodesArrived(rules::ConditionGroupState::irCodesOf(o.reply.value_or(Json())));
        else
            m_state.irError = shownErrorText(o.error);
        m_state.irLoading = false;
        changed();
    });
}

// Turns the state into conditions or into one problem, and stays on the page if there is a
// problem. Nothing is sent to the module from here; the conditions go back as the page's result.
void IFT_ifV::save() {
    const rules::ConditionGroupState::Result result = m_state.build();
    QString problem;
    // An empty text is what lets the page close below. A new problem value therefore needs its own
    // case here, or the page would finish as if the group were complete.
    switch (result.problem) {
    case rules::GroupProblem::none: break;
    case rules::GroupProblem::noState: problem = tr("Pick a state for each enabled condition."); break;
    case rules::GroupProblem::badThreshold: problem = tr("Enter a number for each sensor threshold."); break;
    case rules::GroupProblem::noDays: problem = tr("Time range needs at least one day selected."); break;
    case rules::GroupProblem::noSecurityMode: problem = tr("Pick a security mode."); break;
    case rules::GroupProblem::noAlarmStatus: problem = tr("Pick an alarm status."); break;
    case rules::GroupProblem::noRfCode: problem = tr("Pick an RF sensor or remote."); break;
    case rules::GroupProblem::noIrCode: problem = tr("Select IR code"); break;
    }
    if (!problem.isEmpty()) {
        // The notice is skipped when there is no dialog service, but the page still stays open and
        // the edits are kept.
        if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(problem, std::chrono::seconds(4));
        return;
    }
    if (m_ctx.navigator) m_ctx.navigator->finish(this, rules::RuleGroupResult{result.conditions});
}

}  // namespace halvo
