/*
 * Turns a module's view model into the card models of the dashboard: security, water and watering.
 * Each builder starts from base(), then fills in a status, metric or empty text and adds parts as
 * actions or pills, up to a fixed limit for lists. Parts carry a key built from an id, and
 * cardShape() joins those keys into a text that describes the card's structure. Nothing is kept
 * between calls, so a card reflects the view model at the moment it was built.
 */
#include "core/dashboard/DashboardCards.h"
#include "core/util/TextForm.h"

#include "core/module/SensorType.h"

namespace halvo::dashboard {

namespace {

// An empty name counts as a missing one, so the part never ends up with a blank label.
QString outputLabel(const ModuleDOut& out) {
    return out.name && !out.name->isEmpty() ? *out.name : QStringLiteral("Output ") + text::plusOne(out.id);
}

QString onOff(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }

// An output's part: a tap switches it unless it is locked; a long press opens its item menu.
DashboardCardPart outputPart(const ModuleVM& vm, const ModuleDOut& out, bool withState) {
    DashboardCardPart p;
    p.key = QStringLiteral("out") + QString::number(out.id);
    p.icon = DashboardIcon::power;
    p.label = outputLabel(out);
    // The state text is optional, but the highlight is set either way, so a pill without text
    // still shows whether its output is on.
    if (withState) p.state = onOff(out.state == 1);
    p.highlighted = out.state == 1;
    if (out.ul != 1) {
        p.tap = DashboardAction::switchOutput;
        p.tapId = out.id;
    }
    p.hold = DashboardCardPart::Hold::itemMenu;
    p.ref = {QStringLiteral("output"), vm.mid, out.id, std::nullopt};
    return p;
}

DashboardCardModel base(const ModuleVM& vm, bool reachable) {
    DashboardCardModel m;
    m.label = moduleLabel(vm);
    m.reachable = reachable;
    return m;
}

}  // namespace

DashboardCardModel securityCard(const ModuleVM& vm, bool reachable) {
    DashboardCardModel m = base(vm, reachable);
    m.status = vm.securityStatusLabel();
    m.armControl = vm.hasSecuritySystemCapability();
    // The siren is built by hand rather than through outputPart(): it has a fixed key and its own
    // fallback label, and it sets no hold or reference. The lock rule is the same, with ul equal
    // to 1 leaving the tap unset.
    if (const std::optional<ModuleDOut> siren = vm.securitySirenOutput()) {
        DashboardCardPart p;
        p.key = QStringLiteral("siren");
        p.icon = DashboardIcon::campaign;
        p.label = siren->name && !siren->name->isEmpty() ? *siren->name : QStringLiteral("Siren");
        p.state = onOff(siren->state == 1);
        p.highlighted = siren->state == 1;
        if (siren->ul != 1) {
            p.tap = DashboardAction::switchOutput;
            p.tapId = siren->id;
        }
        m.actions << p;
    }
    const QList<ModuleDIn>& inputs = vm.inputs();
    // Takes the first inputs in list order, up to the limit. They get no tap or hold, so they only
    // display a state.
    for (int i = 0; i < std::min<int>(SecurityInputPills, int(inputs.size())); ++i) {
        const ModuleDIn& in = inputs[i];
        DashboardCardPart p;
        p.key = QStringLiteral("in") + QString::number(in.id);
        p.icon = DashboardIcon::input;
        p.label = in.name && !in.name->isEmpty() ? *in.name : QStringLiteral("Input ") + text::plusOne(in.id);
        p.highlighted = in.state == 1;
        m.pills << p;
    }
    return m;
}

DashboardCardModel waterCard(const ModuleVM& vm, bool reachable) {
    DashboardCardModel m = base(vm, reachable);
    for (const SensorValueVM& v : vm.sensors_value_vms()) {
        // A value without a type gets -1, which falls outside 4 to 6 and is skipped like any other
        // kind. The first value in range becomes the metric and ends the search.
        const int code = v.type ? v.type->code : -1;
        if (code < 4 || code > 6) continue;
        m.metric = DashboardWaterMetric{v.type ? v.type->toStringFa() : QStringLiteral("Water level"),
                                        v.to_string_for_ui(),
                                        {QStringLiteral("sensor"), vm.mid, v.sensorId, int64_t(v.valueIndex)}};
        break;
    }
    // Used only when no typed value matched. The first legacy reading is shown with one decimal,
    // so 12.34 becomes "12.3 cm", and its reference names sensor 1 without a value index.
    if (!m.metric && !vm.legacySensors().isEmpty())
        m.metric = DashboardWaterMetric{QStringLiteral("Water level"),
                                        QString::number(vm.legacySensors().first().value, 'f', 1) +
                                            QStringLiteral(" cm"),
                                        {QStringLiteral("sensor"), vm.mid, 1, std::nullopt}};
    if (!m.metric) m.emptyText = QStringLiteral("No water value is available yet.");
    for (const ModuleDOut& out : vm.visible_douts()) {
        // Counts the actions already added, not the outputs visited, so outputs with unrelated
        // names don't use up the limit.
        if (m.actions.size() >= WaterOutputActions) break;
        // Lower-casing lets "Main Pump" match "pump". A missing name becomes empty text and
        // matches none of the words, so an unnamed output is left off this card.
        const QString name = out.name.value_or(QString()).toLower();
        if (!name.contains(QLatin1String("pump")) && !name.contains(QLatin1String("water")) &&
            !name.contains(QLatin1String("valve")))
            continue;
        m.actions << outputPart(vm, out, true);
    }
    return m;
}

DashboardCardModel wateringCard(const ModuleVM& vm, bool reachable) {
    DashboardCardModel m = base(vm, reachable);
    const QList<ScheduleM>& scheds = vm.schedList();
    if (scheds.isEmpty()) m.emptyText = QStringLiteral("No watering schedules are configured.");
    for (int i = 0; i < std::min<int>(WateringSchedules, int(scheds.size())); ++i) {
        const ScheduleM& s = scheds[i];
        DashboardCardPart p;
        // The underscore keeps list positions apart from ids: a schedule with id 2 gets "sched2",
        // while one without an id at position 2 gets "sched_2".
        p.key = QStringLiteral("sched") + (s.id ? QString::number(*s.id) : QStringLiteral("_") + QString::number(i));
        p.icon = DashboardIcon::repeat;
        p.label = s.name && !s.name->isEmpty() ? *s.name
                                               : QStringLiteral("Schedule ") + (s.id ? QString::number(*s.id) : QString());
        // A missing enabled flag reads as disabled, and the state text is derived from the
        // highlight so that the two can't disagree.
        p.highlighted = s.enabled.value_or(false);
        p.state = p.highlighted ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
        // Running a schedule and referring to it both need its id; without one the part is still
        // listed but has no tap or hold.
        if (s.id) {
            p.tap = DashboardAction::runSchedule;
            p.tapId = *s.id;
            p.hold = DashboardCardPart::Hold::favorite;
            p.ref = {QStringLiteral("schedule"), vm.mid, *s.id, std::nullopt};
        }
        m.actions << p;
    }
    // These pills omit the state text but keep the tap and the item menu that outputPart() gives
    // them.
    const QList<ModuleDOut> outs = vm.visible_douts();
    for (int i = 0; i < std::min<int>(WateringOutputPills, int(outs.size())); ++i)
        m.pills << outputPart(vm, outs[i], false);
    return m;
}

// Labels, states and metric values are left out, so switching an output keeps the text the same,
// while adding, removing or reordering parts changes it. The three leading slots are written even
// when empty: a card with arm control, a siren and input 0 gives "arm,,,a:siren,p:in0". The "a:"
// and "p:" prefixes tell an action from a pill with the same key.
QString cardShape(const DashboardCardModel& m) {
    QStringList parts;
    parts << (m.armControl ? QStringLiteral("arm") : QString()) << (m.metric ? QStringLiteral("metric") : QString())
          << (m.emptyText.isEmpty() ? QString() : QStringLiteral("empty"));
    for (const DashboardCardPart& p : m.actions) parts << QStringLiteral("a:") + p.key;
    for (const DashboardCardPart& p : m.pills) parts << QStringLiteral("p:") + p.key;
    return parts.join(u',');
}

}  // namespace halvo::dashboard
