#pragma once
// Output and input ids (and numbers that name one) as a module sends them. One outside
// 0..kLargestElementId reads as absent, so the element is not shown and no number computed
// from it ("Output n") can overflow.
#include "core/json/Json.h"

#include <cstdint>
#include <optional>

namespace halvo {

inline constexpr int64_t kLargestElementId = 0x7FFFFFFF;

// The integer at key within 0..kLargestElementId; absent outside it (another kind throws).
inline std::optional<int64_t> optElementId(const Json& map, std::string_view key) {
    const std::optional<int64_t> v = json::optInt(map, key);
    return v && *v >= 0 && *v <= kLargestElementId ? v : std::nullopt;
}

}  // namespace halvo
