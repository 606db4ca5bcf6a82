#pragma once
// Base of every item of a module's collections: the optional integer item id "i".
#include "core/json/Json.h"

#include <concepts>
#include <cstdint>
#include <optional>

namespace halvo {

struct Document {
    std::optional<int64_t> id;

    bool operator==(const Document&) const = default;

protected:
    ~Document() = default;
};

// What a collection needs of its items.
template <class T>
concept DocumentItem = requires(const T& t) {
    { t.toMap() } -> std::convertible_to<Json>;
    { t.toString() } -> std::convertible_to<QString>;
};

// An item kept exactly as received, for lists that generation-0 modules push in their own
// legacy shape and for callers that only move documents around.
struct RawDocument {
    Json map = Json::object();

    static RawDocument fromMap(const Json& m) { return RawDocument{m}; }
    Json toMap() const { return map; }
    QString toString() const { return dumpJsonQ(map); }
    bool operator==(const RawDocument& o) const { return dumpJson(map) == dumpJson(o.map); }
};

}  // namespace halvo
