#pragma once
// One user's home locations (kitchen, garden …), which modules sit in them, and how the
// home screen shows each scope. Values never change: every change returns a new value.
// Locations, assignments and the version travel to the backend; the selected scope, sort
// modes and manual orders stay on this computer.
#include "core/json/Json.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace halvo {

// A map that keeps its keys in insertion order; setting an existing key keeps its place.
// The stored form and the sync fingerprint depend on that order.
template <class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<QString, V>;

    const V* find(const QString& key) const {
        for (const Entry& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    void set(const QString& key, V value) {
        for (Entry& e : m_entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        m_entries.append({key, std::move(value)});
    }
    bool remove(const QString& key) {
        return m_entries.removeIf([&](const Entry& e) { return e.first == key; }) > 0;
    }
    template <class Pred>
    void removeIf(Pred pred) {
        m_entries.removeIf(pred);
    }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    bool operator==(const InsertionOrderedMap&) const = default;

private:
    QList<Entry> m_entries;
};

enum class HomeLocationSortMode { manual, name, type, status };

namespace homeLocationSortMode {
// An integer 0..3 gives the mode at that position, an exact name gives that mode,
// anything else manual.
HomeLocationSortMode fromStored(const Json* value);
QString name(HomeLocationSortMode mode);
}  // namespace homeLocationSortMode

namespace homeLocationScope {
inline const QString all = QStringLiteral("all");
inline const QString unassigned = QStringLiteral("unassigned");
inline bool isBuiltIn(const QString& scope) { return scope == all || scope == unassigned; }
}  // namespace homeLocationScope

struct HomeLocation {
    QString id;
    QString name;
    int64_t order = 0;
    int64_t createdAtMs = 0;
    int64_t updatedAtMs = 0;

    // Nothing for a non-map, an empty id, a blank name or a built-in scope's id.
    static std::optional<HomeLocation> fromMap(const Json& value);
    Json toMap() const;
    HomeLocation copyWith(std::optional<QString> name = std::nullopt, std::optional<int64_t> order = std::nullopt,
                          std::optional<int64_t> updatedAtMs = std::nullopt) const;
    bool operator==(const HomeLocation&) const = default;
};

// One module as the scope filter and the sorter see it.
template <class M>
struct HomeLocationModuleItem {
    M module;
    QString mid;  // as the module record holds it
    QString label;
    QString typeLabel;
    bool isOnline = true;
};

struct HomeLocationsPrefs {
    using IdLists = InsertionOrderedMap<QStringList>;

    int64_t version = 1;
    QList<HomeLocation> locations;
    IdLists moduleLocationIdsByMid;
    QString selectedLocationId = homeLocationScope::all;
    InsertionOrderedMap<HomeLocationSortMode> sortModeByScope;
    IdLists manualOrderByScope;
    int64_t updatedAtMs = 0;

    // Trimmed, then one leading "velto-" (exact case) removed.
    static QString normalizeMid(const QString& mid);

    // Never fails: values of the wrong kind count as absent. The result is normalized.
    static HomeLocationsPrefs fromMap(const Json& map);
    Json toMap() const;
    Json toSyncedMap() const;
    HomeLocationsPrefs withSyncedMap(const Json& synced) const;
    HomeLocationsPrefs normalized() const;
    HomeLocationsPrefs copyWith(std::optional<QList<HomeLocation>> locations = std::nullopt,
                                std::optional<IdLists> moduleLocationIdsByMid = std::nullopt,
                                std::optional<QString> selectedLocationId = std::nullopt,
                                std::optional<InsertionOrderedMap<HomeLocationSortMode>> sortModeByScope = std::nullopt,
                                std::optional<IdLists> manualOrderByScope = std::nullopt,
                                std::optional<int64_t> updatedAtMs = std::nullopt) const;

    // Changes; all but upsertLocation stamp updatedAtMs with the current time.
    HomeLocationsPrefs touch() const;
    HomeLocationsPrefs withSelectedLocation(const QString& scope) const;
    HomeLocationsPrefs withSortMode(const QString& scope, HomeLocationSortMode mode) const;
    HomeLocationsPrefs withManualOrder(const QString& scope, const QStringList& mids) const;
    HomeLocationsPrefs setModuleLocationIds(const QString& mid, const QStringList& locationIds) const;
    HomeLocationsPrefs removeModule(const QString& mid) const;
    // The module taken out of this computer's manual orders only: its locations belong to
    // the account and stay.
    HomeLocationsPrefs withoutModuleInManualOrders(const QString& mid) const;
    HomeLocationsPrefs deleteLocation(const QString& locationId) const;
    HomeLocationsPrefs upsertLocation(const HomeLocation& location, std::optional<int64_t> nowMs = std::nullopt) const;

    QList<HomeLocation> orderedLocations() const;
    QSet<QString> locationIds() const;
    bool hasLocations() const { return !locations.isEmpty(); }
    QString effectiveSelectedLocationId() const;
    HomeLocationSortMode sortModeForScope(const QString& scope) const;
    QStringList manualOrderForScope(const QString& scope) const;
    QStringList locationIdsForModule(const QString& mid) const;
    bool moduleMatchesScope(const QString& mid, const QString& scope) const;

    // The home screen's modules of one scope, in the scope's sort order.
    template <class M>
    static QList<HomeLocationModuleItem<M>> filterAndSortHomeLocationModules(
        const QList<HomeLocationModuleItem<M>>& items, const HomeLocationsPrefs& prefs, const QString& scope);

    bool operator==(const HomeLocationsPrefs&) const = default;

private:
    bool scopeExists(const QString& scope) const;
    // Location order: by order, then by lower-case name; equal ones keep their place.
    static void sortLocations(QList<HomeLocation>& list);
};

template <class M>
QList<HomeLocationModuleItem<M>> HomeLocationsPrefs::filterAndSortHomeLocationModules(
    const QList<HomeLocationModuleItem<M>>& items, const HomeLocationsPrefs& prefs, const QString& scope) {
    QList<HomeLocationModuleItem<M>> kept;
    for (const auto& item : items)
        if (prefs.moduleMatchesScope(item.mid, scope)) kept.append(item);

    using Item = HomeLocationModuleItem<M>;
    auto byName = [](const Item& a, const Item& b) {
        const QString la = a.label.toLower(), lb = b.label.toLower();
        if (la != lb) return la < lb;
        return a.mid < b.mid;
    };
    switch (prefs.sortModeForScope(scope)) {
    case HomeLocationSortMode::manual: {
        const QStringList order = prefs.manualOrderForScope(scope);
        if (order.isEmpty()) return kept;
        auto position = [&](const Item& it) {
            const qsizetype p = order.indexOf(normalizeMid(it.mid));
            return p < 0 ? order.size() : p;
        };
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const Item& a, const Item& b) { return position(a) < position(b); });
        break;
    }
    case HomeLocationSortMode::name: std::stable_sort(kept.begin(), kept.end(), byName); break;
    case HomeLocationSortMode::type:
        std::stable_sort(kept.begin(), kept.end(), [&](const Item& a, const Item& b) {
            const QString ta = a.typeLabel.toLower(), tb = b.typeLabel.toLower();
            if (ta != tb) return ta < tb;
            return byName(a, b);
        });
        break;
    case HomeLocationSortMode::status:
        std::stable_sort(kept.begin(), kept.end(), [&](const Item& a, const Item& b) {
            if (a.isOnline != b.isOnline) return a.isOnline;
            return byName(a, b);
        });
        break;
    }
    return kept;
}

}  // namespace halvo
