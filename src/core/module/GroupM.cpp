/*
 * Converts groups and their members between a module's JSON and structs, with GroupM handing the
 * entries of "items" to GroupItemM. Both reads insist on an object and fill gaps with plain
 * defaults, so a written map has a type or a name even where the one read had none.
 */
#include "core/module/GroupM.h"

#include "core/json/JsonWrite.h"
#include "core/json/ToList.h"
#include "core/util/TextForm.h"

namespace halvo {

GroupItemM GroupItemM::fromMap(const Json& map) {
    json::requireObject(map, "group member");
    GroupItemM g;
    g.id = json::optInt(map, "i");
    g.t = json::optInt(map, "t").value_or(0);  // a member starts untyped
    g.id2 = json::optInt(map, "i2");
    return g;
}

Json GroupItemM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    m["t"] = t;
    json::putOpt(m, "i2", id2);
    return m;
}

QString GroupItemM::toString() const {
    QString s = QStringLiteral("{id: %1, type: %2").arg(text::of(id)).arg(t);
    if (id2) s += QStringLiteral(", id2: %1").arg(*id2);
    return s + u'}';
}

GroupM GroupM::fromMap(const Json& map) {
    json::requireObject(map, "group");
    GroupM g;
    g.id = json::optInt(map, "i");
    g.name = json::optText(map, "n").value_or(QString());
    g.items = tolistAt<GroupItemM>(map, "items").value_or(QList<GroupItemM>{});
    return g;
}

Json GroupM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    m["n"] = toStd(name);
    m["items"] = json::mapList(items);
    return m;
}

GroupM GroupM::copyWith(std::optional<QString> newName) const {
    GroupM g = *this;
    // An empty text counts as a given name and replaces the current one.
    if (newName) g.name = *newName;
    return g;
}

QString GroupM::toString() const {
    QStringList members;
    for (const GroupItemM& item : items) members << item.toString();
    // The three texts go in with one arg() call, so a group name holding %3 is printed as it is
    // and not filled with the members.
    return QStringLiteral("{id: %1, name: %2, items: [%3]}").arg(text::of(id), name, members.join(QLatin1String(", ")));
}

}  // namespace halvo
