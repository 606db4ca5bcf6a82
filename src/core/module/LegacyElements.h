#pragma once
// The outputs, inputs and water-level sensor of a generation-0 module, derived from its
// configuration and its last state (none stored yet: every output and input reads off).
#include "core/module/ConfigM.h"
#include "core/module/ModuleDOut.h"
#include "core/module/StateM.h"

namespace halvo::legacy {

std::optional<QList<ModuleDOut>> douts(const ConfigM& config, const StateM* state);
QList<ModuleDIn> dins(const ConfigM& config, const StateM* state);
std::optional<ModuleSensorV0> sensor(const ConfigM& config, const StateM* state);

}  // namespace halvo::legacy
