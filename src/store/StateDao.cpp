#include "store/StateDao.h"

#include "store/DaoRead.h"

namespace halvo {

QList<StateM> StateDao::query() const {
    return readEach<StateM>(*m_db, db::statesStore(), std::nullopt, QStringLiteral("state"), &StateM::fromMap);
}

std::optional<StateM> StateDao::get(const QString& mid) const {
    const std::optional<Json> map = m_db->doc(db::statesStore(), mid);
    if (!map) return std::nullopt;
    return StateM::fromMap(*map);
}

QString StateDao::set(const StateM& state) {
    Json map = state.toMap();
    map.erase("offline");
    return m_db->setData(db::statesStore(), map, state.mid, true);
}

QString StateDao::setSnapshot(const StateM& state, bool preserveOffline, bool hadTime) {
    // mergeStateSnapshotForStorage as one patch, so the stored record is not read back.
    Json patch = state.toMap();
    std::vector<std::string> remove;
    if (!hadTime) {
        patch.erase("time");
        remove.emplace_back("time");
    }
    if (preserveOffline) patch.erase("offline");
    return m_db->patchData(db::statesStore(), state.mid, patch, remove);
}

int StateDao::delete_by_id(const QString& mid) { return m_db->deleteDocs(db::statesStore(), db::midFilter(mid)); }

Json StateDao::mergeStateSnapshotForStorage(const Json& incoming, bool preserveOffline, const Json& stored,
                                            bool hadTime) {
    Json out = stored.is_object() ? stored : Json::object();
    if (incoming.is_object())
        for (const auto& [k, v] : incoming.items()) out[k] = v;
    if (!hadTime) out.erase("time");
    if (preserveOffline) {
        const auto it = stored.is_object() ? stored.find("offline") : stored.end();
        if (stored.is_object() && it != stored.end()) out["offline"] = *it;
        else out.erase("offline");
    }
    return out;
}

}  // namespace halvo
