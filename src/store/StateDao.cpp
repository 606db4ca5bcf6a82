#include "store/StateDao.h"

#include "store/DaoRead.h"
#include "store/StoreChanges.h"

#include <QHash>
#include <QThread>

namespace halvo {

struct StateDao::Parsed {
    // Inner nullopt: no record under the key.
    QHash<QString, std::optional<StateM>> byKey;
    QThread* thread = nullptr;
    QMetaObject::Connection watch;
    ~Parsed() { QObject::disconnect(watch); }
};

namespace {

// What a read gives after setSnapshot wrote `in` over the record that read as `stored`:
// toMap() writes "mid" and "t" always (an absent "t" as null) and every other field only
// when present, each field is read back from its own key alone, and the values of
// toMap() read back as they were (times too: see readsBackExactly).
StateM mergedSnapshot(const StateM& stored, const StateM& in, bool preserveOffline, bool hadTime) {
    StateM out = stored;
    const auto over = [](auto& kept, const auto& value) {
        if (value) kept = value;
    };
    out.mid = in.mid;
    out.t = in.t;
    over(out.rssi, in.rssi);
    over(out.simStrength, in.simStrength);
    over(out.sim_status, in.sim_status);
    over(out.status, in.status);
    over(out.douts, in.douts);
    over(out.dins, in.dins);
    over(out.sensor0, in.sensor0);
    over(out.sensor0_pwr, in.sensor0_pwr);
    over(out.sensor0_flag, in.sensor0_flag);
    over(out.tmpr, in.tmpr);
    over(out.hmdt, in.hmdt);
    over(out.ip, in.ip);
    over(out.eip, in.eip);
    over(out.mac, in.mac);
    if (hadTime) over(out.time, in.time);
    else out.time.reset();
    over(out.name, in.name);
    over(out.v_c, in.v_c);
    over(out.timedOut, in.timedOut);
    over(out.uptime, in.uptime);
    over(out.uat, in.uat);
    over(out.updateCount, in.updateCount);
    if (!preserveOffline) over(out.offline, in.offline);
    over(out.sss, in.sss);
    over(out.ssr, in.ssr);
    over(out.sensors, in.sensors);
    over(out.v_s, in.v_s);
    over(out.v_i, in.v_i);
    over(out.v_douts, in.v_douts);
    over(out.v_dins, in.v_dins);
    over(out.v_sensors, in.v_sensors);
    over(out.v_scenes, in.v_scenes);
    over(out.v_groups, in.v_groups);
    over(out.v_acs, in.v_acs);
    return out;
}

}  // namespace

bool StateDao::readsBackExactly(Micros t) {
    // The stored "uat" is the time's text, which reads back as the same instant for years
    // 1 to 9999.
    constexpr int64_t kFirst = -62135596800LL * 1000000;          // 0001-01-01T00:00:00Z
    constexpr int64_t kLast = 253402300799LL * 1000000 + 999999;  // 9999-12-31T23:59:59.999999Z
    const int64_t us = ts::toEpochMicros(t);
    return us >= kFirst && us <= kLast;
}

StateDao::StateDao(std::shared_ptr<IDb> db) : m_db(std::move(db)) {
    if (!m_db->reportsChanges()) return;
    StoreChanges& changes = m_db->changes();
    // The store is used from the thread its change reports live on; a reader on another
    // thread (a snapshot's) keeps nothing.
    if (changes.thread() != QThread::currentThread()) return;
    m_parsed = std::make_shared<Parsed>();
    m_parsed->thread = changes.thread();
    // Every write reports itself before it returns, so nothing kept outlives its record.
    Parsed* parsed = m_parsed.get();
    m_parsed->watch = QObject::connect(&changes, &StoreChanges::recorded, &changes, [parsed](const StoreChange& c) {
        if (c.store != db::statesStore()) return;
        if (c.kind == StoreChangeKind::clear) parsed->byKey.clear();
        else parsed->byKey.remove(c.key);
    });
}

StateDao::Parsed* StateDao::parsed() const {
    return m_parsed && m_parsed->thread == QThread::currentThread() ? m_parsed.get() : nullptr;
}

QList<StateM> StateDao::query() const {
    return readEach<StateM>(*m_db, db::statesStore(), std::nullopt, QStringLiteral("state"), &StateM::fromMap);
}

std::optional<StateM> StateDao::get(const QString& mid) const {
    Parsed* kept = parsed();
    if (kept)
        if (const auto it = kept->byKey.constFind(mid); it != kept->byKey.cend()) return *it;
    ++m_recordReads;
    const std::optional<Json> map = m_db->doc(db::statesStore(), mid);
    std::optional<StateM> out;
    if (map) out = StateM::fromMap(*map);  // one that does not read is not kept
    if (kept) kept->byKey.insert(mid, out);
    return out;
}

QString StateDao::set(const StateM& state) {
    Json map = state.toMap();
    map.erase("offline");
    return m_db->setData(db::statesStore(), map, state.mid, true);
}

QString StateDao::setSnapshot(const StateM& state, bool preserveOffline, bool hadTime) {
    // What is kept of the record now, taken before the write reports itself and drops it.
    Parsed* kept = parsed();
    std::optional<std::optional<StateM>> before;
    if (kept)
        if (const auto it = kept->byKey.constFind(state.mid); it != kept->byKey.cend()) before = *it;
    // mergeStateSnapshotForStorage as one patch, so the stored record is not read back.
    Json patch = state.toMap();
    std::vector<std::string> remove;
    if (!hadTime) {
        patch.erase("time");
        remove.emplace_back("time");
    }
    if (preserveOffline) patch.erase("offline");
    QString key = m_db->patchData(db::statesStore(), state.mid, patch, remove);
    if (before && (!state.uat || readsBackExactly(*state.uat)))
        kept->byKey.insert(key, mergedSnapshot(before->value_or(StateM{}), state, preserveOffline, hadTime));
    return key;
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
