#include "net/commands/ModuleSettings.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/jrpc/JRPC.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"

#include <QCoreApplication>

namespace halvo::commands {

ModuleSettings::FormStart ModuleSettings::settingsFormStart(const ModuleVM& module) const {
    FormStart start;
    try {
        if (!m_deps.configs || !m_deps.data) throw AppError(QStringLiteral("No module store"));
        if (module.protocolGeneration == 0) {
            start.config = m_deps.configs->getByMid(module.mid);
        } else if (module.protocolGeneration == 1) {
            const QList<ConfigM> found = m_deps.data->queryConfigs(module.mid);
            if (!found.isEmpty()) start.config = found.first();
        }
    } catch (...) {
        LogA::w(QStringLiteral("stored configuration unreadable for ") + module.mid,
                errorText(std::current_exception()));
        start.config.reset();
    }
    // The form sends to the module's local address and edits the stored configuration:
    // without either it could only show empty fields and fail on Save.
    if (!start.config)
        start.refusal = QCoreApplication::translate(
            "Handlers", "The module's settings are not known yet. Wait until it has been reached once.");
    else if (!ModuleVM::_usableIp(module.localIp))
        start.refusal = QCoreApplication::translate(
            "Handlers", "The module's settings can be changed only on its local network.");
    return start;
}

QCoro::Task<Outcome> ModuleSettings::saveLocalConfig(ModuleVM module, LConfigM config) {
    co_return co_await send(std::move(module), JRPC::lconfig_set(config, true));
}

QCoro::Task<Outcome> ModuleSettings::saveConfig(ModuleVM module, ConfigM config, std::optional<bool> reset) {
    co_return co_await send(std::move(module), JRPC::config_set(config, reset));
}

}  // namespace halvo::commands
