/*
 * Adapts a whole configuration and state to overloads that take the single values, passing nothing
 * for the state's part when no state is stored.
 */
#include "core/module/LegacyElements.h"

namespace halvo::legacy {

namespace {
std::optional<double> real(const std::optional<int64_t>& v) {
    return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
}
}  // namespace

std::optional<QList<ModuleDOut>> douts(const ConfigM& config, const StateM* state) {
    return douts(config.relayCount, config.relays, state ? state->douts : std::nullopt);
}

QList<ModuleDIn> dins(const ConfigM& config, const StateM* state) {
    return dins(config.inputCount, config.inputs, state ? state->dins : std::nullopt);
}

std::optional<ModuleSensorV0> sensor(const ConfigM& config, const StateM* state) {
    // Unlike the outputs and inputs, the sensor cannot be made from the configuration alone, since
    // its reading comes from the state.
    if (!state) return std::nullopt;
    const auto tank = config.nivo_type ? std::optional<int64_t>(config.nivo_type->code) : std::nullopt;
    return sensor(state->sensor0, real(config.nivo_min), real(config.nivo_max), tank, state->sensor0_flag);
}

}  // namespace halvo::legacy
