#pragma once
// Per-module documents of generation-1 modules in the store "datas": the collections, the
// configuration and the backend status, each under "<module id>-<type>" with its "mid"
// and "t" repeated inside, which is how they are found.
//
// The database is synchronous, so each upsert's read, merge and write run without any
// other write in between: two upserts of one module can never interleave.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/module/BStatM.h"
#include "core/module/Collection.h"
#include "core/module/ConfigM.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "core/time/Timestamp.h"
#include "store/ConfigMerge.h"
#include "store/DaoRead.h"
#include "store/IDb.h"

#include <QList>
#include <memory>
#include <optional>

namespace halvo {

class DataDao {
public:
    explicit DataDao(std::shared_ptr<IDb> db) : m_db(std::move(db)) {}

    // The documents of one collection type, of one module when mid is given (at most one),
    // else of every module in key order. A document that does not read is logged and left
    // out, so one damaged module does not hide the others.
    template <DocumentItem T>
    QList<Collection<T>> queryCollection(const char* type, const std::optional<QString>& mid = std::nullopt,
                                         typename Collection<T>::Reader reader = &T::fromMap) const {
        return readEach<Collection<T>>(*m_db, db::datasStore(), typeFilter(type, mid), QLatin1String(type),
                                       [&](const Json& map) { return Collection<T>::fromMap(map, reader); });
    }
    QList<Collection<DoutM1>> queryDouts(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<DoutM1>(collection::Douts, mid);
    }
    QList<Collection<DinM1>> queryDins(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<DinM1>(collection::Dins, mid);
    }
    QList<Collection<SensorCM1>> querySensors(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<SensorCM1>(collection::Sensors, mid);
    }
    QList<Collection<SceneM>> queryScenes(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<SceneM>(collection::Scenes, mid);
    }
    QList<Collection<GroupM>> queryGroups(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<GroupM>(collection::Groups, mid);
    }
    QList<Collection<ScheduleM>> queryScheds(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<ScheduleM>(collection::Scheds, mid);
    }
    QList<Collection<IFTTM>> queryIFTTTs(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<IFTTM>(collection::Ifts, mid);
    }
    QList<Collection<AutomaticControlM>> queryACs(const std::optional<QString>& mid = std::nullopt) const {
        return queryCollection<AutomaticControlM>(collection::Acs, mid);
    }
    QList<ConfigM> queryConfigs(const std::optional<QString>& mid = std::nullopt) const;
    QList<BStatM> queryBStats(const std::optional<QString>& mid = std::nullopt) const;
    // The stored maps of one type as they are (for callers that patch and write back).
    std::vector<Json> queryType(const char* type, const std::optional<QString>& mid = std::nullopt) const;

    // Writes the map whole under id, or under "<mid>-<t>" from its own fields.
    QString set(const Json& map, const std::optional<QString>& id = std::nullopt);
    // Stores a generation-1 configuration through the private-list merge. Throws
    // "config.mid is required" when the map has no module id.
    QString upsertConfig(const Json& map, ConfigTransport transport);
    // Writes a backend status when it is newer than the stored one, or only refreshes the
    // stored receipt time; the key when it wrote, nullopt when it did nothing. Throws
    // "bstat.mid is required" when the map has no module id.
    std::optional<QString> upsertBStat(const Json& map);
    int delete_by_mid(const QString& mid);

    static bool shouldApplyIncomingBStat(std::optional<int64_t> incomingCnt, std::optional<Micros> incomingAt,
                                         std::optional<int64_t> storedCnt, std::optional<Micros> storedAt);
    static std::optional<Micros> _bstatObservedAt(const Json* map);

    IDb& db() const { return *m_db; }

private:
    static FilterData typeFilter(const char* type, const std::optional<QString>& mid);

    std::shared_ptr<IDb> m_db;
};

}  // namespace halvo
