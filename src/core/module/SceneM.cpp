/*
 * Reads and writes scenes together with their list of output states. SceneM::fromMap hands the "o"
 * list to tolistAt, which builds the SceneOutputM items, and toMap puts them back through mapList.
 * The scene's id is inherited from Document, so the defaulted == covers it too.
 */
#include "core/module/SceneM.h"

#include "core/json/JsonWrite.h"
#include "core/json/ToList.h"
#include "core/util/AppError.h"
#include "core/util/TextForm.h"

namespace halvo {

SceneOutputM SceneOutputM::fromMap(const Json& map) {
    json::requireObject(map, "scene output");
    SceneOutputM o;
    o.id = json::optInt(map, "i");
    o.t = json::optInt(map, "t");
    o.v = json::optInt(map, "v");
    return o;
}

Json SceneOutputM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    json::putOpt(m, "t", t);
    json::putOpt(m, "v", v);
    return m;
}

QString SceneOutputM::toString() const {
    return QStringLiteral("O{id: %1, type: %2, value: %3}").arg(text::of(id), text::of(t), text::of(v));
}

SceneM SceneM::fromMap(const Json& map) {
    json::requireObject(map, "scene");
    SceneM s;
    s.id = json::optInt(map, "i");
    s.name = json::optText(map, "n");
    s.enabled = json::optInt(map, "e");
    // A scene without outputs holds an empty list rather than none, and toMap writes "o" in either
    // case.
    s.outputs = tolistAt<SceneOutputM>(map, "o").value_or(QList<SceneOutputM>{});
    return s;
}

Json SceneM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    json::putNonEmpty(m, "n", name);
    json::putOrNull(m, "e", enabled);
    m["o"] = json::mapList(outputs);
    return m;
}

SceneM SceneM::copyWith(std::optional<QString> newName) const {
    SceneM s = *this;  // QList copies are the scene's own once changed
    // No argument means keep the current name, so this call cannot remove a name; an empty string
    // that is passed in does replace it.
    if (newName) s.name = std::move(newName);
    return s;
}

QString SceneM::toString() const {
    QStringList outs;
    for (const SceneOutputM& o : outputs) outs << o.toString();
    return QStringLiteral("SceneM{id: %1, name: %2, enabled: %3, outputs: [%4]}")
        .arg(text::of(id), text::of(name), text::of(enabled), outs.join(QLatin1String(", ")));
}

}  // namespace halvo
