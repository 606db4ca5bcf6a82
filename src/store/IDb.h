#pragma once
// The document database the rest of the client uses: named stores of records, each a text
// key and a JSON object. Calls are synchronous: every write has been appended to the file
// when it returns, so a read-modify-write inside one synchronous function cannot interleave
// with another.
#include "core/json/Json.h"

#include <QString>
#include <optional>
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
    // The record's value, or nullopt when no record has that key.
    virtual std::optional<Json> doc(const QString& store, const QString& key) const = 0;
    // Writes value (a JSON object) and returns the key written. Without a key a new record
    // gets a generated one. merge keeps the stored top-level entries and sets each given
    // top-level entry over them (one level only); otherwise the value replaces the record.
    virtual QString setData(const QString& store, const Json& value, const std::optional<QString>& key,
                            bool merge = false) = 0;
    // Deletes every matching record (all of the store without a filter); returns the count.
    virtual int deleteDocs(const QString& store, const std::optional<FilterData>& filterData = std::nullopt) = 0;
};

namespace db {
inline QString configsStore() { return QStringLiteral("configs"); }
inline QString statesStore() { return QStringLiteral("states"); }
inline QString datasStore() { return QStringLiteral("datas"); }
}  // namespace db

}  // namespace halvo
