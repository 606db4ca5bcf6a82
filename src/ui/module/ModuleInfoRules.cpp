/*
 * Turns a module's data and the state of its links into texts, colour roles and rows, without
 * touching a widget. The functions keep no state between calls, so equal inputs give equal results
 * and the page can call them again on each report. Reachability and cloud presence depend on the
 * optional time as well as on the links. Badge, pills and report take the cloud presence from
 * remotePresence(), which keeps them from contradicting each other. Missing values become "N/A",
 * an omitted row or an inactive pill, depending on the place.
 */
#include "ui/module/ModuleInfoRules.h"

#include "ui/home/SignalPercent.h"

#include <QLocale>
#include <cmath>

namespace halvo::moduleinfo {

// An empty part name counts as missing, so the type's name is used for both cases.
QString model(const ModuleVM& vm) {
    if (vm.pn && !vm.pn->isEmpty()) return *vm.pn;
    return QLatin1String(vm.type.name);
}

// The name is trimmed only for the test and returned as stored: " Pump " keeps its spaces, while a
// name of three spaces falls back to the model.
QString title(const ModuleVM& vm) {
    if (vm.name && !vm.name->trimmed().isEmpty()) return *vm.name;
    return model(vm);
}

// Types that are not listed here get the board icon, so a new module type has a picture without a
// change.
TypeIcon typeIcon(const ModuleType& type) {
    if (type == ModuleType::NIVO || type == ModuleType::NIVOPRO) return TypeIcon::water;
    if (type == ModuleType::DOVA || type == ModuleType::PELI) return TypeIcon::bolt;
    return TypeIcon::board;
}

CloudPresence remotePresence(const ModuleVM& vm, const Links& links, std::optional<Micros> now) {
    return vm.effectiveCloudPresence(links.backendConnected, links.backendConnectedAt, now);
}

// Maps reachability to a badge, and asks for the cloud presence only when the module is reachable
// locally. "Local only" needs a presence that is known to be disconnected; while it is unknown the
// badge is localConnected, so the page does not claim an outage it cannot tell.
BadgeLook connectionBadge(const ModuleVM& vm, const Links& links, std::optional<Micros> now) {
    switch (vm.resolveReachability(links.backendConnected, links.backendConnectedAt, links.directConnected, now)) {
    case DeviceReachability::localAndRemote: return {Badge::connected, Role::primary};
    case DeviceReachability::local:
        if (remotePresence(vm, links, now) == CloudPresence::disconnected) return {Badge::localOnly, Role::tertiary};
        return {Badge::localConnected, Role::primary};
    case DeviceReachability::remote: return {Badge::online, Role::primary};
    // Leaves the switch for the return below, which also serves as the answer for a value outside
    // the enum.
    case DeviceReachability::unreachable: break;
    }
    return {Badge::unreachable, Role::muted};
}

// connected and localConnected share one text, and connectionBadge() gives both the primary role,
// so their chips look the same.
QString badgeLabel(Badge b) {
    switch (b) {
    case Badge::connected:
    case Badge::localConnected: return QCoreApplication::translate("ModuleInfoV", "connected");
    case Badge::localOnly: return QStringLiteral("Local only");
    case Badge::online: return QStringLiteral("Online");
    case Badge::unreachable: break;
    }
    return QCoreApplication::translate("ModuleInfoV", "Unreachable");
}

QList<Alert> collectAlerts(const StatusFlags& s) {
    // The order here is the order of the alerts on the page. The table is built once and kept,
    // which works because its texts do not depend on the language.
    static const Alert all[] = {
        {StatusFlags::fatalError, QStringLiteral("Fatal error reported"), Role::error},
        {StatusFlags::storageError, QStringLiteral("Storage error"), Role::error},
        {StatusFlags::firmwareUpdateError, QStringLiteral("Firmware update error"), Role::error},
        {StatusFlags::lowMemory, QStringLiteral("Low memory"), Role::tertiary},
    };
    QList<Alert> out;
    // More than one bit can be set; with low memory and a storage error both alerts come out, the
    // storage error first.
    for (const Alert& a : all)
        if (s.has(a.mask)) out << a;
    return out;
}

// With the label "Ethernet" and the subtitle "connected" the text is "Ethernet · connected";
// without a subtitle no dot is added.
QString pillText(const Pill& p) {
    return p.subtitle.isEmpty() ? p.label : p.label + QStringLiteral(" \u00B7 ") + p.subtitle;
}

int wifiPercentOf(const ModuleVM& vm) { return wifiPercent(vm.rssi.value_or(0)); }

Pill wifiPill(const ModuleVM& vm, const Links& links) {
    Pill p;
    p.label = QCoreApplication::translate("ModuleInfoV", "Wi‑Fi");
    // Tested before the status flags, since in this case their Wi-Fi state may be wrong. The pill
    // goes back with its defaults, inactive and muted, and carries only the explanation.
    if (vm.hasLegacyWifiStaTelemetryConflict(links.directConnected)) {
        p.subtitle = QCoreApplication::translate(
            "ModuleInfoV", "Local connection active; this older firmware may report Wi-Fi incorrectly");
        return p;
    }
    switch (vm.statusFlags.FLAG_VIRT_WIFI_STATE()) {
    case WifiVirtualState::configuredConnected:
        p.active = true;
        p.role = Role::primary;
        // Only %1 is replaced; the percent sign after it stays, so 73 gives "Connected · 73%".
        p.subtitle = QStringLiteral("Connected \u00B7 %1%").arg(wifiPercentOf(vm));
        break;
    case WifiVirtualState::configuredNotConnected:
        // Active although there is no connection: Wi-Fi is set up, and the tertiary role sets it
        // apart from the connected state.
        p.active = true;
        p.role = Role::tertiary;
        p.subtitle = QStringLiteral("Not connected");
        break;
    case WifiVirtualState::notConfigured: p.subtitle = QStringLiteral("Not configured"); break;
    }
    return p;
}

QString directStateText(bool directConnected) {
    return directConnected ? QCoreApplication::translate("ModuleInfoV", "connected")
                           : QCoreApplication::translate("ModuleInfoV", "disconnected");
}

// The first three pills are in every result, in a fixed order, and Ethernet can only come last.
// The page names pills by their position, so a new one in the middle would shift the names after
// it.
QList<Pill> connectivityPills(const ModuleVM& vm, const Links& links, std::optional<Micros> now) {
    QList<Pill> out{wifiPill(vm, links)};
    const CloudPresence presence = remotePresence(vm, links, now);
    Pill internet{QCoreApplication::translate("ModuleInfoV", "Internet"), presence == CloudPresence::connected,
                  presence == CloudPresence::connected ? Role::primary : Role::muted, QString(), false};
    // Unknown presence looks like a disconnected one, inactive and muted, and only this subtitle
    // tells them apart.
    internet.subtitle = presence == CloudPresence::connected      ? QCoreApplication::translate("ModuleInfoV", "connected")
                        : presence == CloudPresence::disconnected ? QCoreApplication::translate("ModuleInfoV", "disconnected")
                                                                  : QCoreApplication::translate("ModuleInfoV", "Not known right now");
    out << internet;
    out << Pill{QCoreApplication::translate("ModuleInfoV", "Local connection"), links.directConnected,
                links.directConnected ? Role::primary : Role::muted, directStateText(links.directConnected), false};
    // An Ethernet address in use is proof enough: the pill appears even when the module does not
    // report the capability. A module with the capability but no such address gets an inactive
    // pill.
    const bool ethUp = vm.statusFlags.has(StatusFlags::useEthernetIp);
    if (vm.hasEthernetCapability() || ethUp)
        out << Pill{QStringLiteral("Ethernet"), ethUp, ethUp ? Role::primary : Role::muted,
                    ethUp ? QCoreApplication::translate("ModuleInfoV", "connected")
                          : QCoreApplication::translate("ModuleInfoV", "disconnected"),
                    false};
    return out;
}

QList<InfoRow> addressRows(const ModuleVM& vm) {
    QList<InfoRow> out;
    // Stays empty when the module has no local address, and then the comparisons below drop
    // neither of the other addresses.
    const QString local = vm.hasLocalIp() ? vm.localIp.value_or(QString()) : QString();
    if (!local.isEmpty())
        out << InfoRow{QStringLiteral("LocalIp"), QCoreApplication::translate("ModuleInfoV", "Local IP"), local};
    const QString wifi = ModuleVM::_usableIp(vm.ip).value_or(QString());
    // Left out when it equals the local address, so one address is not listed twice under two
    // labels; the Ethernet address is treated likewise.
    if (!wifi.isEmpty() && wifi != local) out << InfoRow{QStringLiteral("WifiIp"), QStringLiteral("Wi-Fi IP"), wifi};
    const QString eth = ModuleVM::_usableIp(vm.eip).value_or(QString());
    if (!eth.isEmpty() && eth != local) out << InfoRow{QStringLiteral("EthernetIp"), QStringLiteral("Ethernet IP"), eth};
    if (vm.mac && !vm.mac->isEmpty())
        out << InfoRow{QStringLiteral("Mac"), QCoreApplication::translate("ModuleInfoV", "MAC"), *vm.mac};
    return out;
}

// Each limit belongs to the lower step: 3 gives one bar, 4 gives two, 11 gives three and 12 gives
// four. Zero and negative values give none, and values above the usual range stay at four.
int csqBars(int csq) {
    if (csq <= 0) return 0;
    if (csq <= 3) return 1;
    if (csq <= 7) return 2;
    if (csq <= 11) return 3;
    return 4;
}

QList<Pill> cellularPills(const ModuleVM& vm) {
    QList<Pill> out;
    // No flags means that nothing is known, so no pill is made; a pill saying "Not registered"
    // would be a claim.
    if (!vm.simStatusFlags) return out;
    const SimStatusFlags& s = *vm.simStatusFlags;
    // The primary role is set even for an inactive pill. The page's pill() looks at the role of an
    // inactive pill only to find errors, so this one is then drawn in neutral colours.
    out << Pill{QStringLiteral("Network"), s.netRegistered(), Role::primary,
                s.netRegistered() ? QStringLiteral("Registered") : QStringLiteral("Not registered"), false};
    out << Pill{QStringLiteral("Mobile data"), s.gprsConnected(), Role::primary,
                s.gprsConnected() ? QCoreApplication::translate("ModuleInfoV", "connected")
                                  : QCoreApplication::translate("ModuleInfoV", "disconnected"),
                false};
    // Needs both the firmware version and the flag; on older firmware the flag is ignored. The
    // pill is inactive with the error role, which gives red text on a neutral background.
    if (vm.firmwareAtLeast(QStringLiteral("4.67+153")) && s.gprsDataDegraded())
        out << Pill{QStringLiteral("GPRS internet"), false, Role::error,
                    QCoreApplication::translate("ModuleInfoV", "GPRS is connected, but internet data is failing."),
                    true};
    // From here on a pill exists only while its condition holds; these have no inactive form.
    if (s.roaming()) out << Pill{QStringLiteral("Roaming"), true, Role::tertiary, QString(), false};
    if (s.smsPending()) out << Pill{QStringLiteral("SMS pending"), true, Role::tertiary, QString(), false};
    if (s.callRinging()) out << Pill{QStringLiteral("Ringing"), true, Role::tertiary, QString(), false};
    return out;
}

// Shows the largest unit that is not zero and the smaller ones next to it, cutting off the rest
// without rounding. 90061 s is 86400 + 3600 + 60 + 1 and gives "1d 1h 1m", with the last second
// dropped. A missing, zero or negative value gives "N/A".
QString formatUptime(std::optional<int64_t> seconds) {
    const int64_t n = seconds.value_or(0);
    if (n < 1) return QStringLiteral("N/A");
    // The remainders keep each part below its next unit: for 7325 s, hours are 2, minutes 122 % 60
    // = 2 and seconds 5, which prints as "2h 2m".
    const int64_t days = n / 86400, hours = (n / 3600) % 24, minutes = (n / 60) % 60, secs = n % 60;
    if (days > 0) return QStringLiteral("%1d %2h %3m").arg(days).arg(hours).arg(minutes);
    if (hours > 0) return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    if (minutes > 0) return QStringLiteral("%1m %2s").arg(minutes).arg(secs);
    return QStringLiteral("%1s").arg(secs);
}

QString hardwareVersionText(std::optional<int64_t> hv) {
    if (!hv) return QStringLiteral("N/A");
    // The shortest text of the real number, with ".0" for whole numbers.
    QString s = QString::number(double(*hv) / 10.0, 'g', QLocale::FloatingPointShortest);
    // 12 becomes "1.2" and is kept, while 10 becomes "1" and gets ".0". A text with an exponent is
    // left alone, because ".0" after it would not be a number.
    if (!s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
    return s;
}

// A time that is present but invalid is treated like a missing one.
QString deviceTimeText(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return QStringLiteral("N/A");
    return t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString firmwareText(const ModuleVM& vm) { return vm.v ? *vm.v : QStringLiteral("N/A"); }

// No value when the module names no reason, which lets the page leave the row out instead of
// showing an empty one.
std::optional<QString> lastResetText(const ModuleVM& vm) {
    const ResetReasonLast r = vm.statusFlags.FLAG_VIRT_RESET_REASON_LAST();
    if (r == ResetReasonLast::none) return std::nullopt;
    return resetReasonLabel(r);
}

// Joins the values into lines of text, using the same helpers as the page so that both say the
// same. The cloud presence gets its own English words here, whereas the local connection goes
// through directStateText() and follows the language.
QString report(const ModuleVM& vm, const Links& links, const QString& appVersion, std::optional<Micros> now) {
    QString presence;
    switch (remotePresence(vm, links, now)) {
    case CloudPresence::connected: presence = QStringLiteral("Connected"); break;
    case CloudPresence::disconnected: presence = QStringLiteral("Disconnected"); break;
    case CloudPresence::unknown: presence = QStringLiteral("Unknown"); break;
    }
    // A missing address is written as "N/A" rather than left out as in addressRows(), so the
    // report has the same lines for every module.
    const QString local = vm.hasLocalIp() ? vm.localIp.value_or(QString()) : QString();
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("Serial number"), vm.mid},
        {QStringLiteral("Model"), model(vm)},
        {QStringLiteral("Local IP"), local.isEmpty() ? QStringLiteral("N/A") : local},
        {QStringLiteral("MAC"), vm.mac && !vm.mac->isEmpty() ? *vm.mac : QStringLiteral("N/A")},
        {QStringLiteral("Wi-Fi"), QString::number(wifiPercentOf(vm)) + QStringLiteral("%")},
        {QStringLiteral("Firmware version"), firmwareText(vm)},
        {QStringLiteral("Hardware version"), hardwareVersionText(vm.hv)},
        {QStringLiteral("Uptime"), formatUptime(vm.uptime)},
        {QStringLiteral("Device time"), deviceTimeText(vm.moduleTime())},
        {QStringLiteral("Local connection"), directStateText(links.directConnected)},
        {QStringLiteral("Internet connection"), presence},
    };
    QString out;
    for (const auto& [key, value] : lines) out += key + QStringLiteral(": ") + value + u'\n';
    out += QStringLiteral("\nAPP: ") + appVersion + u'\n';
    return out;
}

}  // namespace halvo::moduleinfo
