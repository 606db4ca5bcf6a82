#pragma once
// The settings a module keeps as a whole: its configuration and its local configuration.
#include "core/module/LConfigM.h"
#include "net/commands/CommandRoad.h"

namespace halvo::commands {

class ModuleSettings final : public CommandRoad {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // What the module's settings form starts from: the stored configuration (generation 0:
    // the legacy configuration; generation 1: the first stored "config" document). Without
    // one, or without a local address to send the form to, refusal says why and the form
    // is not opened.
    struct FormStart {
        std::optional<ConfigM> config;
        QString refusal;  // empty when the form can open
    };
    FormStart settingsFormStart(const ModuleVM& module) const;

    // "lconfig.set" with "reset": the module restarts with the new local configuration.
    QCoro::Task<Outcome> saveLocalConfig(ModuleVM module, LConfigM config);
    // "config.set", with "reset" when given.
    QCoro::Task<Outcome> saveConfig(ModuleVM module, ConfigM config, std::optional<bool> reset = std::nullopt);
};

}  // namespace halvo::commands
