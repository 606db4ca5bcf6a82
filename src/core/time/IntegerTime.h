#pragma once
// Integer arithmetic of times in microseconds before 1970 as well as after: division that
// rounds toward negative infinity and the remainder that goes with it.
#include <cstdint>

namespace halvo {

inline constexpr int64_t kMicrosPerSecond = 1000000;

constexpr int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

}  // namespace halvo
