#pragma once
// What the card dashboard shows of the modules of the home screen's scope: a stored item
// reference resolved against the current view models, the alerts that need the user, and
// the references the add-item sheet offers. Plain functions over view models and a
// reachability test, so they are checked without widgets; the texts are English in every
// language.
#include "core/module/ModuleVM.h"
#include "core/prefs/DashboardPrefs.h"

#include <functional>
#include <optional>

namespace halvo {

// The pictures the dashboard uses; the screen maps them to glyphs.
enum class DashboardIcon {
    power,
    lock,
    input,
    thermometer,
    humidity,
    waterDrop,
    sensor,
    scenes,
    shield,
    repeat,
    board,
    wifiOff,
    campaign,
    sensorOff,
};

// What a tap on an item asks of the command layer; the dashboard sends nothing itself.
enum class DashboardAction { none, switchOutput, runScene, runSchedule, openModule };

struct ResolvedDashboardItem {
    DashboardItemRef ref;
    ModuleVM module;
    bool reachable = false;
    QString title;
    QString subtitle;
    QString stateText;
    DashboardIcon icon = DashboardIcon::board;
    bool active = false;
    DashboardAction action = DashboardAction::none;
    int64_t actionId = 0;  // the output, scene or schedule id of the action

    bool hasAction() const { return action != DashboardAction::none; }
    // A tap runs the action when the module can be reached; a module item also when not.
    bool tapRuns() const { return hasAction() && (reachable || ref.type == QLatin1String("module")); }
};

enum class DashboardAlertSeverity { warning, critical };

struct DashboardAlert {
    DashboardIcon icon = DashboardIcon::wifiOff;
    QString title;
    QString detail;
    DashboardAlertSeverity severity = DashboardAlertSeverity::warning;
    bool operator==(const DashboardAlert&) const = default;
};

namespace dashboard {

using Reachability = std::function<bool(const ModuleVM&)>;

inline constexpr int MaxAlerts = 6;

// The module's name when not empty, else its product name when present (even empty), else
// its id.
QString moduleLabel(const ModuleVM& vm);

// The reference against the modules of the scope (the first whose id equals "mid" exactly);
// none when it names nothing that is shown.
std::optional<ResolvedDashboardItem> resolveRef(const DashboardItemRef& ref, const QList<ModuleVM>& modules,
                                                const Reachability& reachable);

// In module order and, within a module, unreachable, siren or alarm, sensor faults and
// legacy water faults; the first MaxAlerts of them.
QList<DashboardAlert> collectAlerts(const QList<ModuleVM>& modules, const Reachability& reachable);

// Every reference the add-item sheet offers for the modules, each once, first kept.
QList<DashboardItemRef> availableRefs(const QList<ModuleVM>& modules);

// The section keys in their default order, and each one's title; an unknown key is shown as
// itself.
QString sectionLabel(const QString& key);

}  // namespace dashboard
}  // namespace halvo
