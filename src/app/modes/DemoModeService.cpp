/*
 * Keeps the app mode in memory and in a key-value box, and writes or deletes the documents of two
 * built-in modules around demo mode. init() opens the box if needed and loads the mode; until
 * there is a box, a mode change lives in memory only. The public switches go through setMode(),
 * which stores and announces the mode, and seeding or deleting follows, so directly connected
 * modeChanged slots run before the stores change. The documents come from static builders that
 * depend only on the module id and the moment passed in.
 */
#include "app/modes/DemoModeService.h"

#include "app/modes/NoticeSink.h"
#include "core/log/LogA.h"
#include "core/module/StateM.h"
#include "core/time/Timestamp.h"
#include "core/util/ServiceRegistry.h"
#include "store/DataDao.h"
#include "store/KeyValueBoxes.h"
#include "store/StateDao.h"

namespace halvo {

using namespace std::chrono;

namespace {

const QString kAppModeKey = QStringLiteral("app_mode");
const QStringList kDemoPhones = {DemoModeService::kDemoPhone};

// The number c goes into "_c" as given and is not the item count: the first module's four outputs
// carry 1. Without items the key is absent, which differs from the empty array in the second
// module's "ifts".
Json seedList(const QString& mid, const char* type, int c, std::optional<Json> items) {
    Json doc{{"t", type}, {"_c", c}, {"mid", toStd(mid)}};
    if (items) doc["items"] = std::move(*items);
    return doc;
}

// Covers outputs 0 to count - 1 with one shared v: outputsSet(2, 1) gives entries for i 0 and 1.
// Starting from Json::array() makes a count of 0 an empty array, not null.
Json outputsSet(int count, int v) {
    Json o = Json::array();
    for (int i = 0; i < count; ++i) o.push_back(Json{{"i", i}, {"t", 1}, {"v", v}});
    return o;
}

Json schedule(int i, const char* name, int wd, Json starts, Json zones) {
    return Json{{"i", i},    {"n", name},
                {"e", true}, {"esa", false},
                {"wd", wd},  {"ss", std::move(starts)},
                {"t", 1},    {"zones", std::move(zones)}};
}

Json zone(int sid, int dur, int del) { return Json{{"sid", sid}, {"dur", dur}, {"del", del}, {"cmd", 1}}; }

}  // namespace

QString toString(AppMode mode) {
    // Without a default label a compiler can warn about an enumerator added later. setMode()
    // stores these texts and parseAppMode() compares them exactly; changing "demo" or "offline" on
    // one side alone would make that mode load as normal.
    switch (mode) {
    case AppMode::demo: return QStringLiteral("demo");
    case AppMode::offline: return QStringLiteral("offline");
    case AppMode::normal: break;
    }
    return QStringLiteral("normal");
}

AppMode parseAppMode(const std::optional<Json>& stored) {
    if (stored && stored->is_string()) {
        // The type check above is needed because get_ref throws when the value is not a string.
        const std::string& s = stored->get_ref<const std::string&>();
        if (s == "demo") return AppMode::demo;
        if (s == "offline") return AppMode::offline;
    }
    return AppMode::normal;
}

DemoModeService::DemoModeService(std::shared_ptr<IDb> db, std::shared_ptr<IKeyValueBox> box, Clock& clock,
                                 QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_box(std::move(box)), m_clock(clock) {}

DemoModeService* DemoModeService::I() { return ServiceRegistry::find<DemoModeService>(); }

QCoro::Task<> DemoModeService::init() {
    if (!m_box) m_box = co_await KeyValueBoxes::openAsync(KeyValueBoxes::kDemoMode);
    const AppMode mode = parseAppMode(m_box->get(kAppModeKey));
    // The mode starts as normal, so on a first call a missing entry or an unknown text emits
    // nothing, while a stored "demo" emits once.
    if (mode != m_mode) {
        m_mode = mode;
        Q_EMIT modeChanged(m_mode);
    }
}

QCoro::Task<> DemoModeService::setMode(AppMode mode) {
    // Set before the signal, so slots that ask appMode() get the new value. Unlike init(), this
    // emits even when the mode stays the same.
    m_mode = mode;
    if (m_box) m_box->put(kAppModeKey, jsonText(toString(mode)));
    // The box writes its file itself; a restart right after this comes back in this mode.
    if (auto* file = dynamic_cast<KeyValueBox*>(m_box.get())) file->flush();
    Q_EMIT modeChanged(mode);
    co_return;
}

QCoro::Task<> DemoModeService::enableDemoMode() {
    co_await setMode(AppMode::demo);
    seedDemoData();
}

QCoro::Task<> DemoModeService::enableOfflineMode() { co_await setMode(AppMode::offline); }

QCoro::Task<> DemoModeService::disableSpecialMode() {
    // Read before setMode() overwrites m_mode; afterwards it would be false and the demo documents
    // would stay. Leaving offline mode skips the deletion, since entering it wrote no documents.
    const bool wasDemo = m_mode == AppMode::demo;
    co_await setMode(AppMode::normal);
    if (wasDemo) clearDemoData();
}

std::vector<DemoModeService::SeedDoc> DemoModeService::demoDatas(const QString& mid, Micros now) {
    // An id other than kDemoMid1 gets the second module's content, here and in demoState(), so a
    // third module needs its own branch in both.
    const bool first = mid == kDemoMid1;
    const std::string m = toStd(mid);
    // Icon numbers of the catalogue that match the outputs' names: the pump, the faucet for
    // the valves and the fan (a number outside the catalogue draws the "unknown" mark).
    constexpr int kPumpIcon = 121;
    constexpr int kValveIcon = 120;
    constexpr int kFanIcon = 63;
    std::vector<SeedDoc> out;
    // The key joins id and type, as in "DEMO-PELI-001-config", so a second document of the same
    // type for one module would get the same key.
    auto add = [&](const char* type, Json map) { out.push_back({mid + u'-' + QLatin1String(type), std::move(map)}); };

    Json config{{"mid", m},        {"pn", first ? "demo-living-room" : "demo-garden"},
                {"t", "config"},   {"type", 20},
                {"v", "4.03+102"}, {"hv", 0},
                {"rc", 4},         {"ic", first ? 4 : 2},
                {"sc", 1},         {"mqe", 1},
                {"network", 2},    {"ss", first ? 1 : 0}};
    if (first) config["ssc"] = Json{{"is", 0}, {"ad", 120}, {"ae", 1}, {"ed", 30}, {"xd", 30}};
    config["tz_off"] = 12600;
    config["_c"] = 0;
    add("config", std::move(config));

    if (first) {
        add("douts", seedList(mid, "douts", 1,
                              Json::array({Json{{"i", 0}, {"n", "Living Room Lamp"}, {"ss", 1}, {"ic", 30}},
                                           Json{{"i", 1}, {"n", "Kitchen Light"}, {"ss", 1}, {"ic", 30}},
                                           Json{{"i", 2}, {"n", "Water Pump"}, {"ss", 1}, {"ic", kPumpIcon}},
                                           Json{{"i", 3}, {"n", "Fan"}, {"ss", 1}, {"ic", kFanIcon}}})));
        add("dins",
            seedList(mid, "dins", 0,
                     Json::array({Json{{"i", 0}, {"n", "Switch 1"}}, Json{{"i", 1}, {"n", "Switch 2"}},
                                  Json{{"i", 2}, {"n", "Door Sensor"}}, Json{{"i", 3}, {"n", "Motion Sensor"}}})));
        add("scheds", seedList(mid, "scheds", 2,
                               Json::array({schedule(1, "Morning Lights", 127, Json::array({420}),
                                                     Json::array({zone(0, 3600, 0)})),
                                            schedule(2, "Evening Irrigation", 42, Json::array({1080}),
                                                     Json::array({zone(2, 900, 0)}))})));
        add("ifts",
            seedList(mid, "ifts", 1,
                     Json::array({Json{{"i", 1},
                                       {"n", "Motion Light On"},
                                       {"e", 1},
                                       {"ifs", Json::array({Json::array(
                                                   {Json{{"t", 1}, {"i", 3}, {"i2", 0}, {"v", 1}, {"to", 2}}})})},
                                       {"thens", Json::array({Json{{"t", 1}, {"i", 0}, {"s", 1}, {"dur", 300}}})}}})));
        add("scenes", seedList(mid, "scenes", 2,
                               Json::array({Json{{"i", 1}, {"n", "All On"}, {"e", 1}, {"o", outputsSet(2, 1)}},
                                            Json{{"i", 2}, {"n", "All Off"}, {"e", 1}, {"o", outputsSet(4, 0)}}})));
    } else {
        Json douts = Json::array();
        // The index is the array's size before the append: the valves get 0, 1 and 2, and the pump
        // after them 3. The scene's outputsSet(4, 1) below relies on these four indexes.
        for (const char* n : {"Water Valve 1", "Water Valve 2", "Water Valve 3"})
            douts.push_back(Json{{"i", int(douts.size())}, {"n", n}, {"ss", 1}, {"ic", kValveIcon}});
        douts.push_back(Json{{"i", int(douts.size())}, {"n", "Main Pump"}, {"ss", 1}, {"ic", kPumpIcon}});
        add("douts", seedList(mid, "douts", 1, std::move(douts)));
        add("dins",
            seedList(mid, "dins", 0,
                     Json::array({Json{{"i", 0}, {"n", "Humidity Sensor"}}, Json{{"i", 1}, {"n", "Tank Float"}}})));
        add("scheds",
            seedList(mid, "scheds", 1,
                     Json::array({schedule(1, "Garden Irrigation", 127, Json::array({360, 1080}),
                                           Json::array({zone(0, 600, 0), zone(1, 600, 60), zone(2, 600, 60)}))})));
        add("ifts", seedList(mid, "ifts", 0, Json::array()));
        add("scenes",
            seedList(mid, "scenes", 1,
                     Json::array({Json{{"i", 1}, {"n", "Full Irrigation"}, {"e", 1}, {"o", outputsSet(4, 1)}}})));
    }
    for (const char* type : {"groups", "acs", "sensors"}) add(type, seedList(mid, type, 0, std::nullopt));
    add("bstat", Json{{"mid", m},
                      {"t", "bstat"},
                      {"_cnt", first ? 10 : 5},
                      {"online", true},
                      {"lastOnline", toStd(ts::formatIso8601Utc(now))}});
    return out;
}

Json DemoModeService::demoState(const QString& mid, Micros now) {
    // The v_ numbers equal the "_c" of this module's documents in demoDatas(): v_c for config, v_s
    // for scheds, v_i for ifts, the others by type name. The first module has 2 for scheds and
    // v_s, the second 1 for both. Changing one side alone breaks that match. "time" is in whole
    // seconds, as the integer division drops the rest: 1999 ms gives 1.
    const bool first = mid == kDemoMid1;
    return Json{{"mid", toStd(mid)},
                {"t", "state"},
                {"rssi", first ? -55 : -62},
                {"douts", first ? 1 : 0},
                {"dins", first ? 0 : 1},
                {"ip", first ? "192.168.1.100" : "192.168.1.101"},
                {"time", ts::toEpochMillis(now) / 1000},
                {"uptime", first ? 3600 : 7200},
                {"uat", toStd(ts::formatIso8601Local(now))},
                {"s", 272773888},
                {"sss", first ? 2 : 1},
                {"ssr", 0},
                {"v_c", 0},
                {"v_s", first ? 2 : 1},
                {"v_i", first ? 1 : 0},
                {"v_douts", 1},
                {"v_dins", 0},
                {"v_sensors", 0},
                {"v_scenes", first ? 2 : 1},
                {"v_groups", 0},
                {"v_acs", 0}};
}

void DemoModeService::seedDemoData() {
    if (!m_db) throw AppError(QStringLiteral("The local database is not open"));
    DataDao datas(m_db);
    StateDao states(m_db);
    // One clock reading serves both modules, so their times agree.
    const Micros now = m_clock.now();
    for (const QString& mid : {kDemoMid1, kDemoMid2}) {
        for (const SeedDoc& d : demoDatas(mid, now)) datas.set(d.map, d.key);
        states.set(StateM::fromMap(demoState(mid, now)));
    }
}

void DemoModeService::clearDemoData() {
    // Without a database, leaving demo mode still completes, whereas seeding throws.
    if (!m_db) return;
    DataDao datas(m_db);
    StateDao states(m_db);
    for (const QString& mid : {kDemoMid1, kDemoMid2}) {
        datas.delete_by_mid(mid);
        states.delete_by_id(mid);
    }
}

QString DemoModeService::normalizePhoneDigits(const QString& text) {
    // Takes ASCII digits only, where QChar::isDigit would also accept those of other scripts. "+1
    // (23) 4-5" becomes "12345"; text without digits becomes empty.
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits;
}

std::optional<QString> DemoModeService::resolveDemoPhone(const QString& phone) {
    const QString digits = normalizePhoneDigits(phone);
    // Both sides are reduced to digits and must then match in full, so a number typed without its
    // country code finds nothing. The result is the entry as listed, not as typed.
    if (digits.isEmpty()) return std::nullopt;
    for (const QString& entry : kDemoPhones)
        if (normalizePhoneDigits(entry) == digits) return entry;
    return std::nullopt;
}

std::vector<Json> DemoModeService::getDemoEvents(Clock& clock) {
    // Read once, so the gaps between events are exact. Ages given in hours convert to minutes
    // without loss: hours(2) is 120 minutes.
    const Micros now = clock.now();
    auto at = [&](minutes age) { return toStd(ts::formatIso8601Local(now - duration_cast<microseconds>(age))); };
    std::vector<Json> out;
    auto add = [&](int index, const char* type, minutes age, Json extra) {
        Json e{{"index", index}, {"type", type}};
        // A field of extra would replace index or type if it had the same name; ts_server is set
        // afterwards and cannot be replaced that way.
        for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
        e["ts_server"] = at(age);
        out.push_back(std::move(e));
    };
    add(1, "ESP_ONL", minutes(5), Json::object());
    add(2, "DO_CHG", minutes(10), Json{{"v1", 0}, {"v2", 1}});
    add(3, "SCH_RUN", hours(2), Json{{"v1", 1}, {"msg2", "Morning Schedule"}});
    add(4, "DO_CHG", hours(3), Json{{"v1", 1}, {"v2", 0}});
    add(5, "IFT_RUN", hours(5), Json{{"v1", 1}});
    add(6, "ESP_ONL", hours(24), Json::object());
    add(7, "ESP_OFL", hours(26), Json::object());
    add(8, "SS_ARM", hours(29), Json::object());
    add(9, "SS_DSM", hours(32), Json::object());
    add(10, "SCH_RUN", hours(48), Json{{"v1", 2}, {"msg2", "Evening Irrigation"}});
    return out;
}

void DemoModeService::showDemoModeMessage() {
    showServiceNotice(QStringLiteral("Demo Mode - Changes cannot be saved"), ServiceNoticeKind::toast, seconds(2));
}

void DemoModeService::showOfflineModeMessage() {
    showServiceNotice(QStringLiteral("Offline Mode - Remote features disabled"), ServiceNoticeKind::toast, seconds(2));
}

}  // namespace halvo
