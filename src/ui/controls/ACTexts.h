#pragma once
// Texts the automatic control list and editor share: the stable time, the watched value's
// names and the save problems.
#include "core/module/SensorValueVM.h"
#include "core/rules/AutomaticControlEditing.h"

#include <QCoreApplication>
#include <QString>

namespace halvo {

class ACTexts {
    Q_DECLARE_TR_FUNCTIONS(ACTexts)
public:
    // "Disabled" below one second, else "1 second" or "N seconds".
    static QString stableTime(std::optional<int64_t> seconds);
    // The sensor's name, or "Sensor " and its id plus one.
    static QString sensorName(const SensorValueVM& value);
    // The localized name of the value's type, or "Value".
    static QString valueTypeName(const SensorValueVM& value);
    static QString problem(acs::Problem p);
};

}  // namespace halvo
