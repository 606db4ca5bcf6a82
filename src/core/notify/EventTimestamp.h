#pragma once
// Event times as the backend and the modules send them: seconds or milliseconds by size,
// numeric texts, ISO-8601 texts. And which of an event's two times is shown: the module's
// own, unless its clock was never set or runs well ahead of the backend.
#include "core/json/Json.h"
#include "core/time/Timestamp.h"

#include <optional>

namespace halvo {

// Numbers from 100,000,000,000 up are milliseconds, smaller ones seconds.
inline constexpr int64_t kEventMillisThreshold = 100000000000;

// Absent, booleans, lists, maps, numbers ≤ 0 or not finite, and texts that are neither a
// number nor a date read as absent. A text without a zone is local time.
std::optional<Micros> parseEventTimestamp(const Json* value);
inline std::optional<Micros> parseEventTimestamp(const Json& value) { return parseEventTimestamp(&value); }
inline std::optional<Micros> parseEventTimestamp(Micros value) { return value; }

// The module's time when it is from 2001-09-09 on and at most 300 s after the backend's;
// otherwise the backend's, or the module's when the backend gave none.
std::optional<Micros> selectEventTimestamp(std::optional<Micros> device, std::optional<Micros> server);

// selectEventTimestamp, or the Unix epoch when neither time is known: what every list
// sorts, groups and shows by.
Micros effectiveEventTimestamp(std::optional<Micros> device, std::optional<Micros> server);

}  // namespace halvo
