#pragma once
// The backend's report on one module's cloud connection ("bstat" items on the cloud
// socket). The router and the view model rely on its freshness tests to decide whether
// the cloud route to a module can be trusted.
#include "core/json/Json.h"
#include "core/time/Timestamp.h"

#include <optional>

namespace halvo {

struct BStatM {
    std::optional<QString> t;
    std::optional<QString> mid;
    std::optional<bool> online;
    std::optional<bool> stale;
    std::optional<QString> staleReason;
    std::optional<Micros> lastOnline;
    std::optional<Micros> cat;
    std::optional<Micros> uat;
    std::optional<Micros> observedAt;
    std::optional<int64_t> cnt;               // "_cnt"
    std::optional<Micros> backendReceivedAt;  // "_backendReceivedAt", set on receipt

    // Throws AppError when a text, flag or counter key holds a value of another kind;
    // unreadable date-times are only absent.
    static BStatM fromMap(const Json& map);
    // Always all eleven keys, absent ones as null.
    Json toMap() const;

    // Fresh: at most 180 s old or at most 30 s ahead of now (both ends included).
    // now defaults to the default clock's time.
    static bool isConnectionTimestampFresh(std::optional<Micros> at, std::optional<Micros> now = std::nullopt);
    // Whether the report itself can be relied on (an offline report can be usable).
    bool isUsableAt(Micros now) const;
    // Whether the report says online and its time is fresh.
    bool isOnlineFreshAt(Micros now) const;

    bool operator==(const BStatM&) const = default;
};

}  // namespace halvo
