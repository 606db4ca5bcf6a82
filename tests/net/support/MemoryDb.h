#pragma once
// The three module stores in memory, answering queries the way the database does:
// records in the order given, filtered by equal top-level fields.
#include "store/IDb.h"

#include <map>

namespace halvo::test {

class MemoryDb : public IDb {
public:
    std::map<QString, std::vector<Json>> stores;

    std::vector<Json> query(const QString& store, const std::optional<FilterData>& filter) const override {
        const auto it = stores.find(store);
        if (it == stores.end()) return {};
        std::vector<Json> out;
        for (const Json& r : it->second) {
            bool ok = true;
            if (filter)
                for (auto f = filter->map.begin(); f != filter->map.end(); ++f)
                    ok = ok && r.contains(f.key()) && r[f.key()] == f.value();
            if (ok) out.push_back(r);
        }
        return out;
    }
    std::optional<Json> doc(const QString&, const QString&) const override { return std::nullopt; }
    QString setData(const QString&, const Json&, const std::optional<QString>&, bool) override { return {}; }
    int deleteDocs(const QString&, const std::optional<FilterData>&) override { return 0; }
};

}  // namespace halvo::test
