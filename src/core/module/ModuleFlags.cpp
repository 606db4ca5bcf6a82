/*
 * Turns the enum values and packed status words of a module into names, labels and states. Each
 * enum is used as an index into a name table, so the tables must keep the order of the enum
 * members. The status word's bits are combined into Wi-Fi and reset states, and its remote-access
 * bit can be changed in place.
 */
#include "core/module/ModuleFlags.h"

#include "core/util/EnumText.h"

#include <cmath>

namespace halvo {

namespace {
template <class E, size_t N>
const char* nameOf(E e, const char* const (&names)[N]) {
    // A value outside the table gives "?" instead of reading past its end.
    const auto i = static_cast<size_t>(e);
    return i < N ? names[i] : "?";
}
const char* const kPresence[] = {"connected", "disconnected", "unknown"};
const char* const kReach[] = {"localAndRemote", "local", "remote", "unreachable"};
const char* const kWifi[] = {"notConfigured", "configuredNotConnected", "configuredConnected"};
const char* const kReset[] = {"none", "software", "wdt", "brownout", "exception", "stackOverflow", "other"};
const char* const kResetLabels[] = {"None",      "Software reset", "Watchdog", "Brownout",
                                    "Exception", "Stack overflow", "Other"};
}  // namespace

QString toString(CloudPresence p) { return enumText("CloudPresence", nameOf(p, kPresence)); }
QString toString(DeviceReachability r) { return enumText("DeviceReachability", nameOf(r, kReach)); }
QString toString(WifiVirtualState s) { return enumText("WifiVirtualState", nameOf(s, kWifi)); }
QString toString(ResetReasonLast r) { return enumText("ResetReasonLast", nameOf(r, kReset)); }
QString resetReasonLabel(ResetReasonLast r) { return QLatin1String(nameOf(r, kResetLabels)); }

// Both calls leave a value present even if there was none: set turns an absent word into 0x400000,
// clear turns it into 0. The other bits are kept.
void StatusFlags::set() { value = value.value_or(0) | remoteAccessEnabled; }
void StatusFlags::clear() { value = value.value_or(0) & ~remoteAccessEnabled; }

WifiVirtualState StatusFlags::FLAG_VIRT_WIFI_STATE() const {
    // The connected bit counts only together with the configured bit, so 0x200 alone still reads
    // as not configured.
    if (!has(wifiStaConfigured)) return WifiVirtualState::notConfigured;
    return has(wifiStaConnected) ? WifiVirtualState::configuredConnected : WifiVirtualState::configuredNotConnected;
}

ResetReasonLast StatusFlags::FLAG_VIRT_RESET_REASON_LAST() const {
    if (!value) return ResetReasonLast::none;
    static constexpr ResetReasonLast byCode[8] = {
        ResetReasonLast::none,      ResetReasonLast::software,      ResetReasonLast::wdt,  ResetReasonLast::brownout,
        ResetReasonLast::exception, ResetReasonLast::stackOverflow, ResetReasonLast::none, ResetReasonLast::other,
    };
    // The reset code sits in bits 28 to 30. For 0xA0000000 the shift gives 10, and the mask drops
    // the fatal-error bit 31 to leave 2, wdt. Three bits cannot exceed the eight entries.
    return byCode[(static_cast<uint64_t>(*value) >> 28) & 7U];
}

QString SimStatusFlags::csqLabel() const {
    if (!value) return QStringLiteral("N/A");
    const int q = csq();
    if (q == 0) return QStringLiteral("0/15 (Unknown)");
    // Dividing as floating point keeps the fraction for rounding: 7 gives 46.67 and shows as 47%.
    const long percent = std::lround(q * 100.0 / 15.0);
    return QStringLiteral("%1/15 (%2%)").arg(q).arg(percent);
}

}  // namespace halvo
