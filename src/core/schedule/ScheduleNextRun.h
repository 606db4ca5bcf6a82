#pragma once
// When a schedule will next run, worked out on the module's clock and zone (not this
// computer's), then placed on this computer's clock through the last clock reading so a
// module clock that runs fast or slow is accounted for.
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleM.h"

#include <array>

namespace halvo {

// Ordered: the two run states first; the schedule card picks its text by this order.
enum class ScheduleNextRunState { scheduled, conditional, paused, unavailable, incomplete, neverEligible };

struct ScheduleNextRun {
    ScheduleNextRunState state = ScheduleNextRunState::incomplete;
    std::optional<int64_t> runEpochSeconds;    // module unix seconds
    std::optional<Micros> deviceLocalRunTime;  // UTC-labelled, fields are the module's wall clock
    std::optional<Micros> phoneRunTime;        // when this computer's clock reaches the run

    bool hasRun() const {
        return state == ScheduleNextRunState::scheduled || state == ScheduleNextRunState::conditional;
    }
    bool operator==(const ScheduleNextRun&) const = default;
};

// Pure. A schedule or clock that cannot give a run maps to a state, never to an error; a
// run whose times lie beyond what an instant can hold counts as incomplete.
ScheduleNextRun calculateScheduleNextRun(const ScheduleM& schedule, const DeviceClock& clock);

// Days, hours and minutes from `now` (this computer's clock) to the next run of a Periodic
// schedule strictly after now; [0, 0, 0] for other kinds and for a Periodic schedule
// without a first run or a positive period.
std::array<int64_t, 3> calcIntervalDiffs(const ScheduleM& schedule, Micros now);

}  // namespace halvo
