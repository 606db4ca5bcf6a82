#pragma once
// Scenes: named sets of output states a generation-1 module applies together
// (collection "scenes"). Editors work on copies.
#include "core/module/Document.h"

#include <QList>

namespace halvo {

struct SceneOutputM {
    std::optional<int64_t> id;  // "i": output id
    std::optional<int64_t> t;   // "t": kind of target, 1 = output
    std::optional<int64_t> v;   // "v": 0 off, anything else on

    static SceneOutputM fromMap(const Json& map);
    Json toMap() const;
    SceneOutputM copyWith() const { return *this; }
    QString toString() const;
    bool operator==(const SceneOutputM&) const = default;
};

struct SceneM : Document {
    std::optional<QString> name;     // "n"
    std::optional<int64_t> enabled;  // "e"
    QList<SceneOutputM> outputs;     // "o"

    static SceneM fromMap(const Json& map);
    Json toMap() const;
    // A new scene with the same id and flag, the given name or the current one, and its own
    // copies of the output states.
    SceneM copyWith(std::optional<QString> newName = std::nullopt) const;
    QString toString() const;
    bool operator==(const SceneM&) const = default;
};

}  // namespace halvo
