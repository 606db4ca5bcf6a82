/*
 * Builds the alarm settings form from the stored configuration and sends it back to the module on
 * save. The constructor fills the fields and wires both the save button and Enter in the last
 * field to _onDone(), which turns the texts into a SecuritySystemConfig with formValues() and runs
 * saveAlarmSettings() as a task. m_saving is set for as long as that task runs and blocks a second
 * save. The page closes only on success; a failure leaves it open with the texts as typed.
 */
#include "ui/security/SSSettingsV.h"

#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/nav/Navigator.h"
#include "ui/security/SecurityParts.h"
#include "ui/theme/Theme.h"

#include <QPushButton>
#include <limits>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// The whole text must be a decimal number once trimmed: " 45 " gives 45, while an empty text,
// "4.5" and "0x10" give nullopt.
std::optional<int64_t> wholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

// Both structs come by value, so the coroutine owns them while it waits. Without a command service
// the save ends as a failed outcome, which _onDone() reports like any other failure.
QCoro::Task<Outcome> saveAlarmSettings(ScreenContext ctx, ModuleVM module, SecuritySystemConfig ssc) {
    if (!ctx.commands) co_return Outcome::failure(commands::Security::errorSettingModuleText());
    co_return co_await ctx.commands->security().saveSettings(std::move(module), std::move(ssc));
}

}  // namespace

SecuritySystemConfig SSSettingsV::formValues(const QString& ad, const QString& tc, bool ae) {
    SecuritySystemConfig ssc;
    ssc.ad = wholeNumber(ad).value_or(0);
    ssc.tc = wholeNumber(tc).value_or(120);
    ssc.ae = ae ? 1 : 0;
    return ssc;
}

SSSettingsV::SSSettingsV(const ScreenContext& ctx, const ScreenArgs& args, const ConfigM& stored)
    : ModulePage(ctx, args.mid, QStringLiteral("securitySettingsPage"), ModuleLeavePolicy::keepLastData) {
    m_ad = new WTextField(objectName() + QStringLiteral(".ad"), QString(), WTextField::Mode::numeric);
    m_ad->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    m_tc = new WTextField(objectName() + QStringLiteral(".tc"), QString(), WTextField::Mode::numeric);
    m_tc->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    m_ae = new WSwitchField(objectName() + QStringLiteral(".ae"), QString());
    // With nothing stored the fields start as empty, 120 and off, which formValues() reads as 0,
    // 120 and 0.
    m_ad->setValue(stored.ssc ? QString::number(stored.ssc->ad) : QString());
    m_tc->setValue(stored.ssc ? QString::number(stored.ssc->tc) : QStringLiteral("120"));
    m_ae->setValue(stored.ssc && stored.ssc->ae == 1);
    auto* section = new WSection(QString(), {m_ad, m_tc, m_ae});
    m_section = section;
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, Space::s, 0, Space::l);
    col->setSpacing(Space::l);
    col->addWidget(section);
    m_save = named(makeButton(ButtonKind::Filled, QString()), QStringLiteral("save"));
    m_save->setMinimumHeight(Size::ceButton);
    col->addWidget(m_save);
    col->addStretch(1);
    QScrollArea* scroll = addScrollBody(objectName() + QStringLiteral(".scroll"));
    scroll->setWidget(centredColumn(host, 720));
    connect(m_save, &QPushButton::clicked, this, [this] { _onDone(); });
    connect(m_ad, &WField::submitted, this, [this] { m_tc->focusTarget()->setFocus(); });
    connect(m_tc, &WField::submitted, this, [this] { _onDone(); });
    // The captions were left empty above; this fills them, and needs every widget to exist
    // already.
    retranslate();
    followModule();
}

void SSSettingsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Security settings"));
    static_cast<WSection*>(m_section)->setTitle(tr("Alarm Settings"));
    m_ad->setCaption(tr("Alarm Duration (Seconds)"));
    m_tc->setCaption(tr("Same sensor notification timeout (Seconds)"));
    m_ae->setTitle(tr("Alarm Status"));
    m_save->setText(tr("Save"));
}

void SSSettingsV::_onDone() {
    const ModuleVM* vm = module();
    if (m_saving || !vm) return;
    const SecuritySystemConfig ssc = formValues(m_ad->value(), m_tc->value(), m_ae->value());
    m_saving = true;
    frame()->setBusy(true);
    start(saveAlarmSettings(context(), *vm, ssc), [this](Outcome outcome) {
        // Cleared before the outcome is looked at, so a failed save can be tried again.
        m_saving = false;
        frame()->setBusy(false);
        ICommandUi* ui = context().dialogs;
        if (!outcome.ok) {
            if (ui) ui->errorNotice(commands::Security::errorSettingModuleText(), std::chrono::seconds(3));
            return;
        }
        // The text and the dialogs pointer are taken before close(), since the page may not
        // outlive it; afterwards only locals are used.
        const QString saved = tr("Saved");
        if (context().navigator) context().navigator->close(this);
        if (ui) ui->toast(saved, false);
    });
}

}  // namespace halvo
