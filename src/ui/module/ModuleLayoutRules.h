#pragma once
// What a module's own screens show, decided apart from the widgets: the sections, columns
// and action bar of the current-generation screen, the group filter's menu, and the rows of
// the legacy screen with the local-link guard. The screens draw what these say.
#include "core/module/ModuleVM.h"

#include <QList>
#include <optional>

namespace halvo::modulelayout {

// ---- current generation -------------------------------------------------------------------

enum class Action { Settings, History, IfThen, Schedules };
// Settings, History, If-Then, and Schedules when the module keeps schedules.
QList<Action> actionsFor(const ModuleVM& vm);

// Whole columns of tileWidth in width, at least 2 and at most 6.
int _cols(double width, double tileWidth);
// Output tiles of the ungrouped grid are wider on very wide pages.
double ungroupedTileWidth(double available);
// Scene cards wrap from 900 of section width, else they scroll in one row.
bool scenesWrap(double sectionWidth);
// Sensor cards are two per row from 900 of available width.
double sensorCardWidth(double available);
// The box of one group member: columns of 210, 8 apart.
double memberBoxWidth(double available);

// The group filter: none shows every group, -1 only what no group holds, else one group id.
using GroupFilter = std::optional<int64_t>;
inline constexpr int64_t kNoGroup = -1;

enum class UngroupedTitle { NoGroup, All };
struct SectionPlan {
    bool scenes = false;
    QList<const GroupM*> groups;  // in the module's order
    bool ungrouped = false;
    UngroupedTitle ungroupedTitle = UngroupedTitle::All;
    bool security = false;  // inside the ungrouped section
    bool sensors = false;   // every sensor of the module, inside the ungrouped section
    bool outputs = false;   // the ungrouped outputs
};
SectionPlan planSections(const ModuleVM& vm, GroupFilter filter);

// One member of a group as its box shows it.
struct MemberCell {
    enum class Kind { Output, Input, SensorValue, Empty };
    Kind kind = Kind::Empty;
    std::optional<ModuleDOut> output;
    const ModuleDIn* input = nullptr;
    std::optional<SensorValueVM> value;
};
MemberCell memberCell(const ModuleVM& vm, const GroupItemM& item);

// The group filter's menu: entries and dividers in order.
struct GroupMenuEntry {
    enum class Kind { All, Divider, Group, NoGroup, Manage };
    Kind kind = Kind::All;
    int64_t groupId = 0;
    QString name;
};
QList<GroupMenuEntry> groupMenu(const ModuleVM& vm);

// ---- legacy generation ----------------------------------------------------------------------

enum class LegacyRow {
    GeneralSettings,
    NetworkSettings,
    InternetConnection,
    SetTime,
    RfSignals,
    ZonesKeyfobs,
    SecuritySettings,
    Notifications,
    Sharing,
    ModbusServer,
    DeviceInfo,
    Update,
};
struct LegacyRowPlan {
    LegacyRow row;
    bool needsLocalLink = false;
    bool enabled = true;  // false while a local row has no local link
};
// The rows of the settings section, in order, for the module and its link.
QList<LegacyRowPlan> legacySettingsRows(const ModuleVM& vm);
bool hasLocalLink(const ModuleVM& vm);
bool showsIfThen(const ModuleType& type);
bool showsSetTime(const ModuleType& type);
// The measured distance ("12.3 cm") when the first legacy sensor has no usable tank
// shape; none when a level can be computed or there is no sensor.
std::optional<QString> reservoirPrompt(const ModuleVM& vm);
// At most one decimal; empty below -100.
QString temperatureText(double value);
// Whole number and the Persian percent sign; empty below -100.
QString humidityText(double value);

}  // namespace halvo::modulelayout
