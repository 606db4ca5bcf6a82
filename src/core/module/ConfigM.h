#pragma once
// A module's configuration as the module reports it ("config.get", configuration packets),
// stored by the data-access objects and sent back as the parameters of "config.set".
// Both protocol generations use this one record.
#include "core/json/Json.h"
#include "core/module/ModuleType.h"
#include "core/module/RFCodeM.h"
#include "core/module/RelayM.h"
#include "core/security/SSSensor.h"

#include <QList>
#include <optional>

namespace halvo {

// The module's network mode; on the wire its index.
enum class NetworkConnection_t { NotSet = 0, Local = 1, Local_Remote = 2 };
QString toString(NetworkConnection_t n);

// The security system's settings ("ssc"). Read leniently: unreadable values take defaults.
struct SecuritySystemConfig {
    int64_t alarm_pin_ind = 0;  // "is": the siren output's id, 255 for none
    std::optional<int64_t> ic;  // carried and copied only
    int64_t ad = 0;             // alarm duration in seconds
    int64_t ae = 0;             // alarm enabled, 1 or 0
    int64_t tc = 120;           // same-sensor notification time-out in seconds

    static SecuritySystemConfig fromMap(const Json& map);
    // Exactly "ad", "ae" and "tc": the module keeps its own siren output.
    Json toMap() const;
    SecuritySystemConfig copyWith(std::optional<int64_t> alarmPinInd = std::nullopt) const;

    bool operator==(const SecuritySystemConfig&) const = default;
};

struct ConfigM {
    std::optional<QString> mid;
    std::optional<QString> part_number;  // "pn"
    // The module type code as sent: a model this client does not know yet keeps its code, so
    // it still lists and writes back unchanged. moduleType() gives the model where one is needed.
    std::optional<int64_t> type;
    std::optional<QString> mac;
    std::optional<QString> nodeName;
    std::optional<int64_t> nivo_min;
    std::optional<int64_t> nivo_max;
    std::optional<int64_t> nivo_vol;
    std::optional<NivoType> nivo_type;  // a code without a shape reads as absent
    std::optional<int64_t> v_c;         // read "_c", written "v_c"
    std::optional<NetworkConnection_t> network;
    std::optional<QString> v;   // firmware version
    std::optional<int64_t> hv;  // hardware version in tenths
    std::optional<QList<RelayM>> relays;
    std::optional<QList<InputM>> inputs;
    std::optional<int64_t> relayCount;               // "rc", 0 when not reported
    std::optional<int64_t> inputCount;               // "ic", 0 when not reported
    std::optional<int64_t> config_flags;             // "cf"
    std::optional<int64_t> dashboard_purpose;        // "dp"
    std::optional<int64_t> timezoneOffsetSeconds;    // "tz_off"
    std::optional<int64_t> sched_enabled;            // "sc"
    std::optional<int64_t> mqtt_enabled;             // "mqe"
    std::optional<int64_t> modbus_slave_enabled;     // "rs"
    std::optional<int64_t> security_system_enabled;  // "ss"
    std::optional<QList<SSSensor>> sssensors;        // "sss"
    std::optional<QList<RFCodeM>> rfcodes;           // "rfs"
    std::optional<SecuritySystemConfig> ssc;

    // Throws AppError on a value of the wrong kind (see the field comments in the reader);
    // missing keys never fail.
    static ConfigM fromMap(const Json& map);
    // As fromMap; a null map gives no record.
    static std::optional<ConfigM> fromMap2(const Json& map);
    Json toMap() const;

    // Every field the other record holds replaces this one's; copies share nothing.
    ConfigM copyWithM(const ConfigM& other) const;
    ConfigM copyWith() const { return *this; }

    std::optional<ModuleType> moduleType() const { return type ? ModuleType::fromInt(*type) : std::nullopt; }

    // Debug text with identity and counts only; the type by its name when the model is known.
    QString toString() const;

    // Part number and input count take no part.
    bool operator==(const ConfigM& o) const;
};

}  // namespace halvo
