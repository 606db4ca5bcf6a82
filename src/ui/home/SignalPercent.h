#pragma once
// Raw radio readings as the percentages and strength marks that screens show.
#include "core/module/ModuleFlags.h"

#include <cstdint>
#include <optional>

namespace halvo {

// Cellular signal quality 0..15 as 0..100 (each step is 6 2/3 points).
int cellularPercent(int64_t quality);
// Wi-Fi RSSI in dBm as 0..100: -90 dBm is 0, -30 dBm is 100; 0 means not reported.
int wifiPercent(int64_t rssi);
// The straight line from -90 dBm (0) to -30 dBm (100), clamped.
double _mapClamped(double x);
// Lit Wi-Fi arcs (0..3) for an RSSI; none or 0 lights none.
int wifiLevelForRssi(std::optional<int64_t> rssi);
// Lit cellular bars (0..4) for the signal quality in the SIM status word.
int cellularLevelForCsq(int csq);

}  // namespace halvo
