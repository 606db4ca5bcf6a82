#pragma once
// Output and input entries of a generation-0 configuration ("relays", "inputs"). They have
// no id: the position in the list is the output or input number.
#include "core/module/CIcon.h"
#include "core/module/ISwitchType.h"

namespace halvo {

struct RelayM {
    std::optional<QString> name;      // "n"
    const CIcon* icon = nullptr;      // "ic"
    std::optional<double> thresh;     // "thr"
    std::optional<double> hyst;       // "hys"
    int64_t ac = 0;                   // "ac": an AutoCont_t code, absent reads as 0
    std::optional<int64_t> inv;       // "inv"
    std::optional<int64_t> d;         // "d", carried unchanged
    std::optional<int64_t> offDelay;  // "off_delay", carried unchanged

    static RelayM fromMap(const Json& map);
    Json toMap() const;
    QString toJson() const { return dumpJsonQ(toMap()); }
    RelayM copyWith() const { return *this; }
    QString toString() const;
    std::optional<AutoCont_t> autoControl() const { return AutoCont_t::fromInt(ac); }
    bool operator==(const RelayM& o) const = default;
};

struct InputM {
    std::optional<QString> name;           // "n"
    const CIcon* icon = nullptr;           // "ic"
    int64_t t = 0;                         // "t": ISwitchType code, absent or null reads as 0
    std::optional<int64_t> boundOutputId;  // "o"
    std::optional<int64_t> inv;            // "inv"
    std::optional<int64_t> it;             // "it"

    static InputM fromMap(const Json& map);
    Json toMap() const;
    InputM copyWith() const { return *this; }
    QString toString() const;
    std::optional<ISwitchType> switchType() const { return ISwitchType::fromInt(t); }
    bool operator==(const InputM& o) const = default;
};

size_t qHash(const RelayM& r, size_t seed = 0);
size_t qHash(const InputM& in, size_t seed = 0);

}  // namespace halvo
