/*
 * Reads a module's state snapshot from JSON, writes it back and compares two of them. fromMap
 * takes the module id from the "mid" key and passes it to fromMapWithMid, which does the actual
 * reading; fromMap2 only adds a none result for a JSON null. A snapshot never comes out of these
 * readers with an empty id. A new field belongs in both fromMapWithMid and toMap, and in the ==
 * key if a change in it should make snapshots differ.
 */
#include "core/module/StateM.h"

#include "core/json/JsonWrite.h"
#include "core/json/ToList.h"
#include "core/util/AppError.h"
#include "core/util/EnumText.h"

#include <tuple>

namespace halvo {

namespace {
// Indexed by the value of NivoDataFlag_t, so the order has to follow the enum. The nine names
// cover 0 to 8, the same range that nivoDataFlagFromInt lets through.
const char* const kFlagNames[] = {"Init",      "Board_Err0", "Not_Connected", "Bad_Sensor", "Bad_Sensor2",
                                  "OK_normal", "OK_near",    "Board_Err1",    "Modbus_err"};
}

std::optional<NivoDataFlag_t> nivoDataFlagFromInt(std::optional<int64_t> code) {
    // The range test precedes the cast, so 9 or -1 gives none rather than an enum value without a
    // name; toString indexes the names with no check of its own.
    if (!code || *code < 0 || *code > 8) return std::nullopt;
    return static_cast<NivoDataFlag_t>(*code);
}

QString toString(NivoDataFlag_t f) { return enumText("NivoDataFlag_t", kFlagNames[static_cast<int>(f)]); }

StateM StateM::fromMap(const Json& map) {
    json::requireObject(map, "state");
    const QString mid = json::reqText(map, "mid");
    if (mid.isEmpty()) throw AppError(QStringLiteral("invalid state ") + dumpJsonQ(map), AppError::Kind::Format);
    return fromMapWithMid(map, mid);
}

StateM StateM::fromMapWithMid(const Json& map, const QString& mid) {
    json::requireObject(map, "state");
    // fromMap has already tested this, but a caller that supplies the id directly arrives here
    // first. A "mid" key in the map is not looked at, as the argument decides.
    if (mid.isEmpty()) throw AppError(QStringLiteral("invalid state ") + dumpJsonQ(map), AppError::Kind::Format);
    StateM s;
    s.mid = mid;
    s.t = json::optText(map, "t");
    s.ip = json::optText(map, "ip");
    s.eip = json::optText(map, "eip");
    s.mac = json::optText(map, "mac");
    s.name = json::optText(map, "name");

    s.rssi = json::optIntOrTrunc(map, "rssi");
    s.simStrength = json::optIntOrTrunc(map, "simStrength");
    s.sim_status = json::optIntOrTrunc(map, "sim_status");
    s.status = json::optIntOrTrunc(map, "s");
    s.douts = json::optIntOrTrunc(map, "douts");
    s.dins = json::optIntOrTrunc(map, "dins");
    s.sensor0_pwr = json::optIntOrTrunc(map, "sensor0_pwr");
    s.time = json::optIntOrTrunc(map, "time");
    s.v_c = json::optIntOrTrunc(map, "v_c");
    s.uptime = json::optIntOrTrunc(map, "uptime");
    s.updateCount = json::optIntOrTrunc(map, "updateCount");
    s.v_s = json::optIntOrTrunc(map, "v_s");
    s.v_i = json::optIntOrTrunc(map, "v_i");
    s.v_douts = json::optIntOrTrunc(map, "v_douts");
    s.v_dins = json::optIntOrTrunc(map, "v_dins");
    s.v_sensors = json::optIntOrTrunc(map, "v_sensors");
    s.v_scenes = json::optIntOrTrunc(map, "v_scenes");
    s.v_groups = json::optIntOrTrunc(map, "v_groups");
    s.v_acs = json::optIntOrTrunc(map, "v_acs");

    s.sensor0 = json::optReal(map, "sensor0");
    s.tmpr = json::optReal(map, "tmpr");
    s.hmdt = json::optReal(map, "hmdt");

    // A code out of range only leaves the flag absent; the rest of the snapshot is still read.
    s.sensor0_flag = nivoDataFlagFromInt(json::optInt(map, "sensor0_flag"));
    s.timedOut = json::optBool(map, "timedOut");
    s.offline = json::optBool(map, "offline");
    // Held as a parsed time, not as the received text, and written again by formatIso8601Utc, so
    // the spelling can change on a round trip.
    if (auto uat = json::optText(map, "uat")) s.uat = ts::parseIso8601(*uat);
    s.sss = SSState::fromValue(json::optInt(map, "sss"));
    s.ssr = SSRuntimeState::fromValue(json::optInt(map, "ssr"));

    s.sensors = tolistAt<SensorSM1>(map, "sensors");
    return s;
}

std::optional<StateM> StateM::fromMap2(const Json& map) {
    // Only null means "no state". Any other value goes to fromMap, so a malformed snapshot still
    // throws.
    if (map.is_null()) return std::nullopt;
    return fromMap(map);
}

Json StateM::toMap() const {
    // Each key once, in this order: appended without the look-up of a map insert, since a
    // live module's snapshot is written many times a second.
    Json m = Json::object();
    Json::object_t& o = m.get_ref<Json::object_t&>();
    // At most 35 keys are written below, so the storage never has to grow; raise this number when
    // keys are added.
    o.reserve(36);
    // Appending does not look for an existing key, so putting the same key twice would leave two
    // members with that name.
    const auto put = [&o](const char* key, Json v) { o.emplace_back(key, std::move(v)); };
    const auto opt = [&put](const char* key, const auto& v) {
        // Presence decides, not the value: an rssi of 0 or a timedOut of false is still written.
        if (v) put(key, json::toJsonValue(*v));
    };
    // Unlike the optional keys, "t" is written even when absent, as null.
    put("t", t ? jsonText(*t) : Json(nullptr));
    put("mid", jsonText(mid));
    opt("rssi", rssi);
    opt("simStrength", simStrength);
    opt("sim_status", sim_status);
    opt("s", status);
    opt("douts", douts);
    opt("dins", dins);
    opt("sensor0", sensor0);  // reals stay reals ("30.0")
    opt("sensor0_pwr", sensor0_pwr);
    if (sensor0_flag) put("sensor0_flag", static_cast<int>(*sensor0_flag));
    opt("tmpr", tmpr);
    opt("hmdt", hmdt);
    opt("ip", ip);
    opt("eip", eip);
    opt("mac", mac);
    opt("time", time);
    opt("name", name);
    opt("v_c", v_c);
    opt("timedOut", timedOut);
    opt("uptime", uptime);
    if (uat) put("uat", jsonText(ts::formatIso8601Utc(*uat)));
    opt("updateCount", updateCount);
    opt("offline", offline);
    if (sss) put("sss", sss->value());
    if (ssr) put("ssr", ssr->value());
    if (sensors) put("sensors", json::mapList(*sensors));
    opt("v_s", v_s);
    opt("v_i", v_i);
    opt("v_douts", v_douts);
    opt("v_dins", v_dins);
    opt("v_sensors", v_sensors);
    opt("v_scenes", v_scenes);
    opt("v_groups", v_groups);
    opt("v_acs", v_acs);
    return m;
}

bool StateM::operator==(const StateM& o) const {
    auto key = [](const StateM& s) {
        // std::tie makes tuples of references, so nothing is copied, and the comparison stops at
        // the first difference, starting with the id. Only the fields listed here count: snapshots
        // that differ just in t, sensor0_pwr, sensor0_flag, v_s, v_i, v_douts, v_dins, v_sensors
        // or v_scenes compare equal.
        return std::tie(s.mid, s.rssi, s.simStrength, s.sim_status, s.status, s.douts, s.dins, s.sensor0, s.tmpr,
                        s.hmdt, s.ip, s.eip, s.mac, s.time, s.name, s.v_c, s.timedOut, s.uptime, s.uat, s.sensors,
                        s.offline, s.sss, s.ssr, s.v_groups, s.v_acs, s.updateCount);
    };
    return key(*this) == key(o);
}

}  // namespace halvo
