/*
 * Keeps home locations, the modules assigned to them and the view settings of each scope
 * consistent, as values that are copied and then changed. Stored or synced JSON is read leniently
 * and then passes through normalized, which sorts and renumbers the locations before it drops
 * whatever refers to a location that is gone. The change methods mostly start from touch and keep
 * only the rules their own change affects. The queries therefore check ids against the current
 * locations again. Module ids are compared in the form normalizeMid gives.
 */
#include "core/prefs/HomeLocationsPrefs.h"

#include "core/json/JsonWrite.h"
#include "core/time/Clock.h"

#include <array>

namespace halvo {

namespace {
// Must stand in the order of the HomeLocationSortMode enumerators: fromStored casts an index to
// the enum, and name uses the enum as an index.
const std::array<const char*, 4> kSortModeNames = {"manual", "name", "type", "status"};

int64_t nowMs() { return Clock::defaultClock().nowMs(); }

// Text of any stored value: a text as it is, absent or null empty, anything else its JSON text.
QString textOf(const Json* v) {
    if (!v || v->is_null()) return QString();
    if (v->is_string()) return toQ(v->get<std::string>());
    return dumpJsonQ(*v);
}

// Non-empty texts of a list, first occurrence of each kept.
QStringList distinctTexts(const Json& list) {
    QStringList out;
    for (const Json& v : list) {
        const QString t = textOf(&v);
        if (!t.isEmpty() && !out.contains(t)) out.append(t);
    }
    return out;
}

// Ids are normalized before the duplicate test, so "velto-5" and "5" count as the same module. Ids
// that end up empty are dropped in either mode.
QStringList normalizedMids(const QStringList& mids, bool dropDuplicates) {
    QStringList out;
    for (const QString& m : mids) {
        const QString n = HomeLocationsPrefs::normalizeMid(m);
        if (n.isEmpty() || (dropDuplicates && out.contains(n))) continue;
        out.append(n);
    }
    return out;
}

// When two records share an id, the first usable one wins; an entry that fromMap refuses does not
// block a later one with the same id.
QList<HomeLocation> readLocations(const Json* list) {
    QList<HomeLocation> out;
    if (!list || !list->is_array()) return out;
    QSet<QString> seen;
    for (const Json& v : *list) {
        auto loc = HomeLocation::fromMap(v);
        if (!loc || seen.contains(loc->id)) continue;
        seen.insert(loc->id);
        out.append(*loc);
    }
    return out;
}

HomeLocationsPrefs::IdLists readIdLists(const Json* map) {
    HomeLocationsPrefs::IdLists out;
    if (!map || !map->is_object()) return out;
    for (const auto& [key, value] : map->items()) {
        if (key.empty() || !value.is_array()) continue;
        const QStringList ids = distinctTexts(value);
        // Two keys can normalize to the same id, such as "velto-5" and "5". The later list then
        // replaces the earlier one but keeps its place in the order.
        if (!ids.isEmpty()) out.set(HomeLocationsPrefs::normalizeMid(toQ(key)), ids);
    }
    return out;
}

Json idListsToJson(const HomeLocationsPrefs::IdLists& lists) {
    Json m = Json::object();
    for (const auto& [key, ids] : lists) m[toStd(key)] = json::textListJson(ids);
    return m;
}

Json locationsToJson(const QList<HomeLocation>& locations) {
    Json list = Json::array();
    for (const HomeLocation& l : locations) list.push_back(l.toMap());
    return list;
}

// Makes order equal to the list position, 0 upwards without gaps. The list must already be in the
// wanted order, since nothing is sorted here.
void renumber(QList<HomeLocation>& list) {
    for (qsizetype i = 0; i < list.size(); ++i) list[i].order = i;
}
}  // namespace

namespace homeLocationSortMode {
HomeLocationSortMode fromStored(const Json* value) {
    if (!value) return HomeLocationSortMode::manual;
    if (value->is_number_integer()) {
        const auto i = json::lenientInt(value);
        // The range is tested before the cast, so 3 gives status while 4 or -1 falls through to
        // manual.
        if (i && *i >= 0 && *i < int64_t(kSortModeNames.size())) return HomeLocationSortMode(*i);
        return HomeLocationSortMode::manual;
    }
    if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        for (size_t i = 0; i < kSortModeNames.size(); ++i)
            if (s == kSortModeNames[i]) return HomeLocationSortMode(i);
    }
    return HomeLocationSortMode::manual;
}

QString name(HomeLocationSortMode mode) { return QLatin1String(kSortModeNames[size_t(mode)]); }
}  // namespace homeLocationSortMode

// The name is trimmed before the empty test, so a blank one is refused; the id is taken untrimmed.
// The ids "all" and "unassigned" are refused because scopes and location ids share one text space,
// and such a location could not be told from the built-in scope.
std::optional<HomeLocation> HomeLocation::fromMap(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const QString id = textOf(json::find(value, "id"));
    const QString name = textOf(json::find(value, "name")).trimmed();
    if (id.isEmpty() || name.isEmpty() || homeLocationScope::isBuiltIn(id)) return std::nullopt;
    HomeLocation l;
    l.id = id;
    l.name = name;
    l.order = json::lenientInt(value, "order").value_or(0);
    // A record without a usable time counts as created and updated at the moment of reading.
    l.createdAtMs = json::lenientInt(value, "createdAtMs").value_or(nowMs());
    l.updatedAtMs = json::lenientInt(value, "updatedAtMs").value_or(nowMs());
    return l;
}

Json HomeLocation::toMap() const {
    Json m = Json::object();
    m["id"] = toStd(id);
    m["name"] = toStd(name);
    m["order"] = order;
    m["createdAtMs"] = createdAtMs;
    m["updatedAtMs"] = updatedAtMs;
    return m;
}

HomeLocation HomeLocation::copyWith(std::optional<QString> name_, std::optional<int64_t> order_,
                                    std::optional<int64_t> updatedAtMs_) const {
    HomeLocation l = *this;
    if (name_) l.name = *name_;
    if (order_) l.order = *order_;
    if (updatedAtMs_) l.updatedAtMs = *updatedAtMs_;
    return l;
}

// Trimming comes first, so the prefix is also found behind blanks: " velto-12 " becomes "12".
// "Velto-12" and "x-velto-12" keep their text, because only a leading prefix in exact case is
// removed.
QString HomeLocationsPrefs::normalizeMid(const QString& mid) {
    const QString t = mid.trimmed();
    return t.startsWith(QLatin1String("velto-")) ? t.mid(6) : t;
}

void HomeLocationsPrefs::sortLocations(QList<HomeLocation>& list) {
    // With equal order, "attic" comes before "Garden", as case is ignored. The stable sort leaves
    // full ties in their list order, so repeated normalizing does not shuffle them.
    std::stable_sort(list.begin(), list.end(), [](const HomeLocation& a, const HomeLocation& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.name.toLower() < b.name.toLower();
    });
}

// The members are first read without regard to each other. Only the closing normalized call checks
// assignments, scopes and the selection against the locations, so no return after reading may skip
// it.
HomeLocationsPrefs HomeLocationsPrefs::fromMap(const Json& map) {
    HomeLocationsPrefs p;
    if (!map.is_object()) return p;
    p.locations = readLocations(json::find(map, "locations"));
    p.version = json::lenientInt(map, "version").value_or(1);
    p.updatedAtMs = json::lenientInt(map, "updatedAtMs").value_or(0);
    // A stored null gives an empty text, which names no scope; normalized then turns it into
    // "all".
    if (const Json* sel = json::find(map, "selectedLocationId")) p.selectedLocationId = textOf(sel);
    p.moduleLocationIdsByMid = readIdLists(json::find(map, "moduleLocationIdsByMid"));
    p.manualOrderByScope = readIdLists(json::find(map, "manualOrderByScope"));
    if (const Json* modes = json::find(map, "sortModeByScope"); modes && modes->is_object()) {
        for (const auto& [key, value] : modes->items())
            if (!key.empty()) p.sortModeByScope.set(toQ(key), homeLocationSortMode::fromStored(&value));
    }
    return p.normalized();
}

// updatedAtMs is left out along with the view settings, so picking a scope or sort mode changes
// the time stamp but not this map.
Json HomeLocationsPrefs::toSyncedMap() const {
    Json m = Json::object();
    m["version"] = version;
    m["locations"] = locationsToJson(locations);
    m["moduleLocationIdsByMid"] = idListsToJson(moduleLocationIdsByMid);
    return m;
}

Json HomeLocationsPrefs::toMap() const {
    Json m = toSyncedMap();
    m["selectedLocationId"] = toStd(selectedLocationId);
    Json modes = Json::object();
    for (const auto& [scope, mode] : sortModeByScope) modes[toStd(scope)] = toStd(homeLocationSortMode::name(mode));
    m["sortModeByScope"] = std::move(modes);
    m["manualOrderByScope"] = idListsToJson(manualOrderByScope);
    m["updatedAtMs"] = updatedAtMs;
    return m;
}

// Locations and assignments are replaced, not merged: a key that is absent or of the wrong type
// empties that part. The version changes only when a number is given. The selection, sort modes,
// manual orders and updatedAtMs come from this value, and normalized then drops those view
// settings whose location is no longer there.
HomeLocationsPrefs HomeLocationsPrefs::withSyncedMap(const Json& synced) const {
    HomeLocationsPrefs p = *this;
    // A named object, since s may refer to it until the end of the method.
    const Json empty = Json::object();
    const Json& s = synced.is_object() ? synced : empty;
    if (const Json* v = json::find(s, "version"); v && v->is_number())
        p.version = json::lenientInt(v).value_or(version);
    p.locations = readLocations(json::find(s, "locations"));
    p.moduleLocationIdsByMid = readIdLists(json::find(s, "moduleLocationIdsByMid"));
    return p.normalized();
}

// The set of valid ids is taken once the locations are final, and every later step filters against
// it. updatedAtMs is not touched, so normalizing does not count as a change by the user.
HomeLocationsPrefs HomeLocationsPrefs::normalized() const {
    HomeLocationsPrefs p = *this;
    sortLocations(p.locations);
    renumber(p.locations);
    const QSet<QString> valid = p.locationIds();

    p.moduleLocationIdsByMid = {};
    // Reads the lists of this object while filling the cleared ones of the copy. An assignment
    // left without a valid id is dropped, which makes the module unassigned.
    for (const auto& [mid, ids] : moduleLocationIdsByMid) {
        const QString key = normalizeMid(mid);
        if (key.isEmpty()) continue;
        QStringList kept;
        for (const QString& id : ids)
            if (valid.contains(id) && !kept.contains(id)) kept.append(id);
        if (!kept.isEmpty()) p.moduleLocationIdsByMid.set(key, kept);
    }

    // Settings for "unassigned" are kept even while there are no locations, so they are there
    // again once one is added. The selection below is stricter and goes through scopeExists.
    auto validScope = [&](const QString& scope) {
        return homeLocationScope::isBuiltIn(scope) || valid.contains(scope);
    };
    p.sortModeByScope.removeIf([&](const auto& e) { return !validScope(e.first); });
    p.manualOrderByScope.removeIf([&](const auto& e) { return !validScope(e.first); });
    for (auto& entry : p.manualOrderByScope) entry.second = normalizedMids(entry.second, true);

    if (!p.scopeExists(p.selectedLocationId)) p.selectedLocationId = homeLocationScope::all;
    return p;
}

// Replaces just the members given, without stamping the time or normalizing. Callers who pass new
// locations have to call normalized themselves if assignments and scopes should follow.
HomeLocationsPrefs HomeLocationsPrefs::copyWith(
    std::optional<QList<HomeLocation>> locations_, std::optional<IdLists> moduleLocationIdsByMid_,
    std::optional<QString> selectedLocationId_,
    std::optional<InsertionOrderedMap<HomeLocationSortMode>> sortModeByScope_,
    std::optional<IdLists> manualOrderByScope_, std::optional<int64_t> updatedAtMs_) const {
    HomeLocationsPrefs p = *this;
    if (locations_) p.locations = std::move(*locations_);
    if (moduleLocationIdsByMid_) p.moduleLocationIdsByMid = std::move(*moduleLocationIdsByMid_);
    if (selectedLocationId_) p.selectedLocationId = std::move(*selectedLocationId_);
    if (sortModeByScope_) p.sortModeByScope = std::move(*sortModeByScope_);
    if (manualOrderByScope_) p.manualOrderByScope = std::move(*manualOrderByScope_);
    if (updatedAtMs_) p.updatedAtMs = *updatedAtMs_;
    return p;
}

HomeLocationsPrefs HomeLocationsPrefs::touch() const {
    HomeLocationsPrefs p = *this;
    p.updatedAtMs = nowMs();
    return p;
}

// The scope is stored without a check; effectiveSelectedLocationId falls back to "all" when it
// does not exist.
HomeLocationsPrefs HomeLocationsPrefs::withSelectedLocation(const QString& scope) const {
    HomeLocationsPrefs p = touch();
    p.selectedLocationId = scope;
    return p;
}

HomeLocationsPrefs HomeLocationsPrefs::withSortMode(const QString& scope, HomeLocationSortMode mode) const {
    HomeLocationsPrefs p = touch();
    p.sortModeByScope.set(scope, mode);
    return p;
}

// Duplicates are kept here: "velto-5", "7", "5" is stored as 5, 7, 5. Sorting looks up the first
// position, so module 5 still comes first, and a later normalized call drops the repeat.
HomeLocationsPrefs HomeLocationsPrefs::withManualOrder(const QString& scope, const QStringList& mids) const {
    HomeLocationsPrefs p = touch();
    p.manualOrderByScope.set(scope, normalizedMids(mids, false));
    return p;
}

// Replaces the module's whole assignment. Unknown and repeated ids are skipped and the caller's
// order is kept. If nothing remains the entry is removed, not stored empty, just as normalized
// would do.
HomeLocationsPrefs HomeLocationsPrefs::setModuleLocationIds(const QString& mid, const QStringList& ids) const {
    HomeLocationsPrefs p = touch();
    const QSet<QString> valid = locationIds();
    QStringList kept;
    for (const QString& id : ids)
        if (valid.contains(id) && !kept.contains(id)) kept.append(id);
    const QString key = normalizeMid(mid);
    if (kept.isEmpty()) p.moduleLocationIdsByMid.remove(key);
    else p.moduleLocationIdsByMid.set(key, kept);
    return p;
}

// The time stamp comes from withoutModuleInManualOrders, which starts with touch.
HomeLocationsPrefs HomeLocationsPrefs::removeModule(const QString& mid) const {
    HomeLocationsPrefs p = withoutModuleInManualOrders(mid);
    p.moduleLocationIdsByMid.remove(normalizeMid(mid));
    return p;
}

HomeLocationsPrefs HomeLocationsPrefs::withoutModuleInManualOrders(const QString& mid) const {
    HomeLocationsPrefs p = touch();
    const QString key = normalizeMid(mid);
    // Stored ids are normalized for the comparison as well, because copyWith can bring in lists
    // that never were. A list that becomes empty stays under its scope and then acts like no
    // manual order.
    for (auto& entry : p.manualOrderByScope)
        entry.second.removeIf([&](const QString& m) { return normalizeMid(m) == key; });
    return p;
}

// Removes the location together with everything that refers to it, so the result needs no
// normalized call for this id.
HomeLocationsPrefs HomeLocationsPrefs::deleteLocation(const QString& locationId) const {
    HomeLocationsPrefs p = touch();
    p.locations.removeIf([&](const HomeLocation& l) { return l.id == locationId; });
    // Closes the gap: after 0, 1, 2 lose the middle one, the rest become 0 and 1.
    renumber(p.locations);
    // The id has to leave the lists first; only then can the next line find the modules that have
    // no location left.
    for (auto& entry : p.moduleLocationIdsByMid) entry.second.removeAll(locationId);
    p.moduleLocationIdsByMid.removeIf([](const auto& e) { return e.second.isEmpty(); });
    p.sortModeByScope.remove(locationId);
    p.manualOrderByScope.remove(locationId);
    if (p.selectedLocationId == locationId) p.selectedLocationId = homeLocationScope::all;
    return p;
}

// Replaces the location with the same id or adds it, then sorts and renumbers. With Kitchen at 0
// and Garden at 1, a new Attic with order 0 ties with Kitchen, wins by name, and the orders become
// Attic 0, Kitchen 1, Garden 2.
HomeLocationsPrefs HomeLocationsPrefs::upsertLocation(const HomeLocation& location,
                                                      std::optional<int64_t> nowMs_) const {
    // Taken once, so the location and the whole value carry the same time, whether it was passed
    // in or read from the clock.
    const int64_t now = nowMs_.value_or(nowMs());
    HomeLocationsPrefs p = *this;
    const HomeLocation stamped = location.copyWith(std::nullopt, std::nullopt, now);
    auto it = std::find_if(p.locations.begin(), p.locations.end(),
                           [&](const HomeLocation& l) { return l.id == location.id; });
    if (it != p.locations.end()) *it = stamped;
    else p.locations.append(stamped);
    sortLocations(p.locations);
    renumber(p.locations);
    p.updatedAtMs = now;
    return p;
}

// Sorts a copy, since locations set through copyWith may be in any order.
QList<HomeLocation> HomeLocationsPrefs::orderedLocations() const {
    QList<HomeLocation> list = locations;
    sortLocations(list);
    return list;
}

QSet<QString> HomeLocationsPrefs::locationIds() const {
    QSet<QString> ids;
    for (const HomeLocation& l : locations) ids.insert(l.id);
    return ids;
}

bool HomeLocationsPrefs::scopeExists(const QString& scope) const {
    if (scope == homeLocationScope::all) return true;
    // Without locations every module would be unassigned, so this scope exists only beside at
    // least one location.
    if (scope == homeLocationScope::unassigned) return hasLocations();
    return locationIds().contains(scope);
}

// Resolves the stored selection for reading and leaves the member as it is.
QString HomeLocationsPrefs::effectiveSelectedLocationId() const {
    if (!hasLocations() || !scopeExists(selectedLocationId)) return homeLocationScope::all;
    return selectedLocationId;
}

HomeLocationSortMode HomeLocationsPrefs::sortModeForScope(const QString& scope) const {
    const HomeLocationSortMode* m = sortModeByScope.find(scope);
    return m ? *m : HomeLocationSortMode::manual;
}

QStringList HomeLocationsPrefs::manualOrderForScope(const QString& scope) const {
    const QStringList* l = manualOrderByScope.find(scope);
    return l ? *l : QStringList();
}

// Filters against the current locations, so an id whose location was taken out through copyWith is
// not reported. An unknown module gives an empty list.
QStringList HomeLocationsPrefs::locationIdsForModule(const QString& mid) const {
    const QStringList* ids = moduleLocationIdsByMid.find(normalizeMid(mid));
    if (!ids) return {};
    const QSet<QString> valid = locationIds();
    QStringList out;
    for (const QString& id : *ids)
        if (valid.contains(id)) out.append(id);
    return out;
}

// Without locations each module matches whatever the scope is, so an outdated scope cannot empty
// the home screen. Otherwise "unassigned" takes the modules with no valid location, and a module
// with two locations shows up in both scopes.
bool HomeLocationsPrefs::moduleMatchesScope(const QString& mid, const QString& scope) const {
    if (!hasLocations() || scope == homeLocationScope::all) return true;
    const QStringList ids = locationIdsForModule(mid);
    if (scope == homeLocationScope::unassigned) return ids.isEmpty();
    return ids.contains(scope);
}

}  // namespace halvo
