/*
 * Reads, writes and prints one input by leaving the settings to its InputM part and adding the
 * item id, stored under "i".
 */
#include "core/module/DinM1.h"

#include "core/json/JsonWrite.h"
#include "core/module/ElementId.h"
#include "core/util/TextForm.h"

namespace halvo {

DinM1 DinM1::fromMap(const Json& map) {
    DinM1 d;
    static_cast<InputM&>(d) = InputM::fromMap(map);
    d.id = optElementId(map, "i");
    return d;
}

Json DinM1::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    const Json settings = InputM::toMap();
    for (const auto& [k, v] : settings.items()) m[k] = v;
    return m;
}

QString DinM1::toString() const {
    // Takes the InputM text after its first brace, dropping the base's own heading.
    return QStringLiteral("DinM1{id: %1, %2").arg(text::of(id), InputM::toString().section(u'{', 1));
}

}  // namespace halvo
