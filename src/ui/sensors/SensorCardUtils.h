#pragma once
// What the sensor cards show of a sensor: labels, formatted values, the status text, and
// the fill level of a legacy reservoir sensor.
#include "core/module/ModuleDOut.h"
#include "core/module/SensorCM1.h"

#include <QCoreApplication>
#include <optional>

namespace halvo {

class SensorCardUtils {
    Q_DECLARE_TR_FUNCTIONS(SensorCardUtils)
public:
    // The first value whose type has that code, or none.
    static const SensorValue* firstOf(const SensorVM1& sensor, int typeCode);
    // The value's own name; else its type's label (the localized type name in a
    // right-to-left language); else "Unknown".
    static QString typeLabel(const SensorValue& value, bool rightToLeft);
    // A readable label from a type's text form ("{v:7, n:WaterLevel_power}" gives
    // "WaterLevel power"); none when nothing is left.
    static std::optional<QString> _humanizeEnumName(const QString& text);
    // The status text of the card's header: "Unknown" without a state, else the state's.
    static QString get_state_str(const SensorVM1& sensor);
    // Whether the card shows the status as OK.
    static bool isOk(const SensorVM1& sensor);
    // The display text of one value: the number with one decimal (two for a raw water
    // level) and its type's unit.
    static QString formatSensorValue(int64_t sensorId, const SensorValue& value);
    // What a reading says, after its value, while its module cannot be reached: the value is
    // the module's last report, not what it measures now.
    static QString notCurrentText();
    // A reading's spoken text with that mark when it is not current.
    static QString spoken(const QString& text, bool current);
};

// The fill level in percent of a legacy reservoir sensor from its reading and the distances
// when full ("min") and empty ("max"), by the tank's shape; none when a limit is missing,
// the limits are equal or the shape is unknown. Not clamped.
std::optional<double> getNivosorPercent(const ModuleSensorV0& sensor);

}  // namespace halvo
