#pragma once
// The outputs, inputs and legacy water-level sensor of a module as the screens list them,
// and how a generation-0 module's are derived from its configuration and state.
#include "core/module/CIcon.h"
#include "core/module/GroupM.h"
#include "core/module/ISwitchType.h"
#include "core/module/ModuleType.h"
#include "core/module/RelayM.h"
#include "core/module/StateM.h"

namespace halvo {

struct ModuleDOut {
    int64_t id = 0;
    std::optional<QString> name;
    const CIcon* icon = nullptr;
    int state = 0;
    std::optional<int64_t> inv;
    std::optional<int64_t> ss;
    std::optional<int64_t> hd;
    std::optional<int64_t> ul;
    const GroupM* group = nullptr;  // the group record holding this output, shared

    // The name, or the 1-based output number when there is none.
    QString to_string_for_ui() const;
    QString toString() const;
    // Icons and groups compare by identity.
    bool operator==(const ModuleDOut&) const = default;
};
size_t qHash(const ModuleDOut& d, size_t seed = 0);

// Inputs and the legacy sensor have no value equality: each object is only itself.
struct ModuleDIn {
    int64_t id = 0;
    std::optional<QString> name;
    int state = 0;
    const CIcon* icon = nullptr;
    std::optional<ISwitchType> switchType;
    std::optional<int64_t> o;
    std::optional<int64_t> inv;
    std::optional<int64_t> it;
};

struct ModuleSensorV0 {
    int64_t id = 1;
    std::optional<QString> name;
    double value = 0;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<NivoType> tankType;
    std::optional<NivoDataFlag_t> flag;  // "sensor0_flag", the reading's status
    bool operator==(const ModuleSensorV0&) const = default;
};

namespace legacy {

// A peer's count beyond this is not a module we can show; it is cut here so a hostile
// count cannot exhaust memory.
inline constexpr int64_t MaxElements = 256;

// Outputs from the configuration's "rc" and "relays" and the state's "douts" bit mask;
// none when the count is absent or 0.
std::optional<QList<ModuleDOut>> douts(std::optional<int64_t> rc, const std::optional<QList<RelayM>>& relays,
                                       std::optional<int64_t> doutsMask);
// Inputs from "ic", "inputs" and "dins"; inputs without an entry are named "WTF" with the
// default input icon.
QList<ModuleDIn> dins(std::optional<int64_t> ic, const std::optional<QList<InputM>>& inputs,
                      std::optional<int64_t> dinsMask);
// The water-level sensor when the state carries "sensor0".
std::optional<ModuleSensorV0> sensor(std::optional<double> sensor0, std::optional<double> nivoMin,
                                     std::optional<double> nivoMax, std::optional<int64_t> nivoType,
                                     std::optional<NivoDataFlag_t> flag);
// Bit `bit` of a mask; bits of 64 or more read as off.
int bitOf(std::optional<int64_t> mask, int64_t bit);

}  // namespace legacy
}  // namespace halvo
