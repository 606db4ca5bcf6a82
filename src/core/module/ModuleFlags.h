#pragma once
// The three words a module reports about itself, each wrapped so screens ask named
// questions instead of testing raw bits: the status word (state "s"), the capability word
// (config "cf") and the SIM modem word (state "sim_status"). An absent word counts as 0.
//
// Also the presence vocabulary of a module: what the backend says of its cloud link and
// how the client can reach it.
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

// Members in this order: screens map them by position.
enum class CloudPresence { connected, disconnected, unknown };
enum class DeviceReachability { localAndRemote, local, remote, unreachable };
enum class WifiVirtualState { notConfigured, configuredNotConnected, configuredConnected };
enum class ResetReasonLast { none, software, wdt, brownout, exception, stackOverflow, other };

QString toString(CloudPresence p);
QString toString(DeviceReachability r);
QString toString(WifiVirtualState s);
QString toString(ResetReasonLast r);
// "None", "Software reset", … as the module information screen shows them (English only).
QString resetReasonLabel(ResetReasonLast r);

namespace detail {
// The shared part of the three words: an optional value and the bit test.
template <class Self>
class FlagWord {
public:
    std::optional<int64_t> value;

    constexpr FlagWord() = default;
    constexpr explicit FlagWord(std::optional<int64_t> v) : value(v) {}

    bool has(int64_t mask) const {
        return (static_cast<uint64_t>(value.value_or(0)) & static_cast<uint64_t>(mask)) != 0;
    }
    friend bool operator==(const Self& a, const Self& b) { return a.value == b.value; }
    friend size_t qHash(const Self& f, size_t seed = 0) {
        return f.value ? (std::hash<int64_t>{}(*f.value) ^ seed) : seed;
    }
};
}  // namespace detail

class StatusFlags : public detail::FlagWord<StatusFlags> {
public:
    using FlagWord::FlagWord;

    static constexpr int64_t wifiStaConfigured = 0x100;
    static constexpr int64_t wifiStaConnected = 0x200;
    static constexpr int64_t accessPointOn = 0x400;
    static constexpr int64_t useEthernetIp = 0x800;
    static constexpr int64_t simHardware = 0x100000;
    static constexpr int64_t remoteAccessEnabled = 0x400000;
    static constexpr int64_t lowMemory = 0x1000000;
    static constexpr int64_t storageError = 0x2000000;
    static constexpr int64_t firmwareUpdateError = 0x4000000;
    static constexpr int64_t fatalError = 0x80000000LL;

    // Sets or clears the remote-access bit: the command layer shows a sent remote-access
    // setting before the module's next state confirms it.
    void set();
    void clear();

    WifiVirtualState FLAG_VIRT_WIFI_STATE() const;
    ResetReasonLast FLAG_VIRT_RESET_REASON_LAST() const;
    bool FLAG_VIRT_HAD_LAST_PANIC() const { return FLAG_VIRT_RESET_REASON_LAST() != ResetReasonLast::none; }
};

class ConfigFlags : public detail::FlagWord<ConfigFlags> {
public:
    using FlagWord::FlagWord;

    static constexpr int64_t simModem = 1;
    static constexpr int64_t scheduler = 4;
    static constexpr int64_t mqtt = 8;
    static constexpr int64_t modbusSlave = 16;
    static constexpr int64_t securitySystem = 32;
    static constexpr int64_t scenes = 64;
    static constexpr int64_t rules = 128;
    static constexpr int64_t automaticControls = 256;
    static constexpr int64_t ethernet = 512;
    static constexpr int64_t ir = 1024;
    static constexpr int64_t irReceive = 2048;
    static constexpr int64_t irTransmit = 4096;
    static constexpr int64_t groups = 8192;
    static constexpr int64_t rfCodeLibrary = 0x4000;
    static constexpr int64_t remoteDirectNotifications = 0x10000;
};

class SimStatusFlags : public detail::FlagWord<SimStatusFlags> {
public:
    using FlagWord::FlagWord;

    // Signal quality 0 to 15.
    int csq() const { return static_cast<int>(value.value_or(0) & 0xF); }
    bool modemOk() const { return has(16); }
    bool simReady() const { return has(32); }
    bool netRegistered() const { return has(64); }
    bool gprsConnected() const { return has(128); }
    bool smsPending() const { return has(256); }
    bool callRinging() const { return has(512); }
    bool roaming() const { return has(2048); }
    bool ipAssigned() const { return has(4096); }
    bool gprsDataDegraded() const { return has(0x4000); }

    // "N/A", "0/15 (Unknown)" or e.g. "10/15 (67%)".
    QString csqLabel() const;
};

}  // namespace halvo
