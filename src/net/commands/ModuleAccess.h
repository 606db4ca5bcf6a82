#pragma once
// Who reaches a module and how: its cloud access switched over the local link, and the
// module leaving this app (hidden, forgotten, deleted with its local copy).
#include "net/commands/CommandRoad.h"
#include "net/rpc/RPC_Remote_Service.h"

namespace halvo::commands {

class ModuleAccess final : public CommandRoad {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // Switches the module's cloud access over its local link, after the module at the
    // local address has proved to be this module. The failure text is the user's text of
    // the failure (an HTTP failure reads the answer).
    QCoro::Task<Outcome> setRemoteAccess(ModuleVM module, bool enable);
    // The same, passing the failure on as it was thrown.
    QCoro::Task<> switchRemoteAccess(ModuleVM module, bool enable);

    // ---- enrollment: adding a module to the signed-in account -------------------------
    // The claim code the module gives over its local link; none when it cannot be read.
    // Claim codes are secrets: a failure is logged by its kind only.
    QCoro::Task<std::optional<QString>> readClaimCode(ModuleVM module);
    // The backend's view of the module against the account; throws on any failure.
    QCoro::Task<ModuleEnrollmentStatus> enrollmentStatus(QString mid, QString claimCode);
    // Adds the module to the account; throws on any failure.
    QCoro::Task<> claim(QString mid, QString claimCode);
    // The kind of a failure for the log ("HttpError", "AppError", ...), never its text.
    static QString failureKind(std::exception_ptr error);

    // Hides the module's device-list entry (it keeps its data) and redraws.
    QCoro::Task<> hideLocal(ModuleVM module);
    // Deletes everything stored of exactly this module (configuration, state, collections,
    // dashboard items, home locations), then hides (keeping a hidden entry with the
    // registry configuration and address) or removes its device-list entry, and redraws.
    QCoro::Task<> deleteLocalCache(QString mid, std::optional<QString> ip, bool hide, std::optional<ConfigM> config);

    // The registry configuration a hidden entry keeps: id, type, name, part number,
    // firmware and hardware version.
    static ConfigM registryConfig(const ModuleVM& module);

private:
    void setNetworkCache(const ModuleVM& module, NetworkConnection_t network);
};

}  // namespace halvo::commands
