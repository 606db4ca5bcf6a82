#pragma once
// State snapshots of every module in the store "states", one per module under its module
// id. The stored "offline" mark belongs to the router: a plain set never touches it.
#include "core/module/StateM.h"
#include "store/IDb.h"

#include <QList>
#include <memory>
#include <optional>

namespace halvo {

class StateDao {
public:
    explicit StateDao(std::shared_ptr<IDb> db) : m_db(std::move(db)) {}

    IDb& db() const { return *m_db; }

    // Every stored snapshot in key order; one that does not read is logged and left out,
    // so one damaged module does not hide the others.
    QList<StateM> query() const;
    // The snapshot under mid; throws when it does not read.
    std::optional<StateM> get(const QString& mid) const;
    // Top-level entries replace the stored ones, except "offline", which stays as stored.
    QString set(const StateM& state);
    // Writes the whole merged snapshot (see mergeStateSnapshotForStorage).
    QString setSnapshot(const StateM& state, bool preserveOffline, bool hadTime);
    int delete_by_id(const QString& mid);

    // The stored map with every entry of the new one set over it. Without hadTime the
    // module's clock reading is dropped, the stored one too: an old clock reading would
    // look current. With preserveOffline the stored "offline" mark stands (or stays
    // absent), whatever the new map says.
    static Json mergeStateSnapshotForStorage(const Json& incoming, bool preserveOffline, const Json& stored,
                                             bool hadTime);

private:
    std::shared_ptr<IDb> m_db;
};

}  // namespace halvo
