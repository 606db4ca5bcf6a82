/*
 * Keeps the modules known on the local network in memory and mirrors them to a key-value box as
 * one JSON array. Discovery sightings, typed addresses and show or hide decisions all end in put
 * or remove, which signal the change. Operations that change what is shown or where it is found
 * then save and reconcile the local connections, while a sighting leaves saving to its caller. A
 * configuration is stored only after the module at the address has answered with its id. That
 * request suspends, so the code after it checks that the list still exists and looks the entry up
 * again.
 */
#include "net/hub/DeviceList.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/EnumText.h"
#include "core/util/TextForm.h"
#include "net/LocalNetworkTopologyService.h"
#include "net/jrpc/JRPC.h"

#include <QPointer>

namespace halvo {

using namespace std::chrono_literals;

// ---------------------------------------------------------------- entry forms

QString toString(Detection d) {
    return d == Detection::mdns ? enumText("Detection", "mdns") : enumText("Detection", "manualIp");
}

namespace {

Json timeJson(const std::optional<Micros>& t) { return t ? jsonText(ts::formatIso8601Utc(*t)) : Json(nullptr); }

QString timeText(const std::optional<Micros>& t) { return t ? ts::formatIso8601Utc(*t) : QStringLiteral("null"); }

// Throws a format error naming the key when the text is no time, so the log line written by
// _loadDevicesFromStorage tells which field stopped the load.
Micros requiredTime(const Json& map, std::string_view key) {
    const QString text = json::reqText(map, key);
    const auto t = ts::parseIso8601(text);
    if (!t)
        throw AppError(QStringLiteral("%1: not a time").arg(QLatin1String(key.data(), qsizetype(key.size()))),
                       AppError::Kind::Format);
    return *t;
}

// Absence gives nullopt, but a value that is present must parse: a damaged time throws instead of
// passing for one that was never set.
std::optional<Micros> optionalTime(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v) return std::nullopt;
    return requiredTime(map, key);
}

}  // namespace

Json WsListEntry::toJson() const {
    Json j = Json::object();
    j["mid"] = toStd(mid);
    j["ip"] = toStd(ip);
    // A fixed literal rather than toString, because fromJson compares the stored text with exactly
    // "mdns".
    j["detection"] = detection == Detection::mdns ? "mdns" : "manualIp";
    j["show"] = show ? Json(*show) : Json(nullptr);
    j["lastMdnsSeen"] = timeJson(lastMdnsSeen);
    j["firstSeen"] = timeJson(firstSeen);
    j["lastUpdated"] = timeJson(lastUpdated);
    j["config"] = config ? config->toMap() : Json(nullptr);
    j["configUpdatedAt"] = timeJson(configUpdatedAt);
    j["coredumpWarning"] = coredumpWarning ? coredumpWarning->toJson() : Json(nullptr);
    j["coredumpCheckedAt"] = timeJson(coredumpCheckedAt);
    return j;
}

WsListEntry WsListEntry::fromJson(const Json& map) {
    json::requireObject(map, "device entry");
    WsListEntry e;
    e.mid = json::reqText(map, "mid");
    e.ip = json::reqText(map, "ip");
    const Json* det = json::find(map, "detection");
    // A missing, non-text or unknown detection counts as manualIp. The type is tested first
    // because get<std::string> throws on any other JSON type.
    e.detection = det && det->is_string() && det->get<std::string>() == "mdns" ? Detection::mdns : Detection::manualIp;
    e.show = json::optBool(map, "show");
    e.lastMdnsSeen = optionalTime(map, "lastMdnsSeen");
    // These two times are required because each place that creates an entry sets both; the other
    // times may be missing.
    e.firstSeen = requiredTime(map, "firstSeen");
    e.lastUpdated = requiredTime(map, "lastUpdated");
    if (const Json* c = json::find(map, "config")) {
        if (!c->is_object()) throw AppError(QStringLiteral("config: expected a map"), AppError::Kind::Format);
        e.config = ConfigM::fromMap2(*c);
    }
    e.configUpdatedAt = optionalTime(map, "configUpdatedAt");
    if (const Json* w = json::find(map, "coredumpWarning")) e.coredumpWarning = CoredumpWarning::fromJson(*w);
    e.coredumpCheckedAt = optionalTime(map, "coredumpCheckedAt");
    return e;
}

QString WsListEntry::toString() const {
    return QStringLiteral("{mid: ") + mid + QStringLiteral(", ip: ") + ip + QStringLiteral(", detection: ") +
           halvo::toString(detection) + QStringLiteral(", show: ") + text::of(show) +
           QStringLiteral(", lastMdnsSeen: ") + timeText(lastMdnsSeen) + QStringLiteral(", firstSeen: ") +
           timeText(firstSeen) + QStringLiteral(", lastUpdated: ") + timeText(lastUpdated) +
           QStringLiteral(", config: ") + (config ? config->toString() : QStringLiteral("null")) +
           QStringLiteral(", configUpdatedAt: ") + timeText(configUpdatedAt) + QStringLiteral(", coredumpWarning: ") +
           (coredumpWarning ? dumpJsonQ(coredumpWarning->toJson()) : QStringLiteral("null")) +
           QStringLiteral(", coredumpCheckedAt: ") + timeText(coredumpCheckedAt) + QLatin1Char('}');
}

// Works on a copy, so the stored entry changes only once the result goes through put. A field
// absent from the changes keeps its old value, which means an address or configuration can be
// replaced here but not cleared, and mid and firstSeen survive every update.
WsListEntry WsListEntry::copyWith(Micros updated, const WsListEntryChanges& c) const {
    WsListEntry e = *this;
    e.lastUpdated = updated;
    if (c.ip) e.ip = *c.ip;
    if (c.detection) e.detection = *c.detection;
    if (c.show) e.show = *c.show;
    if (c.lastMdnsSeen) e.lastMdnsSeen = c.lastMdnsSeen;
    if (c.config) e.config = c.config;
    if (c.configUpdatedAt) e.configUpdatedAt = c.configUpdatedAt;
    return e;
}

// ---------------------------------------------------------------- the list

DeviceList::DeviceList(Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_clock(m_hooks.clock ? m_hooks.clock : &Clock::defaultClock()) {}

// Compares the id exactly, without normalising it. The pointer leads into the list itself, so it
// must not be used after a put, remove or clear, nor across a co_await.
const WsListEntry* DeviceList::find(const QString& key) const {
    for (const WsListEntry& e : m_entries)
        if (e.mid == key) return &e;
    return nullptr;
}

// The entry comes by value, so a caller may build it from the very entry it is about to replace.
void DeviceList::put(WsListEntry entry) {
    for (WsListEntry& e : m_entries) {
        if (e.mid == entry.mid) {
            e = std::move(entry);
            // Signalled after the entry is in place and directly before the return, so a slot that
            // reads the list sees the new state and one that changes it cannot disturb this loop.
            Q_EMIT changed();
            return;
        }
    }
    m_entries.append(std::move(entry));
    Q_EMIT changed();
}

void DeviceList::remove(const QString& key) {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].mid == key) {
            m_entries.removeAt(i);
            Q_EMIT changed();
            return;
        }
    }
}

void DeviceList::clear() {
    // Done even when the list is already empty. A read still running finishes by itself, but finds
    // no entry to write to unless the module was added again meanwhile.
    m_fetching.clear();
    if (m_entries.isEmpty()) return;
    m_entries.clear();
    Q_EMIT changed();
}

void DeviceList::notice(const QString& text, std::chrono::milliseconds duration) {
    if (m_hooks.errorNotice) m_hooks.errorNotice(text, duration);
}

QCoro::Task<> DeviceList::reconcile() {
    if (m_hooks.reconcile) co_await m_hooks.reconcile();
}

// Writes the whole list each time. A failure, a missing box included, is logged and not thrown, so
// the operation that called it carries on with the list in memory.
void DeviceList::_saveDevicesToStorage() {
    try {
        if (!m_box) throw AppError(QStringLiteral("the hub's box is not open"));
        Json list = Json::array();
        for (const WsListEntry& e : m_entries) list.push_back(e.toJson());
        m_box->put(kDevicesKey, std::move(list));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to save devices: ") + errorText(e));
    }
}

// Adds to the list through put, so an entry already there with the same id is replaced and changed
// fires once for each entry read.
void DeviceList::_loadDevicesFromStorage() {
    if (!m_box) return;
    std::optional<Json> stored = m_box->get(kDevicesKey);
    if (!stored) return;
    // The list may also be stored as JSON text; it is parsed first, and whatever is then not an
    // array is ignored.
    if (stored->is_string()) stored = parseJson(stored->get<std::string>());
    if (!stored || !stored->is_array()) return;
    int loaded = 0;
    try {
        for (const Json& item : *stored) {
            put(WsListEntry::fromJson(item));
            ++loaded;
        }
        LogA::i(QStringLiteral("Loaded ") + QString::number(loaded) + QStringLiteral(" devices from storage"));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to load devices: ") + errorText(e));
    }
}

// Three cases: an unknown module is added, one set by hand keeps its manual state while discovery
// agrees with its address, and one found by discovery follows the newest address. The show
// decision is left alone in each update, so a hidden module stays hidden when it is seen again.
void DeviceList::_upsertFromMdns(const QString& ip, const QString& mid) {
    const Micros t = now();
    const QString key = hubNormalizeMid(mid);
    const WsListEntry* old = find(key);
    if (!old) {
        WsListEntry e;
        e.mid = key;
        e.ip = ip;
        e.detection = Detection::mdns;
        e.lastMdnsSeen = t;
        e.firstSeen = t;
        e.lastUpdated = t;
        put(std::move(e));
        // Must follow the put, since the read gives up when it finds no entry for the key. It is
        // not awaited: the task runs up to its first suspension and goes on by itself.
        _maybeFetchConfig(key, ip);
        return;
    }
    if (old->detection == Detection::manualIp) {
        // Discovery confirms the typed address, so only the sighting is recorded and the entry
        // remains manual.
        if (old->ip == ip) {
            put(old->copyWith(t, {.lastMdnsSeen = t}));
            return;
        }
        LogA::i(QStringLiteral("mDNS IP changed for ") + key + QStringLiteral(": ") + old->ip + QStringLiteral(" -> ") +
                ip + QStringLiteral(" (manual -> mdns)"));
        put(old->copyWith(t, {.ip = ip, .detection = Detection::mdns, .lastMdnsSeen = t}));
        _maybeFetchConfig(key, ip);
        return;
    }
    if (old->ip != ip)
        LogA::i(QStringLiteral("mDNS IP changed for ") + key + QStringLiteral(": ") + old->ip + QStringLiteral(" -> ") +
                ip);
    // Taken before the put, which overwrites the entry that old points to and signals slots that
    // may change the list.
    const bool hasConfig = old->config.has_value();
    put(old->copyWith(t, {.ip = ip, .lastMdnsSeen = t}));
    if (!hasConfig) _maybeFetchConfig(key, ip);
}

// Reads the configuration of an entry that has none yet, at most one read per id at a time. The
// parameters are copies because the coroutine outlives the call that started it.
QCoro::Task<> DeviceList::_maybeFetchConfig(QString key, QString ip) {
    if (m_fetching.contains(key)) co_return;
    const WsListEntry* entry = find(key);
    if (!entry || entry->config) co_return;
    // Marked before the first suspension, so a second sighting during the read returns at the
    // check above instead of asking the module twice.
    m_fetching.insert(key);
    QPointer<DeviceList> self(this);
    try {
        const std::optional<ConfigM> config = co_await _probeConfigByIp(ip);
        if (!self) co_return;
        const QString got = config && config->mid ? hubNormalizeMid(*config->mid) : QString();
        if (!got.isEmpty()) {
            // The address may meanwhile belong to another module. Its configuration is stored only
            // when the id inside it matches the key; a mismatch is logged and the entry stays
            // without one, so a later sighting can try again.
            if (got == key) {
                if (const WsListEntry* current = find(key)) {
                    const Micros t = now();
                    put(current->copyWith(t, {.config = *config, .configUpdatedAt = t}));
                    _saveDevicesToStorage();
                }
            } else {
                LogA::e(QStringLiteral("Config MID mismatch mdns=") + key + QStringLiteral(" config=") + got +
                        QStringLiteral(" @ ") + ip);
            }
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("mdns config fetch failed for ") + key + QStringLiteral(" @ ") + ip +
                QStringLiteral(": ") + errorText(e));
    }
    // Reached after success, mismatch and failure alike; a mark left behind would block further
    // reads for this id until clear.
    if (self) m_fetching.remove(key);
}

// Gives nullopt for every failure and logs those that throw, so callers need only one check. After
// the await it uses nothing but its own locals, which lets it finish even when the list has been
// destroyed.
QCoro::Task<std::optional<ConfigM>> DeviceList::_probeConfigByIp(QString ip) {
    try {
        if (!m_hooks.requests) throw AppError(QStringLiteral("no request path"));
        SendOptions options;
        options.allowLocal = true;
        // The answer has to come from the module at this address, because the callers take the id
        // in it as proof of who is there; a cloud reply would prove nothing about the address.
        options.allowCloud = false;
        options.localIp = ip;
        // No prompts: a background read must not disturb the user, and the manual operations show
        // their own notice.
        options.promptLocalAuth = false;
        options.promptConnectionErrors = false;
        options.promptDeviceErrors = false;
        const std::optional<Json> reply = co_await m_hooks.requests->send_v2(JRPC::config_get(), std::move(options));
        if (!reply) co_return std::nullopt;
        const Json* params = json::find(*reply, "params");
        if (!params) co_return std::nullopt;
        co_return ConfigM::fromMap2(*params);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("probe config_get failed @ ") + ip + QStringLiteral(": ") + errorText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> DeviceList::addManualByIp(QString ip) {
    // Only an IPv4 literal (with an optional port) is ever asked: a typed host name would
    // send the probe wherever a resolver points.
    const std::optional<QString> address = ipv4::manualModuleAddress(ip.trimmed());
    // Guards against the list being destroyed during the probe; it is checked before any member is
    // touched again.
    QPointer<DeviceList> self(this);
    std::optional<ConfigM> config;
    if (address) config = co_await _probeConfigByIp(*address);
    if (!self) co_return false;
    const QString got = config && config->mid ? hubNormalizeMid(*config->mid) : QString();
    // Also covers an address that was refused above, since no probe ran then. Past this point
    // address is therefore set and may be dereferenced.
    if (got.isEmpty()) {
        notice(QStringLiteral("Config not available from ") + ip, 5s);
        co_return false;
    }
    const Micros t = now();
    if (const WsListEntry* old = find(got)) {
        // An earlier decision stands, and only an undecided entry becomes visible: unset turns
        // into true, while false stays false.
        const std::optional<bool> show = old->show ? old->show : std::optional<bool>(true);
        put(old->copyWith(
            t,
            {.ip = *address, .detection = Detection::manualIp, .show = show, .config = *config, .configUpdatedAt = t}));
    } else {
        WsListEntry e;
        e.mid = got;
        e.ip = *address;
        e.detection = Detection::manualIp;
        e.show = true;
        e.firstSeen = t;
        e.lastUpdated = t;
        e.config = *config;
        e.configUpdatedAt = t;
        put(std::move(e));
    }
    _saveDevicesToStorage();
    co_await reconcile();
    co_return true;
}

// Moves a known module to a typed address, but only after the module there has answered with the
// same id. Otherwise the old address stays and the user is told why.
QCoro::Task<bool> DeviceList::validateAndSetManualIp(QString mid, QString ip) {
    const std::optional<QString> address = ipv4::manualModuleAddress(ip.trimmed());
    QPointer<DeviceList> self(this);
    std::optional<ConfigM> config;
    if (address) config = co_await _probeConfigByIp(*address);
    if (!self) co_return false;
    const QString got = config && config->mid ? hubNormalizeMid(*config->mid) : QString();
    if (got.isEmpty()) {
        notice(QStringLiteral("No config from ") + ip, 3s);
        co_return false;
    }
    if (got != hubNormalizeMid(mid)) {
        notice(QStringLiteral("New IP belongs to another device (") + got + QLatin1Char(')'), 3s);
        co_return false;
    }
    const WsListEntry* old = find(mid);
    // The entry may have been removed while the probe ran.
    if (!old) co_return false;
    const Micros t = now();
    put(old->copyWith(t, {.ip = *address, .detection = Detection::manualIp, .config = *config, .configUpdatedAt = t}));
    _saveDevicesToStorage();
    // Comes before reconcile, so that the reconciliation already runs with local connections
    // enabled.
    if (m_hooks.enableLocalConnections) m_hooks.enableLocalConnections();
    co_await reconcile();
    co_return true;
}

// Rereads the configuration from the stored address and leaves address and detection as they are.
// Silence from the module gives false without a notice; only a foreign id is reported.
QCoro::Task<bool> DeviceList::refreshConfigFor(QString mid) {
    const WsListEntry* entry = find(mid);
    if (!entry) co_return false;
    // Copied because the entry pointer may no longer be valid once the probe has suspended.
    const QString ip = entry->ip;
    QPointer<DeviceList> self(this);
    const std::optional<ConfigM> config = co_await _probeConfigByIp(ip);
    if (!self) co_return false;
    const QString got = config && config->mid ? hubNormalizeMid(*config->mid) : QString();
    if (got.isEmpty()) co_return false;
    if (got != hubNormalizeMid(mid)) {
        notice(QStringLiteral("IP ") + ip + QStringLiteral(" belongs to another device (") + got + QLatin1Char(')'),
               3s);
        co_return false;
    }
    if (const WsListEntry* current = find(mid)) {
        const Micros t = now();
        put(current->copyWith(t, {.config = *config, .configUpdatedAt = t}));
        _saveDevicesToStorage();
        co_return true;
    }
    co_return false;
}

QCoro::Task<> DeviceList::setShow(QString mid, std::optional<bool> show) {
    const WsListEntry* old = find(hubNormalizeMid(mid));
    if (!old) co_return;
    put(old->copyWith(now(), {.show = show}));
    _saveDevicesToStorage();
    co_await reconcile();
}

QCoro::Task<> DeviceList::setShowAndReconcile(QString mid, std::optional<bool> show) {
    const WsListEntry* old = find(hubNormalizeMid(mid));
    if (!old) co_return;
    put(old->copyWith(now(), {.show = show}));
    _saveDevicesToStorage();
    // An unset value does not equal true, so only an explicit decision to show the module switches
    // local connections on.
    if (show == true && m_hooks.enableLocalConnections) m_hooks.enableLocalConnections();
    co_await reconcile();
}

QCoro::Task<> DeviceList::hideDevice(QString mid, std::optional<ConfigM> config, std::optional<QString> ip) {
    const QString key = hubNormalizeMid(mid);
    // An empty address counts as none, so that it cannot overwrite a known one.
    if (ip && ip->isEmpty()) ip.reset();
    const Micros t = now();
    if (const WsListEntry* old = find(key)) {
        WsListEntryChanges c{.show = std::optional<bool>(false)};
        c.ip = ip;
        c.config = config;
        c.configUpdatedAt = t;
        put(old->copyWith(t, c));
    } else {
        // An unknown module still gets an entry, because the hidden state has to live somewhere.
        // If it was hidden without an address, the next sighting brings one that differs from the
        // empty text, so the entry turns to mdns while show stays false.
        WsListEntry e;
        e.mid = key;
        e.ip = ip.value_or(QString());
        e.detection = Detection::manualIp;
        e.show = false;
        e.firstSeen = t;
        e.lastUpdated = t;
        e.config = config;
        e.configUpdatedAt = t;
        put(std::move(e));
    }
    _saveDevicesToStorage();
    co_await reconcile();
}

// The decision to show or hide goes with the entry, so a later sighting files the module as new,
// with a fresh firstSeen.
QCoro::Task<> DeviceList::removeDevice(QString mid) {
    remove(hubNormalizeMid(mid));
    _saveDevicesToStorage();
    co_await reconcile();
}

}  // namespace halvo
