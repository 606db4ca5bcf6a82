/*
 * Answers the lookups of rule texts by searching the lists of the module view model held by this
 * object. The id lookups scan from the start and take the first match, and an id without a match
 * gives none, so the caller can tell a missing element from an unnamed one. Lists are copied into
 * the plain records of RuleTextContext.
 */
#include "core/module/ModuleRuleText.h"

namespace halvo {

std::optional<RuleTextContext::Named> ModuleRuleText::input(int64_t id) const {
    // An input that exists but has no name still gives a Named, with an empty name inside; none is
    // kept for an id that no input has.
    if (const ModuleDIn* in = m_module.getDinById(id)) return Named{in->name};
    return std::nullopt;
}

std::optional<RuleTextContext::Named> ModuleRuleText::output(int64_t id) const {
    if (const auto out = m_module.getSwichById(id)) return Named{out->name};
    return std::nullopt;
}

std::optional<RuleTextContext::SensorChannel> ModuleRuleText::sensorValue(int64_t sensorId, int64_t index) const {
    for (const SensorValueVM& v : m_module.sensors_value_vms()) {
        // The index is the value's position within its own sensor, so both numbers must match to
        // pick one channel.
        if (v.sensorId != sensorId || v.valueIndex != index) continue;
        SensorChannel ch;
        ch.sensorId = v.sensorId;
        ch.sensorName = v.name;
        // A value without a type is still returned, with its type name left unset.
        if (v.type) ch.typeName = v.type->toStringFa();
        return ch;
    }
    return std::nullopt;
}

std::optional<QList<RuleTextContext::RfCode>> ModuleRuleText::rfCodes() const {
    // An absent list stays absent, while a list that is present but empty comes back as an empty
    // list.
    if (!m_module.rfs) return std::nullopt;
    QList<RfCode> out;
    out.reserve(m_module.rfs->size());
    for (const RFCodeM& c : *m_module.rfs) out.append(RfCode{c.rid, c.code, c.displayName()});
    return out;
}

QList<RuleTextContext::SecuritySensor> ModuleRuleText::securitySensors() const {
    QList<SecuritySensor> out;
    for (const SSSensor& s : m_module.securitySensors()) out.append(SecuritySensor{s.code, s.name});
    return out;
}

std::optional<QString> ModuleRuleText::securityStateLabel(int64_t state) const {
    if (const auto s = SSState::fromValue(state)) return s->localizedLabel();
    return std::nullopt;
}

std::optional<QString> ModuleRuleText::securityRuntimeLabel(int64_t state) const {
    if (const auto s = SSRuntimeState::fromValue(state)) return s->localizedLabel();
    return std::nullopt;
}

std::optional<QString> ModuleRuleText::scheduleNameForUi(int64_t id) const {
    for (const ScheduleM& s : m_module.schedList())
        if (s.id == id) return s.name_for_ui();
    return std::nullopt;
}

std::optional<RuleTextContext::Named> ModuleRuleText::scene(int64_t id) const {
    for (const SceneM& s : m_module.sceneList())
        if (s.id == id) return Named{s.name};
    return std::nullopt;
}

}  // namespace halvo
