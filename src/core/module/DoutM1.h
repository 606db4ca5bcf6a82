#pragma once
// One output of a generation-1 module (collection "douts"); the same map, with its method,
// saves the output.
#include "core/module/CIcon.h"
#include "core/module/Document.h"
#include "core/module/ISwitchType.h"

namespace halvo {

struct DoutM1 : Document {
    std::optional<QString> name;  // "n"
    std::optional<int64_t> ss;    // "ss": a RelayStartupState code
    const CIcon* icon = nullptr;  // "ic"
    std::optional<int64_t> inv;   // "inv"
    std::optional<int64_t> hd;    // "hd": exactly 1 hides the output
    std::optional<int64_t> ul;    // "ul": exactly 1 locks the output

    static DoutM1 fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;

    std::optional<RelayStartupState> startupState() const {
        return ss ? RelayStartupState::fromInt(*ss) : std::nullopt;
    }
    bool isHidden() const { return hd == 1; }
    bool isLocked() const { return ul == 1; }
    bool operator==(const DoutM1& o) const = default;
};

}  // namespace halvo
