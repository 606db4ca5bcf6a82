#pragma once
// What the module information page says about a module, apart from the widgets: the
// identity chip, the fault alerts, the pills of the connectivity and cellular cards, the
// system rows and the plain-text report. Texts marked English-only here are the same in
// every language; the others are translated.
#include "core/module/ModuleVM.h"
#include "ui/kit/HomeLinks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <optional>

namespace halvo::moduleinfo {

// The colour role a chip, pill or alert is drawn in.
enum class Role { primary, tertiary, error, muted };

// The links as the page reads them for one module.
struct Links {
    bool directConnected = false;
    bool backendConnected = false;
    std::optional<Micros> backendConnectedAt;
    static Links from(const LinkInputs& in) { return {in.directConnected(), in.backendConnected, in.backendConnectedAt}; }
};

// ---- identity -------------------------------------------------------------------------------

// The name when its trimmed text is not empty, else the model.
QString title(const ModuleVM& vm);
// "pn", else the type's name.
QString model(const ModuleVM& vm);
enum class TypeIcon { water, bolt, board };
TypeIcon typeIcon(const ModuleType& type);

enum class Badge { connected, localOnly, localConnected, online, unreachable };
struct BadgeLook {
    Badge badge;
    Role role;
};
BadgeLook connectionBadge(const ModuleVM& vm, const Links& links, std::optional<Micros> now = {});
// "connected" and "Unreachable" translated, "Local only" and "Online" English only.
QString badgeLabel(Badge b);

// ---- alerts ---------------------------------------------------------------------------------

struct Alert {
    int64_t mask;
    QString text;  // English only
    Role role;
};
// Fatal error, storage error, firmware update error, low memory: those whose bit is set.
QList<Alert> collectAlerts(const StatusFlags& s);

// ---- connectivity ---------------------------------------------------------------------------

struct Pill {
    QString label;
    bool active = false;
    Role role = Role::muted;
    QString subtitle;
    bool errorIcon = false;
};
// The pill's text: the label, then " · " and the subtitle when there is one.
QString pillText(const Pill& p);
// RSSI (none counts as 0) as 0..100.
int wifiPercentOf(const ModuleVM& vm);
Pill wifiPill(const ModuleVM& vm, const Links& links);
CloudPresence remotePresence(const ModuleVM& vm, const Links& links, std::optional<Micros> now = {});
// Internet, local connection and (with Ethernet) Ethernet, after the Wi-Fi pill.
QList<Pill> connectivityPills(const ModuleVM& vm, const Links& links, std::optional<Micros> now = {});
// "connected" or "disconnected" in the active language.
QString directStateText(bool directConnected);

struct InfoRow {
    QString key;    // the object name's suffix and the copy label
    QString label;  // shown
    QString value;
};
// Local IP, Wi-Fi IP, Ethernet IP, MAC: those that have a value.
QList<InfoRow> addressRows(const ModuleVM& vm);

// ---- cellular -------------------------------------------------------------------------------

// Lit bars 0..4 of csq 0..15.
int csqBars(int csq);
QList<Pill> cellularPills(const ModuleVM& vm);

// ---- system ---------------------------------------------------------------------------------

// "N/A" below 1 s; else "1d 1h 1m", "1h 0m", "1m 0s" or "59s".
QString formatUptime(std::optional<int64_t> seconds);
// Tenths as the shortest decimal ("1.0", "1.2", "12.3"), "N/A" when none.
QString hardwareVersionText(std::optional<int64_t> hv);
// "YYYY-MM-DD HH:MM:SS" in the local time zone, "N/A" when none.
QString deviceTimeText(const std::optional<QDateTime>& t);
QString firmwareText(const ModuleVM& vm);
// The reason's label when the module reports one.
std::optional<QString> lastResetText(const ModuleVM& vm);

// ---- report ---------------------------------------------------------------------------------

// The plain-text report: "key: value" lines, an empty line and "APP: " with the version.
QString report(const ModuleVM& vm, const Links& links, const QString& appVersion, std::optional<Micros> now = {});

}  // namespace halvo::moduleinfo
