#pragma once
// What the newer-than test reads of each module's stored state snapshot ("uat" and
// "douts"), kept between packets so that a packet does not parse the stored record again.
//
// The store reports every write before the write returns (StoreChanges::recorded): any
// write to a module's snapshot, by whatever road, drops what is kept of it, and the next
// packet reads the record again. The router puts back only what its own write is known to
// have stored. Without such reports from the database (fakes) nothing is kept.
#include "core/time/Timestamp.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace halvo {

class StateDao;
struct StoreChange;

class StoredStateCache {
public:
    struct Snapshot {
        std::optional<Micros> uat;
        std::optional<int64_t> douts;
    };

    explicit StoredStateCache(std::shared_ptr<StateDao> states);

    bool keeps() const { return m_keeps; }

    // The snapshot stored under mid, nullopt when there is none. Throws when the stored
    // record does not read as a state (nothing is kept then).
    std::optional<Snapshot> get(const QString& mid);
    // Called right after the caller stored a snapshot under mid with this time and these
    // outputs over the record that get() reported: keeps what the store now holds.
    void wrote(const QString& mid, const std::optional<Snapshot>& before, Micros uat, std::optional<int64_t> douts);

    // Drops what a store change makes stale.
    void forget(const StoreChange& change);

private:
    std::shared_ptr<StateDao> m_states;
    bool m_keeps = false;
    QHash<QString, std::optional<Snapshot>> m_kept;  // inner nullopt: nothing stored
};

}  // namespace halvo
