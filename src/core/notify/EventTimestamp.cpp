/*
 * Reads event times given as numbers, numeric text or ISO 8601 text, and chooses between the
 * device's and the server's time for one event. Numbers of each form end in fromWholeNumber, which
 * tells seconds from milliseconds by size and treats zero and negative values as absent.
 */
#include "core/notify/EventTimestamp.h"

#include <QRegularExpression>
#include <cmath>

namespace halvo {

namespace {

std::optional<Micros> fromWholeNumber(int64_t n) {
    if (n <= 0) return std::nullopt;
    int64_t ms = n;
    if (n < kEventMillisThreshold) ms = n * 1000;
    int64_t us = 0;
    if (__builtin_mul_overflow(ms, int64_t{1000}, &us)) return std::nullopt;
    return ts::fromEpochMicros(us);
}

std::optional<Micros> fromReal(double d) {
    if (!std::isfinite(d) || d <= 0) return std::nullopt;
    const std::optional<int64_t> n = json::truncToInt(d);
    if (!n) return std::nullopt;
    return fromWholeNumber(*n);
}

std::optional<Micros> fromNumber(const Json& v) {
    // The unsigned case comes first because is_number_integer is true for it too, and a value
    // above the signed range would turn negative there.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return fromWholeNumber(int64_t(u));
    }
    if (v.is_number_integer()) return fromWholeNumber(v.get<int64_t>());
    return fromReal(v.get<double>());
}

}  // namespace

std::optional<Micros> parseEventTimestamp(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number()) return fromNumber(*value);
    if (!value->is_string()) return std::nullopt;
    const QString text = toQ(value->get<std::string>()).trimmed();
    // An integer or a decimal number, as a text.
    static const QRegularExpression number(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (number.match(text).hasMatch()) {
        bool ok = false;
        // Whole numbers are tried first because a double would lose digits of large ones; "1.5"
        // and "1e9" fail here and go on as reals.
        const qlonglong whole = text.toLongLong(&ok, 10);
        if (ok) return fromWholeNumber(whole);
        const double d = text.toDouble(&ok);
        return ok ? fromReal(d) : std::nullopt;
    }
    return ts::parseIso8601(text);
}

std::optional<Micros> selectEventTimestamp(std::optional<Micros> device, std::optional<Micros> server) {
    if (!device) return server;
    constexpr int64_t kPlausibleFromUs = int64_t{1000000000000} * 1000;  // 2001-09-09T01:46:40Z
    constexpr int64_t kAheadToleranceUs = int64_t{300} * 1000000;
    const int64_t d = ts::toEpochMicros(*device);
    if (d >= kPlausibleFromUs) {
        if (!server) return device;
        // A device clock 200 s ahead of the server is accepted, one 400 s ahead is not; one that
        // lags is accepted however far behind.
        const int64_t s = ts::toEpochMicros(*server);
        // d ≤ s + 300 s, written so the sum cannot overflow.
        if (d - kAheadToleranceUs <= s) return device;
    }
    // An implausible device time is still used when there is no server time.
    return server ? server : device;
}

Micros effectiveEventTimestamp(std::optional<Micros> device, std::optional<Micros> server) {
    return selectEventTimestamp(device, server).value_or(ts::fromEpochMicros(0));
}

}  // namespace halvo
