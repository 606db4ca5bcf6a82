#pragma once
// What the client can say about a module's clock from its last reported reading: the
// module's time "now", how far its clock is off and whether its zone matches this
// computer's. Built anew on every redraw from the module's state ("time", "uat") and its
// configured UTC offset ("tz_off"); never stored.
#include "core/module/ConfigM.h"
#include "core/module/StateM.h"
#include "core/time/Timestamp.h"

#include <chrono>
#include <optional>

namespace halvo {

enum class DeviceClockAvailability {
    unset,            // the module reports a clock below 1: never set
    stale,            // the reading is more than 600 s old (or that far in the future)
    measured,         // usable
    legacyOrUnknown,  // no reading or no sampling time
};
enum class DeviceClockAccuracy { healthy, fast, slow };
enum class DeviceClockTimezone { unknown, same, different };

struct DeviceClock {
    static constexpr int64_t kStaleAfterSeconds = 600;
    static constexpr int64_t kRefreshAfterSeconds = 480;
    static constexpr int64_t kAccurateWithinSeconds = 60;

    DeviceClockAvailability availability = DeviceClockAvailability::legacyOrUnknown;
    std::optional<DeviceClockAccuracy> accuracy;  // measured only
    DeviceClockTimezone timezone = DeviceClockTimezone::unknown;
    std::optional<int64_t> deviceEpochSeconds;  // the module's reading
    std::optional<Micros> sampledAt;            // when it was taken (UTC)
    std::optional<std::chrono::seconds> deviceOffset;
    std::chrono::seconds phoneOffset{0};
    std::optional<std::chrono::microseconds> drift;  // reading − sampledAt; > 0: module ahead
    std::optional<Micros> deviceNow;                 // measured only
    // deviceNow shifted by the module's offset: a UTC-labelled time whose fields are the
    // module's wall clock. Measured with an offset only.
    std::optional<Micros> deviceLocalNow;

    // phoneOffset is this computer's UTC offset at phoneNow. A reading too far from 1970 to
    // be held in microseconds counts as no usable reading (legacyOrUnknown), and an offset
    // that cannot shift deviceNow leaves deviceLocalNow absent.
    static DeviceClock fromSnapshot(std::optional<int64_t> offsetSeconds, Micros phoneNow,
                                    std::optional<Micros> sampledAt, std::optional<int64_t> epochSeconds);

    // A module's clock from its stored records: the configuration's "tz_off", the state's
    // "time" and "uat". Screens pass the "now" they draw with, not a fresh reading.
    static DeviceClock forModule(const ConfigM* config, const StateM* state, Micros phoneNow);
};

// True when the module state should be read again: no state yet, or a set clock whose
// reading is 480 s old or more (two minutes before it turns stale).
class ModuleVM;
// The clock of a module's view model (its "tz_off", "uat" and "time") at the screen's "now".
DeviceClock scheduleClockForModule(const ModuleVM& module, Micros phoneNow);

bool shouldAutomaticallyRefreshDeviceClock(Micros phoneNow, std::optional<Micros> sampledAt,
                                           std::optional<int64_t> epochSeconds);

// This computer's UTC offset at an instant.
std::chrono::seconds localUtcOffsetAt(Micros at);

}  // namespace halvo
