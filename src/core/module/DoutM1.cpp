/*
 * Reads and writes one output's map, keeping the startup, hide and lock settings as plain integers
 * so that a value without a meaning here survives a load and save.
 */
#include "core/module/DoutM1.h"

#include "core/json/JsonWrite.h"
#include "core/module/ElementId.h"
#include "core/util/TextForm.h"

namespace halvo {

DoutM1 DoutM1::fromMap(const Json& map) {
    json::requireObject(map, "dout");
    DoutM1 d;
    d.id = optElementId(map, "i");
    d.name = json::optText(map, "n");
    // A code such as 7 is kept and written back as it came, although startupState() gives nothing
    // for it.
    d.ss = json::optInt(map, "ss");
    d.icon = CIcon::fromMapKey(map, "ic");
    d.inv = json::optInt(map, "inv");
    d.hd = json::optInt(map, "hd");
    d.ul = json::optInt(map, "ul");
    return d;
}

Json DoutM1::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    json::putOpt(m, "n", name);
    json::putOpt(m, "ss", ss);
    if (icon) m["ic"] = icon->id;
    json::putOpt(m, "inv", inv);
    json::putOpt(m, "hd", hd);
    json::putOpt(m, "ul", ul);
    return m;
}

QString DoutM1::toString() const {
    return QStringLiteral("DoutM1{id: %1, name: %2, icon: %3}")
        .arg(text::of(id), text::of(name), icon ? QString::number(icon->id) : QStringLiteral("null"));
}

}  // namespace halvo
