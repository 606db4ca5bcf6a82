#pragma once
// Read-patch-write of one stored collection of a module, all in one synchronous call so no
// incoming packet can be stored between the read and the write.
#include "core/module/Collection.h"
#include "store/DataDao.h"

#include <QString>
#include <optional>

namespace halvo::collection_edit {

// The module's stored collection of that kind, read strictly: a stored document that does
// not read fails the command rather than being replaced by a list with one item.
template <DocumentItem T>
std::optional<Collection<T>> stored(const DataDao& data, const char* type, const QString& mid) {
    const std::vector<Json> maps = data.queryType(type, mid);
    if (maps.empty()) return std::nullopt;
    return Collection<T>::fromMap(maps.front());
}

// The first item with the same "i" is replaced in place; without one the item is appended.
template <DocumentItem T>
void upsertById(QList<T>& items, const T& item) {
    for (T& existing : items) {
        if (existing.id == item.id) {
            existing = item;
            return;
        }
    }
    items.append(item);
}

// Every item with that "i" goes; the others keep their order.
template <DocumentItem T>
void removeById(QList<T>& items, int64_t id) {
    items.removeIf([id](const T& item) { return item.id == id; });
}

inline QString documentId(const QString& mid, const char* type) { return mid + u'-' + QLatin1String(type); }

enum class Missing { create, skip };

// Applies change to the stored collection and writes it back under "<mid>-<type>". Returns
// false when none is stored and missing says skip. legacyCount sets "_c" to the number of
// items, as the locally kept rules of legacy modules need.
template <DocumentItem T, class Change>
bool patch(DataDao& data, const char* type, const QString& mid, Missing missing, Change&& change,
           bool legacyCount = false) {
    std::optional<Collection<T>> c = stored<T>(data, type, mid);
    if (!c) {
        if (missing == Missing::skip) return false;
        c = Collection<T>::empty(mid, QLatin1String(type));
    }
    change(c->items);
    if (legacyCount) c->revision = c->items.size();
    data.set(c->toMap(), documentId(mid, type));
    return true;
}

}  // namespace halvo::collection_edit
