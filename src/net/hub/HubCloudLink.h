#pragma once
// The hub's one cloud socket, opened for the signed-in user: when it is opened and when
// not, its address, the status screens show, the frames it hands to the packet router,
// the account's module list fetched on every connect, the cloud's "DeviceListChanged"
// notice, the two ways of sending, and closing. It also holds the local actor access
// policy and the assertions that depend on the cloud for their renewal.
#include "core/json/Json.h"
#include "core/module/WSReconnectStatus.h"
#include "core/time/Clock.h"
#include "core/time/Timestamp.h"
#include "net/auth/LocalActorAccessPolicy.h"
#include "net/hub/IHubLinkView.h"
#include "net/ws/WsMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class ConnectionTransitionJournal;
class IHubShell;
class ISecretStore;
class LocalActorAssertions;
class RPC_Remote_Service;
class WebsocketAuto;

// One inbound frame of a hub socket, as the packet router takes it.
struct HubInboundFrame {
    WsMessage message;
    bool isLocal = false;
    QString sourceUrl;                // the socket's address, query redacted
    std::optional<QString> localMid;  // the module id of a local socket
    // Set for cloud frames only: the cloud's "DeviceListChanged" notice is acted on only
    // when it comes from the cloud. The router awaits it.
    std::function<QCoro::Task<>(AccountDeviceListChange)> onAccountDeviceListChanged;
};
using HubPacketHandler = std::function<void(const HubInboundFrame&)>;

// What the local actor assertions need of the cloud socket.
class IBackendRpc {
public:
    virtual ~IBackendRpc() = default;
    virtual bool isBackendConnected() const = 0;
    // The whole reply frame, or nullopt when there is no cloud socket. Failures of the send
    // (not connected, deadline, a device error) reach the caller as exceptions.
    virtual QCoro::Task<std::optional<Json>> sendRpcToBackend(Json packet, QString mid, int64_t deadlineMs) = 0;
};

struct HubCloudLinkDeps {
    IHubShell* shell = nullptr;
    std::shared_ptr<ISecretStore> secrets;  // where the local actor assertions live
    // The registered cloud JSON-RPC client, or nullptr while there is none.
    std::function<RPC_Remote_Service*()> remoteRpc;
    // The hub's local sockets in the hub's order (the account refresh renews their
    // assertions); none gives no local clients.
    std::function<QList<HubLocalClient>()> localClients;
    // Called with the account's module ids after each successful fetch (optional).
    std::function<void(const QStringList&)> onAccountModules;

    // Seams for tests; defaults are the process-wide ones.
    Clock* clock = nullptr;
    ConnectionTransitionJournal* journal = nullptr;
    std::function<int()> jitterMs;
    // The protocol ping interval (5 s unless set); zero switches pings off.
    std::optional<std::chrono::milliseconds> pingInterval;
};

class HubCloudLink : public QObject, public IBackendRpc {
    Q_OBJECT
public:
    static constexpr int64_t kConnectDeadlineMs = 15000;

    explicit HubCloudLink(HubCloudLinkDeps deps, QObject* parent = nullptr);
    ~HubCloudLink() override;

    WSReconnectStatus backendStatus() const { return m_status; }
    std::optional<Micros> backendConnectedAt() const { return m_connectedAt; }
    bool isBackendConnected() const override { return m_status == WSReconnectStatus::connected; }

    // Opens a socket when none is open or the one there is disconnected.
    QCoro::Task<> ensureBackendConnected();
    // Replaces any socket by a new one, unless a check stops it (the first init's road).
    QCoro::Task<> connectBackend();
    // Disposes the socket (its pending requests fail) and reports disconnected.
    void closeBackend();
    // Connects now when the socket waits for a reconnect (the app came back).
    void nudge(bool resetBackoff = false);
    // The hub's reset forgets a refresh that may still run, so the next connect starts one.
    void clearAccountRefreshMark() { m_refreshRunning = false; }

    QCoro::Task<std::optional<Json>> sendRpcToBackend(Json packet, QString mid, int64_t deadlineMs) override;
    // One frame, no reply awaited; without a socket nothing happens.
    void sendToBackend(const Json& packet);

    // Every frame the socket passes on goes here (the packet router).
    void setPacketHandler(HubPacketHandler handler) { m_packetHandler = std::move(handler); }

    // Run on every connect report; one at a time (a report during a run starts none).
    QCoro::Task<> refreshAccountModuleAccess();
    QCoro::Task<> handleAccountDeviceListChanged(AccountDeviceListChange change);

    LocalActorAccessPolicy& policy() { return m_policy; }
    LocalActorAssertions& assertions() { return *m_assertions; }

    // The cloud socket's address for this base URL and token (see the .cpp).
    static QString backendSocketUrl(const QString& serverUrl, const QString& token);
    // The address with its whole query replaced by "redacted=1" when it has one.
    static QString redactUrl(const QString& url);

    // The socket, for tests and diagnostics; nullptr when there is none.
    WebsocketAuto* socket() const { return m_socket.data(); }
    bool accountRefreshRunning() const { return m_refreshRunning; }

Q_SIGNALS:
    void backendStatusChanged(halvo::WSReconnectStatus status);
    // The cloud said a module left the account (its id as the account names it).
    void moduleLeftAccount(const QString& accountId);

private:
    Clock& clock() const { return *m_clock; }
    void onSocketStatus(WSReconnectStatus status);
    void onSocketFrame(const WsMessage& message);
    QCoro::Task<> runAccountRefresh();

    HubCloudLinkDeps m_deps;
    Clock* m_clock;
    LocalActorAccessPolicy m_policy;
    std::unique_ptr<LocalActorAssertions> m_assertions;
    QPointer<WebsocketAuto> m_socket;
    WSReconnectStatus m_status = WSReconnectStatus::disconnected;
    std::optional<Micros> m_connectedAt;
    bool m_refreshRunning = false;
    HubPacketHandler m_packetHandler;
};

}  // namespace halvo
