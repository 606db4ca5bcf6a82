#pragma once
// The connection hub: the device list of modules this computer knows, one local socket per
// reachable module, the discovery scans that keep the list fresh while the window is in
// use, and (through the cloud side) the account's socket. Created once at start-up, idle
// until the home screen calls init().
#include "core/prefs/AppState.h"
#include "core/time/Clock.h"
#include "core/time/Timeout.h"
#include "net/discovery/MDNS_Service.h"
#include "net/hub/DeviceList.h"
#include "net/hub/HubPacket.h"
#include "net/hub/IHubLinkView.h"
#include "net/hub/LocalConnections.h"
#include "net/ws/WsMessage.h"
#include "store/IDb.h"
#include "store/IKeyValueBox.h"
#include "store/ISecretStore.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class LocalAuthService;
class IModuleRequests;

class WsHub : public QObject, public IHubLinkView {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kScanInterval{10000};
    static constexpr std::chrono::milliseconds kFirstScanWindow{3000};
    static constexpr std::chrono::milliseconds kScanWindow{1000};

    // The account's cloud socket as the hub drives it; each part may be left empty.
    struct CloudSide {
        std::function<QCoro::Task<>()> connect;
        std::function<QCoro::Task<>()> ensureConnected;
        std::function<QCoro::Task<>()> close;
        std::function<void()> nudge;
        std::function<bool()> isConnected;
        std::function<QString()> statusName;
        std::function<void()> clearAccountRefreshMark;
    };

    struct Deps {
        Clock* clock = nullptr;  // Clock::defaultClock() when null
        // The hub's own box "ws_hub"; opened by init and by the sign-out erase.
        std::function<std::shared_ptr<IKeyValueBox>()> openBox;
        IModuleRequests* requests = nullptr;    // address probes (config.get)
        LocalAuthService* localAuth = nullptr;  // socket credentials and unlock
        // Overrides of localAuth's preparation and unlock (tests). An installed socket still
        // reads its token from localAuth at every attempt.
        std::function<QCoro::Task<LocalWebSocketAuth>(QUrl, QString, QString)> credentials;
        std::function<QCoro::Task<bool>(QString, QString, QString)> unlock;
        // Discovery; MDNS_Service::scan_clients when unset.
        std::function<QCoro::Task<QList<MDNSClient>>(std::chrono::milliseconds)> scanner;
        // The app's own settings record ("disable_local"); none when unavailable.
        std::function<std::optional<AppState>()> appState;
        std::function<QString()> appModeName;
        IDb* db = nullptr;                      // module stores emptied at sign-out
        std::shared_ptr<ISecretStore> secrets;  // local actor assertions erased at sign-out
        std::function<void()> clearAccessPolicy;
        // English-only error notices of the device-list operations.
        std::function<void(const QString&, std::chrono::milliseconds)> errorNotice;
        std::function<void(const QString& mid)> onLocalConnected;
        CloudSide cloud;
        ConnectionTransitionJournal* journal = nullptr;
    };

    // Hands every frame of the hub's sockets to the packet router: the message, whether it
    // came from a local socket, its source url (query redacted) and the local module id.
    using PacketHandler = std::function<void(const WsMessage& message, bool isLocal, const QString& sourceUrl,
                                             const std::optional<QString>& mid)>;

    explicit WsHub(Deps deps, QObject* parent = nullptr);
    ~WsHub() override;

    // The registered hub, or nullptr.
    static WsHub* I();

    // The process-wide foreground flag: true while the window is shown and not minimised
    // (focus loss does not count). Scans run only while it is set; it starts set.
    static void setAppForeground(bool foreground);
    static bool appForeground();

    DeviceList& devices() { return *m_devices; }
    const DeviceList& devices() const { return *m_devices; }
    LocalConnections& local() { return *m_local; }
    const LocalConnections& local() const { return *m_local; }

    // IHubLinkView
    QList<WsListEntry> deviceEntries() const override { return m_devices->entries(); }
    QList<HubLocalClient> localClients() const override;

    void setPacketHandler(PacketHandler handler) { m_packetHandler = std::move(handler); }
    // The account's cloud link is built after the hub; start-up attaches it here once.
    void attachCloud(CloudSide cloud, std::function<void()> clearAccessPolicy,
                     std::function<void(const QString& mid)> onLocalConnected) {
        m_deps.cloud = std::move(cloud);
        m_deps.clearAccessPolicy = std::move(clearAccessPolicy);
        m_deps.onLocalConnected = std::move(onLocalConnected);
    }
    // The request road (address probes) is built after the hub, since it reads the hub.
    void setModuleRequests(IModuleRequests* requests) { m_devices->setModuleRequests(requests); }
    // The callback the router runs after each packet; given by init.
    const std::function<void()>& afterPacket() const { return m_afterPacket; }
    // Every decoded inbound packet, local and cloud (the router adds them); delivered queued.
    void addToStream(const HubPacket& packet);

    QCoro::Task<> init(std::function<void()> onHandled);
    QCoro::Task<> handleAppResumed();
    // Sign-out: the device list, the box, the assertions, the module stores, the sockets
    // and the scan timer go; idle until the next init.
    QCoro::Task<> reset();
    QCoro::Task<> resetForSignOut() { return reset(); }
    QCoro::Task<> clearDatabase();
    void _clearModuleCache();

    bool isMdnsEnabled() const;
    // A network scan is under way (later scans join it).
    bool isScanInFlight() const { return m_scanInFlight != nullptr; }
    QCoro::Task<> setMdnsEnabled(bool on);
    QCoro::Task<> ensureLocalScanning();
    QCoro::Task<> triggerMdnsScan();
    QCoro::Task<> _scanMdnsOnce();

    QList<Json> supportDeviceObservations() const;

    bool isInitialized() const { return m_initialized; }
    bool isScanning() const { return m_scanning; }
    int64_t scanGeneration() const { return m_scanGeneration; }
    bool hasScanTimer() const { return m_scanTimer != nullptr; }

Q_SIGNALS:
    // Every routed packet with its source, after the router has handled it.
    void wsStream(const halvo::HubPacket& packet);

private:
    // One scan as callers share it: settled once its run has ended.
    using ScanRun = detail::RaceState;
    Micros now() const { return m_clock->now(); }
    void openBox();
    void _enableMdnsScanning();
    void _invalidateMdnsScan();
    void restartScanTimer();
    void dropScanTimer();
    bool scanCurrent(int64_t generation) const { return m_scanning && m_scanGeneration == generation; }
    QCoro::Task<> _runMdnsScan(int64_t generation);
    QCoro::Task<> _applyMdnsClients(int64_t generation, QList<MDNSClient> found);
    QCoro::Task<> cloudConnect();
    QCoro::Task<> cloudEnsure();

    Deps m_deps;
    Clock* m_clock;
    std::shared_ptr<IKeyValueBox> m_box;
    DeviceList* m_devices;
    LocalConnections* m_local;
    PacketHandler m_packetHandler;
    std::function<void()> m_afterPacket;

    bool m_initialized = false;
    bool m_scanning = false;
    int64_t m_scanGeneration = 0;
    Timer* m_scanTimer = nullptr;
    std::shared_ptr<ScanRun> m_scanInFlight;
    bool m_firstScan = true;
};

}  // namespace halvo
