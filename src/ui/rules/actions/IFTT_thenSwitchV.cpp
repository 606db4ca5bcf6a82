/*
 * Edits one output-switching action by rebuilding the whole page body after each change. The
 * choices live in m_outputId, m_state, m_duration and m_delay, not in the widgets, which are
 * thrown away on every redraw. A click or an edit updates one of these members and calls
 * changed(), which queues a single redraw(); that builds a new body from the members and puts
 * focus, cursor and scroll position back. save() turns the same members into a new action and
 * finishes the page through the navigator.
 */
#include "ui/rules/actions/IFTT_thenSwitchV.h"

#include "core/log/LogA.h"
#include "core/rules/ConditionGroupState.h"
#include "core/rules/RuleEditing.h"
#include "core/util/LocalText.h"
#include "core/util/TextForm.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/rules/actions/ActionParts.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace halvo {

namespace {

QLabel* switchLabel(const QString& text, TextStyle style, int weight = -1) {
    auto* l = new EdgeLabel;
    l->setText(text);
    l->setFont(Theme::font(style, weight));
    l->setWordWrap(true);
    return l;
}

}  // namespace

IFTT_thenSwitchV::IFTT_thenSwitchV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : PageBase(QStringLiteral("ruleSwitchPage"), parent), m_ctx(ctx) {
    // The page works on its own copy of the module, so the outputs listed stay those present when
    // it opened.
    if (const ModuleVM* m = ctx.modules ? ctx.modules->find(args.mid) : nullptr) m_module = *m;
    if (const auto a = args.valueAs<rules::RuleActionArgs>())
        if (const auto* s = dynamic_cast<const ThenSwitch*>(a->action.get())) m_action = *s;
    // An empty optional means nothing is chosen yet, which differs from the valid value 0. The
    // times are kept as text so that a field can be empty while the user types: a stored duration
    // of 30 becomes "30", a missing one stays empty.
    m_outputId = m_action.id;
    m_state = m_action.state;
    if (m_action.duration) m_duration = QString::number(*m_action.duration);
    if (m_action.delay) m_delay = QString::number(*m_action.delay);
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame()->setBody(m_scroll);
    m_save = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".save"), nullptr, Glyph::Check);
    frame()->appBar()->addAction(m_save);
    connect(m_save, &QPushButton::clicked, this, &IFTT_thenSwitchV::save);
    // Builds the first body through redraw(), so m_scroll and m_save must already be set.
    retranslate();
}

IFTT_thenSwitchV* IFTT_thenSwitchV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    // Without a known module there are no outputs to offer, so no page is made and the caller gets
    // null.
    if (!ctx.modules || !ctx.modules->find(args.mid)) return nullptr;
    return new IFTT_thenSwitchV(ctx, args);
}

void IFTT_thenSwitchV::retranslate() {
    frame()->appBar()->setTitle(tr("Set Output"));
    m_save->setText(tr("Save"));
    redraw();
}

void IFTT_thenSwitchV::keyPressEvent(QKeyEvent* event) {
    if (enterSavesForm(event)) {
        save();
        return;
    }
    PageBase::keyPressEvent(event);
}

void IFTT_thenSwitchV::chooseOutput(int64_t id) {
    m_outputId = id;
    changed();
}

void IFTT_thenSwitchV::chooseState(int64_t state) {
    m_state = state;
    changed();
}

// Queued because the callers run inside signals of chips and fields that redraw() deletes;
// redrawing at once would destroy the sender in the middle of its own signal. The flag folds
// several changes made before the event loop turns into one redraw.
void IFTT_thenSwitchV::changed() {
    if (m_redrawPending) return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

QString IFTT_thenSwitchV::outputName(const ModuleDOut& o) const {
    if (o.name && !o.name->isEmpty()) return *o.name;
    return tr("Output ") + text::plusOne(o.id);
}

// Falls back to the plain word while no output is chosen, and also when the stored id is not among
// the module's outputs.
QString IFTT_thenSwitchV::chosenName() const {
    for (const ModuleDOut& o : m_module.outputs())
        if (m_outputId == o.id) return outputName(o);
    return tr("Output");
}

// For an output named "Pump", state 0 gives the name, an arrow and "Off"; state 2 gives "Toggle
// output Pump"; an unset state shows "..." after the arrow. The arrow is picked by hand because
// text layout does not mirror arrow characters in right-to-left text.
QString IFTT_thenSwitchV::previewLine() const {
    if (m_state == 2) return tr("Toggle output %1").arg(chosenName());
    const QString arrow = layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u2190") : QStringLiteral("\u2192");
    const QString word = m_state == 0 ? tr("Off") : (m_state == 1 ? tr("On") : QStringLiteral("..."));
    return chosenName() + u' ' + arrow + u' ' + word;
}

// A duration of "30" and a delay of "5" give "for 30 seconds · after 5 seconds delay". A time that
// does not parse or is not above zero adds nothing, so the result can be empty and redraw() then
// leaves the line out.
QString IFTT_thenSwitchV::detailLine() const {
    QStringList parts;
    const auto duration = rules::ConditionGroupState::parseInt(m_duration);
    const auto delay = rules::ConditionGroupState::parseInt(m_delay);
    if (duration && *duration > 0) parts << tr("for %1 seconds").arg(localDigits(*duration));
    if (delay && *delay > 0) parts << tr("after %1 seconds delay").arg(localDigits(*delay));
    return parts.join(QStringLiteral(" \u00B7 "));
}

void IFTT_thenSwitchV::redraw() {
    // Cleared first, so a change arriving from here on can queue another redraw.
    m_redrawPending = false;
    QWidget* focused = QApplication::focusWidget();
    // Focus is remembered by object name, since the widget itself is about to be deleted. Focus
    // outside this page gives an empty name and is left alone at the end.
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    int cursor = -1;
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) cursor = edit->cursorPosition();
    const int scrollY = m_scroll->verticalScrollBar()->value();

    const QString p = objectName() + u'.';
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    col->setSpacing(Space::s);

    // Preview.
    auto* preview = new RuleTapCard(p + QStringLiteral("preview"));
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setTone(RuleTone::accent);
    auto* pr = new QHBoxLayout(preview);
    pr->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    pr->setSpacing(Space::m);
    auto* icon = new GlyphWidget(m_state == 2 ? Glyph::Repeat : Glyph::Power, Size::iconXL);
    if (m_state == 1 || m_state == 2)
        icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    else
        icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    pr->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    texts->addWidget(ruleMuted(tr("When triggered")));
    auto* line = switchLabel(previewLine(), TextStyle::TitleMedium, QFont::Bold);
    line->setObjectName(p + QStringLiteral("previewLine"));
    texts->addWidget(line);
    const QString detail = detailLine();
    if (!detail.isEmpty()) {
        auto* d = ruleMuted(detail);
        d->setObjectName(p + QStringLiteral("detailLine"));
        texts->addWidget(d);
    }
    pr->addLayout(texts, 1);
    col->addWidget(preview);

    // Outputs.
    col->addSpacing(Space::s);
    col->addWidget(ruleCaption(tr("Output")));
    if (m_module.outputs().isEmpty()) {
        auto* hint = ruleMuted(tr("No outputs available on this device."));
        hint->setObjectName(p + QStringLiteral("noOutputs"));
        col->addWidget(hint);
    } else {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, Space::s);
        int i = 0;
        // Object names count list positions from 0, not output ids. The click handler captures the
        // id by value, as the loop reference is gone by the time it runs.
        for (const ModuleDOut& o : m_module.outputs()) {
            const bool chosen = m_outputId == o.id;
            auto* chip = new RulePill(p + QStringLiteral("output%1").arg(i++), outputName(o),
                                      chosen ? Glyph::Check : Glyph::Circle, RuleTone::accent, chosen);
            connect(chip, &QAbstractButton::clicked, this, [this, id = o.id] { chooseOutput(id); });
            flow->addWidget(chip);
        }
        col->addWidget(chips);
    }

    // Action.
    col->addSpacing(Space::s);
    col->addWidget(ruleCaption(tr("Action")));
    auto* pills = new QHBoxLayout;
    // These values are the codes stored in the action; previewLine() and the icon above test the
    // same numbers. While m_state is empty it equals none of them, so no pill is marked.
    const struct {
        int64_t value;
        QString key, label;
        Glyph glyph;
        RuleTone tone;
    } states[] = {{0, QStringLiteral("off"), tr("Off"), Glyph::Circle, RuleTone::error},
                  {1, QStringLiteral("on"), tr("On"), Glyph::Power, RuleTone::accent},
                  {2, QStringLiteral("toggle"), tr("Toggle"), Glyph::Repeat, RuleTone::accent}};
    for (const auto& s : states) {
        auto* pill = new RulePill(p + s.key, s.label, s.glyph, s.tone, m_state == s.value);
        pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(pill, &QAbstractButton::clicked, this, [this, v = s.value] { chooseState(v); });
        pills->addWidget(pill, 1);
    }
    col->addLayout(pills);

    // Timing.
    col->addSpacing(Space::s);
    col->addWidget(ruleCaption(tr("Timing")));
    // Adds one row with an icon, two texts and a number field bound to the member behind the text
    // pointer. That member must outlive the field, because the edit handler writes to it later;
    // m_duration and m_delay do.
    auto timing = [&](const QString& key, Glyph g, const QString& title, const QString& subtitle, QString* text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::m);
        auto* i = new GlyphWidget(g, Size::iconXL);
        i->setColorFn([](const ColorScheme& c) { return c.primary; });
        row->addWidget(i);
        auto* t = new QVBoxLayout;
        t->setSpacing(0);
        t->addWidget(switchLabel(title, TextStyle::TitleSmall, QFont::DemiBold));
        t->addWidget(ruleMuted(subtitle));
        row->addLayout(t, 1);
        auto* field = new QLineEdit(*text);
        field->setObjectName(p + key);
        field->setPlaceholderText(QStringLiteral("0"));
        field->setLayoutDirection(Qt::LeftToRight);
        field->setFixedWidth(110);
        // Only digits stay: other typed or pasted characters are dropped, other scripts'
        // digits become 0-9.
        connect(field, &QLineEdit::textEdited, this, [this, field, text](const QString& typed) {
            const QString kept = keepDigits(typed);
            if (kept != typed) {
                // The cursor moves back by the number of characters dropped. Typing "a" between
                // the digits of "12" gives "1a2" with the cursor at 2; "12" is kept and the cursor
                // goes to 2 - 1 = 1. It is worked out before setText(), which moves the cursor to
                // the end. setText() does not emit textEdited, so this handler is not entered
                // again.
                const int cursor = field->cursorPosition() - int(typed.size() - kept.size());
                field->setText(kept);
                field->setCursorPosition(std::max(0, cursor));
            }
            *text = kept;
            changed();
        });
        row->addWidget(field);
        row->addWidget(switchLabel(QStringLiteral("sec"), TextStyle::BodyMedium));
        col->addLayout(row);
    };
    timing(QStringLiteral("duration"), Glyph::Timer, tr("Duration"), tr("Run for"), &m_duration);
    timing(QStringLiteral("delay"), Glyph::Clock, tr("Delay"), tr("Wait before running"), &m_delay);
    col->addStretch(1);

    // The scroll area deletes the previous body here, so everything worth keeping from it was read
    // above.
    m_scroll->setWidget(body);
    m_scroll->verticalScrollBar()->setValue(scrollY);
    // The new widgets carry the same names as the old ones, so typing goes on in the same field.
    // The cursor is set after the focus and only for line edits.
    if (!focusName.isEmpty())
        if (auto* w = body->findChild<QWidget*>(focusName)) {
            w->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && cursor >= 0) edit->setCursorPosition(cursor);
        }
}

void IFTT_thenSwitchV::save() {
    QString problem;
    // Both tests ask whether a value is present, not whether it is nonzero: output id 0 and state
    // 0 (off) pass.
    if (!m_outputId)
        problem = tr("Select an output");
    else if (!m_state)
        problem = tr("Select an action");
    if (!problem.isEmpty()) {
        if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(problem, std::chrono::seconds(3));
        return;
    }
    // The copy keeps whatever else the incoming action held. The times go through the same parsing
    // as in detailLine(), so the saved values are those the preview was built from.
    auto edited = std::make_shared<ThenSwitch>(m_action);
    edited->id = m_outputId;
    edited->state = m_state;
    edited->duration = rules::ConditionGroupState::parseInt(m_duration);
    edited->delay = rules::ConditionGroupState::parseInt(m_delay);
    LogA::i(QStringLiteral("then = ") + edited->toString());
    if (m_ctx.navigator) m_ctx.navigator->finish(this, rules::RuleActionResult{edited});
}

}  // namespace halvo
