#pragma once
// One value channel of a generation-1 sensor as the screens show it.
#include "core/module/SensorSM1.h"
#include "core/module/SensorType.h"

#include <optional>

namespace halvo {

struct SensorValueVM {
    int64_t sensorId = 0;
    int valueIndex = 0;                 // position within the sensor, 0 first
    std::optional<double> value;        // the current reading
    std::optional<SensorType_t> type;   // the value's type
    std::optional<QString> name;        // the sensor's name, not the value's
    std::optional<SensorState2> state;  // the sensor's state

    // The reading with one decimal (two for a raw water level) and the unit of its type,
    // with no blank between: "21.5°C/%", "1.50m", "0.0L". An absent reading shows as 0.
    QString to_string_for_ui() const;

    bool operator==(const SensorValueVM&) const = default;
};

}  // namespace halvo
