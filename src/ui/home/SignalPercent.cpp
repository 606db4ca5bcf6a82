/*
 * Maps raw radio readings to bounded percentages and to step levels by plain arithmetic, keeping
 * nothing between calls.
 */
#include "ui/home/SignalPercent.h"

#include <algorithm>
#include <cmath>

namespace halvo {

int cellularPercent(int64_t quality) {
    const int64_t q = std::clamp<int64_t>(quality, 0, 15);
    return int(std::lround(double(q) * 100.0 / 15.0));
}

double _mapClamped(double x) { return std::clamp((x + 90.0) * 100.0 / 60.0, 0.0, 100.0); }

int wifiPercent(int64_t rssi) {
    // Without this test an unreported 0 would land past the line's top end and show as 100.
    if (rssi == 0) return 0;
    return int(std::lround(_mapClamped(double(rssi))));
}

int wifiLevelForRssi(std::optional<int64_t> rssi) {
    if (!rssi || *rssi == 0) return 0;
    if (*rssi >= -55) return 3;
    if (*rssi >= -67) return 2;
    if (*rssi >= -78) return 1;
    return 0;
}

int cellularLevelForCsq(int csq) {
    if (csq >= 12) return 4;
    if (csq >= 8) return 3;
    if (csq >= 4) return 2;
    if (csq >= 1) return 1;
    return 0;
}

}  // namespace halvo
