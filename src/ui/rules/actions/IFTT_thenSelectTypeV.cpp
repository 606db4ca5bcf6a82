/*
 * Lists the kinds of action a module can perform and returns a new, default one of the kind that
 * is tapped. offeredTypes() decides from the module's capabilities what may appear, and rebuild()
 * sorts that into titled groups of cards. A tap leads to pick(), which creates the action and
 * closes the page with it. The cards are built from scratch each time the texts are set, so there
 * is no separate update path.
 */
#include "ui/rules/actions/IFTT_thenSelectTypeV.h"

#include "core/rules/RuleEditing.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Has a branch for each type that offeredTypes() can return. A type added there needs one here
// too: other codes give null, and pick() then does nothing.
ThenPtr freshAction(int code) {
    const ThenType t = ThenType::fromIndex(code);
    if (t == ThenType::SWITCH) return std::make_shared<ThenSwitch>();
    if (t == ThenType::SECURITY_STATE) return std::make_shared<ThenSecurityState>();
    if (t == ThenType::DELAY) return std::make_shared<ThenDelay>();
    if (t == ThenType::SCHED) return std::make_shared<ThenSched>();
    if (t == ThenType::SCENE) return std::make_shared<ThenScene>();
    if (t == ThenType::IR_SEND) return std::make_shared<ThenIRSend>();
    if (t == ThenType::NOTIFY) return std::make_shared<ThenNotify>();
    if (t == ThenType::SMS) return std::make_shared<ThenSms>();
    if (t == ThenType::CALL) return std::make_shared<ThenCall>();
    return nullptr;
}

}  // namespace

IFTT_thenSelectTypeV::IFTT_thenSelectTypeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : PageBase(QStringLiteral("ruleActionTypePage"), parent), m_ctx(ctx) {
    // Keeps its own copy of the module, so the page does not depend on the list's entry staying in
    // place. The offer reflects the module as it was when the page opened.
    if (const ModuleVM* m = ctx.modules ? ctx.modules->find(args.mid) : nullptr) m_module = *m;
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame()->setBody(m_scroll);
    retranslate();
}

IFTT_thenSelectTypeV* IFTT_thenSelectTypeV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    // Returns null when there is no module list or the module is not in it, so the caller must be
    // ready to get no page.
    if (!ctx.modules || !ctx.modules->find(args.mid)) return nullptr;
    return new IFTT_thenSelectTypeV(ctx, args);
}

// A module with no outputs, security system, infrared or SIM still gets delay, schedule, scenario
// and notification. The order here does not reach the screen, since rebuild() only asks whether a
// code is contained.
QList<int> IFTT_thenSelectTypeV::offeredTypes(const ModuleVM& m) {
    QList<int> out;
    if (!m.outputs().isEmpty()) out << ThenType::SWITCH.code;
    if (m.hasSecuritySystemCapability() && m.supportsIfttSecurityState()) out << ThenType::SECURITY_STATE.code;
    out << ThenType::DELAY.code << ThenType::SCHED.code << ThenType::SCENE.code;
    if (m.hasIrTransmitCapability()) out << ThenType::IR_SEND.code;
    out << ThenType::NOTIFY.code;
    if (m.hasSimHardware()) out << ThenType::SMS.code << ThenType::CALL.code;
    return out;
}

void IFTT_thenSelectTypeV::retranslate() {
    frame()->appBar()->setTitle(tr("What to do"));
    rebuild();
}

void IFTT_thenSelectTypeV::pick(int typeCode) {
    ThenPtr fresh = freshAction(typeCode);
    // Without a navigator the new action is simply discarded and the page stays open.
    if (fresh && m_ctx.navigator) m_ctx.navigator->finish(this, rules::RuleActionResult{fresh});
}

void IFTT_thenSelectTypeV::rebuild() {
    // Filled by position in the table below, so the order of these members matters.
    struct Option {
        int code;
        QString title, description;
    };
    const QList<int> offered = offeredTypes(m_module);
    // This table sets the order on screen. A type that is offered but has no entry here would not
    // be shown.
    const QList<QPair<QString, QList<Option>>> groups{
        {tr("Devices"),
         {{ThenType::SWITCH.code, tr("Change output status"), tr("Turn an output on/off, optionally for a duration.")},
          {ThenType::SECURITY_STATE.code, tr("Command to security system"),
           tr("Arm, disarm, or change security mode.")}}},
        {tr("Automations"),
         {{ThenType::DELAY.code, tr("Delay"), tr("Wait before running")},
          {ThenType::SCHED.code, tr("Run schedule"), tr("Trigger a schedule from this device.")},
          {ThenType::SCENE.code, tr("Run scenario"), tr("Run a scenario configured on this device.")},
          {ThenType::IR_SEND.code, tr("Send IR code"), tr("Replay a stored IR remote code.")}}},
        {tr("Notifications"),
         {{ThenType::NOTIFY.code, tr("Send notification"), tr("Push a notification to your phone.")},
          {ThenType::SMS.code, tr("Send SMS"), tr("Send a text message via the device SIM.")},
          {ThenType::CALL.code, tr("Make a call"), tr("Place a phone call via the device SIM.")}}},
    };
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    col->setSpacing(Space::s);
    for (const auto& [title, options] : groups) {
        QList<Option> shown;
        for (const Option& o : options)
            if (offered.contains(o.code)) shown << o;
        // Skips the heading along with its cards. This can only happen to the devices group,
        // because the other two contain types that are offered for every module.
        if (shown.isEmpty()) continue;
        col->addSpacing(Space::s);
        col->addWidget(ruleCaption(title));
        for (const Option& o : shown) {
            auto* card = new RuleTapCard(objectName() + QStringLiteral(".option%1").arg(o.code));
            // The code is captured by value because the option is a local that is gone by the time
            // of the tap.
            card->setOnTap([this, code = o.code] { pick(code); });
            card->setAccessibleName(o.title);
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
            row->setSpacing(Space::m);
            auto* icon = new GlyphWidget(thenGlyph(o.code), Size::iconXL);
            icon->setColorFn([](const ColorScheme& c) { return c.primary; });
            row->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(Space::xxs);
            auto* t = new EdgeLabel;
            t->setText(o.title);
            t->setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
            texts->addWidget(t);
            texts->addWidget(ruleMuted(o.description));
            row->addLayout(texts, 1);
            auto* chevron = new GlyphWidget(Glyph::Forward, Size::iconM);
            chevron->setDirectional(true);
            chevron->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
            row->addWidget(chevron);
            col->addWidget(card);
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // page.
    col->addStretch(1);
    // The scroll area deletes its previous widget here, and with it the old cards, so repeated
    // rebuilds do not pile up. The body is handed over only after its layout is in place, as
    // QScrollArea requires.
    m_scroll->setWidget(body);
}

}  // namespace halvo
