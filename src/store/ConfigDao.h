#pragma once
// Configurations of generation-0 modules in the store "configs", one per module under its
// module id.
//
// The database is synchronous, so an upsert's read, merge and write run without any other
// write in between: two upserts of one module can never interleave.
#include "core/module/ConfigM.h"
#include "store/ConfigMerge.h"
#include "store/IDb.h"

#include <QList>
#include <memory>
#include <optional>

namespace halvo {

class ConfigDao {
public:
    explicit ConfigDao(std::shared_ptr<IDb> db) : m_db(std::move(db)) {}
    IDb& db() const { return *m_db; }

    // Every stored configuration in key order; one that does not read is logged and left
    // out, so one damaged module does not hide the others.
    QList<ConfigM> query() const;
    // The first configuration whose "mid" equals mid; throws when it does not read.
    std::optional<ConfigM> getByMid(const QString& mid) const;
    // Top-level entries of the record replace the stored ones; the others stay.
    // Throws "config.mid is required" when the record has no module id.
    QString set(const ConfigM& config);
    // Stores the record through the private-list merge. Throws "config.mid is required"
    // when the record has no module id.
    QString upsertConfig(const ConfigM& config, ConfigTransport transport);
    int delete_by_id(const QString& mid);

private:
    std::shared_ptr<IDb> m_db;
};

}  // namespace halvo
