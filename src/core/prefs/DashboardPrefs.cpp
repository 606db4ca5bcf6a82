/*
 * Converts the dashboard's choices between JSON and values, and derives changed copies of them.
 * Reading runs from DashboardPrefs::fromMap down through rooms to single item references; a bad
 * reference or room is dropped alone, while the rest is kept. toMap goes down the same levels.
 * copyWith and withoutModule work on a copy and leave the object they are called on as it was.
 */
#include "core/prefs/DashboardPrefs.h"

#include "core/json/JsonWrite.h"

#include <QSet>

namespace halvo {

namespace {
// Absent keys, other JSON types and empty texts all give nothing, so the callers need one test to
// refuse an incomplete record.
std::optional<QString> nonEmptyText(const Json& map, const char* key) {
    const Json* v = json::find(map, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) return std::nullopt;
    return toQ(v->get<std::string>());
}

// Keeps the stored order and the first reference of each key; a list that is absent or of another
// type reads as empty. Duplicates are judged within one list, so a favorite may also sit in a
// room.
QList<DashboardItemRef> readRefs(const Json* list) {
    QList<DashboardItemRef> out;
    if (!list || !list->is_array()) return out;
    QSet<QString> seen;
    for (const Json& v : *list) {
        auto ref = DashboardItemRef::fromMap(v);
        if (!ref) continue;
        if (seen.contains(ref->key())) continue;
        seen.insert(ref->key());
        out.append(*ref);
    }
    return out;
}

Json refsToJson(const QList<DashboardItemRef>& refs) {
    Json list = Json::array();
    for (const auto& r : refs) list.push_back(r.toMap());
    return list;
}
}  // namespace

// With type "output", mid "velto-12", id 3 and no id2 this gives "output|velto-12|3|". An id of 0
// is written as 0 and so differs from an absent one. The mid goes in as stored, so "velto-12" and
// "12" make different keys.
QString DashboardItemRef::key() const {
    return type + u'|' + mid + u'|' + (id ? QString::number(*id) : QString()) + u'|' +
           (id2 ? QString::number(*id2) : QString());
}

std::optional<DashboardItemRef> DashboardItemRef::fromMap(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto type = nonEmptyText(value, "type");
    auto mid = nonEmptyText(value, "mid");
    if (!type || !mid) return std::nullopt;
    return DashboardItemRef{*type, *mid, json::lenientInt(value, "id"), json::lenientInt(value, "id2")};
}

Json DashboardItemRef::toMap() const {
    Json m = Json::object();
    m["type"] = toStd(type);
    m["mid"] = toStd(mid);
    json::putOpt(m, "id", id);
    json::putOpt(m, "id2", id2);
    return m;
}

// A room needs both id and name, but its items may be missing or partly unreadable: readRefs then
// returns what it could read, and the room stays.
std::optional<DashboardRoom> DashboardRoom::fromMap(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto id = nonEmptyText(value, "id");
    auto name = nonEmptyText(value, "name");
    if (!id || !name) return std::nullopt;
    return DashboardRoom{*id, *name, readRefs(json::find(value, "items"))};
}

Json DashboardRoom::toMap() const {
    Json m = Json::object();
    m["id"] = toStd(id);
    m["name"] = toStd(name);
    m["items"] = refsToJson(items);
    return m;
}

// The id cannot be changed here, so the copy still stands for the same room.
DashboardRoom DashboardRoom::copyWith(std::optional<QString> newName,
                                      std::optional<QList<DashboardItemRef>> newItems) const {
    return DashboardRoom{id, newName ? *newName : name, newItems ? *newItems : items};
}

// Also the list of known section names: fromMap drops stored names that are not in it. A new
// section has to be added here to survive reading.
QStringList DashboardPrefs::defaultSectionOrder() {
    return {QStringLiteral("alerts"),   QStringLiteral("favorites"), QStringLiteral("rooms"),
            QStringLiteral("security"), QStringLiteral("water"),     QStringLiteral("watering"),
            QStringLiteral("controls"), QStringLiteral("allModules")};
}

DashboardPrefs DashboardPrefs::fromMap(const Json& map) {
    DashboardPrefs p;
    const QStringList all = defaultSectionOrder();
    if (const Json* order = json::optList(map, "sectionOrder")) {
        // Known names keep their stored order and the missing ones follow in default order. Stored
        // "water", "foo", "alerts" becomes water, alerts, favorites, rooms, security, watering,
        // controls, allModules.
        QStringList out;
        for (const QString& s : json::textList(*order))
            if (all.contains(s)) out << s;
        for (const QString& s : all)
            if (!out.contains(s)) out << s;
        p.sectionOrder = out;
    }
    p.version = json::lenientInt(map, "version").value_or(1);
    p.favorites = readRefs(json::find(map, "favorites"));
    if (const Json* rooms = json::find(map, "rooms"); rooms && rooms->is_array()) {
        for (const Json& v : *rooms)
            if (auto room = DashboardRoom::fromMap(v)) p.rooms.append(*room);
    }
    // Unlike sectionOrder, these names are not checked against the known sections.
    if (const Json* hidden = json::optList(map, "hiddenSections")) p.hiddenSections = json::textList(*hidden);
    return p;
}

Json DashboardPrefs::toMap() const {
    Json m = Json::object();
    m["version"] = version;
    m["favorites"] = refsToJson(favorites);
    Json rs = Json::array();
    for (const auto& r : rooms) rs.push_back(r.toMap());
    m["rooms"] = std::move(rs);
    m["sectionOrder"] = json::textListJson(sectionOrder);
    m["hiddenSections"] = json::textListJson(hiddenSections);
    return m;
}

DashboardPrefs DashboardPrefs::copyWith(std::optional<QList<DashboardItemRef>> newFavorites,
                                        std::optional<QList<DashboardRoom>> newRooms,
                                        std::optional<QStringList> newSectionOrder,
                                        std::optional<QStringList> newHiddenSections) const {
    DashboardPrefs p = *this;
    if (newFavorites) p.favorites = *newFavorites;
    if (newRooms) p.rooms = *newRooms;
    if (newSectionOrder) p.sectionOrder = *newSectionOrder;
    if (newHiddenSections) p.hiddenSections = *newHiddenSections;
    return p;
}

// The prefix need not lead: "x-velto-7" becomes "x-7". Only the first one goes, so "velto-velto-7"
// becomes "velto-7". The 6 is the length of "velto-".
QString DashboardPrefs::normalizeMid(const QString& mid) {
    QString out = mid;
    const qsizetype at = out.indexOf(QLatin1String("velto-"));
    if (at >= 0) out.remove(at, 6);
    return out;
}

// Both sides of the comparison are normalized, so removing "12" also drops references stored as
// "velto-12". The stored mids of the references that stay are not rewritten.
DashboardPrefs DashboardPrefs::withoutModule(const QString& mid) const {
    const QString target = normalizeMid(mid);
    auto keep = [&](const QList<DashboardItemRef>& refs) {
        QList<DashboardItemRef> out;
        for (const auto& r : refs)
            if (normalizeMid(r.mid) != target) out.append(r);
        return out;
    };
    DashboardPrefs p = *this;
    p.favorites = keep(favorites);
    for (auto& room : p.rooms) room.items = keep(room.items);
    return p;
}

}  // namespace halvo
