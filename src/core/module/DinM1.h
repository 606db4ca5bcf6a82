#pragma once
// One input of a generation-1 module (collection "dins"): the settings of a legacy input
// entry plus the item id.
#include "core/module/Document.h"
#include "core/module/RelayM.h"

namespace halvo {

struct DinM1 : Document, InputM {
    static DinM1 fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;

    // Two inputs with the same settings are equal whatever their ids.
    bool operator==(const DinM1& o) const { return InputM::operator==(o); }
};

// Like equality, the id takes no part.
inline size_t qHash(const DinM1& d, size_t seed = 0) { return qHash(static_cast<const InputM&>(d), seed); }

}  // namespace halvo
