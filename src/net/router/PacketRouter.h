#pragma once
// Turns every frame that a module's local socket or the cloud socket passes on into stored
// data: decode, log, broadcast, dispatch by kind into the store, then the owner's
// after-packet callback. A framed state packet also starts the automatic collection sync,
// which fetches the configuration and collections whose revisions the state reports as
// newer than the stored ones.
//
// Peers are not trusted: a local socket writes only its own module's data, a notice
// stores only the module collections, and a fetched reply is stored only when it names the
// module and type that were asked for. A frame that fails any of this, or does not read,
// never throws out of handle() and changes nothing stored.
//
// One instance lives for the whole process (its optimistic output marks and the sync's
// back-off table are process-wide state); the command layer uses the same instance.
#include "core/json/Json.h"
#include "core/module/BStatM.h"
#include "core/module/ConfigM.h"
#include "core/module/StateM.h"
#include "core/time/Clock.h"
#include "net/auth/LocalActorAccessPolicy.h"
#include "net/hub/IModuleRequests.h"
#include "net/router/AutomaticSyncBackoff.h"
#include "net/router/StoredStateCache.h"
#include "net/router/SyncRevisionCache.h"
#include "net/router/WSData.h"
#include "net/ws/WsMessage.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class ConfigDao;
class DataDao;
class StateDao;

// Whether an incoming state snapshot may replace the stored one: only a strictly later
// "uat" does, and within 2 s of a command's optimistic output change a snapshot without its
// own time that reports other outputs is refused.
bool shouldApplyIncomingStatePacket(const StateM& incoming, const std::optional<StateM>& stored, bool hasOwnUat,
                                    Micros now, std::optional<Micros> optimisticMark);

class PacketRouter : public QObject {
    Q_OBJECT
public:
    using AfterPacket = std::function<QCoro::Task<>()>;
    using Broadcast = std::function<void(const WSData&)>;
    using DeviceListChangedHandler = std::function<QCoro::Task<>(AccountDeviceListChange)>;

    // Where a frame came from and who hears about it.
    struct Delivery {
        bool isLocal = false;  // a module's local socket, else the cloud socket
        QString sourceUrl;     // the socket's URL with its query redacted
        // The module id of the delivering local socket (hub form); a local frame may write
        // data of this module only.
        QString localMid;
        AfterPacket afterPacket;
        Broadcast broadcast;
        DeviceListChangedHandler onAccountDeviceListChanged;  // cloud socket only
    };

    struct Dependencies {
        std::shared_ptr<DataDao> data;
        std::shared_ptr<StateDao> states;
        std::shared_ptr<ConfigDao> configs;
        IModuleRequests* requests = nullptr;  // must outlive the router
        Clock* clock = nullptr;               // the default clock when not given
    };

    static constexpr std::chrono::seconds kOptimisticWindow{2};

    explicit PacketRouter(Dependencies deps, QObject* parent = nullptr);
    ~PacketRouter() override;

    // Completes when the frame is done. Never throws: errors are logged.
    QCoro::Task<> handle(WsMessage frame, Delivery delivery);
    QCoro::Task<> handle(QString frame, Delivery delivery);

    // Stores one state snapshot when it passes the newer-than test; the stored record, or
    // nullopt when it was refused or had no module id. Reading the stored snapshot, the test
    // and the write happen in one go, so an older snapshot never overwrites a newer one.
    std::optional<StateM> storeIncomingStateMap(const Json& stateMap, bool isLocal, const QString& mid);

    // Sets (value 1) or clears output bit outputId of the record's "douts" and marks the
    // module; the caller writes the record back. Ids outside 0..63 change no bit.
    StateM applyOptimisticOutputState(StateM state, int64_t outputId, int64_t value);
    void markOptimisticOutputState(const QString& mid, Micros time);
    // The module's mark when it is at most 2 s old (or in the future); an older one is
    // dropped.
    std::optional<Micros> _optimisticOutputUpdatedAt(const QString& mid, Micros now);

    static bool hasUsableRemoteConnectionForState(const QList<BStatM>& statuses, bool cameFromCloud, Micros now);

    AutomaticSyncBackoff& automaticSyncBackoff() { return m_backoff; }

private:
    struct Dropped {};  // thrown after its warning: the frame's handling ends here

    QCoro::Task<> dispatch(std::shared_ptr<const Json> packet, Delivery delivery);
    QCoro::Task<> dispatchByMethod(std::shared_ptr<const Json> packet, Delivery delivery);
    QCoro::Task<> dispatchFramed(std::shared_ptr<const Json> packet, Delivery delivery);
    void handleNotifyDatas(const std::shared_ptr<const Json>& packet, const Delivery& delivery);
    void handleNotifyData(const Json& packet, const Delivery& delivery);
    void handleRuleList(const Json& packet, const Delivery& delivery);
    void storeBStat(const Json& map, const QString& logMid, bool batch, const Delivery& delivery);
    void storeList(const Json& payload, const QString& mid, const char* type, const Delivery& delivery);
    void storeCollection(const Json& map, const Delivery& delivery);
    void storeConfigData(const Json& map, const Delivery& delivery);
    void requireOwnModule(const Delivery& delivery, const QString& mid) const;

    // params is read before the first suspension only.
    QCoro::Task<> _onStateV2(const Json& params, bool cameFromCloud, std::optional<QString> sourceHost, QString mid);
    QCoro::Task<> runAutomaticSync(StateM state, bool isLocal, std::optional<QString> sourceHost);
    // Whether the collection at index of the sync's order must be fetched: its capability
    // allows it and the state's counter is not the stored revision (or nothing is stored).
    bool _collectionNeedsSync(const std::optional<SyncConfigGate>& config, const QString& mid,
                              std::optional<int64_t> counter, int index, const char* type,
                              CollectionCapability capability);
    // Fetches a collection that _collectionNeedsSync found out of date and stores it.
    QCoro::Task<> _syncDataCollection(std::optional<SyncConfigGate> config, bool usableRemote,
                                      std::optional<QString> sourceHost, bool isLocal, QString mid,
                                      std::optional<int64_t> counter, Json request, const char* type,
                                      CollectionCapability capability);
    QCoro::Task<std::optional<Json>> _sendAutomaticSyncRequest(Json request, const char* type, bool usableRemote,
                                                               std::optional<QString> sourceHost, bool isLocal,
                                                               QString mid, QString syncRevision, bool canBeDisabled);

    Micros now() const;

    Dependencies m_deps;
    QHash<QString, Micros> m_optimisticOutputUpdatedAtByMid;
    // Modules whose refused state was warned about since their last stored state.
    QSet<QString> m_staleWarned;
    AutomaticSyncBackoff m_backoff;
    SyncRevisionCache m_revisions;
    StoredStateCache m_storedStates;
};

}  // namespace halvo
