#pragma once
// The hub's local sockets: one WebSocket to each module of the device list that should be
// reached on the local network. Decides which sockets should exist, prepares their
// credentials (at most two at a time per plan, freshest sightings first), installs them,
// retries failed preparations with a back-off, and asks for a module's local password
// when the module refuses the stored credentials.
//
// Every change of the tables below is one synchronous step on the UI thread; waits
// (credentials, timers, the password dialog) happen between steps, and every step that
// follows a wait checks again, by identity and generation, that what it started with is
// still current, so stale work falls away silently.
#include "core/time/Clock.h"
#include "net/LocalNetworkTopologyService.h"
#include "net/auth/LocalAuthService.h"
#include "net/hub/DeviceList.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

// The direct link between this computer and a module, as screens show it.
enum class PhoneDirectConnectionState { connected, reconnecting, unavailable };
QString toString(PhoneDirectConnectionState s);

// One installed local socket.
struct LocalClient {
    std::unique_ptr<WebsocketAuto> socket;
    QString ip;
    QString id;  // normalised module id
    int64_t generation = 0;

    // The id is the hub's key already. Normalising it again is no identity ("velto-velto-X"
    // would become "X"): one module's socket would answer for, and write as, another.
    QString mid() const { return id; }
    WSReconnectStatus status() const { return socket ? socket->status() : WSReconnectStatus::disposed; }
    // "_LocalClient{ip:…, id:…, generation:…, ws:…}"
    QString toString() const;
};

// One planned socket; compared by identity.
struct LocalConnectPreparation {
    QString ip;
    QString mid;
    int64_t localGeneration = 0;
};

// Retry schedule of one failing module: 5 s during the first minute after its first
// failure, then 10, 20, 40 and 60 s, then every 60 s.
struct LocalPreparationBackoff {
    Micros startedAt;
    std::chrono::milliseconds next{10000};
    std::chrono::milliseconds takeDelay(Micros now);
};

class LocalConnections : public QObject {
    Q_OBJECT
public:
    using PrepPtr = std::shared_ptr<LocalConnectPreparation>;
    using ClientPtr = std::shared_ptr<LocalClient>;

    static constexpr std::chrono::milliseconds kCredentialDeadline{5000};
    static constexpr std::chrono::milliseconds kFreshSighting{20000};
    static constexpr std::chrono::milliseconds kPromptQuiet{30000};
    static constexpr int kParallelPreparations = 2;

    struct Hooks {
        Clock* clock = nullptr;  // Clock::defaultClock() when null
        // The url ("ws://<ip>/ws") and headers a module's socket opens with.
        std::function<QCoro::Task<LocalWebSocketAuth>(QUrl url, QString ip, QString mid)> credentials;
        // The same at this moment, read at every attempt of an installed socket, so a token
        // renewed by an unlock is what the next reconnect sends. Unset: the prepared ones stay.
        std::function<LocalWebSocketAuth(QUrl url, QString ip, QString mid)> currentAuth;
        // Drops the module's token, tries saved passwords, else asks the user.
        std::function<QCoro::Task<bool>(QString ip, QString mid, QString label)> unlock;
        // Every frame of a current local socket: message, source url (query redacted), mid.
        std::function<void(const WsMessage& message, const QString& sourceUrl, const QString& mid)> onPacket;
        // A local socket connected (renews the module's local actor assertion).
        std::function<void(const QString& mid)> onConnected;
        // Whether discovery scanning is on with this scan generation.
        std::function<bool(int64_t generation)> mdnsGenerationCurrent;
        // closeLocal stops discovery scanning too.
        std::function<void()> stopScanning;
        // Seams for the sockets (tests); the process-wide ones when unset.
        ConnectionTransitionJournal* journal = nullptr;
    };

    LocalConnections(DeviceList& devices, Hooks hooks, QObject* parent = nullptr);
    ~LocalConnections() override;

    // Observable state.
    const QList<ClientPtr>& localClients() const { return m_clients; }
    int64_t localRevision() const { return m_revision; }
    bool enabled() const { return m_enabled; }
    int64_t localGeneration() const { return m_localGeneration; }
    const LocalNetworkTopology& topology() const { return m_topology; }

    std::optional<WSReconnectStatus> localConnectionStatusFor(const QString& mid) const;
    bool isLocalConnected(const QString& mid) const;
    std::optional<QString> localIpFor(const QString& mid) const;
    PhoneDirectConnectionState phoneDirectConnectionStateFor(const QString& mid) const;
    LocalClient* _localClientFor(const QString& mid) const;

    bool _shouldConnect(const WsListEntry& entry) const;
    bool _hasFreshMdnsEvidence(const WsListEntry& entry) const;
    int _localConnectionPriority(const WsListEntry& entry) const;

    // Plans and runs the preparations; completes when they are done.
    QCoro::Task<> _reconcile(std::optional<int64_t> expectedMdnsGeneration = std::nullopt);
    void _enableLocalConnections();
    void _resetLocalRetryBackoffs(const QStringList& ids);
    QCoro::Task<> _refreshLocalNetworkTopology();
    // Closes every socket and refuses new ones until local connections are enabled again.
    void closeLocal();

    // Diagnostics and tests.
    bool hasPreparation(const QString& key) const { return m_preparations.contains(key); }
    bool hasRetryTimer(const QString& key) const { return m_retryTimers.contains(key); }
    int runningPreparations() const { return m_running; }
    bool isPromptQuiet(const QString& ip) const;

Q_SIGNALS:
    void localRevisionChanged(int64_t revision);
    // A socket was installed or removed, or the status of one changed.
    void localClientsChanged();
    void topologyRefreshed();

private:
    Micros now() const { return m_clock->now(); }
    void bumpRevision();
    QList<PrepPtr> planReconcileLocked();
    void cancelLocalPreparationLocked(const QString& key);
    void removeClientLocked(ClientPtr client);
    void removeClientLocked(const LocalClient* client);
    void removeByIpIfDifferentIdLocked(const QString& ip, const QString& mid);
    void installPreparedLocalLocked(const LocalWebSocketAuth& auth, const QString& ip, const QString& mid);
    bool eligibleAt(const QString& key, const QString& ip) const;
    bool isCurrent(const LocalClient* client) const;

    QCoro::Task<> runLocalPreparations(QList<PrepPtr> plan);
    QCoro::Task<> runWorker(std::shared_ptr<QList<PrepPtr>> queue);
    QCoro::Task<> prepareAndInstallLocal(PrepPtr prep);
    void scheduleLocalPreparationRetry(const PrepPtr& prep);
    void retryLocalPreparation(PrepPtr prep, Timer* timer);
    QCoro::Task<> handleLocalWebSocketError(std::exception_ptr error, int64_t generation, QString ip, QString mid);
    bool isCurrentLocalGeneration(const QString& mid, int64_t generation, const QString& ip) const;
    bool shouldPromptLocalAuth(const QString& mid) const;
    QString localAuthDeviceName(const QString& mid) const;

    DeviceList& m_devices;
    Hooks m_hooks;
    Clock* m_clock;

    QList<ClientPtr> m_clients;
    int64_t m_revision = 0;
    bool m_enabled = true;
    int64_t m_localGeneration = 0;
    int64_t m_clientGeneration = 0;
    QHash<QString, PrepPtr> m_preparations;
    QHash<QString, Timer*> m_retryTimers;
    QHash<QString, LocalPreparationBackoff> m_backoffs;
    QSet<QString> m_forcedReconnect;
    QSet<QString> m_promptInFlight;
    QHash<QString, Micros> m_promptRefusedUntil;
    LocalNetworkTopology m_topology;
    std::shared_ptr<bool> m_topologyRefresh;  // set while a refresh runs
    int m_running = 0;
};

}  // namespace halvo
