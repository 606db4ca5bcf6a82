#pragma once
// Instants with microsecond precision. QDateTime keeps milliseconds only and rounds
// fractions, which breaks "strictly later" comparisons of update stamps.
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace halvo {

using Micros = std::chrono::sys_time<std::chrono::microseconds>;

namespace ts {

inline int64_t toEpochMicros(Micros t) { return t.time_since_epoch().count(); }
inline Micros fromEpochMicros(int64_t us) { return Micros(std::chrono::microseconds(us)); }
inline int64_t toEpochMillis(Micros t) {
    return std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
}
inline Micros fromEpochMillis(int64_t ms) { return fromEpochMicros(ms * 1000); }

// ISO-8601 as the backend and modules write it: date, optional "T" or " " and time with
// an optional fraction (digits past the sixth are dropped), optional "Z" or +hh[:mm].
// Without a zone the text is local time of this computer. Nullopt when it does not parse.
std::optional<Micros> parseIso8601(const QString& text);

// "2024-01-02T03:04:05.123Z": milliseconds always, microseconds only when not zero.
QString formatIso8601Utc(Micros t);
// Same shape in this computer's local time, without a zone suffix.
QString formatIso8601Local(Micros t);

}  // namespace ts
}  // namespace halvo
