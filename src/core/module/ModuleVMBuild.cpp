// Building one view model from a module's stored records. Legacy modules derive their
// outputs and inputs from the configuration's counts and entry lists; current modules from
// the items of their "douts" and "dins" collections, by item id.
#include "core/module/LegacyElements.h"
#include "core/module/ModuleVM.h"
#include "core/util/AppError.h"

namespace halvo {

namespace {

// A missing collection gives a null list, while a collection without items gives an empty one, so
// "has no such list" and "has none right now" stay distinguishable. The items are copied, so the
// view model does not depend on the collection afterwards.
template <class T>
SharedList<T> itemsOf(const Collection<T>* c) {
    return c ? shareList(c->items) : nullptr;
}

// The fields both generations fill the same way.
ModuleVM common(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus, const BStatM* bstat,
                std::optional<Micros> now) {
    if (!config.mid) throw AppError(QStringLiteral("module view model: configuration without mid"));
    // This check has to come before the next one, whose error text dereferences config.type.
    if (!config.type) throw AppError(QStringLiteral("module view model: configuration without type"));
    const auto type = config.moduleType();
    if (!type) throw AppError(QStringLiteral("module view model: unknown module type %1").arg(*config.type));

    ModuleVM vm;
    const ResolvedPresence presence = ModuleVM::resolveCloudPresence(bstat, now);
    vm.reportedPresence = presence.presence;
    vm.presenceObservedAt = presence.observedAt;
    vm.presenceReceivedAt = presence.receivedAt;

    // The local address is chosen from the raw state, not from the two filtered fields below. As a
    // last resort it can therefore hold an unusable "ip" text while vm.ip is none.
    vm.localIp = ModuleVM::_effectiveLocalIp(state);
    vm.ip = ModuleVM::_usableIp(state.ip);
    vm.eip = ModuleVM::_usableIp(state.eip);

    vm.mid = *config.mid;
    vm.type = *type;
    vm.mac = config.mac;
    vm.name = config.nodeName;
    vm.pn = config.part_number;
    vm.v = config.v;
    vm.hv = config.hv;
    vm.network = config.network;
    vm.sched_enabled = config.sched_enabled;
    vm.modbus_slave_enabled = config.modbus_slave_enabled;
    vm.security_system_enabled = config.security_system_enabled;
    vm.mqtt_enabled = config.mqtt_enabled;
    vm.dashboard_purpose = config.dashboard_purpose;
    vm.tz_off = config.timezoneOffsetSeconds;
    // vm.sss is the list of configured security sensors. The state's field of the same name is
    // something else, the arming state, and goes to securityState further down.
    if (config.sssensors) vm.sss = shareList(*config.sssensors);
    if (config.rfcodes) vm.rfs = shareList(*config.rfcodes);
    vm.ssc = config.ssc;
    vm.configFlags = ConfigFlags(config.config_flags);

    vm.rssi = state.rssi;
    vm.statusFlags = StatusFlags(state.status);
    if (state.sim_status) vm.simStatusFlags = SimStatusFlags(state.sim_status);
    vm.timedOut = state.timedOut;
    vm.tmpr = state.tmpr;
    vm.hmdt = state.hmdt;
    vm.uat = state.uat;
    vm.uptime = state.uptime;
    vm.time = state.time;
    vm.securityState = state.sss;
    vm.securityRuntimeState = state.ssr;
    vm.localStatus = localStatus;

    // At most one entry, and the list stays null when the module yields no such sensor. This runs
    // for both generations.
    if (auto sensor = legacy::sensor(config, &state)) vm.sensors_v0 = shareList(QList<ModuleSensorV0>{*sensor});
    return vm;
}

// Element ids of a current module: the collection's item ids in order when it has items,
// else 0 to count - 1.
template <class T>
QList<int64_t> elementIds(const Collection<T>* c, std::optional<int64_t> count) {
    QList<int64_t> ids;
    // Once the collection has items the count is ignored. Items without an id are skipped, so a
    // collection in which no item has an id gives no elements at all.
    if (c && !c->items.isEmpty()) {
        for (const T& item : c->items)
            if (item.id) ids << *item.id;
        return ids;
    }
    // The loop tests count before reading it, so an absent count gives no ids, as does zero or a
    // negative one. A count of 3 gives 0, 1, 2; larger counts stop at MaxElements, which bounds
    // the work a bad configuration can cause.
    for (int64_t i = 0; count && i < std::min(*count, legacy::MaxElements); ++i) ids << i;
    return ids;
}

// Items without an id never match, and of duplicate ids the first wins. The result points into the
// collection, so use it only while the collection lives and is unchanged.
template <class T>
const T* firstWithId(const Collection<T>* c, int64_t id) {
    if (!c) return nullptr;
    for (const T& item : c->items)
        if (item.id == id) return &item;
    return nullptr;
}

// The item kind is compared as well as the id, so an item of another kind with the same number is
// not taken for this output. If several groups hold the output, the first in list order wins. The
// result points into the given list.
const GroupM* groupHoldingOutput(const QList<GroupM>& groups, int64_t id) {
    for (const GroupM& g : groups)
        for (const GroupItemM& item : g.items)
            if (item.t == GroupItemM::Output && item.id == id) return &g;
    return nullptr;
}

// The configured list decides which sensors appear and in what order: a live reading without a
// configured sensor is dropped, and a configured sensor without a live reading keeps its name but
// has no state or values.
QList<SensorVM1> sensorsOf(const Collection<SensorCM1>& configured, const StateM& state) {
    QList<SensorVM1> out;
    for (const SensorCM1& sensor : configured.items) {
        if (!sensor.id) continue;
        const SensorSM1* live = nullptr;
        if (state.sensors)
            for (const SensorSM1& s : *state.sensors)
                if (s.id == *sensor.id) {
                    live = &s;
                    break;
                }
        SensorVM1 vm;
        vm.id = *sensor.id;
        vm.name = sensor.name;
        vm.p = sensor.p;
        if (live) {
            vm.state = live->state;
            const qsizetype configuredCount = sensor.values ? sensor.values->size() : 0;
            // Definitions and readings are paired by position, and the shorter side sets the
            // length. With 3 configured values and 2 live ones, the result has values 0 and 1; the
            // third definition is left out.
            for (qsizetype k = 0; k < live->values.size() && k < configuredCount; ++k) {
                const SensorValue& c = (*sensor.values)[k];
                SensorValue value;
                value.name = c.name;
                value.t = c.t;
                value.m = c.m;
                value.lo = c.lo;
                value.hi = c.hi;
                value.d = c.d;
                value.p = c.p;
                value.j = c.j;
                value.v = live->values[k];
                vm.values << value;
            }
        }
        out << vm;
    }
    return out;
}

}  // namespace

std::optional<QList<ModuleDOut>> ModuleVM::get_douts(const ConfigM& config, const StateM& state) {
    return legacy::douts(config, &state);
}

ModuleVM ModuleVM::from_config_state_v0(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                        const BStatM* bstat, const Collection<IFTTM>* ifts,
                                        const Collection<ScheduleM>* scheds, std::optional<Micros> now) {
    ModuleVM vm = common(config, state, localStatus, bstat, now);
    vm.scheds = itemsOf(scheds);
    vm.ifts = itemsOf(ifts);
    // When get_douts gives nothing, the list stays null instead of becoming empty.
    if (auto outs = get_douts(config, state)) vm.douts = shareList(std::move(*outs));
    vm.dins = shareList(legacy::dins(config, &state));
    // A legacy module takes this from its own state; the other builder derives it from cloud
    // presence.
    vm.offline = state.offline;
    vm.protocolGeneration = 0;
    return vm;
}

ModuleVM ModuleVM::from_config_state_v1(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                        const BStatM* bstat, const V1Collections& c, std::optional<Micros> now) {
    ModuleVM vm = common(config, state, localStatus, bstat, now);
    vm.scheds = itemsOf(c.scheds);
    vm.ifts = itemsOf(c.ifts);
    vm.scenes = itemsOf(c.scenes);
    // The groups must be set before the output loop below, which takes pointers into this very
    // list. Copies of the view model share the list, so those pointers stay valid in them;
    // replacing vm.groups later could leave them dangling.
    vm.groups = itemsOf(c.groups);
    vm.acs = itemsOf(c.acs);

    // Outputs point at the group that holds them: the group list the view model keeps.
    QList<ModuleDOut> outs;
    // An id that occurs twice in the collection gives two outputs, both filled from the first item
    // with that id.
    for (int64_t id : elementIds(c.douts, config.relayCount)) {
        ModuleDOut d;
        d.id = id;
        if (const DoutM1* item = firstWithId(c.douts, id)) {
            d.name = item->name;
            d.icon = item->icon;
            d.inv = item->inv;
            d.ss = item->ss;
            d.hd = item->hd;
            d.ul = item->ul;
        }
        // The state is looked up by item id, not by position: with ids 1 and 4, the second output
        // asks for 4.
        d.state = legacy::bitOf(state.douts, id);
        if (vm.groups) d.group = groupHoldingOutput(*vm.groups, id);
        outs << d;
    }
    vm.douts = shareList(std::move(outs));

    QList<ModuleDIn> ins;
    for (int64_t id : elementIds(c.dins, config.inputCount)) {
        ModuleDIn d;
        d.id = id;
        if (const DinM1* item = firstWithId(c.dins, id)) {
            d.name = item->name;
            d.icon = item->icon;
            d.switchType = item->switchType();
            d.o = item->boundOutputId;
            d.inv = item->inv;
            d.it = item->it;
        }
        // Inputs without an icon of their own, including those known only from the count, get the
        // standard input icon. Outputs get no such default.
        if (!d.icon) d.icon = &CIcon::input();
        d.state = legacy::bitOf(state.dins, id);
        ins << d;
    }
    vm.dins = shareList(std::move(ins));

    if (c.sensors) vm.sensors_v1 = shareList(sensorsOf(*c.sensors, state));
    // Unknown presence counts as offline too. The value is fixed at build time and does not follow
    // later changes of presence.
    vm.offline = vm.reportedPresence != CloudPresence::connected;
    vm.protocolGeneration = 1;
    return vm;
}

}  // namespace halvo
