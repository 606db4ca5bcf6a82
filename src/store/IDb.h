#pragma once
// The document database the rest of the client uses: named stores of records, each a text
// key and a JSON object. Calls are synchronous: every write has been appended to the file
// when it returns (except in "states": a module's live snapshots reach the file on the
// appender's thread a few milliseconds later, since the next packet replaces them anyway),
// so a read-modify-write inside one synchronous function cannot interleave with another.
#include "core/json/Json.h"
#include "store/StoreChanges.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvo {

// Equality tests on top-level fields: a record matches when, for every entry, its value has
// that field and it equals the required value.
struct FilterData {
    Json map = Json::object();

    FilterData() = default;
    explicit FilterData(Json fields) : map(std::move(fields)) {}
};

class IDb {
public:
    virtual ~IDb() = default;

    // The values of the store's records that match, in ascending key order (UTF-16 code
    // units); every record when there is no filter.
    virtual std::vector<Json> query(const QString& store,
                                    const std::optional<FilterData>& filterData = std::nullopt) const = 0;
    // Calls fn with each value query() would give, in the same order; a database that holds
    // values parsed passes them without a copy.
    virtual void queryEach(const QString& store, const std::optional<FilterData>& filterData,
                           const std::function<void(const Json&)>& fn) const {
        for (const Json& v : query(store, filterData)) fn(v);
    }
    // The record's value, or nullopt when no record has that key.
    virtual std::optional<Json> doc(const QString& store, const QString& key) const = 0;
    // Writes value (a JSON object) and returns the key written. Without a key a new record
    // gets a generated one. merge keeps the stored top-level entries and sets each given
    // top-level entry over them (one level only); otherwise the value replaces the record.
    virtual QString setData(const QString& store, const Json& value, const std::optional<QString>& key,
                            bool merge = false) = 0;
    // One write that sets each top-level entry of patch over the stored record and then
    // removes the named entries (one level only); a missing record is created from patch.
    // (The database merges without reading the record back; this form suits fakes.)
    virtual QString patchData(const QString& store, const QString& key, const Json& patch,
                              const std::vector<std::string>& remove = {}) {
        Json merged = doc(store, key).value_or(Json::object());
        for (auto it = patch.begin(); it != patch.end(); ++it) merged[it.key()] = it.value();
        for (const auto& r : remove) merged.erase(r);
        return setData(store, merged, key);
    }
    // Deletes every matching record (all of the store without a filter); returns the count.
    virtual int deleteDocs(const QString& store, const std::optional<FilterData>& filterData = std::nullopt) = 0;

    // What each write changed (store, key, module id, kind), delivered once per event-loop
    // turn on the UI thread. Lives as long as the database. (Fakes that post nothing may
    // keep this one.)
    virtual StoreChanges& changes() {
        if (!m_quietChanges) m_quietChanges = std::make_shared<StoreChanges>();
        return *m_quietChanges;
    }
    // True when changes() reports every write, naming each module whose records it added,
    // replaced or removed; only then may a reader keep stored values between calls.
    virtual bool reportsChanges() const { return false; }
    // A copy of the named stores as they are now, which another thread may read while this
    // database goes on (its writes throw); null when this database gives none.
    virtual std::shared_ptr<IDb> snapshot(const std::vector<QString>& stores) const {
        (void)stores;
        return nullptr;
    }

private:
    std::shared_ptr<StoreChanges> m_quietChanges;
};

namespace db {
inline QString configsStore() { return QStringLiteral("configs"); }
inline QString statesStore() { return QStringLiteral("states"); }
inline QString datasStore() { return QStringLiteral("datas"); }
}  // namespace db

}  // namespace halvo
