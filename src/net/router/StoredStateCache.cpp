#include "net/router/StoredStateCache.h"

#include "store/StateDao.h"
#include "store/StoreChanges.h"

namespace halvo {

namespace {
// The stored "uat" is the time's text; it reads back as the same instant for years 1 to
// 9999. A time outside that is not kept, so the next read decides as the record says.
bool readsBackExactly(Micros t) {
    constexpr int64_t kFirst = -62135596800LL * 1000000;          // 0001-01-01T00:00:00Z
    constexpr int64_t kLast = 253402300799LL * 1000000 + 999999;  // 9999-12-31T23:59:59.999999Z
    const int64_t us = ts::toEpochMicros(t);
    return us >= kFirst && us <= kLast;
}
}  // namespace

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
    if (!readsBackExactly(uat)) {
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
