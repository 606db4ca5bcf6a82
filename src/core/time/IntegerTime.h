#pragma once
// Integer arithmetic of times in microseconds before 1970 as well as after: division that
// rounds toward negative infinity and the remainder that goes with it.
#include <cstdint>

namespace halvo {

inline constexpr int64_t kMicrosPerSecond = 1000000;

// b > 0 in every use (the quotient of the smallest int64 by -1 does not fit).
constexpr int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// From the truncated remainder, so no product can overflow at the ends of the range.
constexpr int64_t floorMod(int64_t a, int64_t b) {
    if (b == -1) return 0;
    const int64_t r = a % b;
    return r != 0 && ((r < 0) != (b < 0)) ? r + b : r;
}

}  // namespace halvo
