#pragma once
// A module for rule texts: input 2 "Door", input 6 unnamed, input 9 "Input 10", output 3
// "Kitchen", output 4 named "", output 7 "output 8", output 8 "Outputfan", sensor 3 value 1
// "Tank" (Temperature), sensor 8 value 0 unnamed and untyped, schedule 1 "Morning",
// schedule 2 "Schedule 3", scene 5 "Night", scene 6 unnamed, scene 8 "Scenario 9", learned
// RF codes and one security sensor.
#include "core/rules/RuleTextContext.h"

namespace halvo::test {

class FakeRuleModule : public RuleTextContext {
public:
    std::optional<Named> input(int64_t id) const override {
        if (id == 2) return Named{QStringLiteral("Door")};
        if (id == 6) return Named{};
        if (id == 9) return Named{QStringLiteral("Input 10")};
        return std::nullopt;
    }
    std::optional<Named> output(int64_t id) const override {
        if (id == 3) return Named{QStringLiteral("Kitchen")};
        if (id == 4) return Named{QString()};
        if (id == 7) return Named{QStringLiteral("output 8")};
        if (id == 8) return Named{QStringLiteral("Outputfan")};
        return std::nullopt;
    }
    std::optional<SensorChannel> sensorValue(int64_t sensorId, int64_t index) const override {
        if (sensorId == 3 && index == 1) return SensorChannel{3, QStringLiteral("Tank"), QStringLiteral("Temperature")};
        if (sensorId == 8 && index == 0) return SensorChannel{8, std::nullopt, std::nullopt};
        return std::nullopt;
    }
    std::optional<QList<RfCode>> rfCodes() const override {
        return QList<RfCode>{{7, 111, QStringLiteral("Gate")}, {std::nullopt, 222, QStringLiteral("RF 222")}};
    }
    QList<SecuritySensor> securitySensors() const override {
        return {{333, QStringLiteral("Window")}, {444, std::nullopt}};
    }
    std::optional<QString> securityStateLabel(int64_t s) const override {
        if (s == 1) return QStringLiteral("Armed");
        return std::nullopt;
    }
    std::optional<QString> securityRuntimeLabel(int64_t s) const override {
        if (s == 2) return QStringLiteral("Alarm");
        return std::nullopt;
    }
    std::optional<QString> scheduleNameForUi(int64_t id) const override {
        if (id == 1) return QStringLiteral("Morning");
        if (id == 2) return QStringLiteral("Schedule 3");
        return std::nullopt;
    }
    std::optional<Named> scene(int64_t id) const override {
        if (id == 5) return Named{QStringLiteral("Night")};
        if (id == 6) return Named{};
        if (id == 8) return Named{QStringLiteral("Scenario 9")};
        return std::nullopt;
    }
};

}  // namespace halvo::test
