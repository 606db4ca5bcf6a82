/*
 * Keeps one local websocket for each module the device list wants connected. A reconcile pass
 * compares the list with the clients, preparations and retry timers, and plans a preparation where
 * none of these exists. A few workers then fetch credentials and install the sockets, while a
 * failed preparation waits on a timer that leads back to a reconcile. The local generation changes
 * whenever local connections are enabled or closed, so late results are dropped, and the client
 * generation ties an error to the socket that raised it. No lock is taken here: the tables rely on
 * use from one thread, and conditions are checked again after a wait.
 */
#include "net/hub/LocalConnections.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "core/util/EnumText.h"
#include "net/ws/WsErrors.h"

#include <algorithm>

namespace halvo {

using namespace std::chrono_literals;

QString toString(PhoneDirectConnectionState s) {
    switch (s) {
    case PhoneDirectConnectionState::connected: return enumText("PhoneDirectConnectionState", "connected");
    case PhoneDirectConnectionState::reconnecting: return enumText("PhoneDirectConnectionState", "reconnecting");
    // Leaves the switch, so a value outside the enum also ends in the "unavailable" text.
    case PhoneDirectConnectionState::unavailable: break;
    }
    return enumText("PhoneDirectConnectionState", "unavailable");
}

QString LocalClient::toString() const {
    return QStringLiteral("_LocalClient{ip:") + ip + QStringLiteral(", id:") + id + QStringLiteral(", generation:") +
           QString::number(generation) + QStringLiteral(", ws:") + statusName(status()) + QLatin1Char('}');
}

// Retries come every 5 s for the first minute after startedAt, without touching the growing delay.
// From the 60th second on, next is returned and doubled up to a minute: starting at 10 s, this
// gives 10, 20, 40, 60 and 60 s.
std::chrono::milliseconds LocalPreparationBackoff::takeDelay(Micros now) {
    if (now - startedAt < 60s) return 5s;
    const std::chrono::milliseconds delay = next;
    next = std::min<std::chrono::milliseconds>(next * 2, 60s);
    return delay;
}

namespace {
// A module's socket before its credentials are added.
QUrl socketUrlFor(const QString& ip) { return QUrl(QStringLiteral("ws://") + ip + QStringLiteral("/ws")); }

// The decision rests on the wording of the error text, so a change to that wording also changes
// which errors can lead to the password prompt.
bool isLocalWebSocketAuthError(std::exception_ptr error) {
    const QString t = errorText(error).toLower();
    return t.contains(QLatin1String("401")) || t.contains(QLatin1String("403")) ||
           t.contains(QLatin1String("unauthorized")) || t.contains(QLatin1String("forbidden"));
}
}  // namespace

// The clock is read from m_hooks because the parameter has been moved from, so m_hooks must stay
// declared before m_clock.
LocalConnections::LocalConnections(DeviceList& devices, Hooks hooks, QObject* parent)
    : QObject(parent),
      m_devices(devices),
      m_hooks(std::move(hooks)),
      m_clock(m_hooks.clock ? m_hooks.clock : &Clock::defaultClock()) {}

LocalConnections::~LocalConnections() {
    // Sockets close without calling back into a half-destroyed hub; timers are children.
    m_clients.clear();
}

void LocalConnections::bumpRevision() {
    ++m_revision;
    Q_EMIT localRevisionChanged(m_revision);
}

// ---------------------------------------------------------------- look-ups

LocalClient* LocalConnections::_localClientFor(const QString& mid) const {
    // Clients are stored under normalised ids, so "velto-ab12" and "ab12" find the same one. The
    // pointer is borrowed from m_clients and may dangle once that client is removed.
    const QString key = hubNormalizeMid(mid);
    for (const ClientPtr& c : m_clients)
        if (c->id == key) return c.get();
    return nullptr;
}

std::optional<WSReconnectStatus> LocalConnections::localConnectionStatusFor(const QString& mid) const {
    const LocalClient* c = _localClientFor(mid);
    if (!c) return std::nullopt;
    return c->status();
}

bool LocalConnections::isLocalConnected(const QString& mid) const {
    // Without a client the status is nullopt, which does not equal connected, so the answer is
    // false.
    return localConnectionStatusFor(mid) == WSReconnectStatus::connected;
}

// The address is returned whatever the socket's status, so a caller that needs a live connection
// must check that separately.
std::optional<QString> LocalConnections::localIpFor(const QString& mid) const {
    const LocalClient* c = _localClientFor(mid);
    if (!c) return std::nullopt;
    const QString ip = c->ip.trimmed();
    if (ip.isEmpty()) return std::nullopt;
    return ip;
}

PhoneDirectConnectionState LocalConnections::phoneDirectConnectionStateFor(const QString& mid) const {
    if (const auto status = localConnectionStatusFor(mid)) {
        if (*status == WSReconnectStatus::connected) return PhoneDirectConnectionState::connected;
        if (*status == WSReconnectStatus::connecting || *status == WSReconnectStatus::disconnected)
            return PhoneDirectConnectionState::reconnecting;
    }
    // A preparation stays in its table while its retry timer runs, so a module waiting for the
    // next attempt also shows as reconnecting.
    const QString key = hubNormalizeMid(mid);
    if (m_preparations.contains(key) || m_retryTimers.contains(key)) return PhoneDirectConnectionState::reconnecting;
    return PhoneDirectConnectionState::unavailable;
}

bool LocalConnections::_shouldConnect(const WsListEntry& entry) const {
    // An unset show counts as no. A manual entry passes even with an empty address, a discovered
    // one does not.
    return entry.show == true && (entry.detection == Detection::manualIp || !entry.ip.isEmpty());
}

bool LocalConnections::_hasFreshMdnsEvidence(const WsListEntry& entry) const {
    // A sighting exactly kFreshSighting old still counts as fresh.
    return entry.lastMdnsSeen && now() - *entry.lastMdnsSeen <= kFreshSighting;
}

// Lower values are prepared first. The checks run in order, so a manual entry that was also seen
// recently gets 0, not 1.
int LocalConnections::_localConnectionPriority(const WsListEntry& entry) const {
    if (_hasFreshMdnsEvidence(entry)) return 0;
    if (entry.detection == Detection::manualIp) return 1;
    if (m_topology.contains(entry.ip)) return 2;
    return 3;
}

// The address must still match, so that credentials fetched for an earlier address are not used
// after the module has moved.
bool LocalConnections::eligibleAt(const QString& key, const QString& ip) const {
    const WsListEntry* e = m_devices.find(key);
    return e && _shouldConnect(*e) && e->ip == ip;
}

// Compares the object itself and not just its id, so a callback from a replaced socket of the same
// module fails the test. The pointer must still be valid, since its id is read.
bool LocalConnections::isCurrent(const LocalClient* client) const {
    return client && _localClientFor(client->id) == client;
}

bool LocalConnections::isPromptQuiet(const QString& ip) const {
    auto it = m_promptRefusedUntil.find(ip);
    return it != m_promptRefusedUntil.end() && *it > now();
}

// ---------------------------------------------------------------- planning

void LocalConnections::removeClientLocked(ClientPtr client) {
    // A second removal of the same client does nothing, so the revision and the signal change once
    // per client.
    if (!m_clients.contains(client)) return;
    // The client leaves the table before its socket is disposed, so a callback raised by the
    // disposal fails isCurrent and is ignored.
    m_clients.removeOne(client);
    if (client->socket) {
        // The socket may be the one whose callback brought us here: end it now, free it later.
        WebsocketAuto* socket = client->socket.release();
        socket->dispose();
        // As a child the socket is still freed if this object is destroyed before the deferred
        // deletion runs.
        socket->setParent(this);
        socket->deleteLater();
    }
    bumpRevision();
    Q_EMIT localClientsChanged();
}

// Takes the bare pointer that look-ups return; null matches no client and changes nothing.
void LocalConnections::removeClientLocked(const LocalClient* client) {
    for (const ClientPtr& c : m_clients)
        if (c.get() == client) {
            // The loop variable refers into the list that the removal changes, so the pointer is
            // copied first and the loop is left right after.
            const ClientPtr keep = c;
            removeClientLocked(keep);
            return;
        }
}

// Forgets the preparation, its timer and its backoff. A credential fetch already running is not
// stopped; when it ends it no longer finds its preparation in the table, and its result is
// dropped.
void LocalConnections::cancelLocalPreparationLocked(const QString& key) {
    bool removed = m_preparations.remove(key) > 0;
    if (Timer* t = m_retryTimers.take(key)) {
        t->stop();
        t->deleteLater();
        removed = true;
    }
    m_backoffs.remove(key);
    if (removed) bumpRevision();
}

// First goes through the listed modules, dropping what is outdated and planning what is missing.
// Two more passes then remove clients and preparations that no longer fit the device list.
QList<LocalConnections::PrepPtr> LocalConnections::planReconcileLocked() {
    QList<WsListEntry> entries = m_devices.entries();
    // The stable sort keeps the device list's order among entries of equal priority.
    std::stable_sort(entries.begin(), entries.end(), [this](const WsListEntry& a, const WsListEntry& b) {
        return _localConnectionPriority(a) < _localConnectionPriority(b);
    });
    QList<PrepPtr> plan;
    for (const WsListEntry& listed : entries) {
        const QString key = hubNormalizeMid(listed.mid);
        // The sorted list is a copy, and the cancellations and removals below emit signals whose
        // listeners may change the device list, so the entry is looked up afresh.
        const WsListEntry* entry = m_devices.find(key);
        if (!entry) continue;
        LocalClient* client = _localClientFor(key);
        // A socket that is connected stays wanted even when the entry alone would no longer
        // justify opening one.
        const bool wanted = _shouldConnect(*entry) || (client && client->status() == WSReconnectStatus::connected);
        // Taking the flag out of the set makes a forced reconnect happen once.
        const bool flagged = m_forcedReconnect.remove(key);
        if (!wanted) {
            cancelLocalPreparationLocked(key);
            removeClientLocked(client);
            continue;
        }
        if (auto p = m_preparations.value(key); p && (p->ip != entry->ip || flagged)) cancelLocalPreparationLocked(key);
        if (client && (client->ip != entry->ip || flagged)) removeClientLocked(client);
        // Whatever survived the checks above is already under way. A pending retry timer in
        // particular keeps its wait.
        if (_localClientFor(key) || m_preparations.contains(key) || m_retryTimers.contains(key)) continue;
        // The address and the generation are recorded so that they can be compared with the state
        // after the credential fetch.
        auto prep =
            std::make_shared<LocalConnectPreparation>(LocalConnectPreparation{entry->ip, key, m_localGeneration});
        m_preparations.insert(key, prep);
        plan.append(prep);
        bumpRevision();
    }
    // Catches clients whose module has left the device list, which the loop above never visits. It
    // walks a copy because removal changes m_clients.
    const QList<ClientPtr> clients = m_clients;
    for (const ClientPtr& c : clients) {
        const WsListEntry* entry = m_devices.find(c->id);
        if (!entry || (!_shouldConnect(*entry) && c->status() != WSReconnectStatus::connected) || entry->ip != c->ip)
            removeClientLocked(c);
    }
    const QStringList keys = m_preparations.keys();
    for (const QString& key : keys) {
        const PrepPtr p = m_preparations.value(key);
        const WsListEntry* entry = m_devices.find(key);
        if (!entry || !_shouldConnect(*entry) || entry->ip != p->ip || p->localGeneration != m_localGeneration) {
            cancelLocalPreparationLocked(key);
            // Also taken out of the plan, so that no worker fetches credentials for it.
            plan.removeOne(p);
        }
    }
    const QSet<QString> forced = m_forcedReconnect;
    for (const QString& key : forced)
        if (!m_devices.find(key)) m_forcedReconnect.remove(key);
    return plan;
}

QCoro::Task<> LocalConnections::_reconcile(std::optional<int64_t> expectedMdnsGeneration) {
    QList<PrepPtr> plan;
    // Without an expected generation the pass always counts as current. With one, a missing hook
    // or an outdated scan leaves the plan empty.
    const bool scanCurrent = !expectedMdnsGeneration ||
                             (m_hooks.mdnsGenerationCurrent && m_hooks.mdnsGenerationCurrent(*expectedMdnsGeneration));
    if (m_enabled && scanCurrent) plan = planReconcileLocked();
    co_await runLocalPreparations(std::move(plan));
}

QCoro::Task<> LocalConnections::runLocalPreparations(QList<PrepPtr> plan) {
    if (plan.isEmpty()) co_return;
    auto queue = std::make_shared<QList<PrepPtr>>(std::move(plan));
    const int workers = std::min<int>(kParallelPreparations, static_cast<int>(queue->size()));
    std::vector<QCoro::Task<>> running;
    // QCoro tasks start running when called, so the workers run side by side and the loop below
    // only waits for them to end. Three preparations need at most three workers.
    for (int i = 0; i < workers; ++i) running.push_back(runWorker(queue));
    for (auto& w : running) co_await std::move(w);
}

QCoro::Task<> LocalConnections::runWorker(std::shared_ptr<QList<PrepPtr>> queue) {
    QPointer<LocalConnections> self(this);
    while (!queue->isEmpty()) {
        // Nothing is awaited between the emptiness check and this line, so two workers cannot take
        // the same preparation.
        PrepPtr prep = queue->takeFirst();
        co_await prepareAndInstallLocal(prep);
        if (!self) co_return;
    }
}

// ---------------------------------------------------------------- preparing and installing

QCoro::Task<> LocalConnections::prepareAndInstallLocal(PrepPtr prep) {
    LogA::i(QStringLiteral("preparing local client ") + prep->mid);
    QPointer<LocalConnections> self(this);
    std::optional<LocalWebSocketAuth> auth;
    std::exception_ptr failure;
    bool timedOut = false;
    ++m_running;
    try {
        if (!m_hooks.credentials) throw AppError(QStringLiteral("no credential source"));
        const QUrl url = socketUrlFor(prep->ip);
        // The deadline keeps a credential source that never answers from holding a worker for
        // good.
        auth = co_await withTimeout(m_hooks.credentials(url, prep->ip, prep->mid), kCredentialDeadline,
                                    QStringLiteral("local auth preparation"), *m_clock);
    } catch (const AppError& e) {
        timedOut = e.kind() == AppError::Kind::Timeout;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    --m_running;
    if (auth) {
        const PrepPtr inTable = m_preparations.value(prep->mid);
        // Compares the preparation itself: if it was cancelled or replaced during the fetch, these
        // credentials are no longer wanted.
        if (inTable == prep) {
            // Local connections may have been closed, the module moved or another client installed
            // during the wait, so each condition is tested again.
            if (m_enabled && prep->localGeneration == m_localGeneration && eligibleAt(prep->mid, prep->ip) &&
                !_localClientFor(prep->mid)) {
                // Clears the backoff as well, so a later failure starts again with short waits.
                cancelLocalPreparationLocked(prep->mid);
                try {
                    installPreparedLocalLocked(*auth, prep->ip, prep->mid);
                } catch (...) {
                    failure = std::current_exception();
                }
            } else {
                cancelLocalPreparationLocked(prep->mid);
            }
        }
    }
    if (!failure) co_return;
    if (timedOut) LogA::w(QStringLiteral("[WS] local auth preparation timed out for ") + prep->mid);
    else
        LogA::w(QStringLiteral("[WS] local auth preparation failed for ") + prep->mid + QStringLiteral(" (") +
                wsErrorKind(failure) + QLatin1Char(')'));
    scheduleLocalPreparationRetry(prep);
}

// An address serves one module at a time. If "ab12" has a client at an address where "cd34" is now
// being installed, the client of "ab12" goes.
void LocalConnections::removeByIpIfDifferentIdLocked(const QString& ip, const QString& mid) {
    const QList<ClientPtr> clients = m_clients;
    for (const ClientPtr& c : clients) {
        if (c->ip != ip || c->id == mid) continue;
        LogA::i(QStringLiteral("removing conflicting ws ") + c->id + QStringLiteral(" @ ") + ip +
                QStringLiteral(" (new mid=") + mid + QLatin1Char(')'));
        removeClientLocked(c);
    }
}

void LocalConnections::installPreparedLocalLocked(const LocalWebSocketAuth& auth, const QString& ip,
                                                  const QString& mid) {
    const QString key = hubNormalizeMid(mid);
    removeByIpIfDifferentIdLocked(ip, key);
    // Each installed client gets a new number, even for the same module and address, so an error
    // from an earlier socket can be told apart.
    const int64_t generation = ++m_clientGeneration;
    auto client = std::make_shared<LocalClient>();
    client->ip = ip;
    client->id = key;
    client->generation = generation;

    WebsocketAutoOptions o = WebsocketAutoOptions::module(auth.url.toString(QUrl::FullyEncoded), key);
    // With this hook, headers and address are read afresh when the socket asks for them, so
    // changed credentials can apply on a reconnect. Without it the prepared headers are reused.
    if (m_hooks.currentAuth) {
        auto current = [read = m_hooks.currentAuth, url = socketUrlFor(ip), ip, mid] { return read(url, ip, mid); };
        o.headers = [current] { return current().headers; };
        o.urlAtAttempt = [current] { return current().url.toString(QUrl::FullyEncoded); };
    } else {
        o.headers = [headers = auth.headers] { return headers; };
    }
    o.clock = m_clock;
    o.journal = m_hooks.journal;
    // The client owns the socket and the socket owns these callbacks. A shared pointer in them
    // would close a cycle, and neither would be freed.
    std::weak_ptr<LocalClient> weak = client;
    QPointer<LocalConnections> self(this);
    o.onData = [self, weak](const WsMessage& message) {
        auto c = weak.lock();
        if (!self || !c || !self->isCurrent(c.get()) || !self->m_hooks.onPacket) return;
        self->m_hooks.onPacket(message, c->socket ? c->socket->logUrl() : QString(), c->mid());
    };
    o.onStatus = [self, weak](WSReconnectStatus status) {
        auto c = weak.lock();
        if (!self || !c || !self->isCurrent(c.get())) return;
        self->bumpRevision();
        // The module list and the device manager show each socket's status but hear of the
        // sockets through this signal alone: a drop noticed after the list's last rebuild
        // (e.g. after the cloud's offline report) would otherwise stay "connected" there.
        Q_EMIT self->localClientsChanged();
        // Listeners of the two signals may have removed this client or destroyed the hub, so both
        // are checked again before the hook runs.
        if (!self || !self->isCurrent(c.get()) || status != WSReconnectStatus::connected) return;
        LogA::i(QStringLiteral("[WS] local ") + c->id + QStringLiteral(" connected"));
        if (self->m_hooks.onConnected) self->m_hooks.onConnected(c->id);
    };
    o.onError = [self, weak](std::exception_ptr error) {
        auto c = weak.lock();
        if (!self || !c || !self->isCurrent(c.get())) return;
        LogA::d(QStringLiteral("ws ") + (c->socket ? c->socket->logUrl() : QString()) + QStringLiteral(" error=") +
                (error ? wsErrorKind(error) : QStringLiteral("unknown")));
        // Runs on without being awaited. It takes its arguments by value, because the client may
        // be gone before a prompt is answered.
        self->handleLocalWebSocketError(error, c->generation, c->ip, c->id);
    };
    o.onDone = [](std::optional<int>) {};
    // The client joins the table only after the socket is built, so a callback raised during
    // construction fails isCurrent.
    client->socket = std::make_unique<WebsocketAuto>(std::move(o));
    m_clients.append(client);
    bumpRevision();
    Q_EMIT localClientsChanged();
}

// ---------------------------------------------------------------- retries

void LocalConnections::scheduleLocalPreparationRetry(const PrepPtr& prep) {
    // A preparation that was cancelled or replaced in the meantime must not set a timer for its
    // module.
    if (m_preparations.value(prep->mid) != prep) return;
    if (!(m_enabled && prep->localGeneration == m_localGeneration && eligibleAt(prep->mid, prep->ip))) {
        cancelLocalPreparationLocked(prep->mid);
        return;
    }
    if (m_retryTimers.contains(prep->mid)) return;
    auto it = m_backoffs.find(prep->mid);
    // The first failure fixes the start of the first minute; 10 s is the first delay used after
    // it.
    if (it == m_backoffs.end()) it = m_backoffs.insert(prep->mid, LocalPreparationBackoff{now(), 10s});
    const std::chrono::milliseconds delay = it->takeDelay(now());
    Timer* timer = m_clock->createTimer(this);
    timer->setSingleShot(true);
    connect(timer, &Timer::timeout, this, [this, prep, timer] { retryLocalPreparation(prep, timer); });
    m_retryTimers.insert(prep->mid, timer);
    timer->start(delay);
}

// The preparation and timer must leave their tables before the reconcile, which would otherwise
// skip the module. The backoff stays, so repeated failures keep lengthening the wait.
void LocalConnections::retryLocalPreparation(PrepPtr prep, Timer* timer) {
    if (m_preparations.value(prep->mid) != prep || m_retryTimers.value(prep->mid) != timer) return;
    m_preparations.remove(prep->mid);
    m_retryTimers.remove(prep->mid);
    timer->deleteLater();
    bumpRevision();
    if (m_enabled && prep->localGeneration == m_localGeneration && eligibleAt(prep->mid, prep->ip)) _reconcile();
}

// Modules waiting on a timer lose both timer and preparation, so the next reconcile can try them
// at once. A preparation that is still fetching has no timer and carries on. No reconcile is
// started here.
void LocalConnections::_resetLocalRetryBackoffs(const QStringList& ids) {
    bool anyTimer = false;
    for (const QString& id : ids) {
        const QString key = hubNormalizeMid(id);
        m_backoffs.remove(key);
        if (Timer* t = m_retryTimers.take(key)) {
            t->stop();
            t->deleteLater();
            m_preparations.remove(key);
            anyTimer = true;
        }
    }
    if (anyTimer) bumpRevision();
}

void LocalConnections::_enableLocalConnections() {
    // A repeated call must not raise the generation, because that would invalidate preparations
    // already running.
    if (m_enabled) return;
    m_enabled = true;
    ++m_localGeneration;
}

void LocalConnections::closeLocal() {
    // Disabling and raising the generation come first, so a credential fetch that ends later, even
    // after connections are enabled again, installs nothing.
    m_enabled = false;
    ++m_localGeneration;
    if (m_hooks.stopScanning) m_hooks.stopScanning();
    // The keys are collected beforehand because each cancellation changes both tables.
    QSet<QString> keys(m_preparations.keyBegin(), m_preparations.keyEnd());
    for (auto it = m_retryTimers.keyBegin(); it != m_retryTimers.keyEnd(); ++it) keys.insert(*it);
    for (const QString& key : keys) cancelLocalPreparationLocked(key);
    m_forcedReconnect.clear();
    m_backoffs.clear();
    LogA::i(QStringLiteral("WsHub.closeLocal: disposing ") + QString::number(m_clients.size()) +
            QStringLiteral(" local connections"));
    while (!m_clients.isEmpty()) removeClientLocked(m_clients.first());
}

QCoro::Task<> LocalConnections::_refreshLocalNetworkTopology() {
    if (m_topologyRefresh) {
        // Share the running refresh: wait until it has stored its answer.
        auto state = std::make_shared<detail::RaceState>();
        QPointer<detail::RaceState> guard(state.get());
        connect(this, &LocalConnections::topologyRefreshed, state.get(), [s = state.get()] { s->settle(); });
        co_await qCoro(state.get(), &detail::RaceState::done);
        co_return;
    }
    // Only the pointer being set marks a running refresh; the value it holds is not read.
    m_topologyRefresh = std::make_shared<bool>(true);
    QPointer<LocalConnections> self(this);
    LocalNetworkTopology topology;
    try {
        // If this throws, the default topology replaces the previous one, and waiting callers are
        // still released.
        topology = co_await LocalNetworkTopologyService::current();
    } catch (...) {
    }
    if (!self) co_return;
    m_topology = topology;
    // Cleared before the signal, so a listener that asks again starts a new refresh and does not
    // wait for one that has ended.
    m_topologyRefresh.reset();
    Q_EMIT topologyRefreshed();
}

// ---------------------------------------------------------------- refusals and the password prompt

bool LocalConnections::isCurrentLocalGeneration(const QString& mid, int64_t generation, const QString& ip) const {
    const LocalClient* c = _localClientFor(mid);
    return c && c->generation == generation && c->ip == ip;
}

bool LocalConnections::shouldPromptLocalAuth(const QString& mid) const {
    const WsListEntry* e = m_devices.find(hubNormalizeMid(mid));
    // Unknown and manually entered modules may prompt at any time. A discovered one needs a recent
    // sighting, since its address may be out of date.
    if (!e || e->detection == Detection::manualIp) return true;
    return _hasFreshMdnsEvidence(*e);
}

QString LocalConnections::localAuthDeviceName(const QString& mid) const {
    const WsListEntry* e = m_devices.find(hubNormalizeMid(mid));
    if (!e || !e->config || !e->config->nodeName) return {};
    return e->config->nodeName->trimmed();
}

QCoro::Task<> LocalConnections::handleLocalWebSocketError(std::exception_ptr error, int64_t generation, QString ip,
                                                          QString mid) {
    if (!isLocalWebSocketAuthError(error)) co_return;
    if (!isCurrentLocalGeneration(mid, generation, ip)) co_return;
    if (!shouldPromptLocalAuth(mid)) {
        LogA::d(QStringLiteral("[WS] skipping local auth prompt for stale local device ") + mid +
                QStringLiteral(" @ ") + ip);
        co_return;
    }
    // One prompt per module is open at a time, while the quiet period after a refusal belongs to
    // the address.
    if (m_promptInFlight.contains(mid) || isPromptQuiet(ip) || !m_hooks.unlock) co_return;
    m_promptInFlight.insert(mid);
    QPointer<LocalConnections> self(this);
    bool unlocked = false;
    try {
        unlocked = co_await m_hooks.unlock(ip, mid, localAuthDeviceName(mid));
    } catch (const std::exception& e) {
        // A prompt that fails with an exception starts no quiet period, so the next refusal by the
        // module may ask again.
        if (self) m_promptInFlight.remove(mid);
        LogA::e(QStringLiteral("Uncaught zone error"), errorText(e));
        co_return;
    }
    if (!self) co_return;
    m_promptInFlight.remove(mid);
    if (!unlocked) {
        m_promptRefusedUntil.insert(ip, now() + kPromptQuiet);
        co_return;
    }
    m_promptRefusedUntil.remove(ip);
    // The prompt can stay open for long, so the client and the device list entry are checked once
    // more.
    if (isCurrentLocalGeneration(mid, generation, ip) && eligibleAt(hubNormalizeMid(mid), ip)) {
        // The client still exists with an unchanged address, so without this flag the reconcile
        // would leave it in place.
        m_forcedReconnect.insert(hubNormalizeMid(mid));
        co_await _reconcile();
    }
}

}  // namespace halvo
