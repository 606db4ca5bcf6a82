#pragma once
// A module's runtime state as it reports it in state packets, stored one per module.
// The router compares "uat" to keep only newer states; the sync compares the revision
// counters ("v_c", "v_s" …) with the stored configuration and collections.
#include "core/json/Json.h"
#include "core/module/SensorSM1.h"
#include "core/security/SSState.h"
#include "core/time/Timestamp.h"

#include <QList>
#include <optional>

namespace halvo {

// Condition of the legacy water-level sensor ("sensor0_flag").
enum class NivoDataFlag_t {
    Init = 0,
    Board_Err0 = 1,
    Not_Connected = 2,
    Bad_Sensor = 3,
    Bad_Sensor2 = 4,
    OK_normal = 5,
    OK_near = 6,
    Board_Err1 = 7,
    Modbus_err = 8,
};
std::optional<NivoDataFlag_t> nivoDataFlagFromInt(std::optional<int64_t> code);
QString toString(NivoDataFlag_t f);

struct StateM {
    QString mid;  // required, never empty
    std::optional<QString> t;
    std::optional<int64_t> rssi;
    std::optional<int64_t> simStrength;
    std::optional<int64_t> sim_status;
    std::optional<int64_t> status;  // "s"
    std::optional<int64_t> douts;
    std::optional<int64_t> dins;
    std::optional<double> sensor0;
    std::optional<int64_t> sensor0_pwr;
    std::optional<NivoDataFlag_t> sensor0_flag;
    std::optional<double> tmpr;
    std::optional<double> hmdt;
    std::optional<QString> ip;
    std::optional<QString> eip;
    std::optional<QString> mac;
    std::optional<int64_t> time;  // the module's clock, seconds since the epoch
    std::optional<QString> name;
    std::optional<int64_t> v_c;
    std::optional<bool> timedOut;
    std::optional<int64_t> uptime;
    std::optional<Micros> uat;
    std::optional<int64_t> updateCount;
    std::optional<bool> offline;  // set by the client for states that came through the cloud
    std::optional<SSState> sss;
    std::optional<SSRuntimeState> ssr;
    std::optional<QList<SensorSM1>> sensors;
    std::optional<int64_t> v_s;
    std::optional<int64_t> v_i;
    std::optional<int64_t> v_douts;
    std::optional<int64_t> v_dins;
    std::optional<int64_t> v_sensors;
    std::optional<int64_t> v_scenes;
    std::optional<int64_t> v_groups;
    std::optional<int64_t> v_acs;

    // Throws AppError when "mid" is missing, not text or empty ("invalid state …"), or a
    // value has the wrong kind. Unknown codes and unparsable "uat" are only absent.
    static StateM fromMap(const Json& map);
    // As fromMap, with mid (not empty) standing in for the map's own "mid", which is not
    // read: a packet's state is named by its routing, and the packet is not copied to say so.
    static StateM fromMapWithMid(const Json& map, const QString& mid);
    // As fromMap; a null map gives no record.
    static std::optional<StateM> fromMap2(const Json& map);
    Json toMap() const;

    // Ignores "t", the sensor power and flag, and the revisions of schedules, rules,
    // outputs, inputs, sensors and scenes.
    bool operator==(const StateM& o) const;
};

}  // namespace halvo
