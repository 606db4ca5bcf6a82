/*
 * Turns typed arguments into JSON-RPC request objects and sends nothing itself. Each builder
 * starts from a record's own map or a fresh object, adds its keys through the small helpers below,
 * and ends in request(), which joins method name and params. The builders share no state and can
 * be called in any order. Where two module generations differ, separate builders produce different
 * keys or maps, sometimes under the same method name, so picking the right one is left to the
 * caller.
 */
#include "net/jrpc/JRPC.h"

namespace halvo {

namespace {
// Not just for ids: any single integer parameter can start a map here, so byKey("raw", 0) gives
// {"raw": 0}. Callers then add further keys to the result.
Json byKey(const char* key, int64_t id) {
    Json p = Json::object();
    p[key] = id;
    return p;
}

// Puts "n" then "dev", each only when given.
void putNameAndDevice(Json& p, const std::optional<QString>& dev, const std::optional<QString>& n) {
    // Presence decides, not content: an empty string is still sent as "", and only nullopt leaves
    // the key out. With both absent the map stays as it was.
    if (n) p["n"] = toStd(*n);
    if (dev) p["dev"] = toStd(*dev);
}

// "rid" when the code has a record id, else "c" when it has a raw code.
void putRfCodeRef(Json& p, std::optional<int64_t> c, std::optional<int64_t> rid) {
    // With c = 5 and rid = 7 only {"rid": 7} goes out, so the raw code is dropped whenever a
    // record id is known. With neither, nothing is added and the request names no code.
    if (rid) p["rid"] = *rid;
    else if (c) p["c"] = *c;
}

// "reset" goes after the record's own keys.
Json withReset(Json params, std::optional<bool> reset) {
    // Tests whether a value was given, not whether it is true: false is written as "reset": false,
    // while nullopt omits the key.
    if (reset) params["reset"] = *reset;
    return params;
}
}  // namespace

// An absent params and an empty one differ: nullopt yields just {"method": ...}, while an empty
// object yields "params": {}. Builders whose keys are all optional therefore still send a params
// object.
Json JRPC::request(const char* method, std::optional<Json> params) {
    Json r = Json::object();
    r["method"] = method;
    if (params) r["params"] = std::move(*params);
    return r;
}

Json JRPC::sched_get_all() { return request("sched.get_all"); }
Json JRPC::ift_get_all() { return request("ift.get_all"); }
Json JRPC::acs_get_all() { return request("acs.get_all"); }
Json JRPC::scenes_get_all() { return request("scenes.get_all"); }
Json JRPC::groups_get_all() { return request("groups.get_all"); }
Json JRPC::sensors_config_getAll() { return request("sensors.config_get_all"); }
Json JRPC::douts_getAll() { return request("config.dout_get_all"); }
Json JRPC::dins_getAll() { return request("config.din_get_all"); }

Json JRPC::config_get() { return request("config.get"); }
Json JRPC::config_set(const ConfigM& config, std::optional<bool> reset) {
    return request("config.set", withReset(config.toMap(), reset));
}
Json JRPC::status_get() { return request("status.get"); }

Json JRPC::time_set(const Clock& clock) {
    // floor rounds toward the past on both sides of the epoch: 1,999,999 µs gives 1, and -500,000
    // µs gives -1 where a plain cast would give 0.
    const auto secs = std::chrono::floor<std::chrono::seconds>(clock.now()).time_since_epoch().count();
    Json p = Json::object();
    p["unixtime"] = static_cast<int64_t>(secs);
    return request("time.set", std::move(p));
}

Json JRPC::lconfig_get() { return request("lconfig.get"); }
Json JRPC::lconfig_set(const LConfigM& config, std::optional<bool> reset) {
    return request("lconfig.set", withReset(config.toMap(), reset));
}

// Shares its method with lconfig_set but sends just these two keys, without the rest of the local
// configuration and without "reset".
Json JRPC::lconfig_set_modbus(int64_t msi, int64_t msb) {
    Json p = Json::object();
    p["msi"] = msi;
    p["msb"] = msb;
    return request("lconfig.set", std::move(p));
}

Json JRPC::auth_pbkey_get() { return request("auth.pbkey_get"); }
Json JRPC::wifi_scan_sync() { return request("sys.wifi_scan_sync"); }

// A duration of 1,500,000 µs becomes "dur": 1. One of 900,000 µs becomes "dur": 0, which is still
// sent and so is not the same request as one without a duration.
Json JRPC::sw_set(int64_t id, int64_t state, std::optional<std::chrono::microseconds> duration) {
    Json p = Json::object();
    p["id"] = id;
    p["state"] = state;
    // duration_cast truncates toward zero, as the module expects.
    if (duration) p["dur"] = static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(*duration).count());
    return request("sw.set", std::move(p));
}

// "reset" is written as false on each call, unlike the configuration setters, where the caller may
// leave it out.
Json JRPC::ss_state_set(SSState state) {
    Json p = Json::object();
    p["state"] = state.value();
    p["reset"] = false;
    return request("sss.set", std::move(p));
}

Json JRPC::dout_upsert(const DoutM1& output) { return request("config.dout_upsert", output.toMap()); }
Json JRPC::din_upsert(const DinM1& input) { return request("config.din_upsert", input.toMap()); }

// The record is nested under "data" beside its index, as in {"i": 2, "data": {...}}, whereas
// dout_upsert passes the record's map as the params themselves.
Json JRPC::dout_set(int64_t index, const RelayM& relay) {
    Json p = byKey("i", index);
    p["data"] = relay.toMap();
    return request("config.dout_set", std::move(p));
}

Json JRPC::din_set(int64_t index, const InputM& input) {
    Json p = byKey("i", index);
    p["data"] = input.toMap();
    return request("config.din_set", std::move(p));
}

Json JRPC::sched_upsert(const ScheduleM& schedule) { return request("sched.upsert", schedule.toMap()); }
// Same method name as sched_upsert, so only the shape of the map tells the two generations apart.
Json JRPC::sched_upsert_v0(const ScheduleM& schedule) { return request("sched.upsert", schedule.toMap_v0()); }
Json JRPC::ift_upsert(const IFTTM& rule) { return request("ift.upsert", rule.toMap()); }

// Since the list sent replaces the module's list, pass the unchanged rules too; a subset drops the
// others. An empty vector sends "iftts": [].
Json JRPC::iftt_set_v0(const std::vector<IFTTM>& rules) {
    Json list = Json::array();
    for (const IFTTM& r : rules) list.push_back(r.toMap_v0());
    Json p = Json::object();
    p["iftts"] = std::move(list);
    return request("iftt.set", std::move(p));
}

Json JRPC::acs_upsert(const AutomaticControlM& control) { return request("acs.upsert", control.toMap()); }

Json JRPC::scenes_upsert(const SceneM& scene) { return request("scenes.upsert", scene.toMap()); }
Json JRPC::groups_upsert(const GroupM& group) { return request("groups.upsert", group.toMap()); }
Json JRPC::sensors_upsert(const SensorCM1& sensor) { return request("sensors.upsert", sensor.toMap()); }

Json JRPC::sched_del_by_id(int64_t id) { return request("sched.del_by_id", byKey("i", id)); }
Json JRPC::sched_del_v0(int64_t id) { return request("sched.del", byKey("id", id)); }
Json JRPC::sched_run(int64_t id) { return request("sched.run", byKey("i", id)); }
Json JRPC::sched_run_v0(int64_t id) { return request("sched.run", byKey("id", id)); }
Json JRPC::ift_del_by_id(int64_t id) { return request("ift.del_by_id", byKey("i", id)); }
Json JRPC::ift_run(int64_t id) { return request("ift.run", byKey("i", id)); }
Json JRPC::acs_del_by_id(int64_t id) { return request("acs.del_by_id", byKey("i", id)); }
Json JRPC::scene_del_by_id(int64_t id) { return request("scenes.del_by_id", byKey("i", id)); }
Json JRPC::scenes_run(int64_t id) { return request("scenes.run", byKey("i", id)); }
Json JRPC::groups_del_by_id(int64_t id) { return request("groups.del_by_id", byKey("i", id)); }
Json JRPC::sensors_del_by_id(int64_t id) { return request("sensors.del_by_id", byKey("i", id)); }
// The caller's value becomes params unchecked, and the key is present even when that value is a
// JSON null.
Json JRPC::sensors_test_set(Json params) { return request("sensors.test_set", std::move(params)); }

Json JRPC::ir_codes_get_all() { return request("ir.codes_get_all"); }
// The infrared builders name a stored code by "id", not by the "i" of the generation 1
// collections.
Json JRPC::ir_code_get(int64_t id) { return request("ir.code_get", byKey("id", id)); }

Json JRPC::ir_code_send(int64_t id) {
    Json p = byKey("id", id);
    p["rep"] = 1;
    return request("ir.code_send", std::move(p));
}

Json JRPC::ir_code_delete(int64_t id) { return request("ir.code_delete", byKey("id", id)); }

// With neither text given, the request carries just the id.
Json JRPC::ir_code_rename(int64_t id, const std::optional<QString>& dev, const std::optional<QString>& n) {
    Json p = byKey("id", id);
    putNameAndDevice(p, dev, n);
    return request("ir.code_rename", std::move(p));
}

Json JRPC::ir_code_save_last(const std::optional<QString>& dev, const std::optional<QString>& n) {
    Json p = Json::object();
    putNameAndDevice(p, dev, n);
    return request("ir.code_save_last", std::move(p));
}

// The number here is a fixed option, not an id; byKey merely saves building a one-key map. The
// same goes for "rep" in ir_last_send.
Json JRPC::ir_last_get() { return request("ir.last_get", byKey("raw", 0)); }
Json JRPC::ir_last_send() { return request("ir.last_send", byKey("rep", 1)); }

// "auto" is set whether or not a name and device are given, so params is never empty here.
Json JRPC::ir_learn_start(const std::optional<QString>& dev, const std::optional<QString>& n) {
    Json p = Json::object();
    putNameAndDevice(p, dev, n);
    p["auto"] = 1;
    return request("ir.learn_start", std::move(p));
}

Json JRPC::ir_learn_cancel() { return request("ir.learn_cancel"); }

Json JRPC::rf_codes_get_all() { return request("rf.codes_get_all"); }

// The raw code is mandatory, so this request is never one of the forms without "c" that may pass
// to the cloud.
Json JRPC::rf_code_upsert(int64_t c, const QString& dev, const QString& n) {
    Json p = byKey("c", c);
    p["n"] = toStd(n);
    p["dev"] = toStd(dev);
    return request("rf.code_upsert", std::move(p));
}

// The two optional numbers and the two strings are interleaved in the parameter list, so swapping
// c with rid, or dev with n, still compiles. Check the order at each call.
Json JRPC::rf_code_rename(std::optional<int64_t> c, const QString& dev, std::optional<int64_t> rid, const QString& n) {
    Json p = Json::object();
    putRfCodeRef(p, c, rid);
    p["n"] = toStd(n);
    p["dev"] = toStd(dev);
    return request("rf.code_rename", std::move(p));
}

// Giving both references sends just "rid"; giving neither sends an empty params object.
Json JRPC::rf_code_delete(std::optional<int64_t> c, std::optional<int64_t> rid) {
    Json p = Json::object();
    putRfCodeRef(p, c, rid);
    return request("rf.code_delete", std::move(p));
}

}  // namespace halvo
