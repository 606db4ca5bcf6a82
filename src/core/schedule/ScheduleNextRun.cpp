/*
 * Finds the next run of a schedule from the module's clock reading, as a state plus, when there is
 * a run, its time on three clocks. calculateScheduleNextRun screens the schedule and the clock
 * first, because the periodic and weekly searches read the optional fields without checking them.
 * Each search stops at the first run that fits and hands it to candidate, which adds the
 * wall-clock and computer-clock forms. Arithmetic that would overflow ends in the incomplete
 * state. calcIntervalDiffs stands apart: it counts down on the time it is given and ignores
 * windows, conditions and the enabled flag.
 */
#include "core/schedule/ScheduleNextRun.h"

#include "core/time/IntegerTime.h"

#include <algorithm>
#include <numeric>

namespace halvo {

namespace {

constexpr int64_t kDay = 86400;

bool mulAdd(int64_t a, int64_t b, int64_t c, int64_t* out) {  // a × b + c
    // The product is tested first, and *out may be used only when the result is true.
    int64_t p = 0;
    return !__builtin_mul_overflow(a, b, &p) && !__builtin_add_overflow(p, c, out);
}

std::optional<Micros> secondsInstant(int64_t s) {
    int64_t us = 0;
    // Absent when the seconds, turned into microseconds, no longer fit 64 bits.
    if (__builtin_mul_overflow(s, kMicrosPerSecond, &us)) return std::nullopt;
    return ts::fromEpochMicros(us);
}

ScheduleNextRun only(ScheduleNextRunState s) { return ScheduleNextRun{s, std::nullopt, std::nullopt, std::nullopt}; }

// The run with its two clock forms: the module wall clock (run + offset) and this
// computer's clock (sampledAt + (run − reading)).
ScheduleNextRun candidate(const ScheduleM& s, const DeviceClock& clock, int64_t run, int64_t localSeconds) {
    // Measures the run from the module's reading and adds that span to the moment the reading was
    // taken. If the module read 1000 when this computer's clock stood at 1060, a run at 1600 is
    // 600 seconds on, so 1660 here. The caller must have checked that the reading and its moment
    // are present.
    int64_t sinceReading = 0;
    const std::optional<Micros> local = secondsInstant(localSeconds);
    if (!local || __builtin_sub_overflow(run, *clock.deviceEpochSeconds, &sinceReading))
        return only(ScheduleNextRunState::incomplete);
    const std::optional<Micros> delta = secondsInstant(sinceReading);
    int64_t phoneUs = 0;
    if (!delta || __builtin_add_overflow(ts::toEpochMicros(*clock.sampledAt), ts::toEpochMicros(*delta), &phoneUs))
        return only(ScheduleNextRunState::incomplete);
    ScheduleNextRun r;
    // With sensor conditions the time is known but the run still depends on them.
    r.state = s.ifs.isEmpty() ? ScheduleNextRunState::scheduled : ScheduleNextRunState::conditional;
    r.runEpochSeconds = run;
    r.deviceLocalRunTime = local;
    r.phoneRunTime = ts::fromEpochMicros(phoneUs);
    return r;
}

bool insideAnyWindow(const ScheduleM& s, int64_t secondOfDay) {
    // No windows means the whole day is allowed.
    if (s.starts.isEmpty()) return true;
    // In whole minutes: the window's bounds need no scaling, whatever their size.
    const int64_t minute = floorDiv(secondOfDay, 60);
    // Ends are exclusive: for a window of 450 to 480, second 28799 is minute 479 and inside, while
    // 28800 is minute 480 and outside.
    for (qsizetype i = 0; i < s.starts.size() && i < s.ends.size(); ++i)
        if (s.starts[i] <= minute && minute < s.ends[i]) return true;
    return false;
}

// Once this holds, calculatePeriodic may read period and firstEpoch and divide by the period.
// Windows are optional but must pair up, and each start must come before its end, so no window
// crosses midnight.
bool periodicComplete(const ScheduleM& s) {
    if (!s.period || *s.period <= 0 || !s.firstEpoch) return false;
    if (s.starts.size() != s.ends.size()) return false;
    for (int64_t v : s.starts)
        if (v < 0 || v > 1439) return false;
    for (int64_t v : s.ends)
        if (v < 1 || v > 1440) return false;
    for (qsizetype i = 0; i < s.starts.size(); ++i)
        if (s.starts[i] >= s.ends[i]) return false;
    return true;
}

// Ends play no part in a weekly schedule and are not checked.
bool weeklyComplete(const ScheduleM& s) {
    if (!s.wd || *s.wd == 0 || s.starts.isEmpty()) return false;
    for (int64_t v : s.starts)
        if (v < 0 || v > 1439) return false;
    return true;
}

ScheduleNextRun calculatePeriodic(const ScheduleM& s, const DeviceClock& clock) {
    const int64_t period = *s.period;
    const int64_t first = *s.firstEpoch;
    const int64_t offset = clock.deviceOffset->count();
    // Now is cut down to the whole second, so a run falling in the current second still counts.
    const int64_t n = floorDiv(ts::toEpochMicros(*clock.deviceNow), kMicrosPerSecond);
    int64_t k = 0;
    int64_t d = 0;
    if (__builtin_sub_overflow(n, first, &d)) {
        // Only a first run far before now overflows here (n is within ±2.9e11 years).
        if (first < n) return only(ScheduleNextRunState::incomplete);
        // Here the first run lies far ahead; the wrapped difference is dropped and the search
        // begins at that first run.
        d = 0;
    }
    if (d > 0) k = d / period + (d % period != 0 ? 1 : 0);
    // After this many runs the times of day repeat.
    const int64_t count = kDay / std::gcd(period, kDay);
    for (int64_t i = 0; i < count; ++i) {
        int64_t step = 0;
        int64_t run = 0;
        int64_t local = 0;
        if (__builtin_add_overflow(k, i, &step) || !mulAdd(period, step, first, &run) ||
            __builtin_add_overflow(run, offset, &local))
            return only(ScheduleNextRunState::incomplete);
        // Windows are in the module's wall time, hence the offset added above. floorMod keeps the
        // second of the day from 0 to 86399 even for times before 1970.
        if (!insideAnyWindow(s, floorMod(local, kDay))) continue;
        return candidate(s, clock, run, local);
    }
    return only(ScheduleNextRunState::neverEligible);
}

ScheduleNextRun calculateWeekly(const ScheduleM& s, const DeviceClock& clock) {
    const int64_t nowLocalUs = ts::toEpochMicros(*clock.deviceLocalNow);
    const int64_t today = floorDiv(nowLocalUs, kDay * kMicrosPerSecond);
    const int64_t offset = clock.deviceOffset->count();
    QList<int64_t> starts = s.starts;
    // Starts are kept in stored order, and the loop returns the first match, so a copy must be
    // sorted for that match to be the earliest.
    std::sort(starts.begin(), starts.end());
    // Day 7 is included for a single weekday whose start has passed: with Monday 07:30 only and
    // now Monday 08:00, the next run is a week ahead.
    for (int64_t dayOffset = 0; dayOffset <= 7; ++dayOffset) {
        const int64_t day = today + dayOffset;  // calendar days: month and year ends roll over
        // 1970-01-01 was a Thursday; Monday 1 … Sunday 7, bit 0 Saturday.
        const int64_t weekday = floorMod(day + 3, 7) + 1;
        // Day 0 gives (0 + 3) mod 7 + 1 = 4, Thursday, and bit (4 + 1) mod 7 = 5, which is
        // Thursday in the mask.
        const int64_t bit = (weekday + 1) % 7;
        if (!(*s.wd & (int64_t{1} << bit))) continue;
        for (int64_t m : starts) {
            int64_t t = 0;
            int64_t tUs = 0;
            if (!mulAdd(day, kDay, m * 60, &t) || __builtin_mul_overflow(t, kMicrosPerSecond, &tUs))
                return only(ScheduleNextRunState::incomplete);
            if (tUs < nowLocalUs) continue;  // a start equal to now counts
            int64_t run = 0;
            // The start was built in wall time; taking the offset away gives the module's unix
            // seconds.
            if (__builtin_sub_overflow(t, offset, &run)) return only(ScheduleNextRunState::incomplete);
            return candidate(s, clock, run, t);
        }
    }
    // Reached only when the mask has no bit from 0 to 6 set, since a selected day always comes up
    // within the eight days.
    return only(ScheduleNextRunState::neverEligible);
}

}  // namespace

ScheduleNextRun calculateScheduleNextRun(const ScheduleM& s, const DeviceClock& clock) {
    // The order decides which state wins: a disabled schedule is paused even if incomplete, and an
    // incomplete one is reported as such even without a clock reading.
    if (!s.enabled.value_or(false)) return only(ScheduleNextRunState::paused);
    if (!s.type || *s.type == SchedIntervalType::Undefined) return only(ScheduleNextRunState::incomplete);
    const bool periodic = *s.type == SchedIntervalType::Periodic;
    if (periodic ? !periodicComplete(s) : !weeklyComplete(s)) return only(ScheduleNextRunState::incomplete);
    if (clock.availability != DeviceClockAvailability::measured || !clock.deviceOffset || !clock.deviceNow ||
        !clock.deviceEpochSeconds || !clock.sampledAt)
        return only(ScheduleNextRunState::unavailable);
    if (periodic) return calculatePeriodic(s, clock);
    // An offset too large to shift the module's now leaves no wall clock to plan on.
    if (!clock.deviceLocalNow) return only(ScheduleNextRunState::unavailable);
    return calculateWeekly(s, clock);
}

std::array<int64_t, 3> calcIntervalDiffs(const ScheduleM& s, Micros now) {
    if (s.type != SchedIntervalType::Periodic) return {0, 0, 0};
    const int64_t nowUs = ts::toEpochMicros(now);
    const int64_t nowSeconds = floorDiv(nowUs, kMicrosPerSecond);
    int64_t sec = 0;
    // Two runs are asked for because the first may fall in the current second and no longer lie
    // ahead. With now at 1000.4 and runs at 1000 and 1300, the first is skipped and 299 whole
    // seconds remain.
    for (int64_t t : s.getInstances(nowSeconds, 2)) {
        int64_t tUs = 0;
        if (__builtin_mul_overflow(t, kMicrosPerSecond, &tUs)) break;
        int64_t ahead = 0;
        if (tUs <= nowUs || __builtin_sub_overflow(tUs, nowUs, &ahead)) continue;
        sec = ahead / kMicrosPerSecond;
        break;
    }
    // 93784 seconds gives 1 day, 2 hours, 3 minutes; leftover seconds are dropped, so less than a
    // minute gives all zeros.
    return {sec / kDay, (sec % kDay) / 3600, (sec % 3600) / 60};
}

}  // namespace halvo
