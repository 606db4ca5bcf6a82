#pragma once
// What the automatic control screens decide without widgets: the id and defaults of a new
// control, the card's texts that read the same in every language, how a threshold is shown
// for editing and read back, how choosing a watched value or one end of the band changes a
// control, and the checks before a save.
#include "core/module/SensorValueVM.h"
#include "core/rules/AutomaticControlM.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvo {

class ModuleVM;

namespace acs {

// The first of 1..99 that no control has; 100 when all are taken.
int64_t firstAvailableId(const QList<AutomaticControlM>& controls);

// A new control: that id, no name, on, bang-bang, the module's first sensor value and
// first output (hidden ones too), output on below the band, a band of one unit either side
// of the current reading (0.0 without one), no stable time.
AutomaticControlM newControl(const ModuleVM& module, int64_t id);

// A number with exactly one decimal, Latin digits and a point.
QString oneDecimal(double value);
// One decimal, or "-" for none.
QString thresholdText(std::optional<double> value);
// "ON below L / OFF above U" (output on below the band) or "ON above U / OFF below L".
QString ruleText(const AutomaticControlM& control);

// A threshold as the dialog shows it: its shortest exact form, whole numbers with ".0".
QString editableNumber(double value);
// A typed threshold: a decimal number with a point, blanks around it allowed; none for
// anything else ("2,5", infinities, not-a-number).
std::optional<double> readNumber(const QString& text);

// Moving one end keeps the other where it is (or one unit away when there is none).
void setLower(AutomaticControlM& control, double lower);
void setUpper(AutomaticControlM& control, double upper);
// Watching another value; an existing band stays, a missing one centres on the reading.
void watch(AutomaticControlM& control, const SensorValueVM& value);

enum class Problem { noName, noSensor, noLower, noUpper, lowerNotBelowUpper, negativeStableTime };
// Every problem that blocks a save, in the order they are reported.
QList<Problem> check(const AutomaticControlM& control);

}  // namespace acs
}  // namespace halvo
