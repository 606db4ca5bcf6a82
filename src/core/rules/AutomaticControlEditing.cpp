/*
 * Creates, edits and checks automatic controls, keeping no state of its own. A control starts in
 * newControl, is changed in place by watch, setLower and setUpper, and goes through check before a
 * save. The screens work with a lower and an upper end while the control stores a set-point and a
 * hysteresis, so moving an end goes through setThresholds and showing one through lowerThreshold
 * and upperThreshold.
 */
#include "core/rules/AutomaticControlEditing.h"

#include "core/module/ModuleVM.h"

#include <QLocale>
#include <QSet>
#include <cmath>

namespace halvo::acs {

int64_t firstAvailableId(const QList<AutomaticControlM>& controls) {
    QSet<int64_t> taken;
    for (const AutomaticControlM& c : controls)
        if (c.id) taken.insert(*c.id);
    for (int64_t id = 1; id <= 99; ++id)
        if (!taken.contains(id)) return id;
    return 100;
}

// The name stays unset, so check reports noName until one is given.
AutomaticControlM newControl(const ModuleVM& module, int64_t id) {
    AutomaticControlM c;
    c.id = id;
    c.enabled = 1;
    c.type = AC_t::BANG_BANG;
    const QList<SensorValueVM> values = module.sensors_value_vms();
    if (!values.isEmpty()) {
        c.i1 = values.first().sensorId;
        c.i2 = values.first().valueIndex;
    }
    if (!module.outputs().isEmpty()) c.oid = module.outputs().first().id;
    c.output_inverted = 1;
    // A reading of 21.5 gives a band from 20.5 to 22.5; without a reading it runs from -1.0 to
    // 1.0.
    c.setpoint = values.isEmpty() ? 0.0 : values.first().value.value_or(0.0);
    c.hysteresis = 1.0;
    c.stable_time_s = 0;
    return c;
}

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

QString thresholdText(std::optional<double> value) { return value ? oneDecimal(*value) : QStringLiteral("-"); }

QString ruleText(const AutomaticControlM& control) {
    const QString lower = thresholdText(control.lowerThreshold());
    const QString upper = thresholdText(control.upperThreshold());
    // An absent output_inverted takes the other branch and reads as ON above.
    if (control.output_inverted == 1) return QStringLiteral("ON below ") + lower + QStringLiteral(" / OFF above ") + upper;
    return QStringLiteral("ON above ") + upper + QStringLiteral(" / OFF below ") + lower;
}

QString editableNumber(double value) {
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 20 becomes "20.0", while 1e+20 keeps its exponent form.
    if (std::isfinite(value) && !s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
    return s;
}

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The order of the ends is not enforced here. A lower end of 25 against an upper of 22 is stored
// as set-point 23.5 and hysteresis -1.5, which still reads back as 25 and 22, so check can report
// lowerNotBelowUpper.
void setLower(AutomaticControlM& control, double lower) {
    control.setThresholds(lower, control.upperThreshold().value_or(lower + 1));
}

void setUpper(AutomaticControlM& control, double upper) {
    control.setThresholds(control.lowerThreshold().value_or(upper - 1), upper);
}

void watch(AutomaticControlM& control, const SensorValueVM& value) {
    control.i1 = value.sensorId;
    control.i2 = value.valueIndex;
    // The tests ask for presence, not value: a stored 0.0 is kept.
    if (!control.hysteresis) control.hysteresis = 1.0;
    if (!control.setpoint) control.setpoint = value.value.value_or(0.0);
}

QList<Problem> check(const AutomaticControlM& c) {
    QList<Problem> out;
    if (!c.name || c.name->isEmpty()) out << Problem::noName;
    if (!c.i1 || !c.i2) out << Problem::noSensor;
    const std::optional<double> lower = c.lowerThreshold();
    const std::optional<double> upper = c.upperThreshold();
    // Both ends need the same two fields, so one missing field reports noLower and noUpper
    // together.
    if (!lower) out << Problem::noLower;
    if (!upper) out << Problem::noUpper;
    if (lower && upper && *lower >= *upper) out << Problem::lowerNotBelowUpper;
    if (c.stable_time_s && *c.stable_time_s < 0) out << Problem::negativeStableTime;
    return out;
}

}  // namespace halvo::acs
