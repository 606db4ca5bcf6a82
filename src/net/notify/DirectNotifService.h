#pragma once
// A module's direct SIM alerts (SMS and calls the module places itself): loads its rules
// and changes the rule of one event type at a time. Modules speak either the current form
// ("dnotif.get"/"dnotif.patch", local first then the cloud) or the legacy one (the rules
// inside the local configuration, local HTTP only); the service picks one when it loads.
// Every outcome is a result with a load state; ordinary failures never throw.
#include "core/module/DirectNotifSnapshotM.h"
#include "core/module/LConfigM.h"
#include "core/notify/NotificationSourceState.h"
#include "core/time/Clock.h"
#include "net/hub/IModuleRequests.h"

#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class HttpClient;
class ModuleVM;
class LocalAuthHooks;

enum class DirectNotifProtocol { narrow, legacyLocal };
QString toString(DirectNotifProtocol p);  // "DirectNotifProtocol.narrow"

// What the service needs to know of a module (from its view model).
struct DirectNotifModule {
    QString mid;
    QString name;                        // label of the local password prompt
    std::optional<int64_t> configFlags;  // the configuration's "cf"; none without a configuration
    bool cloudAccessEnabled = false;

    static constexpr int64_t kRemoteDirectNotificationsBit = 0x10000;
    bool supportsRemoteDirectNotifications() const {
        return configFlags && (*configFlags & kRemoteDirectNotificationsBit);
    }

    // The module as its view model shows it at `now` (cloud access may lapse with time).
    static DirectNotifModule fromModuleVM(const ModuleVM& module, std::optional<Micros> now = std::nullopt);
};

// One JSON-RPC exchange: the reply (none without one) and the module's error object.
struct DirectNotifRpcExchange {
    std::optional<Json> response;
    std::optional<Json> rpcError;
};

struct DirectNotifResult {
    NotificationSourceState state = NotificationSourceState::error;
    std::optional<DirectNotifSnapshotM> snapshot;  // loaded / loadedEmpty only
    std::optional<DirectNotifProtocol> protocol;   // loaded / loadedEmpty only
    std::optional<LConfigM> legacyConfig;          // legacy form only

    bool isLoaded() const {
        return (state == NotificationSourceState::loaded || state == NotificationSourceState::loadedEmpty) &&
               snapshot.has_value();
    }
    static DirectNotifResult failure(NotificationSourceState s) { return DirectNotifResult{s, {}, {}, {}}; }
};

class DirectNotifTransport {
public:
    virtual ~DirectNotifTransport() = default;
    virtual QCoro::Task<DirectNotifRpcExchange> send(DirectNotifModule module, Json request, bool local,
                                                     std::optional<QString> localIp, bool remote) = 0;
    // The module's local configuration, or none.
    virtual QCoro::Task<std::optional<LConfigM>> loadLegacy(DirectNotifModule module, QString address) = 0;
    // Writes the configuration with "reset": false; the answer is not read.
    virtual QCoro::Task<> saveLegacy(DirectNotifModule module, QString address, LConfigM configuration) = 0;
};

// The transport of the app: the central request path for the current form, a local HTTP
// client per call for the legacy form.
class AppDirectNotifTransport : public DirectNotifTransport {
public:
    AppDirectNotifTransport(IModuleRequests& requests, HttpClient& http, LocalAuthHooks* auth = nullptr);

    QCoro::Task<DirectNotifRpcExchange> send(DirectNotifModule module, Json request, bool local,
                                             std::optional<QString> localIp, bool remote) override;
    QCoro::Task<std::optional<LConfigM>> loadLegacy(DirectNotifModule module, QString address) override;
    QCoro::Task<> saveLegacy(DirectNotifModule module, QString address, LConfigM configuration) override;

    // The module's error object of a reply: its "error" map at the top or inside "payload".
    static std::optional<Json> replyErrorMap(const Json& reply);

private:
    QCoro::Task<DirectNotifRpcExchange> sendOnce(DirectNotifModule module, Json request, bool local,
                                                 std::optional<QString> localIp, bool remote);

    IModuleRequests& m_requests;
    HttpClient& m_http;
    LocalAuthHooks* m_auth;
};

class DirectNotifService {
public:
    static constexpr std::chrono::milliseconds kExchangeLimit{15000};

    // The transport must outlive the service and every call in flight.
    explicit DirectNotifService(DirectNotifTransport& transport, Clock& clock = Clock::defaultClock());

    QCoro::Task<DirectNotifResult> load(DirectNotifModule module, bool local, std::optional<QString> localIp,
                                        bool remote);
    QCoro::Task<DirectNotifResult> patchNarrow(DirectNotifModule module, DirectNotifSnapshotM snapshot,
                                               DirectNotifPatchM patch, bool local, std::optional<QString> localIp,
                                               bool remote);
    QCoro::Task<DirectNotifResult> patchLegacy(DirectNotifModule module, std::optional<LConfigM> legacyConfiguration,
                                               DirectNotifPatchM patch, bool local, std::optional<QString> localIp);

    // The rules with the patch's event type replaced (appended last) or, for a patch
    // without methods, removed.
    static QList<DirectNotifRuleM> applyEventPatch(const QList<DirectNotifRuleM>& rules,
                                                   const DirectNotifPatchM& patch);

    // The classification of a module's error object.
    static std::optional<int64_t> errorCode(const Json& rpcError);
    static bool isForbidden(const Json& rpcError);
    static bool isMethodNotFound(const Json& rpcError);

private:
    // One exchange through the transport, bounded by the exchange limit.
    QCoro::Task<DirectNotifRpcExchange> exchange(DirectNotifModule module, Json request, bool localRoute,
                                                 std::optional<QString> localIp, bool cloudRoute);
    QCoro::Task<std::optional<LConfigM>> readLegacy(DirectNotifModule module, QString address);
    QCoro::Task<DirectNotifResult> loadLegacyFrom(DirectNotifModule module, QString address);

    DirectNotifTransport& m_transport;
    Clock& m_clock;
};

}  // namespace halvo
