#pragma once
// Every JSON-RPC request a module understands. Each builder returns a new request map
// {"method", "params"} and touches nothing else; the caller picks the road (local HTTP,
// central path, one-way local frame, legacy send) and reads the reply. Methods without
// parameters carry no "params" key at all: a road that needs one creates it.
#include "core/json/Json.h"
#include "core/module/ConfigM.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/LConfigM.h"
#include "core/module/RelayM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "core/security/SSState.h"
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvo {

class JRPC {
public:
    // Collection reads.
    static Json sched_get_all();
    static Json ift_get_all();
    static Json acs_get_all();
    static Json scenes_get_all();
    static Json groups_get_all();
    static Json sensors_config_getAll();
    static Json douts_getAll();
    static Json dins_getAll();

    // Configuration, status and module services.
    static Json config_get();
    // The configuration's own map with "reset" appended last when given.
    static Json config_set(const ConfigM& config, std::optional<bool> reset = std::nullopt);
    static Json status_get();
    // "unixtime": the clock's present instant in whole seconds, rounded down.
    static Json time_set(const Clock& clock = Clock::defaultClock());
    static Json lconfig_get();
    static Json lconfig_set(const LConfigM& config, std::optional<bool> reset = std::nullopt);
    static Json lconfig_set_modbus(int64_t msi, int64_t msb);
    static Json auth_pbkey_get();
    static Json wifi_scan_sync();

    // Outputs and the security system. "dur" is the duration cut to whole seconds and
    // left out entirely without a duration.
    static Json sw_set(int64_t id, int64_t state, std::optional<std::chrono::microseconds> duration = std::nullopt);
    static Json ss_state_set(SSState state);

    // Outputs and inputs as records: generation 1 upserts the document, generation 0 sets
    // the legacy entry at its index.
    static Json dout_upsert(const DoutM1& output);
    static Json din_upsert(const DinM1& input);
    static Json dout_set(int64_t index, const RelayM& relay);
    static Json din_set(int64_t index, const InputM& input);

    // Schedules, rules and automatic controls: the record's own map is the params.
    static Json sched_upsert(const ScheduleM& schedule);
    static Json sched_upsert_v0(const ScheduleM& schedule);
    static Json ift_upsert(const IFTTM& rule);
    // Generation 0 replaces the whole list: every rule of the module.
    static Json iftt_set_v0(const std::vector<IFTTM>& rules);
    static Json acs_upsert(const AutomaticControlM& control);
    static Json scenes_upsert(const SceneM& scene);
    static Json groups_upsert(const GroupM& group);
    static Json sensors_upsert(const SensorCM1& sensor);

    // Collection items by id: generation 1 uses "i", generation 0 "id".
    static Json sched_del_by_id(int64_t id);
    static Json sched_del_v0(int64_t id);
    static Json sched_run(int64_t id);
    static Json sched_run_v0(int64_t id);
    static Json ift_del_by_id(int64_t id);
    static Json ift_run(int64_t id);
    static Json acs_del_by_id(int64_t id);
    static Json scene_del_by_id(int64_t id);
    static Json scenes_run(int64_t id);
    static Json groups_del_by_id(int64_t id);
    static Json sensors_del_by_id(int64_t id);
    static Json sensors_test_set(Json params);

    // Infrared codes.
    static Json ir_codes_get_all();
    static Json ir_code_get(int64_t id);
    static Json ir_code_send(int64_t id);
    static Json ir_code_delete(int64_t id);
    static Json ir_code_rename(int64_t id, const std::optional<QString>& dev, const std::optional<QString>& n);
    static Json ir_code_save_last(const std::optional<QString>& dev, const std::optional<QString>& n);
    static Json ir_last_get();
    static Json ir_last_send();
    static Json ir_learn_start(const std::optional<QString>& dev, const std::optional<QString>& n);
    static Json ir_learn_cancel();

    // RF codes. A record id wins over the raw code: only the forms without "c" may pass
    // the privacy filter to the cloud.
    static Json rf_codes_get_all();
    static Json rf_code_upsert(int64_t c, const QString& dev, const QString& n);
    static Json rf_code_rename(std::optional<int64_t> c, const QString& dev, std::optional<int64_t> rid,
                               const QString& n);
    static Json rf_code_delete(std::optional<int64_t> c, std::optional<int64_t> rid);

    // A request of any method; params left out when absent.
    static Json request(const char* method, std::optional<Json> params = std::nullopt);
};

}  // namespace halvo
