// screens: one JSON map read the way each module screen reads what it is handed (the
// schedules, rules with their conditions and actions, scenes, groups, sensors, zones and
// keyfobs, the RF and IR code lists, the notification settings, the event history, support
// tickets and a notification's launch payload), then shown as those screens show it: every
// list is read item by item as the screens do, every record's texts are made. Besides the
// shared mutations, values change their kind (a number becomes text, a map a list), as a
// peer that writes another type than the one expected would send them. Reading may refuse
// an item; nothing may crash or overflow.
#include "FuzzKit.h"
#include "app/notify/NotificationRouting.h"
#include "core/module/CodeListRead.h"
#include "core/module/DirectNotifSnapshotM.h"
#include "core/module/GroupM.h"
#include "core/module/IRCodeM.h"
#include "core/module/ModuleRuleText.h"
#include "core/module/ModuleVM.h"
#include "core/module/RFCodeM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/notify/ModuleEvent.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleM.h"
#include "core/schedule/ScheduleNextRun.h"
#include "core/security/SSSensor.h"
#include "core/support/SupportRecords.h"
#include "core/time/Timestamp.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/schedule/ScheduleTexts.h"
#include "ui/security/RFSensorCards.h"

namespace halvo::fuzz::screens {

namespace {

using namespace halvo::scenes;

// The same second, 1717225200, is handed to DeviceClock in showModule and stands in the seeds, so
// next-run texts are worked out from a fixed moment and one input gives the same times on each
// run. Change them together.
const Micros kNow = ts::fromEpochMicros(1717225200LL * 1000000);  // 2024-06-01T07:00:00Z

// Each item of the list under key read by `read`; an item the reader refuses is skipped, as
// the screens' list readers skip it.
template <typename T, typename Read>
QList<T> items(const Json& map, const char* key, Read read) {
    QList<T> out;
    const Json* list = json::find(map, key);
    if (!list || !list->is_array()) return out;
    for (const Json& item : *list) {
        try {
            // The reader runs before the append, so a refusal leaves the list as it was: three
            // items with a bad second one give two, in their old order. Positions in the result
            // therefore need not match those in the JSON. Exceptions not derived from
            // std::exception pass through.
            out << read(item);
        } catch (const std::exception&) {
        }
    }
    return out;
}

// Items come either bare or as a map: 11 gives 11 and {"i":5} gives 5. Text, a fraction such as
// 21.5, or a map without a whole-number "i" gives 0, which is also a real id in the seeds, so
// several records may end up sharing it.
int64_t idOf(const Json& item) {
    if (item.is_number_integer()) return item.get<int64_t>();
    if (const Json* i = item.is_object() ? json::find(item, "i") : nullptr; i && i->is_number_integer())
        return i->get<int64_t>();
    return 0;
}

// Identity, generation, offset and time are fixed here, so the input decides nothing but the
// lists. Each list is read independently: a missing or mistyped one comes out empty and the others
// are still filled.
ModuleVM moduleOf(const Json& map) {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.protocolGeneration = 1;
    // Must stay equal to the offset showModule gives its clock, so that names and times describe
    // the same module.
    m.tz_off = 12600;
    m.uat = kNow;
    m.scheds = shareList(items<ScheduleM>(map, "scheds", [](const Json& j) { return ScheduleM::fromMap(j); }));
    m.ifts = shareList(items<IFTTM>(map, "ifts", [](const Json& j) { return IFTTM::fromMap(j); }));
    m.scenes = shareList(items<SceneM>(map, "scenes", [](const Json& j) { return SceneM::fromMap(j); }));
    m.groups = shareList(items<GroupM>(map, "groups", [](const Json& j) { return GroupM::fromMap(j); }));
    m.sss = shareList(items<SSSensor>(map, "sss", [](const Json& j) { return SSSensor::fromMap(j); }));
    // A bare number makes an output with an id and no name. The map check comes before the name
    // lookup because a keyed read needs a map.
    m.douts = shareList(items<ModuleDOut>(map, "douts", [](const Json& j) {
        ModuleDOut o;
        o.id = idOf(j);
        if (j.is_object()) o.name = json::optText(j, "n");
        return o;
    }));
    m.dins = shareList(items<ModuleDIn>(map, "dins", [](const Json& j) {
        ModuleDIn d;
        d.id = idOf(j);
        if (j.is_object()) d.name = json::optText(j, "n");
        return d;
    }));
    // There is no catch inside this reader, so one value that SensorValue refuses drops the whole
    // sensor, not just that value; items() then goes on with the next sensor.
    m.sensors_v1 = shareList(items<SensorVM1>(map, "sensors", [](const Json& j) {
        const SensorCM1 c = SensorCM1::fromMap(j);
        SensorVM1 s;
        s.id = idOf(j);
        s.name = c.name;
        // The two branches make a temporary list, which the range-for keeps alive for the whole
        // loop. Without a "values" list the loop runs zero times and the sensor stays, with no
        // readings.
        for (const Json& v : json::find(j, "values") && json::find(j, "values")->is_array() ? *json::find(j, "values")
                                                                                            : Json::array())
            s.values << SensorValue::fromMap(v);
        return s;
    }));
    return m;
}

// The texts are made and thrown away, since making them is the test. Nothing is caught here, so an
// exception from any of these calls leaves run() as well instead of counting as a refused item.
void showModule(const ModuleVM& m) {
    const ModuleRuleText names(m);
    const DeviceClock clock = DeviceClock::fromSnapshot(12600, kNow, kNow, 1717225200);
    for (const ScheduleM& s : m.schedList()) {
        (void)ScheduleCardText::title(s);
        (void)ScheduleCardText::summary(s);
        (void)ScheduleCardText::chips(s);
        // Worked out once, so that the next-run text and the device-time hint describe the same
        // result.
        const ScheduleNextRun run = calculateScheduleNextRun(s, clock);
        (void)ScheduleCardText::nextRunText(run, kNow);
        (void)ScheduleCardText::deviceTimeHint(run);
    }
    // Conditions are held as groups of pointers and actions as a flat list of pointers. Null
    // entries are skipped before the call.
    for (const IFTTM& r : m.ruleList()) {
        for (const QList<IfPtr>& group : r.ifs)
            for (const IfPtr& c : group)
                if (c) (void)c->tostring_for_ui(names);
        for (const ThenPtr& t : r.thens)
            if (t) (void)t->to_string_for_ui(names);
    }
    for (const ModuleDOut& o : m.outputs()) (void)outputLabel(o);
    for (const ModuleDIn& i : m.inputs()) (void)inputLabel(i);
    for (const SceneM& s : m.sceneList()) (void)sceneOutputCandidates(m, s);
    // Each group is tried with every kind the module offers, not just the kinds it already holds,
    // so the work grows with groups times kinds times offers.
    for (const GroupM& g : m.groupList())
        for (const GroupKind k : groupKinds(m))
            for (const GroupOffer& offer : groupOffers(m, g, k)) (void)offer.label;
    for (const SSSensor& s : m.securitySensors()) {
        (void)RFSensorCard::_subtitle(s);
        (void)RFSensorCard::_typeLabel(s);
        (void)RFSensorCard::_codeLine(s);
    }
}

// Returns whether some reader took the input: false for text that is not JSON, or for a non-map
// that all the reply readers refuse. The launch payload gets the raw bytes, not the parsed value,
// cut at twice its limit so that overlong payloads still reach the length handling.
bool run(const QByteArray& input) {
    const std::optional<Json> j = parseJson(input);
    if (!j) return false;
    // The map's own lists and records.
    bool any = false;
    if (j->is_object()) {
        showModule(moduleOf(*j));
        any = true;
    }
    // The same value as each screen's reply.
    try {
        // Each reply reader has its own try, because most inputs fit few of them and a refusal by
        // one must not keep the next from running.
        const CodeListRead<RFCodeM> rf = readCodeList<RFCodeM>(*j, "fuzz");
        for (const RFCodeM& c : rf.codes) (void)c.displayName(), (void)c.detailLine();
        // Set after the loop, so a list counts as read once the texts of all its codes have been
        // made too.
        any = true;
    } catch (const std::exception&) {
    }
    try {
        const CodeListRead<IRCodeM> ir = readCodeList<IRCodeM>(*j, "fuzz");
        for (const IRCodeM& c : ir.codes) (void)c.displayName(), (void)c.detailLine(), (void)c.toMap();
        any = true;
    } catch (const std::exception&) {
    }
    try {
        (void)DirectNotifSnapshotM::fromRpcResponse(*j);
        any = true;
    } catch (const std::exception&) {
    }
    try {
        for (const ModuleEvent& e : readModuleEvents(*j)) (void)e.toEventStr();
        any = true;
    } catch (const std::exception&) {
    }
    // The ticket readers are given maps alone. They share one try, so a refusal by the list reader
    // skips the detail reader, while the ticket id lookup after them still runs.
    if (j->is_object()) {
        try {
            (void)SupportTicketList::fromJson(*j);
            (void)SupportTicketDetail::fromJson(*j);
            any = true;
        } catch (const std::exception&) {
        }
        (void)supportTicketIdFromNotificationData(*j);
    }
    (void)notificationPayloadArgument({QStringLiteral("halvo"), QStringLiteral("--notification-payload"),
                                       QString::fromUtf8(input.left(NotificationRouting::kMaxPayloadBytes * 2))});
    return any;
}

// Lists parents before children, root first: {"a":[1,2]} gives the map, the list, 1 and 2. The
// result is never empty. The pointers lead into the tree itself, so replacing a node leaves those
// to its descendants dangling. Recursion goes as deep as the nesting.
void collectNodes(Json& v, std::vector<Json*>& out) {
    out.push_back(&v);
    if (v.is_array() || v.is_object())
        for (auto& child : v) collectNodes(child, out);
}

// One node keeps its content but changes its kind.
Json confused(const Json& v, QRandomGenerator& rng) {
    if (v.is_number_integer() || v.is_number_float() || v.is_boolean()) {
        // With equal chance 21.5 becomes the text "21.5", the list [21.5] or true.
        switch (rng.bounded(3)) {
        case 0: return Json(v.dump());
        case 1: return Json::array({v});
        // A boolean turns into 1 or 0. A number turns into a boolean by its printed form: 0 gives
        // false and 5 gives true, but 0.0 prints as "0.0" and gives true.
        default: return v.is_boolean() ? Json(v.get<bool>() ? 1 : 0) : Json(v.dump() != "0");
        }
    }
    if (v.is_string()) {
        const std::optional<Json> parsed = parseJson(QByteArray::fromStdString(v.get<std::string>()));
        // Text that is itself JSON is unwrapped half the time, so "12" can become the number 12.
        // Otherwise it becomes its length in bytes or a one-item list: "Pump" gives 4 or ["Pump"].
        if (parsed && rng.bounded(2)) return *parsed;
        return rng.bounded(2) ? Json(int64_t(v.get_ref<const std::string&>().size())) : Json::array({v});
    }
    if (v.is_object()) {
        // The keys are lost and the values stay: {"i":5,"n":"Lawn"} gives [5,"Lawn"], or else the
        // whole map as one text.
        Json list = Json::array();
        for (const auto& [k, child] : v.items()) list.push_back(child);
        return rng.bounded(2) ? list : Json(v.dump());
    }
    if (v.is_array()) {
        Json map = Json::object();
        // Positions become keys: [450,600] gives {"0":450,"1":600}, or else just its first item,
        // 450. An empty list has no first item, so null stands in for it.
        for (size_t i = 0; i < v.size(); ++i) map[std::to_string(i)] = v[i];
        return rng.bounded(2) ? map : (v.empty() ? Json(nullptr) : v[0]);
    }
    // Of the kinds parsed text can hold, null alone is left; it becomes a text or a number.
    return rng.bounded(2) ? Json("") : Json(0);
}

QByteArray mutate(const QByteArray& seed, QRandomGenerator& rng) {
    if (rng.bounded(2)) return mutateJsonText(seed, rng);
    std::optional<Json> j = parseJson(seed);
    // Changing kinds needs a parsed tree, so a seed that is not JSON can only be changed as text.
    if (!j) return mutateJsonText(seed, rng);
    for (int n = 1 + int(rng.bounded(3)); n > 0; --n) {
        // Collected afresh in each of the one to three rounds, because the round before may have
        // freed nodes that the old pointers led to.
        std::vector<Json*> nodes;
        collectNodes(*j, nodes);
        // Index 0 is the root, so the whole document may change its kind, for instance from a map
        // to a list of its values. The new value is complete before it replaces the node it was
        // made from.
        Json* node = nodes[size_t(rng.bounded(int(nodes.size())))];
        *node = confused(*node, rng);
    }
    return QByteArray::fromStdString(dumpJson(*j));
}

// Neighbouring raw strings join into one document, and a comma outside the quotes starts the next
// seed. A piece that ends in a comma inside the quotes goes on in the following one. When a reader
// gains a key, add it here so that mutations start from it.
QList<QByteArray> seeds() {
    return {
        // A module's lists as its screens are handed them.
        R"({"douts":[{"i":0,"n":"Pump"},{"i":5}],"dins":[{"i":10,"n":"Door"},11],)"
        R"("sensors":[{"i":7,"n":"Tank","values":[{"v":21.5,"t":1},{"v":40.0,"t":2}]}],)"
        R"("scheds":[{"n":"Lawn","i":2,"e":true,"wd":3,"ss":[450,600],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1}]},)"
        R"({"i":0,"e":false,"esa":true,"sa":80,"fe":1700000000,"per":86400,"t":2,"ss":[360],"es":[420],)"
        R"("ifs":[{"t":30,"i":7,"i2":0,"v":20.0,"c":1}],"zones":[{"sid":5,"dur":60,"del":10,"cmd":0}]}],)"
        R"("ifts":[{"i":4,"n":"Night","e":1,"rp":60,"ifs":[[{"t":1,"i":10,"v":1,"to":30},{"t":40,"v":1}],)"
        R"([{"t":2,"i":5,"v":0},{"t":30,"i":7,"i2":1,"v":35.5,"c":-1},{"t":60,"rid":3},{"t":50,"st":3600,"et":7200,"wd":127}]],)"
        R"("thens":[{"t":1,"i":5,"s":1,"del":5,"dur":60},{"t":20,"del":5},{"t":13,"irid":2},{"t":11,"i":1}]}],)"
        R"("scenes":[{"i":1,"n":"Evening","e":1,"o":[{"i":0,"v":1},{"i":5,"v":0}]}],)"
        R"("groups":[{"i":1,"n":"Yard","items":[{"i":0,"t":1},{"i":10,"t":2},{"i":7,"t":4,"i2":1}]}],)"
        R"("sss":[{"rid":11,"c":5592500,"n":"Front door","z":2,"t":1},{"c":2,"n":"Hall","z":4,"t":0},)"
        R"({"rid":12,"c":77,"n":"Key","a":1,"t":2}]})",
        // The RF and IR code lists.
        R"([{"rid":3,"c":5592500,"n":"Gate","dev":"Remote","rh":0},{"code":12,"name":"Old","hidden":1},{"id":4}])",
        R"([{"i":1,"n":"TV","dev":"Living","hash":255,"p":"NEC","pt":3,"bits":32,"v":"0x20DF10EF","a":4,"c":8,"rl":67,"frq":38,"raw":[9000,4500,560]}])",
        // Notification settings, as "dnotif.get" answers.
        R"({"result":"ok","params":{"susers":[{"n":"Ali","p":"+989121234567"}],"dnotifs":[{"e":"SS_ALARM","m":["dsms","dcal"],"u":[0]}]}})",
        // The event history.
        R"({"result":"ok","params":{"events":[{"t":"DOUT_CHANGE","v1":3,"v2":1,"n":4,"sec":12,"ts":1717225200},)"
        R"({"t":"OBJECT_CHANGE","entity":"sched","op":"upsert","v1":2,"ts":"2024-06-01T07:00:00Z"},{"t":"SCH_RUN","v1":1}]}})",
        // Support tickets and a ticket's conversation.
        R"({"tickets":[{"id":"5b1f2b4e-8c1d-4b7a-9f3e-1a2b3c4d5e6f","subject":"Pump","status":"open","createdAt":"2024-06-01T07:00:00Z","unread":2}],"total":1})",
        R"({"ticket":{"id":"5b1f2b4e-8c1d-4b7a-9f3e-1a2b3c4d5e6f","subject":"Pump","status":"open"},)"
        R"("messages":[{"id":1,"body":"Hello","author":"user","createdAt":"2024-06-01T07:00:00Z","attachments":[{"id":"a","name":"log.txt","size":12}]}]})",
        // A notification's launch payload.
        R"({"type":"support","ticketId":"5b1f2b4e-8c1d-4b7a-9f3e-1a2b3c4d5e6f","deeplink":"halvo://support/ticket/5b1f2b4e-8c1d-4b7a-9f3e-1a2b3c4d5e6f"})",
        R"({"type":"event","mid":"velto-M1","ts":1717225200})",
    };
}

// The functions above are local to this unit, so this object is their one way out: building it at
// static initialisation passes them on. They go by position: seeds, then mutate, then run.
const Registration kRegistered{Target{QStringLiteral("screens"),
                                      QStringLiteral("module screens' readers and texts, with values of the wrong kind"),
                                      seeds, mutate, run}};

}  // namespace

}  // namespace halvo::fuzz::screens
