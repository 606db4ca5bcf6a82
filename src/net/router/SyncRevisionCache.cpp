/*
 * Answers the sync's questions about a module from memory and reads the store only for a part not
 * read yet. A reader gets the module's entry from moduleOf(), fills the one part it needs and
 * leaves the others unread; forget() drops entries when the datas store changes.
 */
#include "net/router/SyncRevisionCache.h"

#include "store/DataDao.h"
#include "store/StoreChanges.h"

namespace halvo {

SyncRevisionCache::SyncRevisionCache(std::shared_ptr<DataDao> data)
    : m_data(std::move(data)), m_keeps(m_data->db().reportsChanges()) {}

// The reference holds only until the next call: the scratch entry is reset, and a new key can make
// the hash move its entries.
SyncRevisionCache::Module& SyncRevisionCache::moduleOf(const QString& mid) {
    if (!m_keeps) {
        m_scratch = Module{};
        return m_scratch;
    }
    return m_modules[mid];
}

QList<BStatM> SyncRevisionCache::bstats(const QString& mid) {
    Module& m = moduleOf(mid);
    if (!m.bstats) m.bstats = m_data->queryBStats(mid);
    return *m.bstats;
}

std::optional<SyncConfigGate> SyncRevisionCache::config(const QString& mid) {
    Module& m = moduleOf(mid);
    if (!m.configRead) {
        const QList<ConfigM> configs = m_data->queryConfigs(mid);
        if (!configs.isEmpty()) m.config = SyncConfigGate{configs.first().v_c, configs.first().config_flags};
        m.configRead = true;
    }
    return m.config;
}

std::optional<int64_t> SyncRevisionCache::collectionRevision(const QString& mid, int index, const char* type) {
    Module& m = moduleOf(mid);
    auto& slot = m.collections.at(static_cast<size_t>(index));
    if (!slot) {
        const std::vector<Json> stored = m_data->queryType(type, mid);
        std::optional<int64_t> revision;
        if (!stored.empty()) {
            const Json* c = json::find(stored.front(), "_c");
            revision = c && c->is_number_integer() ? c->get<int64_t>() : 0;
        }
        // Sets the outer value even when revision is empty, so an absent collection is remembered
        // too.
        slot.emplace(revision);
    }
    return *slot;
}

void SyncRevisionCache::forget(const StoreChange& change) {
    if (change.store != db::datasStore()) return;
    if (change.kind == StoreChangeKind::clear || change.mid.isEmpty()) {
        m_modules.clear();
        return;
    }
    m_modules.remove(change.mid);
}

}  // namespace halvo
