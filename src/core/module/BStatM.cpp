/*
 * Parses a connection report from JSON, writes it back, and judges whether its timestamps are
 * recent enough to act on. Both judging methods pick one timestamp by priority and leave the age
 * test to isConnectionTimestampFresh. A newer but lower-ranked time cannot rescue an expired
 * higher-ranked one.
 */
#include "core/module/BStatM.h"

#include "core/json/JsonWrite.h"
#include "core/time/Clock.h"

namespace halvo {

namespace {

constexpr int64_t kMaxAgeUs = 180'000'000;
constexpr int64_t kMaxAheadUs = 30'000'000;

// A missing key or a non-string value gives none instead of throwing, unlike the text and flag
// readers used beside it in fromMap.
std::optional<Micros> parseDate(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v || !v->is_string()) return std::nullopt;
    return ts::parseIso8601(toQ(v->get_ref<const std::string&>()));
}

Json dateOrNull(const std::optional<Micros>& t) { return t ? jsonText(ts::formatIso8601Utc(*t)) : Json(nullptr); }

}  // namespace

BStatM BStatM::fromMap(const Json& map) {
    json::requireObject(map, "bstat");
    BStatM b;
    b.t = json::optText(map, "t");
    b.mid = json::optText(map, "mid");
    b.staleReason = json::optText(map, "staleReason");
    b.online = json::optBool(map, "online");
    b.stale = json::optBool(map, "stale");
    b.lastOnline = parseDate(map, "lastOnline");
    b.cat = parseDate(map, "cat");
    b.uat = parseDate(map, "uat");
    b.observedAt = parseDate(map, "observedAt");
    b.cnt = json::optIntOrTrunc(map, "_cnt");
    b.backendReceivedAt = parseDate(map, "_backendReceivedAt");
    return b;
}

Json BStatM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "t", t);
    json::putOrNull(m, "mid", mid);
    json::putOrNull(m, "online", online);
    json::putOrNull(m, "stale", stale);
    json::putOrNull(m, "staleReason", staleReason);
    m["lastOnline"] = dateOrNull(lastOnline);
    m["cat"] = dateOrNull(cat);
    m["uat"] = dateOrNull(uat);
    m["observedAt"] = dateOrNull(observedAt);
    json::putOrNull(m, "_cnt", cnt);
    m["_backendReceivedAt"] = dateOrNull(backendReceivedAt);
    return m;
}

bool BStatM::isConnectionTimestampFresh(std::optional<Micros> at, std::optional<Micros> now) {
    if (!at) return false;
    const Micros n = now ? *now : Clock::defaultClock().now();
    // Positive means the past: 180 s old passes and one microsecond more fails; a time 30 s ahead
    // gives -30 s and still passes.
    const int64_t diff = ts::toEpochMicros(n) - ts::toEpochMicros(*at);
    return diff >= 0 ? diff <= kMaxAgeUs : -diff <= kMaxAheadUs;
}

bool BStatM::isUsableAt(Micros now) const {
    if (!online) return false;
    // The stale flag counts only against an online report; an offline one goes on to the time
    // checks.
    if (*online && stale.value_or(false)) return false;
    if (observedAt) return isConnectionTimestampFresh(observedAt, now);
    if (*online && lastOnline) return isConnectionTimestampFresh(lastOnline, now);
    // An offline report skips lastOnline and lands here; with both times absent the result is
    // false.
    return isConnectionTimestampFresh(uat ? uat : cat, now);
}

bool BStatM::isOnlineFreshAt(Micros now) const {
    if (online != true) return false;
    // The first time present decides alone, and stale is not consulted.
    for (const auto* t : {&observedAt, &lastOnline, &uat, &cat})
        if (*t) return isConnectionTimestampFresh(*t, now);
    return false;
}

}  // namespace halvo
