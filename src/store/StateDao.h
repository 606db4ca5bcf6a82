#pragma once
// State snapshots of every module in the store "states", one per module under its module
// id. The stored "offline" mark belongs to the router: a plain set never touches it.
//
// Over a database that reports every write, the snapshots are also kept parsed: a live
// module writes its snapshot many times a second and each write is read at once by the
// module list, so the record is not parsed back from its text each time. What is kept is
// always what a read of the record would give; any write of a snapshot by another road
// drops it.
#include "core/module/StateM.h"
#include "store/IDb.h"

#include <QList>
#include <memory>
#include <optional>

namespace halvo {

class StateDao {
public:
    explicit StateDao(std::shared_ptr<IDb> db);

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

    // Whether a time stored as a snapshot's "uat" reads back as the same instant.
    static bool readsBackExactly(Micros t);

    // How many times get() parsed a stored record (not answered from what is kept): for tests.
    int recordReads() const { return m_recordReads; }

private:
    struct Parsed;
    // Null when nothing is kept (a database without change reports, or another thread).
    Parsed* parsed() const;

    std::shared_ptr<IDb> m_db;
    std::shared_ptr<Parsed> m_parsed;
    mutable int m_recordReads = 0;
};

}  // namespace halvo
