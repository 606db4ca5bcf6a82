#pragma once
// The settings a module keeps as a whole: its configuration and its local configuration.
#include "core/module/LConfigM.h"
#include "core/module/WifiNetworkM.h"
#include "net/commands/CommandRoad.h"

#include <chrono>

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

    // ---- the settings hub and its forms ---------------------------------------------------
    // Renames the module: "config.set" with "nodeName" alone, so its counts and the rest of
    // its configuration stay as the module has them. Generation 1 takes the central path and
    // stores the configuration the module answers with (it must be this module's); generation
    // 0 gets the one-way frame on its local socket. Fails with "Failed to save settings".
    QCoro::Task<Outcome> saveName(ModuleVM module, QString name);
    // The MQTT client: "lconfig.set" with the four MQTT values the record holds and "reset",
    // over the local link only (the module restarts). Nothing else of the local
    // configuration is sent.
    QCoro::Task<Outcome> saveMqtt(ModuleVM module, LConfigM edited);
    // The Modbus server's slave id and baud rate, over the local link.
    QCoro::Task<Outcome> saveModbus(ModuleVM module, int64_t slaveId, int64_t baudRate);
    // The SIM users allowed to call the module, over the local link. The list is always sent,
    // an empty one too, so removing the last user clears it on the module.
    QCoro::Task<Outcome> saveSimUsers(ModuleVM module, QList<SimUserM> users);
    // Sets the module's local password (empty text clears it), then reads its configuration
    // again. Fails with "Error configuring module".
    QCoro::Task<Outcome> setLocalPassword(ModuleVM module, QString password);
    // "time.set" with the clock's present second. Fails with "Failed to set time".
    QCoro::Task<Outcome> setTime(ModuleVM module, Clock* clock);
    // "lconfig.get" at the module's local address; none on any failure, a reply that is not
    // a local configuration, or after the limit (measured on the clock).
    QCoro::Task<std::optional<LConfigM>> readLocalConfig(ModuleVM module, std::optional<std::chrono::milliseconds> limit,
                                                         Clock* clock);

    // ---- network set-up (local link only, to the address the page was opened with) ------
    // The module's own scan of the Wi-Fi networks around it. Throws on any failure.
    QCoro::Task<QList<WifiNetworkM>> scanWifi(QString address, QString mid, QString label);
    // "lconfig.set" with the network fields and "reset": true, sent only after the module at
    // the address answered "config.get" as this module (the record holds a password). Fails
    // with "Error configuring module" unless the reply passes the reply test.
    QCoro::Task<Outcome> saveNetwork(QString address, QString mid, QString label, LConfigM config);

    // The request bodies the saves send.
    static Json nameRequest(const QString& name, bool legacy);
    static Json mqttRequest(const LConfigM& edited);
    static Json simUsersRequest(const QList<SimUserM>& users);

private:
    // Posts to the module's local address (with its id for the password), judged by the
    // reply test; failure text when it fails.
    QCoro::Task<Outcome> postLocal(ModuleVM module, Json request, QString failure);
};

}  // namespace halvo::commands
