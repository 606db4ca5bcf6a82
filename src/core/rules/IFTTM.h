#pragma once
// An if-then rule of a module (collection "ifts"): condition groups (all conditions of a
// group must hold; any group fires the rule) and the actions run in order.
#include "core/module/Document.h"
#include "core/rules/IfBase.h"
#include "core/rules/ThenBase.h"

namespace halvo {

class IFTTM : public Document {
public:
    std::optional<QString> name;  // "n"
    std::optional<int64_t> e;     // "e": 1 enabled
    std::optional<int64_t> rp;    // "rp": repeat period in seconds; 0 or absent = none
    QList<QList<IfPtr>> ifs;
    QList<ThenPtr> thens;

    // Reads a rule map; a wrong-kind "n" or "e", or any condition or action that fails,
    // fails the whole rule.
    static IFTTM fromMap(const Json& map);
    Json toMap() const;
    // The element of "iftts" that generation-0 modules take: "i" → "id" and "i2" → "id2" at
    // every depth, nulls removed at every depth.
    Json toMap_v0() const;
    QString toString() const;

    // A copy whose conditions and actions are copies too, for editors.
    IFTTM deepCopy() const;

    // Rules are the same rule when their ids are equal.
    bool operator==(const IFTTM& o) const { return id == o.id; }

    // The legacy key renaming and null pruning, applied to any map or list.
    static Json toLegacy(const Json& value);
};

}  // namespace halvo
