/*
 * Holds the widget-free rules shared by the water-level and virtual sensor pages. The normalise
 * functions fill absent fields in place and keep present ones, apart from the source, which is set
 * outright; testSetParams repeats the same defaults so its body is complete even for a sensor that
 * was not normalised. The remaining functions turn codes and numbers into text and typed text into
 * numbers.
 */
#include "ui/module/sensors/VirtualSensorRules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace halvo::vsensor {

// Built on first use and kept for the program's life, so references from here and from modeFor()
// stay valid. The first entry doubles as the fallback, so its place matters.
const QList<Mode>& modes() {
    static const QList<Mode> m{
        {0, "Manual", "Only changes when you set a runtime or saved value."},
        {1, "Linear bounce", "Moves by delta and bounces between low and high."},
        {2, "Square", "Toggles between low and high using the period."},
        {3, "Sine-lite", "Cycles smoothly between low and high using a small firmware table."},
    };
    return m;
}

const Mode& modeFor(int64_t value) {
    for (const Mode& m : modes())
        if (m.value == value) return m;
    return modes().front();
}

void normalizeValue(SensorValue& value, int index) {
    // The place counts from 0 but the name from 1: index 1 gives "Value 2". An empty name counts
    // as present and stays.
    if (!value.name) value.name = index == 0 ? QStringLiteral("Value") : QStringLiteral("Value %1").arg(index + 1);
    if (!value.v) value.v = 0.0;
    if (!value.t) value.t = SensorType_t::fromInt(50);
    if (!value.m) value.m = 0;
    if (!value.lo) value.lo = 0.0;
    if (!value.hi) value.hi = 100.0;
    if (!value.d) value.d = 1.0;
    if (!value.p) value.p = 60.0;
    if (!value.j) value.j = 0.0;
}

void normalizeConfig(SensorCM1& sensor) {
    if (!sensor.name) sensor.name = QStringLiteral("Virtual");
    sensor.p = SensorCM1::VirtualSource;
    if (!sensor.s) sensor.s = 1;
    if (!sensor.cl) sensor.cl = 6;
    if (!sensor.cr) sensor.cr = 6;
    if (!sensor.pe) sensor.pe = 0;
    QList<SensorValue> values = sensor.values.value_or(QList<SensorValue>{});
    // Six values are cut to the first four. The empty test follows, so the result holds one to
    // four values.
    if (values.size() > kMaxValues) values.resize(kMaxValues);
    if (values.isEmpty()) values << SensorValue{};
    for (int i = 0; i < values.size(); ++i) normalizeValue(values[i], i);
    sensor.values = values;
}

SensorValue newValue(int index) {
    SensorValue v;
    normalizeValue(v, index);
    return v;
}

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString formatNumber(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return {};
    const double v = *value;
    // The limit keeps the cast within qint64. 60.0 gives "60" and 0.25 gives "0.25"; whole numbers
    // from 1e15 up take the second branch.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

Json testSetParams(const SensorCM1& sensor, int64_t sensorId, int index) {
    const QList<SensorValue> values = sensor.values.value_or(QList<SensorValue>{});
    // An index outside the list sends a new value's defaults instead of reading past the end.
    const SensorValue v = index >= 0 && index < values.size() ? values[index] : newValue(index);
    Json p = Json::object();
    // The sensor's own id wins; sensorId fills in when it has none.
    p["i"] = sensor.id.value_or(sensorId);
    p["i2"] = index;
    p["n"] = toStd(v.name.value_or(QString()));
    p["t"] = v.t ? v.t->code : 50;
    p["v"] = v.v.value_or(0.0);
    p["m"] = v.m.value_or(0);
    p["lo"] = v.lo.value_or(0.0);
    p["hi"] = v.hi.value_or(100.0);
    p["d"] = v.d.value_or(1.0);
    p["p"] = v.p.value_or(60.0);
    p["j"] = v.j.value_or(0.0);
    p["s"] = sensor.s.value_or(1);
    p["cl"] = sensor.cl.value_or(6);
    p["cr"] = sensor.cr.value_or(6);
    p["pe"] = sensor.pe.value_or(0);
    return p;
}

const QList<std::pair<int64_t, const char*>>& statuses() {
    static const QList<std::pair<int64_t, const char*>> s{
        {0, "NA"}, {1, "OK"}, {2, "Error"}, {3, "Not Connected"}, {4, "Not Found"}};
    return s;
}

QString qualityLabel(int64_t code) {
    // Levels are steps of 20: code 4 gives (4 - 1) * 20 = "60%". Codes outside 1 to 6 give "NA".
    if (code <= 0 || code > 6) return QStringLiteral("NA");
    return QString::number((code - 1) * 20) + u'%';
}

QString shapeLabel(int64_t code) {
    switch (code) {
    case 1: return QCoreApplication::translate("NivoSettingsV", "Cubic");
    case 2: return QCoreApplication::translate("NivoSettingsV", "Vertical cylinder");
    case 3: return QCoreApplication::translate("NivoSettingsV", "Horizontal cylinder");
    case 4: return QCoreApplication::translate("NivoSettingsV", "Lookup table");
    default: return QCoreApplication::translate("NivoSettingsV", "Unknown");
    }
}

QString lookupFieldText(const QString& typed) {
    // Every part is optional, so a lone "-" or "." survives while a number is being typed.
    // "-1.2.3" gives "-1.2" and "abc" gives an empty string.
    static const QRegularExpression start(QStringLiteral("^-?\\d*\\.?\\d*"));
    return start.match(typed).captured(0);
}

}  // namespace halvo::vsensor
