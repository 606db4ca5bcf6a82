/*
 * Turns stored values and save problems into display text, keeping no state of its own and giving
 * a missing name, type or time a fallback text.
 */
#include "ui/controls/ACTexts.h"

#include "core/util/LocalText.h"

namespace halvo {

QString ACTexts::stableTime(std::optional<int64_t> seconds) {
    // A missing time counts as 0, so unset, zero and negative times all read as disabled, while 90
    // goes on to the plural text.
    const int64_t n = seconds.value_or(0);
    if (n < 1) return tr("Disabled");
    // Seconds stay seconds: the module counts them, and so does the user who set them.
    if (n == 1) return localDigits(tr("1 second"));
    return tr("%1 seconds").arg(localDigits(n));
}

QString ACTexts::sensorName(const SensorValueVM& value) {
    if (value.name && !value.name->isEmpty()) return *value.name;
    return tr("Sensor ") + QString::number(value.sensorId + 1);
}

QString ACTexts::valueTypeName(const SensorValueVM& value) {
    return value.type ? value.type->toStringFa() : tr("Value");
}

QString ACTexts::problem(acs::Problem p) {
    switch (p) {
    case acs::Problem::noName: return tr("Controller name cannot be empty");
    case acs::Problem::noSensor: return tr("Sensor not selected");
    // These read the same in every language.
    case acs::Problem::noLower: return QStringLiteral("Lower threshold is required");
    case acs::Problem::noUpper: return QStringLiteral("Upper threshold is required");
    case acs::Problem::lowerNotBelowUpper: return QStringLiteral("Lower threshold must be less than upper threshold");
    case acs::Problem::negativeStableTime: return QStringLiteral("Stable time cannot be negative");
    }
    // Reached only by a value outside the cases above; with no default there, a compiler can warn
    // when a new problem has no text.
    return {};
}

}  // namespace halvo
