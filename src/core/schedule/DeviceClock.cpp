/*
 * Turns a module's last clock reading into an estimate of its time now and a verdict on how far
 * that can be relied on. fromSnapshot does the work; forModule and scheduleClockForModule only
 * gather its inputs from stored records or a view model. It rules out unset, incomplete and old
 * readings in turn before doing arithmetic, and the checked helpers turn an overflow into an empty
 * result. No state is kept between calls, so the caller's "now" decides the outcome.
 */
#include "core/schedule/DeviceClock.h"

#include "core/module/ModuleVM.h"
#include "core/time/IntegerTime.h"

#include <QDateTime>

namespace halvo {

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

// Seconds → microseconds, or nullopt when it does not fit.
std::optional<int64_t> secondsToMicros(int64_t s) {
    int64_t out = 0;
    if (__builtin_mul_overflow(s, kMicrosPerSecond, &out)) return std::nullopt;
    return out;
}

// The builtin reports the overflow instead of performing it, which matters because signed overflow
// is undefined in C++.
std::optional<int64_t> addChecked(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
    return out;
}

std::optional<int64_t> subChecked(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) return std::nullopt;
    return out;
}

// |v| compared without overflowing on INT64_MIN.
bool absAbove(int64_t v, int64_t limit) { return v > limit || v < -limit; }

}  // namespace

// The offset belongs to the given instant, not to today, so a zone with daylight saving can give
// 3600 in winter and 7200 in summer.
seconds localUtcOffsetAt(Micros at) {
    const int64_t ms = ts::toEpochMillis(at);
    return seconds(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc());
}

DeviceClock DeviceClock::fromSnapshot(std::optional<int64_t> offsetSeconds, Micros phoneNow,
                                      std::optional<Micros> sampledAt, std::optional<int64_t> epochSeconds) {
    DeviceClock c;
    c.phoneOffset = localUtcOffsetAt(phoneNow);
    if (offsetSeconds) c.deviceOffset = seconds(*offsetSeconds);
    // Settled before the early returns below, so even an unset or stale clock reports whether its
    // zone matches. Only the offsets at phoneNow are compared: two different zones that share an
    // offset at that moment count as the same.
    c.timezone = !c.deviceOffset                    ? DeviceClockTimezone::unknown
                 : *c.deviceOffset == c.phoneOffset ? DeviceClockTimezone::same
                                                    : DeviceClockTimezone::different;
    c.deviceEpochSeconds = epochSeconds;
    c.sampledAt = sampledAt;

    // Tested before the sampling time, so a reading of 0 without one is still unset, not
    // legacyOrUnknown.
    if (epochSeconds && *epochSeconds < 1) {
        c.availability = DeviceClockAvailability::unset;
        return c;
    }
    if (!epochSeconds || !sampledAt) {
        c.availability = DeviceClockAvailability::legacyOrUnknown;
        return c;
    }

    const int64_t nowUs = ts::toEpochMicros(phoneNow);
    const int64_t sampledUs = ts::toEpochMicros(*sampledAt);
    const std::optional<int64_t> elapsed = subChecked(nowUs, sampledUs);
    // The limit itself still passes: a reading exactly 600 s old is usable, one microsecond more
    // is stale. A sample from the future gives a negative elapsed and meets the same limit.
    if (!elapsed || absAbove(*elapsed, kStaleAfterSeconds * kMicrosPerSecond)) {
        c.availability = DeviceClockAvailability::stale;
        return c;
    }

    const std::optional<int64_t> readingUs = secondsToMicros(*epochSeconds);
    // Drift compares the reading with the moment it was taken, so its age does not count as error.
    // With a reading of 1000 s sampled at 970 s and a phone now of 1000 s, drift is +30 s, elapsed
    // is 30 s and the module's now is 1030 s.
    const std::optional<int64_t> drift = readingUs ? subChecked(*readingUs, sampledUs) : std::nullopt;
    const std::optional<int64_t> deviceNowUs = readingUs ? addChecked(*readingUs, *elapsed) : std::nullopt;
    if (!drift || !deviceNowUs) {
        // A reading beyond what an instant can hold is no reading a schedule can use.
        c.availability = DeviceClockAvailability::legacyOrUnknown;
        return c;
    }

    c.availability = DeviceClockAvailability::measured;
    c.drift = microseconds(*drift);
    c.deviceNow = ts::fromEpochMicros(*deviceNowUs);
    if (offsetSeconds) {
        const std::optional<int64_t> offUs = secondsToMicros(*offsetSeconds);
        const std::optional<int64_t> localUs = offUs ? addChecked(*deviceNowUs, *offUs) : std::nullopt;
        if (localUs) c.deviceLocalNow = ts::fromEpochMicros(*localUs);
    }
    // The - 1 makes the limit exclusive: 59.999999 s off is healthy, exactly 60 s is fast and
    // exactly -60 s is slow.
    if (!absAbove(*drift, kAccurateWithinSeconds * kMicrosPerSecond - 1)) c.accuracy = DeviceClockAccuracy::healthy;
    else c.accuracy = *drift < 0 ? DeviceClockAccuracy::slow : DeviceClockAccuracy::fast;
    return c;
}

// Either record may be null and then counts as absent values: without a state the result is
// legacyOrUnknown, without a configuration the timezone is unknown.
DeviceClock DeviceClock::forModule(const ConfigM* config, const StateM* state, Micros phoneNow) {
    return fromSnapshot(config ? config->timezoneOffsetSeconds : std::nullopt, phoneNow,
                        state ? state->uat : std::nullopt, state ? state->time : std::nullopt);
}

DeviceClock scheduleClockForModule(const ModuleVM& module, Micros phoneNow) {
    return DeviceClock::fromSnapshot(module.tz_off, phoneNow, module.uat, module.time);
}

bool shouldAutomaticallyRefreshDeviceClock(Micros phoneNow, std::optional<Micros> sampledAt,
                                           std::optional<int64_t> epochSeconds) {
    if (!sampledAt) return true;
    // A module that was sampled but has no set clock is not asked again on account of age, since
    // an old sample is no reason to expect a set clock.
    if (!epochSeconds || *epochSeconds <= 0) return false;
    const std::optional<int64_t> elapsed = subChecked(ts::toEpochMicros(phoneNow), ts::toEpochMicros(*sampledAt));
    if (!elapsed) return true;  // further apart than an instant can measure: certainly old
    // The - 1 makes the limit inclusive: exactly 480 s asks for a read, 479.999999 s does not. A
    // sample that far in the future asks for one as well.
    return absAbove(*elapsed, DeviceClock::kRefreshAfterSeconds * kMicrosPerSecond - 1);
}

}  // namespace halvo
