/*
 * Turns module view models into the plain values the card dashboard draws: items, alerts and the
 * list of references that can be added. availableRefs produces references by module and kind, and
 * resolveRef later takes one back, finds its module and lets resolveOn fill in title, state, icon
 * and tap action. The two must agree on the type texts and on how ids are filled in, or an offered
 * item would resolve to nothing. No state is kept between calls, and reachability comes from the
 * caller's test.
 */
#include "core/dashboard/DashboardItems.h"
#include "core/module/ListBounds.h"

#include "core/module/SensorType.h"
#include "core/module/StateM.h"

#include <QSet>

namespace halvo::dashboard {

namespace {

// Shared by resolveOn and availableRefs. ResolvedDashboardItem::tapRuns spells the same text out
// itself, so a change here has to be made there too.
const QLatin1String kModule("module");

QString numbered(const char* word, int64_t n) { return QLatin1String(word) + QString::number(n); }

// Exactly 1 is on; every other value reads as off.
bool isOn(int state) { return state == 1; }

// The flag's own name, without the type's prefix.
QString flagName(NivoDataFlag_t f) { return toString(f).section(u'.', 1); }

// Expects that the caller has already matched ref.mid to vm. Each branch compares the type text
// exactly and returns none when the id names nothing in this module; a type no branch knows falls
// through to none at the end.
std::optional<ResolvedDashboardItem> resolveOn(const DashboardItemRef& ref, const ModuleVM& vm, bool reachable) {
    ResolvedDashboardItem item;
    item.ref = ref;
    item.module = vm;
    item.reachable = reachable;
    // The module branch replaces this subtitle, because there the label is already the title.
    item.subtitle = moduleLabel(vm);
    const QString& type = ref.type;

    if (type == QLatin1String("output")) {
        if (!ref.id) return std::nullopt;
        const std::optional<ModuleDOut> out = vm.getSwichById(*ref.id);
        // An output with hd equal to 1 gives none even when its id matches, so a stored reference
        // to it shows no item.
        if (!out || out->hd == 1) return std::nullopt;
        item.title = out->name && !out->name->isEmpty() ? *out->name : numbered("Output ", out->id + 1);
        item.active = isOn(out->state);
        // With ul at 1 the action stays none, so hasAction() is false and a tap does nothing. The
        // active flag still follows the real state, so a locked output that is on stays
        // highlighted.
        if (out->ul == 1) {
            item.stateText = QStringLiteral("Locked");
            item.icon = DashboardIcon::lock;
        } else {
            item.stateText = item.active ? QStringLiteral("On") : QStringLiteral("Off");
            item.icon = DashboardIcon::power;
            item.action = DashboardAction::switchOutput;
            item.actionId = out->id;
        }
        return item;
    }
    if (type == QLatin1String("input")) {
        // A missing id is looked up as -1. Inputs get no action in this branch: they are for
        // display only.
        const ModuleDIn* in = vm.getDinById(ref.id.value_or(-1));
        if (!in) return std::nullopt;
        item.title = in->name && !in->name->isEmpty() ? *in->name : numbered("Input ", in->id + 1);
        item.active = isOn(in->state);
        item.stateText = item.active ? QStringLiteral("On") : QStringLiteral("Off");
        item.icon = DashboardIcon::input;
        return item;
    }
    if (type == QLatin1String("sensor")) {
        // A reference without a value index names no value of a current module.
        std::optional<SensorValueVM> value;
        if (ref.id && ref.id2) value = vm.getSensorById(*ref.id, *ref.id2);
        if (value) {
            if (value->name && !value->name->isEmpty())
                item.title = *value->name;
            else
                item.title = value->type ? value->type->toStringFa() : QStringLiteral("Sensor");
            item.stateText = value->to_string_for_ui();
            // A value without a type gets -1, which matches no picture and ends at the general
            // sensor icon. Code 5 gives the water drop, code 8 the general icon.
            const int code = value->type ? value->type->code : -1;
            item.icon = code == 2                 ? DashboardIcon::thermometer
                        : code == 3               ? DashboardIcon::humidity
                        : code >= 4 && code <= 7 ? DashboardIcon::waterDrop
                                                  : DashboardIcon::sensor;
            item.active = true;
            return item;
        }
        // Reached only when no current sensor value matched, so a current sensor 1 wins over the
        // legacy reading. The index in id2 is ignored and only the first legacy sensor is read;
        // 12.34 shows as "12.3 cm".
        if (ref.id == 1 && !vm.legacySensors().isEmpty()) {
            item.title = QStringLiteral("Water level");
            item.stateText = QString::number(vm.legacySensors().first().value, 'f', 1) + QStringLiteral(" cm");
            item.icon = DashboardIcon::waterDrop;
            item.active = true;
            return item;
        }
        return std::nullopt;
    }
    if (type == QLatin1String("scene")) {
        for (const SceneM& scene : vm.sceneList()) {
            // Testing ref.id first keeps the dereferences below valid. With duplicate ids the
            // first scene in the list wins.
            if (!ref.id || scene.id != ref.id) continue;
            item.title = scene.name && !scene.name->isEmpty() ? *scene.name : numbered("Scene ", *ref.id);
            item.stateText = QStringLiteral("Run");
            item.icon = DashboardIcon::scenes;
            item.active = true;
            item.action = DashboardAction::runScene;
            item.actionId = *ref.id;
            return item;
        }
        return std::nullopt;
    }
    if (type == QLatin1String("security")) {
        item.title = QStringLiteral("Security");
        item.stateText = vm.securityStatusLabel();
        item.icon = DashboardIcon::shield;
        item.active = vm.isSecurityActiveOrPending();
        // A tap opens the module; this item neither arms nor disarms, and actionId stays 0.
        item.action = DashboardAction::openModule;
        return item;
    }
    if (type == QLatin1String("schedule")) {
        for (const ScheduleM& sched : vm.schedList()) {
            if (!ref.id || sched.id != ref.id) continue;
            item.title = sched.name && !sched.name->isEmpty() ? *sched.name : numbered("Schedule ", *ref.id);
            // A schedule that does not say whether it is enabled counts as disabled. The run
            // action is set in both cases.
            item.active = sched.enabled.value_or(false);
            item.stateText = item.active ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
            item.icon = DashboardIcon::repeat;
            item.action = DashboardAction::runSchedule;
            item.actionId = *ref.id;
            return item;
        }
        return std::nullopt;
    }
    if (type == kModule) {
        item.title = moduleLabel(vm);
        // For a module without a name but with a product name, title and subtitle are the same
        // text.
        item.subtitle = vm.pn ? *vm.pn : QString::fromLatin1(vm.type.name);
        item.stateText = reachable ? QStringLiteral("Online") : QStringLiteral("Unreachable");
        item.icon = DashboardIcon::board;
        item.active = reachable;
        item.action = DashboardAction::openModule;
        return item;
    }
    return std::nullopt;
}

}  // namespace

QString moduleLabel(const ModuleVM& vm) {
    if (vm.name && !vm.name->isEmpty()) return *vm.name;
    if (vm.pn) return *vm.pn;
    return vm.mid;
}

std::optional<ResolvedDashboardItem> resolveRef(const DashboardItemRef& ref, const QList<ModuleVM>& modules,
                                                const Reachability& reachable) {
    // The first module with the id ends the search, even if resolveOn then gives none. An empty
    // reachability function counts as unreachable; testing it first matters because calling an
    // empty std::function throws.
    for (const ModuleVM& vm : modules)
        if (vm.mid == ref.mid) return resolveOn(ref, vm, reachable && reachable(vm));
    return std::nullopt;
}

QList<DashboardAlert> collectAlerts(const QList<ModuleVM>& modules, const Reachability& reachable) {
    QList<DashboardAlert> out;
    using S = DashboardAlertSeverity;
    for (const ModuleVM& vm : modules) {
        // Checked only between modules, so one module may overshoot the limit: 5 alerts plus a
        // module with 3 make 8, and the resize at the end cuts them to 6.
        if (out.size() >= MaxAlerts) break;
        const QString label = moduleLabel(vm);
        // An unreachable module is not skipped: the checks below still run on its view model and
        // can add more alerts.
        if (!reachable || !reachable(vm))
            out.append({DashboardIcon::wifiOff, label + QStringLiteral(" is unreachable"),
                        QStringLiteral("Local and remote connections are not available."), S::warning});

        const std::optional<ModuleDOut> siren = vm.securitySirenOutput();
        // The siren is tested before the alarm state, and the else keeps a sounding alarm from
        // being reported twice. A module adds at most one critical alert.
        if (siren && siren->state == 1)
            out.append({DashboardIcon::campaign, label + QStringLiteral(" siren is active"),
                        QStringLiteral("Alarm siren output is on."), S::critical});
        else if (vm.securityRuntimeState && vm.securityRuntimeState->member() == SSRuntimeState::alarm)
            out.append({DashboardIcon::shield, label + QStringLiteral(" security Alarm"),
                        QStringLiteral("Check zones and siren state."), S::critical});

        // Only the current sensor list depends on the generation; the legacy loop below runs for
        // every module and does nothing when its list is empty.
        if (vm.isCurrentGeneration()) {
            for (const SensorVM1& sensor : vm.sensors()) {
                // A sensor that has no state yet raises no alert.
                if (!sensor.state) continue;
                const int code = sensor.state->status.code;
                // NA (0) and OK (1) need nothing.
                if (code == 0 || code == 1) continue;
                // A named sensor is announced by its own name, without the module's; a nameless
                // one borrows the module label.
                const QString who = sensor.name && !sensor.name->isEmpty() ? *sensor.name : label;
                out.append({DashboardIcon::sensorOff, who + QStringLiteral(" needs attention"),
                            QLatin1String(sensor.state->status.name), S::warning});
            }
        }

        for (const ModuleSensorV0& legacy : vm.legacySensors()) {
            // A missing flag is treated like the two OK flags: no alert.
            if (!legacy.flag || *legacy.flag == NivoDataFlag_t::OK_normal || *legacy.flag == NivoDataFlag_t::OK_near)
                continue;
            out.append(
                {DashboardIcon::waterDrop, label + QStringLiteral(" water sensor"), flagName(*legacy.flag), S::warning});
        }
    }
    if (out.size() > MaxAlerts) out.resize(MaxAlerts);
    return out;
}

QList<DashboardItemRef> availableRefs(const QList<ModuleVM>& modules) {
    QList<DashboardItemRef> out;
    QSet<QString> seen;
    auto add = [&](const QString& type, const QString& mid, std::optional<int64_t> id = std::nullopt,
                   std::optional<int64_t> id2 = std::nullopt) {
        DashboardItemRef ref{type, mid, id, id2};
        // Two references are the same when their key() texts are equal. The key is taken before
        // the move below empties ref.
        if (!seen.contains(ref.key())) {
            seen.insert(ref.key());
            out.append(std::move(ref));
        }
    };
    // The order of these calls is the order within the result: the module itself first, then its
    // parts.
    for (const ModuleVM& vm : modules) {
        add(kModule, vm.mid);
        if (vm.hasDashboardSecurityPurpose()) add(QStringLiteral("security"), vm.mid);
        for (const ModuleDOut& d : vm.visible_douts()) add(QStringLiteral("output"), vm.mid, d.id);
        for (const ModuleDIn& d : vm.inputs()) add(QStringLiteral("input"), vm.mid, d.id);
        for (const SensorValueVM& v : vm.sensors_value_vms())
            add(QStringLiteral("sensor"), vm.mid, v.sensorId, v.valueIndex);
        // Every legacy sensor adds the same reference, id 1 without a value index, and the seen
        // set keeps one. This is the form the legacy fallback in resolveOn accepts.
        for (qsizetype i = 0; i < vm.legacySensors().size(); ++i) add(QStringLiteral("sensor"), vm.mid, 1);
        // Only what the module can hold: a longer list or a stray id comes from a faulty peer.
        for (const SceneM& s : bounds::held(vm.sceneList(), bounds::kSceneIds, [](const SceneM& r) { return r.id; }))
            add(QStringLiteral("scene"), vm.mid, s.id);
        for (const ScheduleM& s : bounds::held(vm.schedList(), bounds::scheduleIds(vm.protocolGeneration),
                                               [](const ScheduleM& r) { return r.id; }))
            add(QStringLiteral("schedule"), vm.mid, s.id);
    }
    return out;
}

QString sectionLabel(const QString& key) {
    // Built on the first call and reused afterwards; C++ guarantees that this initialization is
    // thread-safe.
    static const QHash<QString, QString> labels{
        {QStringLiteral("alerts"), QStringLiteral("Important alerts")},
        {QStringLiteral("favorites"), QStringLiteral("Favorites")},
        {QStringLiteral("rooms"), QStringLiteral("Rooms")},
        {QStringLiteral("security"), QStringLiteral("Security")},
        {QStringLiteral("water"), QStringLiteral("Water level")},
        {QStringLiteral("watering"), QStringLiteral("Watering")},
        {QStringLiteral("controls"), QStringLiteral("Home control")},
        {QStringLiteral("allModules"), QStringLiteral("All modules")},
    };
    return labels.value(key, key);
}

}  // namespace halvo::dashboard
