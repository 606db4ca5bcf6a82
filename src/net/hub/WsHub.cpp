/*
 * Assembles the hub from a device list, a set of local sockets, a cloud link reached through
 * callbacks, and a timed mDNS scan. Scan results are written into the device list, then a
 * reconcile turns that list into local sockets; frames from those sockets go to the packet
 * handler. Startup, resume, sign-out and the discovery switch are coroutines on one shared state,
 * so each rechecks after a wait that the hub still exists. A scan generation, raised whenever
 * discovery is switched, lets results of an outdated scan fall away. Until init has completed, a
 * resume does nothing.
 */
#include "net/hub/WsHub.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "store/KeyValueBoxes.h"

#include <QTimer>
#include <atomic>
#include <qcoro/qcorosignal.h>

namespace halvo {

using namespace std::chrono_literals;

namespace {
// Process-wide rather than per hub, and true until told otherwise; a scan that starts while it is
// false ends without searching.
std::atomic<bool> g_foreground{true};

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// The arguments are taken by value because the coroutine may outlive the caller's variables. The
// QPointer turns null when the service is destroyed, and the caller then gets an exception from
// the awaited task.
QCoro::Task<LocalWebSocketAuth> credentialsFrom(QPointer<LocalAuthService> auth, QUrl url, QString ip, QString mid) {
    if (!auth) throw AppError(QStringLiteral("local authentication is gone"));
    co_return auth->prepareWebSocketAuth(url, ip, mid);
}

// A vanished service counts as a refused unlock, not as an error.
QCoro::Task<bool> unlockWith(QPointer<LocalAuthService> auth, QString ip, QString mid, QString label) {
    if (!auth) co_return false;
    co_return co_await auth->unlock(ip, mid, label);
}
}  // namespace

void WsHub::setAppForeground(bool foreground) { g_foreground = foreground; }
bool WsHub::appForeground() { return g_foreground; }

WsHub* WsHub::I() { return ServiceRegistry::find<WsHub>(); }

WsHub::WsHub(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_clock(m_deps.clock ? m_deps.clock : &Clock::defaultClock()) {
    // Dependencies the caller supplied win; only the unset ones get the process-wide defaults.
    if (!m_deps.openBox)
        m_deps.openBox = [] { return std::shared_ptr<IKeyValueBox>(KeyValueBoxes::open(KeyValueBoxes::kWsHub)); };
    if (!m_deps.scanner) m_deps.scanner = &MDNS_Service::scan_clients;
    if (!m_deps.credentials && m_deps.localAuth) {
        QPointer<LocalAuthService> auth(m_deps.localAuth);
        m_deps.credentials = [auth](QUrl url, QString ip, QString mid) { return credentialsFrom(auth, url, ip, mid); };
    }
    if (!m_deps.unlock && m_deps.localAuth) {
        QPointer<LocalAuthService> auth(m_deps.localAuth);
        m_deps.unlock = [auth](QString ip, QString mid, QString label) { return unlockWith(auth, ip, mid, label); };
    }

    DeviceList::Hooks dl;
    dl.clock = m_clock;
    dl.requests = m_deps.requests;
    dl.errorNotice = m_deps.errorNotice;
    // The device list is built before the local connections, which hold a reference to it. These
    // hooks therefore read m_local when called, not now, and must not run before the constructor
    // has assigned it.
    dl.reconcile = [this]() { return m_local->_reconcile(); };
    dl.enableLocalConnections = [this] { m_local->_enableLocalConnections(); };
    m_devices = new DeviceList(std::move(dl), this);

    LocalConnections::Hooks lc;
    lc.clock = m_clock;
    lc.credentials = m_deps.credentials;
    // Depends on localAuth alone, so it is set even when the caller supplied its own credentials
    // function.
    if (m_deps.localAuth) {
        QPointer<LocalAuthService> auth(m_deps.localAuth);
        lc.currentAuth = [auth](QUrl url, QString ip, QString mid) {
            if (!auth) throw AppError(QStringLiteral("local authentication is gone"));
            return auth->prepareWebSocketAuth(url, ip, mid);
        };
    }
    lc.unlock = m_deps.unlock;
    // The handler is looked up for each frame, so one set or replaced later takes effect without
    // touching open sockets.
    lc.onPacket = [this](const WsMessage& message, const QString& url, const QString& mid) {
        if (m_packetHandler) m_packetHandler(message, true, url, mid);
    };
    lc.onConnected = [this](const QString& mid) {
        if (m_deps.onLocalConnected) m_deps.onLocalConnected(mid);
    };
    lc.mdnsGenerationCurrent = [this](int64_t generation) { return scanCurrent(generation); };
    lc.stopScanning = [this] { _invalidateMdnsScan(); };
    lc.journal = m_deps.journal;
    m_local = new LocalConnections(*m_devices, std::move(lc), this);
}

WsHub::~WsHub() = default;

QList<HubLocalClient> WsHub::localClients() const {
    QList<HubLocalClient> out;
    for (const auto& c : m_local->localClients()) out.append(HubLocalClient{c->id, c->ip, c->status()});
    return out;
}

void WsHub::addToStream(const HubPacket& packet) {
    // The queued call emits from the event loop of the hub's thread after the caller has returned,
    // so listeners never run inside the caller. The lambda holds its own copy of the packet.
    QMetaObject::invokeMethod(
        this, [this, packet] { Q_EMIT wsStream(packet); }, Qt::QueuedConnection);
}

void WsHub::openBox() {
    // Opened on first use and then kept, so clearing the data or switching discovery also works
    // before init has run.
    if (!m_box) m_box = m_deps.openBox();
    m_devices->setBox(m_box);
}

QCoro::Task<> WsHub::cloudConnect() {
    if (m_deps.cloud.connect) co_await m_deps.cloud.connect();
}

QCoro::Task<> WsHub::cloudEnsure() {
    if (m_deps.cloud.ensureConnected) co_await m_deps.cloud.ensureConnected();
}

// ---------------------------------------------------------------- lifecycle

QCoro::Task<> WsHub::init(std::function<void()> onHandled) {
    LogA::i(QStringLiteral("WsHub.init: starting, _initialized=") + boolText(m_initialized) +
            QStringLiteral(", mode=") + (m_deps.appModeName ? m_deps.appModeName() : QStringLiteral("AppMode.normal")));
    // Needed after a reset: closeLocal refuses new sockets until local connections are enabled
    // again.
    m_local->_enableLocalConnections();
    m_afterPacket = std::move(onHandled);
    QPointer<WsHub> self(this);
    // A repeated init does not reload the stored list; it only repairs the cloud link, the
    // scanning and the local sockets.
    if (m_initialized) {
        LogA::i(QStringLiteral("WsHub.init: already initialized, ensuring backend connection..."));
        co_await cloudEnsure();
        if (!self) co_return;
        co_await ensureLocalScanning();
        if (!self) co_return;
        co_await m_local->_reconcile();
        co_return;
    }
    LogA::i(QStringLiteral("WsHub.init: doing full initialization"));
    openBox();
    m_devices->_loadDevicesFromStorage();
    co_await m_local->_refreshLocalNetworkTopology();
    if (!self) co_return;
    {
        // QCoro tasks start running when created, so both connects overlap and a slow cloud does
        // not hold back the local sockets. Only the waiting is sequential.
        QCoro::Task<> backend = cloudConnect();
        QCoro::Task<> locals = m_local->_reconcile();
        co_await std::move(backend);
        if (!self) co_return;
        co_await std::move(locals);
        if (!self) co_return;
    }
    if (isMdnsEnabled()) {
        m_firstScan = true;
        _enableMdnsScanning();
        co_await _scanMdnsOnce();
        if (!self) co_return;
        restartScanTimer();
    } else {
        _invalidateMdnsScan();
    }
    // Runs also when discovery is off or the scan was skipped, cases in which no scan has
    // reconciled.
    co_await m_local->_reconcile();
    if (!self) co_return;
    // Set last, so an init that fails or is abandoned midway leaves it false and the next call
    // does the full start again.
    m_initialized = true;
    LogA::i(QStringLiteral("WsHub.init: complete, _initialized=true"));
}

QCoro::Task<> WsHub::handleAppResumed() {
    if (!m_initialized) co_return;
    QPointer<WsHub> self(this);
    m_local->_enableLocalConnections();
    co_await m_local->_refreshLocalNetworkTopology();
    if (!self) co_return;
    // A failing module may be waiting up to 60 s for its next try; after a resume every listed
    // module has its back-off reset.
    QStringList ids;
    for (const WsListEntry& e : m_devices->entries()) ids << e.mid;
    m_local->_resetLocalRetryBackoffs(ids);
    co_await cloudEnsure();
    if (!self) co_return;
    co_await ensureLocalScanning();
    if (!self) co_return;
    co_await m_local->_reconcile();
    if (!self) co_return;
    if (m_deps.cloud.nudge) m_deps.cloud.nudge();
    // A copy of the list, whose shared pointers keep each client alive even if a nudge changes the
    // hub's own table during the loop.
    const auto clients = m_local->localClients();
    for (const auto& c : clients)
        if (c->socket) c->socket->nudgeConnection(true);
    // Not awaited: resuming completes without waiting for the scan's end.
    triggerMdnsScan();
}

QCoro::Task<> WsHub::reset() {
    QPointer<WsHub> self(this);
    co_await clearDatabase();
    if (!self) co_return;
    _clearModuleCache();
    // Evaluated at each use, so the first log line shows the cloud status before closing and the
    // last one the status after it.
    const auto status = [this] {
        return m_deps.cloud.statusName ? m_deps.cloud.statusName() : QStringLiteral("closed");
    };
    LogA::i(QStringLiteral("WsHub.reset: starting, _initialized=") + boolText(m_initialized) +
            QStringLiteral(", status=") + status());
    if (m_deps.cloud.close) {
        co_await m_deps.cloud.close();
        if (!self) co_return;
    }
    LogA::i(QStringLiteral("WsHub.reset: backend closed"));
    // Also stops discovery through the stopScanning hook, which makes a scan still running
    // outdated.
    m_local->closeLocal();
    LogA::i(QStringLiteral("WsHub.reset: local closed"));
    if (m_deps.clearAccessPolicy) m_deps.clearAccessPolicy();
    if (m_deps.cloud.clearAccountRefreshMark) m_deps.cloud.clearAccountRefreshMark();
    m_initialized = false;
    m_firstScan = true;
    LogA::i(QStringLiteral("WsHub.reset: complete, _initialized=false, status=") + status());
}

QCoro::Task<> WsHub::clearDatabase() {
    LogA::i(QStringLiteral("WsHub.clearDatabase: start"));
    openBox();
    m_devices->clear();
    if (m_deps.clearAccessPolicy) m_deps.clearAccessPolicy();
    QPointer<WsHub> self(this);
    // The list is empty by now, so this plans against no modules before the stored data goes.
    co_await m_local->_reconcile();
    if (!self) co_return;
    // Only the hub's own box is erased: settings kept elsewhere survive a sign-out.
    if (m_box) m_box->clear();
    if (m_deps.secrets) {
        // The keys are listed before the first removal, so removing does not disturb the loop.
        // Secrets without this prefix stay.
        const QStringList keys = m_deps.secrets->readAll().keys();
        for (const QString& key : keys)
            if (key.startsWith(QLatin1String("local_actor:"))) m_deps.secrets->remove(key);
    }
    LogA::i(QStringLiteral("WsHub.clearDatabase: done"));
}

void WsHub::_clearModuleCache() {
    // Without an injected or registered database there is no cache to clear, and the call does
    // nothing.
    IDb* db = m_deps.db ? m_deps.db : ServiceRegistry::find<IDb>();
    if (!db) return;
    db->deleteDocs(db::configsStore());
    db->deleteDocs(db::statesStore());
    db->deleteDocs(db::datasStore());
}

// ---------------------------------------------------------------- discovery

bool WsHub::isMdnsEnabled() const {
    // Discovery is on unless a boolean false is stored. No box, a missing key or a value of
    // another type, such as the text "false", all count as on; erasing the box therefore switches
    // it back on.
    if (!m_box) return true;
    const std::optional<Json> v = m_box->get(DeviceList::kMdnsEnabledKey);
    return !(v && v->is_boolean() && !v->get<bool>());
}

QCoro::Task<> WsHub::setMdnsEnabled(bool on) {
    openBox();
    m_box->put(DeviceList::kMdnsEnabledKey, Json(on));
    // Switching off ends scanning only; local sockets already open are not closed here.
    if (!on) {
        _invalidateMdnsScan();
        co_return;
    }
    m_local->_enableLocalConnections();
    _enableMdnsScanning();
    QPointer<WsHub> self(this);
    co_await _scanMdnsOnce();
    if (!self) co_return;
    restartScanTimer();
}

QCoro::Task<> WsHub::ensureLocalScanning() {
    if (!isMdnsEnabled()) co_return;
    _enableMdnsScanning();
    // An existing timer means periodic scanning is set up, so no extra scan is made.
    if (m_scanTimer) co_return;
    QPointer<WsHub> self(this);
    co_await _scanMdnsOnce();
    if (!self) co_return;
    // Checked again because during the scan another call may have created the timer, or discovery
    // may have been switched off.
    if (!m_scanTimer && m_scanning) restartScanTimer();
}

QCoro::Task<> WsHub::triggerMdnsScan() {
    if (!isMdnsEnabled() || !m_scanning) co_return;
    LogA::i(QStringLiteral("Triggering immediate mDNS scan"));
    co_await _scanMdnsOnce();
}

void WsHub::_enableMdnsScanning() {
    // Only a change from off to on raises the generation; a repeated call must not make a running
    // scan outdated.
    if (m_scanning) return;
    m_scanning = true;
    ++m_scanGeneration;
}

void WsHub::_invalidateMdnsScan() {
    // Example: a scan started with generation 1; switching off makes it 2 and switching on again
    // 3, so the late result still carrying 1 is dropped. Forgetting the run in flight lets the
    // next scan start afresh instead of joining the outdated one; its waiters hold the run
    // themselves and are still released.
    ++m_scanGeneration;
    m_scanInFlight = nullptr;
    m_scanning = false;
    dropScanTimer();
}

void WsHub::dropScanTimer() {
    if (!m_scanTimer) return;
    // It may be the timer whose tick is running now.
    m_scanTimer->stop();
    m_scanTimer->deleteLater();
    m_scanTimer = nullptr;
}

void WsHub::restartScanTimer() {
    dropScanTimer();
    m_scanTimer = m_clock->createTimer(this);
    // A tick that falls into a running scan joins it instead of starting a second one.
    connect(m_scanTimer, &Timer::timeout, this, [this] { _scanMdnsOnce(); });
    m_scanTimer->start(kScanInterval);
}

QCoro::Task<> WsHub::_scanMdnsOnce() {
    if (!m_scanning) co_return;
    if (m_scanInFlight) {
        // The run's signal reaches a waiter through the event queue: the waiter keeps the
        // run alive until then, or a deletion processed first would leave it waiting forever.
        const std::shared_ptr<ScanRun> shared = m_scanInFlight;
        // The signal is not repeated, so waiting on a run that has already settled would never
        // end.
        if (!shared->settled) co_await qCoro(shared.get(), &ScanRun::done);
        co_return;
    }
    const auto run = std::make_shared<ScanRun>();
    m_scanInFlight = run;
    QPointer<WsHub> self(this);
    try {
        // Errors are caught here so that the run is still settled below and its waiters are
        // released.
        co_await _runMdnsScan(m_scanGeneration);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Network scan error: ") + errorText(e));
    }
    // Invalidation may have let a newer run take this place; clearing that one would allow two
    // scans at once. Settling needs no hub, so it happens even if the hub is gone.
    if (self && m_scanInFlight == run) m_scanInFlight = nullptr;
    run->settle();
}

QCoro::Task<> WsHub::_runMdnsScan(int64_t generation) {
    if (!isMdnsEnabled() || !appForeground() || !scanCurrent(generation)) co_return;
    std::optional<AppState> state;
    try {
        if (m_deps.appState) state = m_deps.appState();
    } catch (const std::exception& e) {
        // An unreadable state does not block the scan; only an explicit disableLocal does.
        LogA::w(QStringLiteral("app state unreadable: ") + errorText(e));
    }
    if (state && state->disableLocal == true) co_return;
    QPointer<WsHub> self(this);
    co_await m_local->_refreshLocalNetworkTopology();
    if (!self || !scanCurrent(generation)) co_return;
    // The first-scan window is used up only here, so a scan skipped earlier, for instance in the
    // background, leaves it for the next. A scanner that then fails has still used it.
    const std::chrono::milliseconds window = m_firstScan ? kFirstScanWindow : kScanWindow;
    m_firstScan = false;
    QList<MDNSClient> found;
    try {
        found = co_await m_deps.scanner(window);
    } catch (const std::exception& e) {
        // An outdated scan's failure is not even logged. A current one goes on with an empty
        // result, so the list is still saved and reconciled.
        if (!self || !scanCurrent(generation)) co_return;
        LogA::e(QStringLiteral("Network scan error: ") + errorText(e));
    }
    if (!self) co_return;
    co_await _applyMdnsClients(generation, std::move(found));
}

QCoro::Task<> WsHub::_applyMdnsClients(int64_t generation, QList<MDNSClient> found) {
    if (!scanCurrent(generation)) co_return;
    QStringList ids;
    for (const MDNSClient& c : found) {
        const QString id = c.mid();
        m_devices->_upsertFromMdns(c.ip, id);
        ids << hubNormalizeMid(id);
    }
    if (scanCurrent(generation)) {
        // Being seen on the network is a reason to try at once: back-offs of the found modules are
        // reset and their existing sockets nudged.
        m_local->_resetLocalRetryBackoffs(ids);
        for (const QString& id : ids)
            if (LocalClient* c = m_local->_localClientFor(id); c && c->socket) c->socket->nudgeConnection(true);
    }
    m_devices->_saveDevicesToStorage();
    // The generation goes along so that the reconcile can tell when discovery was switched
    // meanwhile.
    if (scanCurrent(generation)) co_await m_local->_reconcile(generation);
}

// ---------------------------------------------------------------- support

QList<Json> WsHub::supportDeviceObservations() const {
    QList<Json> out;
    // Read once before the loop, so every entry reports the same cloud state.
    const bool backendConnected = m_deps.cloud.isConnected && m_deps.cloud.isConnected();
    const QString backendStatus = m_deps.cloud.statusName ? m_deps.cloud.statusName() : QStringLiteral("closed");
    for (const WsListEntry& e : m_devices->entries()) {
        Json j = e.toJson();
        const LocalClient* client = nullptr;
        for (const auto& c : m_local->localClients())
            if (hubNormalizeMid(c->id) == hubNormalizeMid(e.mid)) {
                client = c.get();
                break;
            }
        Json local = Json::object();
        local["connected"] = client && client->status() == WSReconnectStatus::connected;
        // "disconnected" here means that no local client exists for the entry; an existing client
        // reports its own status.
        local["status"] = toStd(client ? statusName(client->status()) : QStringLiteral("disconnected"));
        // The address the socket was opened for wins over the listed one, which may have changed
        // since.
        local["ip"] = toStd(client ? client->ip : e.ip);
        local["eligible"] = m_local->_shouldConnect(e);
        local["networkTopologyKnown"] = m_local->topology().networkTopologyKnown;
        j["localConnection"] = std::move(local);
        Json backend = Json::object();
        backend["connected"] = backendConnected;
        backend["status"] = toStd(backendStatus);
        j["backendConnection"] = std::move(backend);
        out.append(std::move(j));
    }
    return out;
}

}  // namespace halvo
