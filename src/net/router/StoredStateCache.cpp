#include "net/router/StoredStateCache.h"

#include "store/StateDao.h"
#include "store/StoreChanges.h"

namespace halvo {

StoredStateCache::StoredStateCache(std::shared_ptr<StateDao> states)
    : m_states(std::move(states)), m_keeps(m_states->db().reportsChanges()) {}

std::optional<StoredStateCache::Snapshot> StoredStateCache::get(const QString& mid) {
    if (m_keeps) {
        const auto it = m_kept.constFind(mid);
        if (it != m_kept.constEnd()) return *it;
    }
    const std::optional<StateM> stored = m_states->get(mid);
    std::optional<Snapshot> out;
    if (stored) out = Snapshot{stored->uat, stored->douts};
    if (m_keeps) m_kept.insert(mid, out);
    return out;
}

void StoredStateCache::wrote(const QString& mid, const std::optional<Snapshot>& before, Micros uat,
                             std::optional<int64_t> douts) {
    if (!m_keeps) return;
    // A time that would not read back as the same instant is not kept: the next read
    // decides as the record says.
    if (!StateDao::readsBackExactly(uat)) {
        m_kept.remove(mid);
        return;
    }
    // The write set the time and, when given, the outputs over the stored record.
    m_kept.insert(mid, Snapshot{uat, douts ? douts : before ? before->douts : std::nullopt});
}

void StoredStateCache::forget(const StoreChange& change) {
    if (change.store != db::statesStore()) return;
    if (change.kind == StoreChangeKind::clear) m_kept.clear();
    else m_kept.remove(change.key);
}

}  // namespace halvo
