#pragma once
// What the dashboard's module cards show of one module: the security card (status, arm
// control, siren, input pills), the water card (the level reading and its pump, water and
// valve outputs) and the watering card (its schedules and outputs). Plain values built from
// a view model, so a card compares the new model with the one it shows and repaints only
// what changed. Texts are English in every language.
#include "core/dashboard/DashboardItems.h"

namespace halvo {

// A mini action (icon, label, state) or a state pill (label only) of a card.
struct DashboardCardPart {
    QString key;  // unique within the card: "out<id>", "sched<id>", "in<id>", "siren"
    DashboardIcon icon = DashboardIcon::power;
    QString label;
    QString state;  // empty on a pill
    bool highlighted = false;
    // What a tap asks of the command layer (none: no tap).
    DashboardAction tap = DashboardAction::none;
    int64_t tapId = 0;
    // What a long press does with ref: the item menu, or the favourite toggle.
    enum class Hold { none, itemMenu, favorite };
    Hold hold = Hold::none;
    DashboardItemRef ref;
    bool operator==(const DashboardCardPart&) const = default;
};

// The water card's reading, with the reference its star toggles.
struct DashboardWaterMetric {
    QString label;
    QString value;
    DashboardItemRef favorite;
    bool operator==(const DashboardWaterMetric&) const = default;
};

struct DashboardCardModel {
    QString label;           // the module label
    bool reachable = false;  // the header's pill
    QString status;          // the security card's status line
    bool armControl = false; // the security card's arm control
    std::optional<DashboardWaterMetric> metric;
    QString emptyText;                // shown in place of the reading or the schedules
    QList<DashboardCardPart> actions; // mini actions, in order
    QList<DashboardCardPart> pills;   // state pills, in order
    bool operator==(const DashboardCardModel&) const = default;
};

namespace dashboard {

inline constexpr int SecurityInputPills = 6;
inline constexpr int WaterOutputActions = 3;
inline constexpr int WateringSchedules = 3;
inline constexpr int WateringOutputPills = 4;

DashboardCardModel securityCard(const ModuleVM& vm, bool reachable);
DashboardCardModel waterCard(const ModuleVM& vm, bool reachable);
DashboardCardModel wateringCard(const ModuleVM& vm, bool reachable);
// Which parts a card has (not what they show): a card whose shape stays updates in place.
QString cardShape(const DashboardCardModel& m);

}  // namespace dashboard
}  // namespace halvo
