/*
 * Stores one configuration per module under its module id, which both writes demand before they
 * touch the database; lookup and deletion by module match the "mid" inside the map instead.
 */
#include "store/ConfigDao.h"

#include "store/DaoRead.h"

namespace halvo {

namespace {
// An absent id and an empty one are refused alike.
QString requireMid(const ConfigM& config) {
    if (!config.mid || config.mid->isEmpty()) throw AppError(QStringLiteral("config.mid is required"));
    return *config.mid;
}
}  // namespace

QList<ConfigM> ConfigDao::query() const {
    return readEach<ConfigM>(*m_db, db::configsStore(), std::nullopt, QStringLiteral("configuration"),
                             &ConfigM::fromMap2);
}

std::optional<ConfigM> ConfigDao::getByMid(const QString& mid) const {
    const std::vector<Json> found = m_db->query(db::configsStore(), db::midFilter(mid));
    if (found.empty()) return std::nullopt;
    return ConfigM::fromMap2(found.front());
}

QString ConfigDao::set(const ConfigM& config) {
    const QString mid = requireMid(config);
    return m_db->setData(db::configsStore(), config.toMap(), mid, true);
}

QString ConfigDao::upsertConfig(const ConfigM& config, ConfigTransport transport) {
    const QString mid = requireMid(config);
    // Read before the write and by the same key: a private list that the incoming record lacks
    // survives only because the merge copies it from here.
    const std::optional<Json> stored = m_db->doc(db::configsStore(), mid);
    return m_db->setData(db::configsStore(),
                         mergePrivateConfigMaps(config.toMap(), stored ? &*stored : nullptr, transport), mid);
}

int ConfigDao::delete_by_id(const QString& mid) { return m_db->deleteDocs(db::configsStore(), db::midFilter(mid)); }

}  // namespace halvo
