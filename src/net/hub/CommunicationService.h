#pragma once
// The one road of a current-generation module request: the module's local HTTP endpoint
// first (2 s), the cloud second (10 s), the privacy filter in between so raw RF codes never
// leave the home, fixed answers in demo and offline mode, the user's connection notices,
// and the transport that brought each reply. Keeps no state of its own.
#include "core/json/Json.h"
#include "core/module/WSReconnectStatus.h"
#include "core/time/Clock.h"
#include "net/http/HttpClientSource.h"
#include "net/hub/IModuleRequests.h"
#include "store/ConfigMerge.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class HubCloudLink;
class IHubShell;
class LocalAuthHooks;

// What the legacy (generation 0) send needs of a module's view model.
struct LegacyModuleTarget {
    QString mid;
    QString name;
    WSReconnectStatus localStatus = WSReconnectStatus::disconnected;
    std::optional<QString> localIp;  // set only when the module has a usable local address
    bool cloudAccessEnabled = false;
};

struct CommunicationServiceDeps {
    IHubShell* shell = nullptr;
    HubCloudLink* cloud = nullptr;
    HttpClientSource http;                       // the shared HTTP client at each call
    std::function<LocalAuthHooks*()> localAuth;  // token headers and unlock; may give nullptr
    Clock* clock = nullptr;
};

class CommunicationService : public QObject, public IModuleRequests {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLocalDeadline{2000};
    static constexpr int64_t kRemoteDeadlineMs = 10000;
    static inline const char* const kTransportKey = "__halvoTransport";

    explicit CommunicationService(CommunicationServiceDeps deps, QObject* parent = nullptr);

    QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions options) override;
    // Generation 0: a local post whose reply is ignored (its failure reaches the caller),
    // else one legacy cloud frame; nothing is returned.
    QCoro::Task<> send_old(Json request, LegacyModuleTarget module);

    // A copy of the request with "dst" = the module id and "src" = the user id + ":phone".
    static Json buildLegacyRemotePacket(const Json& request, const QString& mid, const QString& userId);
    // The form of the request that may travel through the cloud, or nullopt when none may.
    static std::optional<Json> privacySafeRemotePacket(const Json& request);
    // A copy of the body's "payload" when that is a map, otherwise the body itself.
    static Json normalizeRpcResponse(const Json& body);
    static std::optional<ConfigTransport> responseTransport(const Json& reply);
    static ConfigTransport resolvedResponseTransport(const Json& reply, bool localSocketConnected);
    static QString transportName(ConfigTransport transport);
    static Json withTransport(Json map, ConfigTransport transport);

private:
    Clock& clock() const { return *m_clock; }
    Json withLocalActor(const Json& request, const QString& mid) const;
    QCoro::Task<std::optional<Json>> localLeg(Json request, SendOptions options);
    QCoro::Task<std::optional<Json>> cloudLeg(Json request, SendOptions options);

    CommunicationServiceDeps m_deps;
    Clock* m_clock;
};

}  // namespace halvo
