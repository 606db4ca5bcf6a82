/*
 * Turns sensor view models into the labels, status texts and fill level that the cards show. No
 * reading is kept between calls, and what a sensor lacks comes back as null, nullopt or a worded
 * fallback, so callers need not check the optional parts first.
 */
#include "ui/sensors/SensorCardUtils.h"

#include "core/module/SensorValueVM.h"
#include "core/util/DisplayText.h"

#include <QRegularExpression>
#include <cmath>

namespace halvo {

// The result points into sensor.values, so it is valid only while that list lives unchanged.
const SensorValue* SensorCardUtils::firstOf(const SensorVM1& sensor, int typeCode) {
    for (const SensorValue& v : sensor.values)
        if (v.t && v.t->code == typeCode) return &v;
    return nullptr;
}

QString SensorCardUtils::typeLabel(const SensorValue& value, bool rightToLeft) {
    if (value.name && !value.name->isEmpty()) return text::forDisplay(*value.name);
    if (value.t) {
        if (rightToLeft) return value.t->toStringFa();
        switch (value.t->code) {
        case 5: return QStringLiteral("Water level");
        case 4: return QStringLiteral("Distance");
        case 6: return QStringLiteral("Liters");
        default:
            if (auto h = _humanizeEnumName(value.t->toString())) return *h;
        }
    }
    return tr("Unknown");
}

// "SensorType_WaterLevel_Percent" loses its prefix, becomes "WaterLevel Percent" and, compared in
// lower case, ends as "Water level". A name that matches none of the water-level phrases is
// returned as cleaned.
std::optional<QString> SensorCardUtils::_humanizeEnumName(const QString& text) {
    static const QRegularExpression named(QStringLiteral("n:([A-Za-z0-9_]+)"));
    static const QRegularExpression prefix(QStringLiteral("^(Sensor_Type_|SensorType_|Sensor_)"));
    QString s = text;
    if (const auto m = named.match(s); m.hasMatch()) s = m.captured(1);
    if (const qsizetype dot = s.lastIndexOf(u'.'); dot >= 0) s = s.mid(dot + 1);
    // The prefix is matched only at the start and with its underscores, so this must follow the
    // cuts above and precede the replacing of underscores.
    s.remove(prefix);
    s.replace(u'_', u' ');
    s = s.trimmed();
    // Guards the access to the first character below.
    if (s.isEmpty()) return std::nullopt;
    s[0] = s[0].toUpper();
    const QString lower = s.toLower();
    if (lower.contains(u"waterlevel percent")) return QStringLiteral("Water level");
    if (lower.contains(u"waterlevel raw")) return QStringLiteral("Distance");
    if (lower.contains(u"waterlevel liter")) return QStringLiteral("Liters");
    return s;
}

QString SensorCardUtils::get_state_str(const SensorVM1& sensor) {
    if (!sensor.state) return QCoreApplication::translate("SensorState2", "Unknown");
    return sensor.state->toStringFa();
}

bool SensorCardUtils::isOk(const SensorVM1& sensor) { return sensor.state && sensor.state->status.code == 1; }

QString SensorCardUtils::formatSensorValue(int64_t sensorId, const SensorValue& value) {
    SensorValueVM vm;
    vm.sensorId = sensorId;
    vm.value = value.v;
    vm.type = value.t;
    return vm.to_string_for_ui();
}

std::optional<double> getNivosorPercent(const ModuleSensorV0& sensor) {
    // Equal limits would make the divisions below divide by zero.
    if (!sensor.min || !sensor.max || *sensor.min == *sensor.max) return std::nullopt;
    const double min = *sensor.min, max = *sensor.max;
    double d = sensor.value;
    // A reading that is not a number passes both tests and gives a result that is not one.
    if (d > max) d = max;
    if (d < min) d = min;
    if (!sensor.tankType) return std::nullopt;
    // For the upright shapes the level is linear: full at 20, empty at 120 and a reading of 45
    // give (120 - 45) / 100 * 100 = 75.
    const int shape = sensor.tankType->code;
    if (shape == NivoType::CYL_VER.code || shape == NivoType::CUBIC.code || shape == NivoType::NA.code)
        return (max - d) / (max - min) * 100;
    if (shape == NivoType::CYL_HOR.code) {
        // The filled part of a horizontal cylinder's circle; the constant is the module
        // firmware's, not pi.
        const double t = std::acos(1 - 2 * (max - d) / (max - min));
        return (2 * t - std::sin(2 * t)) * 0.5 / 3.1415 * 100;
    }
    return std::nullopt;
}

QString SensorCardUtils::notCurrentText() { return tr("not current"); }

QString SensorCardUtils::spoken(const QString& text, bool current) {
    if (current) return text;
    return text + QStringLiteral(" (") + notCurrentText() + u')';
}

}  // namespace halvo
