/*
 * Finds documents by the "t" and "mid" inside them, but writes them under a key made of the module
 * id and the type. A configuration is merged with its stored copy before it is written. A backend
 * status first passes a freshness test on counter and observation time, and is then written whole,
 * refreshes only the stored receipt time, or changes nothing. Both upserts refuse a map without a
 * module id before they read the store.
 */
#include "store/DataDao.h"

#include "core/util/AppError.h"

namespace halvo {

namespace {
const char kBStat[] = "bstat";
const char kConfig[] = "config";

// An absent field becomes the text "null", so set() without an id builds a key such as "12-null"
// for a map that has no "t".
QString fieldText(const Json* v) {
    if (!v) return QStringLiteral("null");
    if (v->is_string()) return toQ(v->get<std::string>());
    return dumpJsonQ(*v);
}

// "_cnt" as an integer: a real cut to its integer part; anything else counts as absent.
std::optional<int64_t> counterOf(const Json* map) {
    if (!map) return std::nullopt;
    const Json* v = json::find(*map, "_cnt");
    if (!v || !v->is_number()) return std::nullopt;
    return json::lenientInt(v);
}

// Not the opposite of isFalse: a flag that is absent or not boolean is neither.
bool isTrue(const Json& map, const char* key) {
    const Json* v = json::find(map, key);
    return v && v->is_boolean() && v->get<bool>();
}
bool isFalse(const Json& map, const char* key) {
    const Json* v = json::find(map, key);
    return v && v->is_boolean() && !v->get<bool>();
}
}  // namespace

// A missing id gives an empty text rather than "null", which is what lets both upserts refuse such
// a map.
QString midText(const Json& map) {
    const Json* v = json::find(map, "mid");
    return v ? fieldText(v) : QString();
}

FilterData DataDao::typeFilter(const char* type, const std::optional<QString>& mid) {
    Json filter = Json::object();
    filter["t"] = type;
    if (mid) filter["mid"] = toStd(*mid);
    return FilterData(std::move(filter));
}

std::vector<Json> DataDao::queryType(const char* type, const std::optional<QString>& mid) const {
    return m_db->query(db::datasStore(), typeFilter(type, mid));
}

QList<ConfigM> DataDao::queryConfigs(const std::optional<QString>& mid) const {
    return readEach<ConfigM>(*m_db, db::datasStore(), typeFilter(kConfig, mid), QLatin1String(kConfig),
                             &ConfigM::fromMap2);
}

QList<BStatM> DataDao::queryBStats(const std::optional<QString>& mid) const {
    return readEach<BStatM>(*m_db, db::datasStore(), typeFilter(kBStat, mid), QLatin1String(kBStat), &BStatM::fromMap);
}

QString DataDao::set(const Json& map, const std::optional<QString>& id) {
    const QString key = id ? *id : fieldText(json::find(map, "mid")) + u'-' + fieldText(json::find(map, "t"));
    return m_db->setData(db::datasStore(), map, key);
}

QString DataDao::upsertConfig(const Json& map, ConfigTransport transport) {
    const QString mid = midText(map);
    if (mid.isEmpty()) throw AppError(QStringLiteral("config.mid is required"));
    const QString key = mid + QLatin1String("-config");
    const std::optional<Json> stored = m_db->doc(db::datasStore(), key);
    return m_db->setData(db::datasStore(), mergePrivateConfigMaps(map, stored ? &*stored : nullptr, transport), key);
}

std::optional<QString> DataDao::upsertBStat(const Json& map) {
    const QString mid = midText(map);
    if (mid.isEmpty()) throw AppError(QStringLiteral("bstat.mid is required"));
    const QString key = mid + QLatin1String("-bstat");
    const std::optional<Json> stored = m_db->doc(db::datasStore(), key);
    const Json* storedMap = stored ? &*stored : nullptr;

    const auto inCnt = counterOf(&map);
    const auto stCnt = counterOf(storedMap);
    if (shouldApplyIncomingBStat(inCnt, _bstatObservedAt(&map), stCnt, _bstatObservedAt(storedMap)))
        return m_db->setData(db::datasStore(), map, key);

    // The report is not newer, so from here only an equal counter can lead to a write; an older
    // one, say 8 against a stored 9, changes nothing.
    const Json* receivedAt = json::find(map, "_backendReceivedAt");
    if (storedMap && inCnt && inCnt == stCnt && receivedAt) {
        // A report that the module went stale wins over an equal-counter report that it was online.
        if (isFalse(map, "online") && isTrue(map, "stale") && isTrue(*storedMap, "online"))
            return m_db->setData(db::datasStore(), map, key);
        // Only the receipt time moves; the other fields stay as stored, even where the
        // equal-counter report differs.
        Json refreshed = *storedMap;
        refreshed["_backendReceivedAt"] = *receivedAt;
        return m_db->setData(db::datasStore(), refreshed, key);
    }
    return std::nullopt;
}

int DataDao::delete_by_mid(const QString& mid) { return m_db->deleteDocs(db::datasStore(), db::midFilter(mid)); }

// Counters decide when both sides have one: 10 replaces 9, another 9 does not. A stored status
// without a counter, or no stored status, gives way without a look at the times. Times count only
// when the incoming counter alone is missing; then both must be known and the incoming one
// strictly later.
bool DataDao::shouldApplyIncomingBStat(std::optional<int64_t> incomingCnt, std::optional<Micros> incomingAt,
                                       std::optional<int64_t> storedCnt, std::optional<Micros> storedAt) {
    if (!storedCnt) return true;
    if (incomingCnt) return *incomingCnt > *storedCnt;
    return incomingAt && storedAt && *incomingAt > *storedAt;
}

std::optional<Micros> DataDao::_bstatObservedAt(const Json* map) {
    if (!map) return std::nullopt;
    // "uat" is tried only when "observedAt" is not found; an "observedAt" that is not text yields
    // no time at all.
    const Json* v = json::find(*map, "observedAt");
    if (!v) v = json::find(*map, "uat");
    if (!v || !v->is_string()) return std::nullopt;
    return ts::parseIso8601(toQ(v->get<std::string>()));
}

}  // namespace halvo
