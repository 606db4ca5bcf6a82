/*
 * Edits four MQTT values on a working copy of the configuration the caller hands in, so nothing is
 * read from the module here. The constructor fills the fields first and connects them afterwards,
 * so filling them can't count as an edit. From then on each change goes into the copy and is
 * announced through edited(). Saving looks the module up by its id at that moment and sends the
 * copy.
 */
#include "ui/module/settings/MQTTEV.h"

#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"

#include <QVBoxLayout>

namespace halvo {

namespace {
// The parameters are taken by value because a coroutine outlives the call that starts it, and
// references could dangle across the await. A module that has left the list ends in a failed
// Outcome, not an exception.
QCoro::Task<Outcome> saveMqttOf(ScreenContext ctx, QString mid, LConfigM config) {
    const ModuleVM* vm = ctx.modules ? ctx.modules->find(mid) : nullptr;
    if (!vm || !ctx.commands) co_return Outcome::failure(QCoreApplication::translate("Handlers", "Error sending data"));
    ModuleVM module = *vm;
    co_return co_await ctx.commands->moduleSettings().saveMqtt(std::move(module), std::move(config));
}
}  // namespace

MQTTEV::MQTTEV(const ScreenContext& ctx, const ScreenArgs& args, const LConfigM& config)
    : EditorPage(ctx, QStringLiteral("mqttSettingsPage"), config,
                 [ctx, mid = args.mid](LConfigM c) { return saveMqttOf(ctx, mid, std::move(c)); }) {
    setLayoutDirection(Qt::LeftToRight);
    m_enabled = new WSwitchField(objectName() + QStringLiteral(".mqe"), QStringLiteral("Enabled"));
    // Only 1 shows as on. Any other value shows as off, yet stays in the copy until the switch is
    // used.
    m_enabled->setValue(config.mqe == 1);
    m_server = new WTextField(objectName() + QStringLiteral(".mqs"), QStringLiteral("Server:"));
    m_server->setValue(config.mqs.value_or(QString()));
    m_user = new WTextField(objectName() + QStringLiteral(".mqu"), QStringLiteral("User:"));
    m_user->setValue(config.mqu.value_or(QString()));
    m_password = new WTextField(objectName() + QStringLiteral(".mqp"), QStringLiteral("Pass:"));
    m_password->setObscured(true);
    m_password->setValue(config.mqp.value_or(QString()));
    formLayout()->addSpacing(16);
    formLayout()->addWidget(new WSection(std::nullopt, {m_enabled, m_server, m_user, m_password}));
    formLayout()->addStretch(1);

    connect(m_enabled, &WField::edited, this, [this] {
        copy().mqe = m_enabled->value() ? 1 : 0;
        edited();
    });
    // The member pointer lets one handler serve all three texts. A cleared field is stored as an
    // empty string, not as an absent value.
    const auto bind = [this](WTextField* field, std::optional<QString> LConfigM::*member) {
        connect(field, &WField::edited, this, [this, field, member] {
            copy().*member = field->value();
            edited();
        });
    };
    bind(m_server, &LConfigM::mqs);
    bind(m_user, &LConfigM::mqu);
    bind(m_password, &LConfigM::mqp);
    followModuleLink(args.mid);
    retranslate();
    setSaveAlwaysOn(true);
}

void MQTTEV::saved() {
    if (context().dialogs) context().dialogs->toast(QCoreApplication::translate("Handlers", "Saved, restarting..."), true);
    EditorPage::saved();
}

void MQTTEV::retranslate() {
    EditorPage::retranslate();
    setTitle(QStringLiteral("MQTT Settings"));
}

}  // namespace halvo
