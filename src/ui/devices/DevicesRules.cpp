/*
 * Turns hub entries into what the device manager shows: a title, an age, a state with its colour
 * role, and a sorted, searched and grouped listing. The functions are pure: time comes in as an
 * argument and connection state as an argument or a callback, so equal input gives equal output.
 * The approval flag has three values that run through the whole file: true is approved, false is
 * hidden, and no value means undecided. State and age share the same millisecond arithmetic.
 */
#include "ui/devices/DevicesRules.h"

#include "core/util/LocalText.h"

#include <QHash>
#include <algorithm>

namespace halvo::devices {

namespace {

// Negative when the second time lies before the first; the callers below then treat the moment as
// recent.
int64_t devicesMsBetween(Micros from, Micros to) { return ts::toEpochMillis(to) - ts::toEpochMillis(from); }

QString devicesFirstNonEmpty(std::initializer_list<QString> values) {
    for (const QString& v : values)
        if (!v.isEmpty()) return v;
    return {};
}

// Minutes, hours or days of a duration of at least a minute.
QString devicesUnitAge(int64_t seconds) {
    // Each division drops the remainder, so ages round down: 7199 s is 119 minutes and shows as 1
    // hour, 47 hours show as 1 day.
    const int64_t m = seconds / 60;
    if (m < 60) return QCoreApplication::translate("halvo::DevicesV", "%1m").arg(localDigits(m));
    const int64_t h = m / 60;
    if (h < 24) return QCoreApplication::translate("halvo::DevicesV", "%1h").arg(localDigits(h));
    return QCoreApplication::translate("halvo::DevicesV", "%1d").arg(localDigits(h / 24));
}

// The limit is inclusive: a sighting exactly 20000 ms old is still fresh, one of 20001 ms is not.
// An entry without a sighting is never fresh.
bool devicesIsFresh(const WsListEntry& e, Micros now) {
    return e.lastMdnsSeen && devicesMsBetween(*e.lastMdnsSeen, now) <= kFreshWindowMs;
}

}  // namespace

// Without a config only the id is left to show. The id also ends the list of candidates, so a
// config with blank fields still gives a title.
QString deviceTitle(const WsListEntry& e) {
    if (!e.config) return e.mid;
    const ConfigM& c = *e.config;
    const std::optional<ModuleType> type = c.moduleType();
    return devicesFirstNonEmpty({c.nodeName.value_or(QString()), c.part_number.value_or(QString()),
                          type ? QString::fromLatin1(type->name) : QString(), e.mid});
}

QString agoText(const WsListEntry& e, Micros now) {
    const Micros ref = e.lastMdnsSeen ? *e.lastMdnsSeen : e.lastUpdated;
    // Whole seconds, rounded down: 59999 ms is 59 and still reads as now, 60000 ms is the first
    // minute.
    const int64_t s = devicesMsBetween(ref, now) / 1000;
    if (s < 60) return QCoreApplication::translate("halvo::DevicesV", "now");
    return devicesUnitAge(s);
}

QString absoluteAgo(Micros seen, Micros now) {
    const int64_t s = devicesMsBetween(seen, now) / 1000;
    if (s < 60) return QString::number(s) + QStringLiteral("s ago");
    return devicesUnitAge(s);
}

// The order of the tests is the rule: hidden wins over a live connection, a connection wins over
// approval, and only then do the socket status and reachability count.
DeviceState resolveState(const WsListEntry& e, bool connected, std::optional<WSReconnectStatus> status, Micros now) {
    const QString age = agoText(e, now);
    const bool reachable = devicesIsFresh(e, now) || e.detection == Detection::manualIp;
    // Comparing the optional with false matches a stored false only; an undecided entry goes on to
    // the tests below.
    if (e.show == false) return {StateKind::hidden, QCoreApplication::translate("halvo::DevicesV", "Hidden"), age, StateColor::muted};
    if (connected) return {StateKind::connected, QCoreApplication::translate("halvo::DevicesV", "connected"), std::nullopt, StateColor::primary};
    if (e.show == true) {
        if (status == WSReconnectStatus::connecting)
            return {StateKind::connecting, QStringLiteral("Connecting\u2026"), std::nullopt, StateColor::tertiary};
        // A recent sighting or a typed-in address says where the module should be, not that
        // it answers there: once its own socket has tried and failed (refused, timed out,
        // dropped), it is not reachable until the socket connects again.
        const bool socketFailed = status == WSReconnectStatus::disconnected || status == WSReconnectStatus::closed;
        // No socket status at all does not count as a failure, so a fresh or typed-in module
        // without a socket yet is reachable.
        if (reachable && !socketFailed)
            return {StateKind::reachable, QStringLiteral("Reachable"), age, StateColor::tertiary};
        // Same label as the last case of this function, but in the error colour, as this module
        // was approved by the user.
        return {StateKind::offline, QCoreApplication::translate("halvo::DevicesV", "Offline"), age, StateColor::error};
    }
    if (reachable) return {StateKind::discovered, QStringLiteral("Discovered"), age, StateColor::secondary};
    return {StateKind::offline, QCoreApplication::translate("halvo::DevicesV", "Offline"), age, StateColor::outline};
}

// The list is taken by value because it is sorted in place.
Listing computeListing(QList<WsListEntry> entries, const std::function<bool(const QString& mid)>& connected,
                       const QString& search, Filter filter) {
    Listing out;
    QHash<QString, bool> isConnected;
    // The callback is asked once per entry, before sorting, so the comparator sees one fixed
    // answer for each id. An empty callback means nothing is connected.
    for (const WsListEntry& e : entries) isConnected.insert(e.mid, connected && connected(e.mid));
    for (const WsListEntry& e : entries) {
        if (e.show == true) {
            ++out.allApproved;
            if (isConnected.value(e.mid)) ++out.allApprovedConnected;
        } else if (!e.show) {
            // True when the flag holds no value, not when it holds false; hidden entries are in
            // neither total.
            ++out.allDiscovered;
        }
    }
    // Stable, so entries equal in connection and update time keep the order they came in.
    std::stable_sort(entries.begin(), entries.end(), [&](const WsListEntry& a, const WsListEntry& b) {
        const bool ca = isConnected.value(a.mid), cb = isConnected.value(b.mid);
        if (ca != cb) return ca;
        return a.lastUpdated > b.lastUpdated;
    });
    const QString needle = search.trimmed().toLower();
    QList<WsListEntry> approved, discovered, hidden;
    for (const WsListEntry& e : entries) {
        if (!needle.isEmpty()) {
            const QString pn = e.config ? e.config->part_number.value_or(QString()).toLower() : QString();
            const bool match = e.mid.toLower().contains(needle) || e.ip.contains(needle) ||
                               deviceTitle(e).toLower().contains(needle) || (!pn.isEmpty() && pn.contains(needle));
            if (!match) continue;
        }
        (e.show == true ? approved : e.show == false ? hidden : discovered).append(e);
    }
    // Counted after the search but before the filter, so the counts don't depend on which group is
    // picked.
    out.approved = int(approved.size());
    out.discovered = int(discovered.size());
    out.hidden = int(hidden.size());
    // The groups were filled from the sorted list, so connected entries lead within each group,
    // not across the joined list.
    switch (filter) {
    case Filter::all: out.listed = approved + discovered + hidden; break;
    case Filter::approved: out.listed = approved; break;
    case Filter::discovered: out.listed = discovered; break;
    case Filter::hidden: out.listed = hidden; break;
    }
    return out;
}

QString pickThisComputerIp(const QList<platform::NetworkInterfaceAddress>& interfaces) {
    for (const auto& i : interfaces) {
        if (i.loopback) continue;
        // The names are matched as parts and in this letter case, so wlan0 and wlan1 both count.
        if (i.name.contains(QLatin1String("wlan")) || i.name.contains(QLatin1String("Wi-Fi")) ||
            i.name.contains(QLatin1String("en0")))
            return i.address.toString();
    }
    for (const auto& i : interfaces)
        if (!i.loopback) return i.address.toString();
    return {};
}

}  // namespace halvo::devices
