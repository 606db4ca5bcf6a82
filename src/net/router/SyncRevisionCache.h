#pragma once
// What the automatic sync compares on every state packet, per module: the backend status
// reports, the stored configuration's revision and capability bits, and each stored
// collection's revision. Read from the store on first use and kept until a store write
// touches one of the module's documents; the store reports every write before it returns,
// so an answer is never older than the store.
//
// Without such reports from the database (fakes) nothing is kept and every call reads.
#include "core/module/BStatM.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace halvo {

class DataDao;
struct StoreChange;

// The part of a configuration the sync decides by.
struct SyncConfigGate {
    std::optional<int64_t> v_c;
    std::optional<int64_t> config_flags;
};

class SyncRevisionCache {
public:
    // The eight module collections in the sync's order.
    static constexpr int kCollections = 8;

    explicit SyncRevisionCache(std::shared_ptr<DataDao> data);

    // Whether values are kept between calls (the database reports its writes).
    bool keeps() const { return m_keeps; }

    QList<BStatM> bstats(const QString& mid);
    // The first stored configuration that reads, nullopt when there is none.
    std::optional<SyncConfigGate> config(const QString& mid);
    // nullopt when nothing of the type is stored for the module; else the first stored
    // document's "_c" when it is an integer, 0 when not.
    std::optional<int64_t> collectionRevision(const QString& mid, int index, const char* type);

    // Drops what a store change makes stale.
    void forget(const StoreChange& change);
    void clear() { m_modules.clear(); }

private:
    struct Module {
        std::optional<QList<BStatM>> bstats;
        bool configRead = false;
        std::optional<SyncConfigGate> config;
        // Outer: read or not; inner: stored or not.
        std::array<std::optional<std::optional<int64_t>>, kCollections> collections;
    };
    Module& moduleOf(const QString& mid);

    std::shared_ptr<DataDao> m_data;
    bool m_keeps = false;
    QHash<QString, Module> m_modules;
    Module m_scratch;  // used when nothing is kept
};

}  // namespace halvo
