// records: one JSON map read as every record kind a module, the cloud or the store hands
// over, then written back in each form and shown as the screens show it. Reading may
// refuse a map (an AppError); nothing may crash or overflow.
#include "FuzzKit.h"
#include "core/module/BStatM.h"
#include "core/module/Collection.h"
#include "core/module/ConfigM.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/LConfigM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/module/StateM.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleM.h"
#include "core/schedule/ScheduleNextRun.h"
#include "core/security/SSSensor.h"
#include "core/time/Timestamp.h"

#include <type_traits>

namespace halvo::fuzz::records {

namespace {

// A fixed instant instead of the wall clock, so a saved input gives the same schedule calculations
// whenever it is replayed.
const Micros kNow = ts::fromEpochMicros(1717225200LL * 1000000);  // 2024-06-01T07:00:00Z

// Reads the map as T, writes every form T has and reads the current form back.
template <typename T>
bool exercise(const Json& map) {
    // One try covers the whole chain, so an exception while writing or reading back counts as a
    // refusal just like one from fromMap. What fails the run is a crash or a sanitizer report, not
    // a thrown exception.
    try {
        const T r = T::fromMap(map);
        const auto written = r.toMap();
        // Decided at compile time: a type without this older form simply skips the step, so one
        // template serves all record types.
        if constexpr (requires { r.toMap_v0(); }) (void)dumpJson(r.toMap_v0());
        if constexpr (requires { r.toString(); }) (void)r.toString();
        // Only a type whose toMap gives plain Json is read back. The const on written has to be
        // stripped first, or the comparison would be false for every type. The result is not
        // compared with r; the second read only has to end normally or throw.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(written)>, Json>) {
            (void)dumpJson(written);
            (void)T::fromMap(written);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Goes through the items one by one, so their writers run on values that came through the list
// reader. A collection without items counts as accepted too. As in exercise, the written forms are
// dropped and an exception means refused.
template <typename T>
bool exerciseCollection(const Json& map) {
    try {
        const auto c = Collection<T>::fromMap(map);
        for (const T& item : c.items) {
            if constexpr (requires { item.toMap_v0(); }) (void)dumpJson(item.toMap_v0());
            (void)item.toMap();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Goes beyond reading: the texts, sums and next-run calculations work on whatever start times,
// periods and durations the map held, which is where extreme numbers could overflow. The returned
// values are not checked.
bool schedule(const Json& map) {
    try {
        const ScheduleM s = ScheduleM::fromMap(map);
        (void)s.name_for_ui();
        (void)s.totalWateringLength();
        (void)s.getSelectedWeekDaysNames();
        (void)s.getStartTimes();
        // The zones are optional, so they are looped over only when the map gave some.
        if (s.zones)
            for (const ZoneM& z : *s.zones) (void)z.getDurationDelay();
        // A clock from the same map's numbers, when it has them.
        const auto offset = json::find(map, "tz_off") && json::find(map, "tz_off")->is_number_integer()
                                ? std::optional<int64_t>(json::find(map, "tz_off")->get<int64_t>())
                                : std::optional<int64_t>(12600);
        // The type is tested before get, so a text or a real under the key takes the default, just
        // as a missing key does. The default is the same second as kNow, which makes the clock
        // agree with the instant passed beside it.
        const auto epoch = json::find(map, "time") && json::find(map, "time")->is_number_integer()
                               ? std::optional<int64_t>(json::find(map, "time")->get<int64_t>())
                               : std::optional<int64_t>(1717225200);
        (void)calculateScheduleNextRun(s, DeviceClock::fromSnapshot(offset, kNow, kNow, epoch));
        (void)calcIntervalDiffs(s, kNow);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool run(const QByteArray& input) {
    // Text that is not JSON is refused before it reaches a reader.
    const std::optional<Json> j = parseJson(input);
    if (!j) return false;
    bool any = false;
    // The |= operator matters: every reader runs on every map. With || the first one to accept
    // would keep the rest from being tried. The input counts as accepted when at least one reader
    // took it, which puts it in the pool for further mutation.
    any |= schedule(*j);
    // Schedules are read a second time because schedule only calculates from the record, while
    // this call writes it and reads it back.
    any |= exercise<ScheduleM>(*j);
    any |= exercise<ZoneM>(*j);
    any |= exercise<IFTTM>(*j);
    any |= exercise<AutomaticControlM>(*j);
    any |= exercise<ConfigM>(*j);
    any |= exercise<StateM>(*j);
    any |= exercise<LConfigM>(*j);
    any |= exercise<BStatM>(*j);
    any |= exercise<DoutM1>(*j);
    any |= exercise<DinM1>(*j);
    any |= exercise<SensorCM1>(*j);
    any |= exercise<SceneM>(*j);
    any |= exercise<GroupM>(*j);
    any |= exercise<SSSensor>(*j);
    // The same map once more, now as a container of records. The seeds with an "items" list, such
    // as the "scheds" and "scenes" ones, are shaped for these calls.
    any |= exerciseCollection<ScheduleM>(*j);
    any |= exerciseCollection<IFTTM>(*j);
    any |= exerciseCollection<AutomaticControlM>(*j);
    any |= exerciseCollection<DoutM1>(*j);
    any |= exerciseCollection<DinM1>(*j);
    any |= exerciseCollection<SensorCM1>(*j);
    any |= exerciseCollection<SceneM>(*j);
    any |= exerciseCollection<GroupM>(*j);
    return any;
}

// The shapes differ on purpose of coverage: single records, collections and two spellings of a
// schedule, one with "n", "i" and "ss", another with "name", "id", "h" and "m". The second map
// carries the lowest 64-bit integer as a start time, so the first pass already meets that edge
// without waiting for a mutation.
QList<QByteArray> seeds() {
    return {
        R"({"n":"Lawn","i":2,"e":true,"wd":3,"ss":[450,600],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1}]})",
        R"({"t":1,"wd":127,"ss":[-9223372036854775808]})",
        R"({"i":0,"e":false,"esa":true,"sa":80,"fe":1700000000,"per":86400,"t":2,"ss":[360],"es":[420],"zones":[{"sid":2,"dur":60,"del":10,"cmd":0}]})",
        R"({"name":"Lawn","id":2,"e":true,"wd":3,"h":7,"m":30,"s":0,"t":1,"zones":[{"sid":0,"dur":600,"del":0,"state":1}]})",
        R"({"i":1,"n":"Heat","e":1,"t":1,"i1":4,"i2":0,"io":2,"oin":1,"s":22.0,"h":1.0,"st":0})",
        R"({"i":3,"n":"Rule","e":1,"ifs":[{"t":20,"i":1,"v":20.0,"c":1},{"t":1,"st":3600,"et":7200,"wd":127}],"thens":[{"t":1,"i":0,"s":1,"dur":5}]})",
        R"({"mid":"M1","type":3,"_c":4,"rc":2,"ic":4,"tz_off":12600,"cf":68,"nodeName":"Garden"})",
        R"({"t":"state","mid":"M1","douts":5,"dins":1,"uat":"2023-12-31T23:59:50Z","time":1717225200,"v_c":3,"v_douts":2})",
        R"({"mid":"M1","online":true,"ts":"2024-01-01T00:00:00Z"})",
        R"({"t":"douts","mid":"M1","_c":2,"items":[{"i":0,"n":"Pump","ss":3,"ic":121,"inv":1,"hd":1,"ul":0}]})",
        R"({"t":"scheds","mid":"M1","_c":2,"items":[{"i":1,"ss":[0],"t":1,"wd":1},{"i":2,"t":2,"fe":0,"per":60}]})",
        R"({"t":"scenes","mid":"M1","_c":1,"items":[{"i":1,"n":"Night","outs":[{"i":0,"s":1}]}]})",
        R"({"t":"sensors","mid":"M1","_c":1,"items":[{"i":0,"n":"Temp","t":1,"p":50}]})",
    };
}

// The empty mutator makes runTarget use mutateJsonText, which suits seeds that all parse as JSON.
const Registration kRegistered{Target{QStringLiteral("records"),
                                      QStringLiteral("record readers, writers and texts (schedules, rules, configurations, states, collections)"),
                                      seeds, {}, run}};

}  // namespace

}  // namespace halvo::fuzz::records
