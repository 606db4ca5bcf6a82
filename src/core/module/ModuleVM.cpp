/*
 * Looks up and flattens the elements of a module, picks its local address, judges whether it can
 * be reached, and compares whole view models. For reachability, resolveCloudPresence reduces a
 * backend record to a presence with an observed and a received time. cloudPresence then ages the
 * stored presence, effectiveCloudPresence weighs it against the client's own cloud link, and
 * resolveReachability adds the local link. Equality and hash must be kept in step: a field may
 * enter the hash only if equality compares it by value.
 */
#include "core/module/ModuleVM.h"

#include "core/time/Clock.h"

#include <QHash>
#include <QStringList>

namespace halvo {

namespace {

const QString kIpUnset = QStringLiteral("(IP unset)");

// A caller that passes its own time gets repeatable answers; the clock is read only when none is
// given.
Micros nowOr(std::optional<Micros> now) { return now ? *now : Clock::defaultClock().now(); }

// Lists whose elements have no value equality: equal only when they hold the very same
// objects (a shared list compared with itself, or two empty ones).
template <class T>
bool sameObjects(const SharedList<T>& a, const SharedList<T>& b) {
    // An absent list equals only another absent one, so absent and empty count as different.
    if (!a || !b) return !a && !b;
    if (a->size() != b->size()) return false;
    for (qsizetype i = 0; i < a->size(); ++i)
        if (&(*a)[i] != &(*b)[i]) return false;
    return true;
}

template <class T>
bool sameValues(const SharedList<T>& a, const SharedList<T>& b) {
    if (!a || !b) return !a && !b;
    // Comparing the pointers first spares the element comparison when both models share one list.
    return a == b || *a == *b;
}

template <class T>
size_t hashOpt(const std::optional<T>& v) {
    // Absent values share one fixed number. Below, only the branch for the actual type is
    // compiled, so types without a std::hash of their own are first reduced to a number or sent to
    // their qHash.
    if (!v) return 0x51ed27;
    if constexpr (std::is_same_v<T, QString>) return qHash(*v);
    else if constexpr (std::is_same_v<T, Micros>) return std::hash<int64_t>{}(ts::toEpochMicros(*v));
    else if constexpr (std::is_enum_v<T>) return std::hash<int>{}(static_cast<int>(*v));
    else if constexpr (std::is_same_v<T, SSState> || std::is_same_v<T, SSRuntimeState>)
        return std::hash<int>{}(v->value());
    else if constexpr (std::is_same_v<T, SimStatusFlags>) return qHash(*v);
    else return std::hash<T>{}(*v);
}

QString optText(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

}  // namespace

// ---- lookups ---------------------------------------------------------------------------

std::optional<ModuleDOut> ModuleVM::getSwichById(int64_t id) const {
    // The match is returned as a copy, so it stays valid after the model is gone.
    for (const ModuleDOut& d : outputs())
        if (d.id == id) return d;
    return std::nullopt;
}

// Unlike getSwichById, this points into the list that inputs() gives, so the result must not be
// used after that list is gone.
const ModuleDIn* ModuleVM::getDinById(int64_t id) const {
    for (const ModuleDIn& d : inputs())
        if (d.id == id) return &d;
    return nullptr;
}

// Only an hd of exactly 1 hides an output; an absent one leaves it visible.
QList<ModuleDOut> ModuleVM::visible_douts() const {
    QList<ModuleDOut> out;
    for (const ModuleDOut& d : outputs())
        if (d.hd != 1) out << d;
    return out;
}

namespace {
// Outputs are matched by type and id alone. A sensor value also needs its index compared, so its
// caller sets matchId2; otherwise grouping one value of a sensor would take all its values out of
// the ungrouped list.
bool groupHolds(const QList<GroupM>& groups, int64_t type, int64_t id, std::optional<int64_t> id2 = std::nullopt,
                bool matchId2 = false) {
    for (const GroupM& g : groups)
        for (const GroupItemM& item : g.items)
            if (item.t == type && item.id == id && (!matchId2 || item.id2 == id2)) return true;
    return false;
}
}  // namespace

// Hidden outputs are dropped before the groups are searched, so a hidden output does not appear
// here even when no group holds it.
QList<ModuleDOut> ModuleVM::douts_ungrouped() const {
    QList<ModuleDOut> out;
    for (const ModuleDOut& d : visible_douts())
        if (!groupHolds(groupList(), GroupItemM::Output, d.id)) out << d;
    return out;
}

QList<SensorValueVM> ModuleVM::sensors_value_vms() const {
    QList<SensorValueVM> out;
    for (const SensorVM1& s : sensors()) {
        // Each value becomes a row of its own: a sensor with three values gives indexes 0, 1 and 2
        // under the same sensor id, and a sensor without values gives no row.
        for (qsizetype k = 0; k < s.values.size(); ++k) {
            const SensorValue& value = s.values[k];
            SensorValueVM vm;
            vm.sensorId = s.id;
            vm.valueIndex = static_cast<int>(k);
            vm.value = value.v;
            vm.type = value.t;
            vm.name = s.name;
            vm.state = s.state;
            out << vm;
        }
    }
    return out;
}

QList<SensorValueVM> ModuleVM::sensors_ungrouped() const {
    QList<SensorValueVM> out;
    for (const SensorValueVM& v : sensors_value_vms())
        if (!groupHolds(groupList(), GroupItemM::SensorValue, v.sensorId, v.valueIndex, true)) out << v;
    return out;
}

std::optional<SensorValueVM> ModuleVM::getSensorById(int64_t sensorId, int64_t valueIndex) const {
    for (const SensorValueVM& v : sensors_value_vms())
        if (v.sensorId == sensorId && v.valueIndex == valueIndex) return v;
    return std::nullopt;
}

// ---- addresses and time ----------------------------------------------------------------

std::optional<QString> ModuleVM::_usableIp(const std::optional<QString>& ip) {
    // Absent, empty and the module's own "(IP unset)" text all mean that there is no address to
    // connect to.
    if (!ip || ip->isEmpty() || *ip == kIpUnset) return std::nullopt;
    return ip;
}

std::optional<QString> ModuleVM::_effectiveLocalIp(const StateM& state) {
    const auto wifi = _usableIp(state.ip);
    const auto ethernet = _usableIp(state.eip);
    // Ethernet is preferred only when the module's flag asks for it and the address is usable.
    // Otherwise Wi-Fi comes first and Ethernet serves as the fallback.
    if (StatusFlags(state.status).has(StatusFlags::useEthernetIp) && ethernet) return ethernet;
    if (wifi) return wifi;
    if (ethernet) return ethernet;
    // With no usable address the raw text is passed on, possibly the unset marker, which is why
    // hasLocalIp tests the stored address again.
    return state.ip;
}

bool ModuleVM::hasLocalIp() const { return _usableIp(localIp).has_value(); }

std::optional<QDateTime> ModuleVM::moduleTime() const {
    // Zero or a negative number of seconds is treated as a clock that has not been set, not as a
    // date in 1970 or earlier.
    if (!time || *time <= 0) return std::nullopt;
    QDateTime at = QDateTime::fromSecsSinceEpoch(*time);
    if (!at.isValid()) return std::nullopt;
    return at;
}

// ---- presence --------------------------------------------------------------------------

ResolvedPresence ModuleVM::resolveCloudPresence(const BStatM* bstat, std::optional<Micros> now) {
    if (!bstat) return {};
    // A stale record is not believed when it says online, but a stale offline record goes on to
    // the checks below.
    if (bstat->stale == true && bstat->online == true) return {};
    // The usability test against the current time applies only to records without a backend
    // receipt time.
    if (!bstat->backendReceivedAt && !bstat->isUsableAt(nowOr(now))) return {};
    ResolvedPresence r;
    // An absent online field counts as disconnected here, since only an explicit true means
    // connected.
    const bool online = bstat->online == true;
    r.presence = online ? CloudPresence::connected : CloudPresence::disconnected;
    // The most direct time wins: the observation itself, then for an online module its last online
    // time, then the update time and finally the creation time.
    if (bstat->observedAt) r.observedAt = bstat->observedAt;
    else if (online && bstat->lastOnline) r.observedAt = bstat->lastOnline;
    else r.observedAt = bstat->uat ? bstat->uat : bstat->cat;
    r.receivedAt = bstat->backendReceivedAt;
    return r;
}

CloudPresence ModuleVM::cloudPresence(std::optional<Micros> now) const {
    if (reportedPresence == CloudPresence::unknown) return CloudPresence::unknown;
    // Age affects both answers: an old disconnected report becomes unknown just as an old
    // connected one does.
    if (!BStatM::isConnectionTimestampFresh(presenceObservedAt, nowOr(now))) return CloudPresence::unknown;
    return reportedPresence;
}

CloudPresence ModuleVM::effectiveCloudPresence(bool cloudConnected, std::optional<Micros> cloudConnectedSince,
                                               std::optional<Micros> now) const {
    // While the client has no cloud link of its own, it cannot vouch for any report, however
    // fresh.
    if (!cloudConnected) return CloudPresence::unknown;
    // Without a start time for the link, a report cannot be placed before or after it, so the
    // freshness window decides instead.
    if (!cloudConnectedSince) return cloudPresence(now);
    // A report received while the current cloud connection is up needs no freshness window.
    if (presenceReceivedAt && *presenceReceivedAt >= *cloudConnectedSince) return reportedPresence;
    // A report received before the current link came up, or without a receipt time, may have been
    // overtaken while the client was away.
    return CloudPresence::unknown;
}

DeviceReachability ModuleVM::resolveReachability(bool cloudConnected, std::optional<Micros> cloudConnectedSince,
                                                 bool localConnected, std::optional<Micros> now) const {
    // Only a connected presence counts as remote; unknown is handled like disconnected, so with no
    // local link both end as unreachable.
    const bool remote = effectiveCloudPresence(cloudConnected, cloudConnectedSince, now) == CloudPresence::connected;
    if (localConnected && remote) return DeviceReachability::localAndRemote;
    if (localConnected) return DeviceReachability::local;
    if (remote) return DeviceReachability::remote;
    return DeviceReachability::unreachable;
}

// ---- identity --------------------------------------------------------------------------

bool ModuleVM::operator==(const ModuleVM& o) const {
    if (this == &o) return true;
    // Outputs, scenes and RF codes are compared by value, but inputs, sensors and security sensors
    // by object. Two models built separately from the same data therefore differ as soon as one of
    // those lists has an element.
    return mid == o.mid && name == o.name && tmpr == o.tmpr && hmdt == o.hmdt && type == o.type &&
           statusFlags == o.statusFlags && configFlags == o.configFlags && simStatusFlags == o.simStatusFlags &&
           timedOut == o.timedOut && uat == o.uat && localIp == o.localIp && ip == o.ip && eip == o.eip &&
           mac == o.mac && offline == o.offline && reportedPresence == o.reportedPresence &&
           presenceObservedAt == o.presenceObservedAt && presenceReceivedAt == o.presenceReceivedAt &&
           network == o.network && v == o.v && hv == o.hv && localStatus == o.localStatus && uptime == o.uptime &&
           time == o.time && modbus_slave_enabled == o.modbus_slave_enabled &&
           security_system_enabled == o.security_system_enabled && mqtt_enabled == o.mqtt_enabled &&
           dashboard_purpose == o.dashboard_purpose && tz_off == o.tz_off && securityState == o.securityState &&
           securityRuntimeState == o.securityRuntimeState && ifts == o.ifts && sameValues(douts, o.douts) &&
           sameObjects(dins, o.dins) && sameObjects(sensors_v0, o.sensors_v0) &&
           sameObjects(sensors_v1, o.sensors_v1) && sameValues(scenes, o.scenes) && sameObjects(sss, o.sss) &&
           sameValues(rfs, o.rfs);
}

// The lists are left out, which keeps the hash cheap: equal models still hash alike, and models
// that differ only in a list share a hash and are told apart by equality.
size_t qHash(const ModuleVM& vm, size_t seed) {
    size_t h = seed;
    h ^= qHash(vm.mid) ^ hashOpt(vm.name) ^ qHash(vm.type) ^ hashOpt(vm.tmpr) ^ hashOpt(vm.hmdt);
    // Multiplying one hash by 31 keeps equal status and capability words from cancelling each
    // other in the XOR.
    h ^= qHash(vm.statusFlags) ^ (qHash(vm.configFlags) * 31) ^ hashOpt(vm.simStatusFlags);
    h ^= hashOpt(vm.timedOut) ^ hashOpt(vm.uat) ^ hashOpt(vm.localIp) ^ hashOpt(vm.ip) ^ hashOpt(vm.eip);
    h ^= hashOpt(vm.mac) ^ hashOpt(vm.offline) ^ std::hash<int>{}(static_cast<int>(vm.reportedPresence));
    h ^= hashOpt(vm.presenceObservedAt) ^ hashOpt(vm.presenceReceivedAt) ^ hashOpt(vm.network) ^ hashOpt(vm.v);
    h ^= hashOpt(vm.hv) ^ std::hash<int>{}(static_cast<int>(vm.localStatus)) ^ hashOpt(vm.uptime) ^ hashOpt(vm.time);
    h ^= hashOpt(vm.modbus_slave_enabled) ^ hashOpt(vm.security_system_enabled) ^ hashOpt(vm.mqtt_enabled);
    h ^= hashOpt(vm.dashboard_purpose) ^ hashOpt(vm.tz_off) ^ hashOpt(vm.securityState) ^
         hashOpt(vm.securityRuntimeState);
    return h;
}

QString ModuleVM::toString() const {
    QString outs = QStringLiteral("null");
    if (douts) {
        QStringList parts;
        for (const ModuleDOut& d : *douts) parts << d.toString();
        outs = u'[' + parts.join(QLatin1String(", ")) + u']';
    }
    QString sceneText = QStringLiteral("null");
    if (scenes) {
        QStringList parts;
        for (const SceneM& s : *scenes) parts << s.toString();
        sceneText = u'[' + parts.join(QLatin1String(", ")) + u']';
    }
    const QString timedOutText =
        timedOut ? (*timedOut ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    // The pieces are joined with + and not filled in through arg(), so a name containing "%1" is
    // printed as it stands.
    return QStringLiteral("ModuleSchema(mid: ") + mid + QStringLiteral(", name: ") + optText(name) +
           QStringLiteral(", index: null, type: ") + QLatin1String(type.name) + QStringLiteral(", douts: ") + outs +
           QStringLiteral(", timedOut:") + timedOutText + QStringLiteral(", scenes:") + sceneText + u')';
}

}  // namespace halvo
