#pragma once
// What rule and control texts look up, read from a module view model: the names of its
// inputs, outputs, sensor values, schedules and scenes, its learned RF codes and security
// sensors, and the labels of its security states. A rule editor hands one to the
// to_string_for_ui of conditions and actions.
#include "core/module/ModuleVM.h"
#include "core/rules/RuleTextContext.h"

namespace halvo {

class ModuleRuleText final : public RuleTextContext {
public:
    explicit ModuleRuleText(ModuleVM module) : m_module(std::move(module)) {}

    std::optional<Named> input(int64_t id) const override;
    std::optional<Named> output(int64_t id) const override;
    std::optional<SensorChannel> sensorValue(int64_t sensorId, int64_t index) const override;
    // None when the module keeps no RF code list.
    std::optional<QList<RfCode>> rfCodes() const override;
    QList<SecuritySensor> securitySensors() const override;
    // The localized labels of the arm and runtime states; none for a number no state has.
    std::optional<QString> securityStateLabel(int64_t state) const override;
    std::optional<QString> securityRuntimeLabel(int64_t state) const override;
    std::optional<QString> scheduleNameForUi(int64_t id) const override;
    std::optional<Named> scene(int64_t id) const override;

    const ModuleVM& module() const { return m_module; }

private:
    ModuleVM m_module;
};

}  // namespace halvo
