/*
 * Takes the frames of module sockets and of the cloud, sorts them by method or, when they carry a
 * header, by the type of their payload, and writes what passes the checks to the state,
 * configuration and data stores. A local packet must name the socket's own module; otherwise
 * Dropped unwinds to handle(), which ends the packet there. A framed state that was stored then
 * starts the automatic sync, which compares its counters with the stored revisions and fetches
 * what differs, paced by the backoff. Coroutines that touch the router after a suspension first
 * check a QPointer, because the router may be gone by then.
 */
#include "net/router/PacketRouter.h"

#include "core/log/LogA.h"
#include "core/module/Collection.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "core/util/AppError.h"
#include "core/util/Uncaught.h"
#include "net/hub/IHubLinkView.h"
#include "net/jrpc/JRPC.h"
#include "net/log/PacketLogger.h"
#include "net/ws/WebsocketAuto.h"
#include "store/ConfigDao.h"
#include "store/ConfigMerge.h"
#include "store/DataDao.h"
#include "store/StateDao.h"

#include <QPointer>
#include <QUrl>
#include <array>

namespace halvo {

namespace {

// Log lines show the start of a peer's value, never all of it (a packet may be megabytes).
constexpr int kLoggedJsonBytes = 512;
QString dumped(const Json* v) { return v ? dumpJsonExcerpt(*v, kLoggedJsonBytes) : QStringLiteral("null"); }

// A value as a log line shows it: a short scalar bare (sensors, not "sensors"), anything
// else as a JSON excerpt, null when absent.
QString bareText(const Json* v) {
    if (!v) return QStringLiteral("null");
    if (const auto text = json::scalarText(v); text && text->size() <= kLoggedJsonBytes) return *text;
    return dumped(v);
}

// A field's text form ("7" for the number 7), empty when absent or not a scalar.
QString scalarOf(const Json& map, const char* key) {
    if (!map.is_object()) return {};
    return json::scalarText(json::find(map, key)).value_or(QString());
}

// The order of the candidates is their priority, so callers put the source they prefer first; an
// empty result means that none had a value.
QString firstNonEmpty(std::initializer_list<QString> candidates) {
    for (const QString& c : candidates)
        if (!c.isEmpty()) return c;
    return {};
}

ConfigTransport transportOf(bool isLocal) { return isLocal ? ConfigTransport::local : ConfigTransport::remote; }

// The reply's transport tag when it has one, else the road the fetch was meant to take.
ConfigTransport resolvedResponseTransport(const Json& reply, bool isLocal) {
    const QString tag = scalarOf(reply, "__halvoTransport");
    if (tag == QLatin1String("local")) return ConfigTransport::local;
    if (tag == QLatin1String("remote")) return ConfigTransport::remote;
    return transportOf(isLocal);
}

// A module's schedule or rule list in the stored collection form; elements that are not
// maps are dropped, and the list's count stands in for a missing revision.
Json normalizeListPayload(const Json& payload, const char* listKey, const char* type, const QString& mid) {
    // "items" wins over the older list key. When neither holds an array the document is still
    // built, with an empty list.
    const Json* list = json::find(payload, "items");
    if (!list) list = json::find(payload, listKey);
    Json items = Json::array();
    if (list && list->is_array())
        for (const Json& item : *list)
            if (item.is_object()) items.push_back(item);
    Json out = Json::object();
    out["t"] = type;
    out["mid"] = toStd(mid);
    const Json* revision = json::find(payload, "_c");
    // The size must be read before items is moved into the document below. It counts the kept
    // elements: a list of three maps and one string without "_c" gets revision 3.
    out["_c"] = revision ? *revision : Json(items.size());
    out["items"] = std::move(items);
    return out;
}

// Throws AppError when the document does not read as the collection its "t" names; a
// document the store could not read back would hide the module's stored list.
void checkCollectionReads(const Json& doc, const QString& type) {
    // The parsed collections are thrown away; only the exception of a failed read matters. The
    // final branch throws as well, so a type that is not listed here cannot be stored through this
    // check.
    if (type == QLatin1String(collection::Douts)) Collection<DoutM1>::fromMap(doc);
    else if (type == QLatin1String(collection::Dins)) Collection<DinM1>::fromMap(doc);
    else if (type == QLatin1String(collection::Sensors)) Collection<SensorCM1>::fromMap(doc);
    else if (type == QLatin1String(collection::Scenes)) Collection<SceneM>::fromMap(doc);
    else if (type == QLatin1String(collection::Groups)) Collection<GroupM>::fromMap(doc);
    else if (type == QLatin1String(collection::Scheds)) Collection<ScheduleM>::fromMap(doc);
    else if (type == QLatin1String(collection::Ifts)) Collection<IFTTM>::fromMap(doc);
    else if (type == QLatin1String(collection::Acs)) Collection<AutomaticControlM>::fromMap(doc);
    else throw AppError(QStringLiteral("not a module collection: ") + type);
}

// Holds the same eight types as checkCollectionReads; a type added to one of them has to be added
// to the other, or it is turned away at one of the two steps.
bool isModuleCollection(const QString& type) {
    static const std::array<const char*, 8> kTypes = {collection::Douts,  collection::Dins,   collection::Sensors,
                                                      collection::Scenes, collection::Groups, collection::Scheds,
                                                      collection::Ifts,   collection::Acs};
    for (const char* t : kTypes)
        if (type == QLatin1String(t)) return true;
    return false;
}

// What the capability bits say about an optional collection.
CollectionCapability capabilityOf(const std::optional<SyncConfigGate>& gate, int64_t bit) {
    // Without flags the answer is unknown rather than disabled, which leaves the decision to the
    // state's counter. With flags 196 (128 + 64 + 4), bit 64 gives enabled and bit 256 gives
    // disabled.
    if (!gate || !gate->config_flags) return CollectionCapability::unknown;
    return (*gate->config_flags & bit) ? CollectionCapability::enabled : CollectionCapability::disabled;
}

QString uatText(const std::optional<StateM>& s) {
    return s && s->uat ? ts::formatIso8601Utc(*s->uat) : QStringLiteral("null");
}
QString doutsText(const std::optional<StateM>& s) {
    return s && s->douts ? QString::number(*s->douts) : QStringLiteral("null");
}

// The module's address as the request path takes it: the host, with the port when the
// socket was opened on another than the usual one (a module behind a forwarded port).
std::optional<QString> hostOf(const QString& url) {
    // Port 8080 gives "host:8080"; port 80, or none (QUrl then answers -1), gives the bare host. A
    // host that itself contains a colon is an IPv6 address, where an appended port could not be
    // told from the address, so it is returned without one.
    const QUrl parsed(url);
    const QString host = parsed.host();
    if (host.isEmpty()) return std::nullopt;
    const int port = parsed.port();
    if (port > 0 && port != 80 && !host.contains(u':')) return host + u':' + QString::number(port);
    return host;
}

}  // namespace

namespace {
// Called from the constructor's initializer list, so that a router lacking one of the three stores
// throws instead of being built; later code dereferences them without a check.
std::shared_ptr<DataDao> checkedData(const PacketRouter::Dependencies& deps) {
    if (!deps.data || !deps.states || !deps.configs)
        throw AppError(QStringLiteral("PacketRouter needs the data, state and configuration stores"));
    return deps.data;
}
}  // namespace

// Decides whether a snapshot may replace the stored one. The time rules come first; the optimistic
// window matters only for a packet without a time of its own, whose uat the caller has filled with
// the arrival time.
bool shouldApplyIncomingStatePacket(const StateM& incoming, const std::optional<StateM>& stored, bool hasOwnUat,
                                    Micros now, std::optional<Micros> optimisticMark) {
    if (!stored || !stored->uat) return true;
    if (!incoming.uat) return true;
    // An equal time is refused too, so the second copy of a state that arrives by two roads is not
    // written again.
    if (*incoming.uat <= *stored->uat) return false;
    if (hasOwnUat || !optimisticMark) return true;
    // The window compares outputs, so a side without them leaves nothing to hold the packet back
    // for.
    if (!incoming.douts || !stored->douts) return true;
    // Shortly after an output was switched optimistically, an untimed packet with other outputs
    // may still show the situation before the switch, and applying it would flip the output back
    // on screen. Both ends of the window count. A negative distance, with the mark later than now,
    // does not block, so a clock set back cannot hold packets off.
    const auto sinceMark = now - *optimisticMark;
    if (*incoming.douts != *stored->douts && sinceMark >= Micros::duration::zero() &&
        sinceMark <= PacketRouter::kOptimisticWindow)
        return false;
    return true;
}

// The initializers read m_deps because deps has been moved from. The connections use the router as
// context object, so Qt drops them when it is destroyed.
PacketRouter::PacketRouter(Dependencies deps, QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_backoff(m_deps.clock),
      m_revisions(checkedData(m_deps)),
      m_storedStates(m_deps.states) {
    // Every write reaches the caches before it returns; the database outlives the router.
    if (m_revisions.keeps())
        connect(&m_deps.data->db().changes(), &StoreChanges::recorded, this,
                [this](const StoreChange& change) { m_revisions.forget(change); });
    if (m_storedStates.keeps())
        connect(&m_deps.states->db().changes(), &StoreChanges::recorded, this,
                [this](const StoreChange& change) { m_storedStates.forget(change); });
}

PacketRouter::~PacketRouter() = default;

Micros PacketRouter::now() const { return (m_deps.clock ? *m_deps.clock : Clock::defaultClock()).now(); }

// ---- intake ---------------------------------------------------------------------------

QCoro::Task<> PacketRouter::handle(QString frame, Delivery delivery) {
    return handle(WsMessage::fromText(std::move(frame)), std::move(delivery));
}

// Both arguments are taken by value because the coroutine may still run after the caller's own
// objects are gone. Exceptions end here: Dropped in silence, as it was logged where it was thrown,
// anything else in the common error handler.
QCoro::Task<> PacketRouter::handle(WsMessage frame, Delivery delivery) {
    QPointer<PacketRouter> self(this);
    try {
        if (!frame.isBinary && frame.utf8 == "__ping__") co_return;
        if (frame.isBinary || !frame.startsLikeJson()) {
            // Module log lines come often and are only kept at debug level.
            if (LogA::passes(LogA::Level::Debug)) {
                // The log keeps no more of a line than this many UTF-16 units; a unit takes
                // at most three bytes of UTF-8, so only the start of a long line is decoded.
                const qsizetype cap = LogA::kMaxEntryChars;
                // In binary data each byte gives at most one unit, so cap bytes are enough. In
                // text the cut may split the last character; the 4 spare bytes make sure at least
                // cap units are decoded before that point, so the broken end falls to the final
                // left(cap).
                const QString body = frame.isBinary ? QString::fromUtf8(frame.binary.left(cap))
                                                    : QString::fromUtf8(frame.utf8.left(3 * cap + 4)).left(cap);
                LogA::d(QLatin1String("esp_log ") + delivery.sourceUrl + QLatin1String("= ") + body);
            }
            co_return;
        }
        std::shared_ptr<const Json> packet = frame.json;
        // badJson says that the socket's parse step has already failed on this text, so it is not
        // parsed a second time here.
        if (!packet && !frame.badJson) {
            // A message made without the socket's parse step.
            if (auto parsed = parseJson(frame.utf8)) packet = std::make_shared<const Json>(std::move(*parsed));
        }
        // An array or a bare scalar is valid JSON but is refused as well, since the dispatchers
        // look up keys. In that case there is no parse error to quote and the fixed text below is
        // logged.
        if (!packet || !packet->is_object()) {
            QString reason =
                packet ? QString() : jsonError(std::string_view(frame.utf8.constData(), size_t(frame.utf8.size())))
                                         .left(kLoggedJsonBytes);
            if (reason.isEmpty()) reason = QStringLiteral("not a JSON object");
            LogA::e(QLatin1String("jsonDecode error= ") + reason);
            co_return;
        }

        // Listeners are called before anything is stored from the packet, so one that reads the
        // stores from its callback still finds the previous values.
        WSData data{packet, delivery.sourceUrl};
        PacketLogger::add(packet, delivery.isLocal ? QStringLiteral("local") : QStringLiteral("remote"));
        if (delivery.broadcast) {
            // A listener's fault must not keep the packet from the store.
            try {
                delivery.broadcast(data);
            } catch (const std::exception& e) {
                LogA::w(QStringLiteral("[PacketRouter] broadcast listener failed"), errorText(e));
            }
        }

        // Copied out first because delivery is moved into the dispatch on the next line.
        AfterPacket afterPacket = delivery.afterPacket;
        co_await dispatch(std::move(packet), std::move(delivery));
        if (!self) co_return;
        // Reached only when the dispatch returned normally; a dropped packet or an error jumps to
        // the handlers below and skips the callback.
        if (afterPacket) co_await afterPacket();
    } catch (const Dropped&) {
        // Already logged where the packet was refused.
    } catch (...) {
        uncaughtErrorHandler(std::current_exception());
    }
}

QCoro::Task<> PacketRouter::dispatch(std::shared_ptr<const Json> packet, Delivery delivery) {
    // The mere presence of "header" selects the framed form, even when the packet also has a
    // "method".
    if (!json::find(*packet, "header")) co_await dispatchByMethod(std::move(packet), std::move(delivery));
    else co_await dispatchFramed(std::move(packet), std::move(delivery));
}

// A local socket speaks for its own module only. mid is the id exactly as the write will
// store it; its hub key must be the socket's, which the hub gives in key form already.
void PacketRouter::requireOwnModule(const Delivery& delivery, const QString& mid) const {
    // Cloud deliveries may speak for any module and pass unchecked. A local one whose localMid is
    // empty matches nothing and is refused.
    if (!delivery.isLocal) return;
    const QString& own = delivery.localMid;
    if (!own.isEmpty() && hubNormalizeMid(mid) == own) return;
    LogA::w(QLatin1String("[PacketRouter] dropped local packet for another module: socket mid=") + delivery.localMid +
            QLatin1String(", packet mid=") + mid + QLatin1String(", from ") + delivery.sourceUrl);
    // The exception leaves the whole packet, so callers must make this check before the write it
    // guards.
    throw Dropped{};
}

// ---- packets named by their method --------------------------------------------------

QCoro::Task<> PacketRouter::dispatchByMethod(std::shared_ptr<const Json> packetPtr, Delivery delivery) {
    // The reference stays valid across the suspension below because packetPtr lives in the
    // coroutine's own frame and keeps the document alive.
    const Json& packet = *packetPtr;
    const Json* methodValue = json::find(packet, "method");
    if (!methodValue) {
        LogA::e(QLatin1String("[PacketRouter] UNHANDLED packet (no header, no method): ") + dumped(&packet));
        co_return;
    }
    const QString method = json::reqText(packet, "method");
    const Json* params = json::find(packet, "params");

    if (method == QLatin1String("NotifyDatas")) {
        handleNotifyDatas(packetPtr, delivery);
    } else if (method == QLatin1String("DeviceListChanged")) {
        const auto change = params ? parseAccountDeviceListChange(*params) : std::nullopt;
        if (!change) {
            LogA::w(QStringLiteral("[PacketRouter] invalid DeviceListChanged payload"));
        } else if (!delivery.isLocal && delivery.onAccountDeviceListChanged) {
            // Only the cloud may announce a change of the account's list; a well-formed one from a
            // local socket is passed over without a log line.
            co_await delivery.onAccountDeviceListChanged(*change);
        }
    } else if (method == QLatin1String("NotifyStatus")) {
        if (params && params->is_object()) {
            const QString mid = firstNonEmpty({scalarOf(*params, "mid"), scalarOf(packet, "mid")});
            if (!mid.isEmpty()) {
                // Trimmed because storeIncomingStateMap trims as well: the id that is checked has
                // to be the id that is written.
                requireOwnModule(delivery, mid.trimmed());
                // The result is not used: a state that comes this way is stored but, unlike a
                // framed one, starts no automatic sync.
                storeIncomingStateMap(*params, delivery.isLocal, mid);
            }
        }
    } else if (method == QLatin1String("NotifyConfig")) {
        const std::optional<ConfigM> config = ConfigM::fromMap2(params ? *params : Json());
        if (config) {
            requireOwnModule(delivery, config->mid.value_or(QString()));
            m_deps.configs->upsertConfig(*config, transportOf(delivery.isLocal));
        }
    } else if (method == QLatin1String("NotifySched")) {
        if (params && params->is_object()) {
            // Here the packet's "src" comes before the id inside params, the reverse of the
            // NotifyStatus order above.
            const QString mid = firstNonEmpty({scalarOf(packet, "src"), scalarOf(*params, "mid")});
            if (mid.isEmpty()) LogA::w(QStringLiteral("[PacketRouter] notifySched_v0 ignored: missing mid"));
            else storeList(*params, mid, collection::Scheds, delivery);
        }
    } else if (method == QLatin1String("NotifyData")) {
        handleNotifyData(packet, delivery);
    } else if (method == QLatin1String("NotifyRFCode") || method == QLatin1String("NotifyIRCode") ||
               method == QLatin1String("NotifyStateV2")) {
        // Screens read these from the broadcast; nothing is stored.
    } else {
        LogA::w(QLatin1String("[PacketRouter] UNHANDLED v1 method:") + method.left(kLoggedJsonBytes) +
                QLatin1String(", json:") + dumped(&packet));
    }
}

void PacketRouter::handleNotifyData(const Json& packet, const Delivery& delivery) {
    const Json* params = json::optMap(packet, "params");
    if (!params) throw AppError(QStringLiteral("NotifyData: params: expected a map"));
    const QString type = scalarOf(*params, "t");
    if (type == QLatin1String("scheds")) {
        const QString mid = firstNonEmpty({scalarOf(*params, "mid"), scalarOf(packet, "mid")});
        if (!mid.isEmpty()) storeList(*params, mid, collection::Scheds, delivery);
        return;
    }
    // Both spellings are accepted and end up under the one type collection::Ifts.
    if (type == QLatin1String("iftts") || type == QLatin1String("ifts")) {
        handleRuleList(packet, delivery);
        return;
    }
    // Only a module's own collections may arrive this way: a configuration, state or
    // backend status has its own checked road.
    const Json* mid = json::find(*params, "mid");
    // The map is stored as it came, so its own "mid" must already be a non-empty string; a number
    // would do for the lists above, because storeList writes the id into a new document as text.
    if (!isModuleCollection(type) || !mid || !mid->is_string() || mid->get_ref<const std::string&>().empty()) {
        LogA::w(QLatin1String("[PacketRouter] NotifyData ignored: t=") + dumped(json::find(*params, "t")) +
                QLatin1String(", mid=") + dumped(mid));
        return;
    }
    storeCollection(*params, delivery);
}

void PacketRouter::handleRuleList(const Json& packet, const Delivery& delivery) {
    const Json* params = json::find(packet, "params");
    if (!params || !params->is_object()) return;
    const Json* header = json::find(packet, "header");
    // The id in params wins, then the packet's "mid", its "src" and last the header's "src".
    // dispatchFramed relies on this order when it puts the header's source into "mid".
    const QString mid = firstNonEmpty({scalarOf(*params, "mid"), scalarOf(packet, "mid"), scalarOf(packet, "src"),
                                       header ? scalarOf(*header, "src") : QString()});
    if (mid.isEmpty()) {
        LogA::w(QStringLiteral("[PacketRouter] notifyData_iftts_v0 ignored: missing mid"));
        return;
    }
    storeList(*params, mid, collection::Ifts, delivery);
}

// Works through a batch in order, each item by its own type. An exception or a Dropped ends the
// batch at that item, and what earlier items have written stays; an unreadable list or an unknown
// type is only logged, and the loop goes on.
void PacketRouter::handleNotifyDatas(const std::shared_ptr<const Json>& packetPtr, const Delivery& delivery) {
    const Json& packet = *packetPtr;
    const Json* items = json::optList(packet, "params");
    if (!items) throw AppError(QStringLiteral("NotifyDatas: params: expected a list"));
    const Json* packetMid = json::find(packet, "mid");
    for (const Json& raw : *items) {
        if (!raw.is_object()) throw AppError(QStringLiteral("NotifyDatas: item: expected a map"));
        // This shared pointer points at the single item but shares ownership of the whole packet,
        // so the logger can keep the item without a copy and it cannot dangle.
        PacketLogger::add(std::shared_ptr<const Json>(packetPtr, &raw), QStringLiteral("remote"));
        Json item = raw;
        // An item inherits the packet's id only when it has none; its own id is never replaced.
        // This works on the copy, as the packet is shared and const.
        if (!json::find(item, "mid") && packetMid) item["mid"] = *packetMid;
        const QString type = scalarOf(item, "t");
        const QString itemMid = scalarOf(item, "mid");
        if (LogA::passes(LogA::Level::Debug))
            LogA::d(QLatin1String("[WS] remote received data[") + type + QLatin1String("] for ") + itemMid);

        if (type == QLatin1String("state")) {
            if (itemMid.isEmpty()) {
                LogA::w(QStringLiteral("[PacketRouter] remote state packet is missing mid"));
                throw Dropped{};
            }
            requireOwnModule(delivery, itemMid.trimmed());
            // A batch's state always counts as delivered by the cloud.
            storeIncomingStateMap(item, false, itemMid);
        } else if (type == QLatin1String("config")) {
            const ConfigM config = ConfigM::fromMap(item);
            requireOwnModule(delivery, config.mid.value_or(QString()));
            m_deps.configs->upsertConfig(config, ConfigTransport::remote);
        } else if (type == QLatin1String("scheds")) {
            if (!itemMid.isEmpty()) storeList(item, itemMid, collection::Scheds, delivery);
        } else if (type == QLatin1String("iftts") || type == QLatin1String("ifts")) {
            if (!itemMid.isEmpty()) storeList(item, itemMid, collection::Ifts, delivery);
        } else if (type == QLatin1String("bstat")) {
            storeBStat(item, itemMid, true, delivery);
        } else {
            LogA::w(QLatin1String("[WS] remote received unknown data type:") + type);
        }
    }
}

// ---- framed packets -------------------------------------------------------------------

QCoro::Task<> PacketRouter::dispatchFramed(std::shared_ptr<const Json> packetPtr, Delivery delivery) {
    const Json& packet = *packetPtr;
    const Json* header = json::optMap(packet, "header");
    const Json* payload = json::optMap(packet, "payload");
    // A missing payload, params or "t" leaves kind empty, which leads to the log line in the last
    // branch instead of an error.
    const Json* params = payload ? json::find(*payload, "params") : nullptr;
    const Json* kindValue = params && params->is_object() ? json::find(*params, "t") : nullptr;
    const QString kind = json::scalarText(kindValue).value_or(QString());

    if (kind == QLatin1String("state")) {
        // The id of a framed state comes from the header, not from the params;
        // storeIncomingStateMap is handed the same id and trims it again.
        const QString src = json::optText(*header, "src").value_or(QString());
        requireOwnModule(delivery, src.trimmed());
        // For a local state the sync can then ask at the address the packet came from. A cloud
        // state has no such address to offer.
        const std::optional<QString> sourceHost =
            delivery.isLocal ? hostOf(delivery.sourceUrl) : std::optional<QString>();
        co_await _onStateV2(*params, !delivery.isLocal, sourceHost, src);
    } else if (kind == QLatin1String("bstat")) {
        storeBStat(*params, firstNonEmpty({scalarOf(*params, "mid"), scalarOf(*header, "src")}), false, delivery);
    } else if (kind == QLatin1String("config")) {
        storeConfigData(*params, delivery);
    } else if (kind == QLatin1String("iftts") || kind == QLatin1String("ifts")) {
        // Rebuilds the frame in the shape handleRuleList reads, so that both packet forms share
        // one road to the store. The header's "src" stands in for "mid" and takes precedence over
        // the packet's own.
        Json rulePacket = Json::object();
        rulePacket["params"] = *params;
        const Json* src = json::find(*header, "src");
        const Json* mid = src ? src : json::find(packet, "mid");
        if (mid) rulePacket["mid"] = *mid;
        rulePacket["header"] = *header;
        handleRuleList(rulePacket, delivery);
    } else {
        LogA::e(QLatin1String("[PacketRouter] UNHANDLED v2 packet: header.type=") + scalarOf(*header, "type") +
                QLatin1String(", data.t=") + bareText(kindValue) + QLatin1String(", json=") + dumped(&packet));
    }
}

// ---- writes ---------------------------------------------------------------------------

void PacketRouter::storeBStat(const Json& map, const QString& logMid, bool batch, const Delivery& delivery) {
    // Only the backend reports on a module's cloud link; a module cannot vouch for itself.
    if (delivery.isLocal) {
        LogA::w((batch ? QLatin1String("[WS] ignoring locally authored bstat (v1): mid=")
                       : QLatin1String("[WS] ignoring locally authored bstat: mid=")) +
                logMid);
        return;
    }
    const Json* online = json::find(map, "online");
    if (!logMid.isEmpty() && online && LogA::passes(LogA::Level::Info))
        LogA::i((batch ? QLatin1String("[WS] bstat received (v1): mid=") : QLatin1String("[WS] bstat received: mid=")) +
                logMid + QLatin1String(", online=") + dumped(online));
    Json copy = map;
    // Written with this side's clock on arrival; the assignment also replaces a value of that name
    // that came with the packet.
    copy["_backendReceivedAt"] = toStd(ts::formatIso8601Utc(now()));
    m_deps.data->upsertBStat(copy);
}

// Checks ownership, rebuilds the list, makes sure it reads back, and only then writes it under
// "<mid>-<type>". An unreadable list is logged and the stored one stays as it was.
void PacketRouter::storeList(const Json& payload, const QString& mid, const char* type, const Delivery& delivery) {
    requireOwnModule(delivery, mid);
    const Json doc =
        normalizeListPayload(payload, type == QLatin1String(collection::Scheds) ? "scheds" : "iftts", type, mid);
    try {
        checkCollectionReads(doc, QLatin1String(type));
    } catch (const std::exception& e) {
        LogA::w(QLatin1String("[PacketRouter] ignored unreadable ") + QLatin1String(type) + QLatin1String(" of mid=") +
                    mid,
                errorText(e));
        return;
    }
    m_deps.data->set(doc, mid + u'-' + QLatin1String(type));
}

void PacketRouter::storeCollection(const Json& map, const Delivery& delivery) {
    // Unlike storeList, nothing is rebuilt here: the received map itself is checked and stored, so
    // its id and type are taken from the map.
    const QString mid = scalarOf(map, "mid");
    const QString type = scalarOf(map, "t");
    requireOwnModule(delivery, mid);
    try {
        checkCollectionReads(map, type);
    } catch (const std::exception& e) {
        LogA::w(QLatin1String("[PacketRouter] ignored unreadable ") + type + QLatin1String(" of mid=") + mid,
                errorText(e));
        return;
    }
    m_deps.data->set(map);
}

void PacketRouter::storeConfigData(const Json& map, const Delivery& delivery) {
    requireOwnModule(delivery, scalarOf(map, "mid"));
    // A configuration that does not read would hide the stored one: refuse it whole.
    (void)ConfigM::fromMap(map);
    m_deps.data->upsertConfig(map, transportOf(delivery.isLocal));
}

// ---- state snapshots ------------------------------------------------------------------

std::optional<StateM> PacketRouter::storeIncomingStateMap(const Json& stateMap, bool isLocal, const QString& mid) {
    const QString id = mid.trimmed();
    if (id.isEmpty()) {
        LogA::w(QStringLiteral("[PacketRouter] ignored state snapshot without a routed mid"));
        return std::nullopt;
    }
    StateM state;
    if (stateMap.is_object()) {
        state = StateM::fromMapWithMid(stateMap, id);
    } else {
        Json copy = stateMap;
        copy["mid"] = toStd(id);
        state = StateM::fromMap(copy);
    }
    const bool hadTime = json::find(stateMap, "time") != nullptr;
    // Must be read before the next lines fill a missing uat with the arrival time; afterwards the
    // two cases could no longer be told apart.
    const bool hasOwnUat = state.uat.has_value();
    const Micros at = now();
    if (!state.uat) state.uat = at;
    // Only a cloud state is marked by its age, since the cloud may deliver one long after the
    // module sent it; for a local delivery the flag stays as it was read. A state without a uat
    // has just been given the present time.
    if (!isLocal) state.offline = !BStatM::isConnectionTimestampFresh(state.uat, at);

    // From here to the write nothing suspends: no other snapshot can slip in between.
    std::optional<StoredStateCache::Snapshot> kept;
    bool readable = true;
    try {
        kept = m_storedStates.get(id);
    } catch (const std::exception& e) {
        // An unreadable stored snapshot is replaced rather than blocking the module forever.
        readable = false;
        LogA::w(QLatin1String("[PacketRouter] stored state of mid=") + id + QLatin1String(" does not read"),
                errorText(e));
    }
    // Only the time and the outputs are filled in, because these are the fields
    // shouldApplyIncomingStatePacket compares.
    std::optional<StateM> stored;
    if (kept) {
        stored.emplace();
        stored->mid = id;
        stored->uat = kept->uat;
        stored->douts = kept->douts;
    }
    const std::optional<Micros> mark = _optimisticOutputUpdatedAt(id, at);
    if (shouldApplyIncomingStatePacket(state, stored, hasOwnUat, at, mark)) {
        m_deps.states->setSnapshot(state, isLocal, hadTime);
        // Comes after the write, whose change signal has by then reached the cache through the
        // constructor's connection. It is left out when the old snapshot did not read, as kept
        // then says nothing about what was stored. The uat is present in any case, being filled in
        // above.
        if (readable) m_storedStates.wrote(id, kept, *state.uat, state.douts);
        m_staleWarned.remove(id);
        return state;
    }
    // A module linked locally and through the cloud sends each state by both roads: the
    // second copy carries the time and outputs already stored, which is expected, not a fault.
    const bool duplicate = stored && hasOwnUat && stored->uat == state.uat && stored->douts == state.douts;
    // A module whose packets keep losing (a clock behind the stored time) would warn at
    // every tick: once until one of its states is stored again, then at debug level.
    const bool repeated = duplicate || m_staleWarned.contains(id);
    if (!repeated || LogA::passes(LogA::Level::Debug)) {
        const QString line = QLatin1String("outdated or stale state packet received, ignoring. mid=") + id +
                             QLatin1String(", prev=") + uatText(stored) + QLatin1String(", curr=") + uatText(state) +
                             QLatin1String(", hasUat=") + (hasOwnUat ? QLatin1String("true") : QLatin1String("false")) +
                             QLatin1String(", prevDouts=") + doutsText(stored) + QLatin1String(", currDouts=") +
                             doutsText(state);
        if (repeated) LogA::d(line);
        else LogA::w(line);
    }
    // An ordinary second copy does not set the mark, so the first packet that is really outdated
    // still gets its warning.
    if (!duplicate) m_staleWarned.insert(id);
    return std::nullopt;
}

// Returns the state with one output bit changed and remembers when; storing it is left to the
// caller. With douts 5, output 1 and value 1 give 7, while output 0 and value 0 give 4. Values
// other than 1 clear the bit, and absent douts count as 0.
StateM PacketRouter::applyOptimisticOutputState(StateM state, int64_t outputId, int64_t value) {
    // A shift by 64 or more, or by a negative number, is undefined in C++, so such an output
    // leaves the bits alone; the mark below is set all the same. The work is done unsigned so that
    // bit 63 can be handled like the others.
    if (outputId >= 0 && outputId < 64) {
        uint64_t bits = static_cast<uint64_t>(state.douts.value_or(0));
        const uint64_t bit = uint64_t(1) << outputId;
        bits = value == 1 ? (bits | bit) : (bits & ~bit);
        state.douts = static_cast<int64_t>(bits);
    }
    markOptimisticOutputState(state.mid, now());
    return state;
}

// storeIncomingStateMap looks the mark up by the trimmed id, so mid has to be in that form here. A
// newer mark replaces the older one and restarts the window.
void PacketRouter::markOptimisticOutputState(const QString& mid, Micros time) {
    m_optimisticOutputUpdatedAtByMid.insert(mid, time);
}

std::optional<Micros> PacketRouter::_optimisticOutputUpdatedAt(const QString& mid, Micros at) {
    const auto it = m_optimisticOutputUpdatedAtByMid.find(mid);
    if (it == m_optimisticOutputUpdatedAtByMid.end()) return std::nullopt;
    // Marks are removed only when a lookup finds them expired. The limit is inclusive, as in
    // shouldApplyIncomingStatePacket. A mark later than `at` is kept and returned too; that
    // function then sees the negative distance and ignores it.
    if (at - *it <= kOptimisticWindow) return *it;
    m_optimisticOutputUpdatedAtByMid.erase(it);
    return std::nullopt;
}

bool PacketRouter::hasUsableRemoteConnectionForState(const QList<BStatM>& statuses, bool cameFromCloud, Micros at) {
    if (cameFromCloud) return true;
    for (const BStatM& s : statuses)
        if (s.isOnlineFreshAt(at)) return true;
    return false;
}

// ---- automatic collection sync --------------------------------------------------------

namespace {
// One row of the sync: which counter of the state announces the collection, how to ask for it, the
// type its reply must carry, and the flag that says whether the module has it.
struct SyncStep {
    std::optional<int64_t> StateM::*counter;
    Json (*request)();
    const char* type;
    int64_t capabilityBit;  // 0: every module has it
};
// The rows are fetched in this order, and a row's position is also the index given to
// collectionRevision together with its type. With flags 196 (128 + 64 + 4) the scenes, scheds and
// ifts rows are enabled, while groups and acs are disabled.
const std::array<SyncStep, 8> kSyncSteps = {{
    {&StateM::v_dins, &JRPC::dins_getAll, collection::Dins, 0},
    {&StateM::v_douts, &JRPC::douts_getAll, collection::Douts, 0},
    {&StateM::v_sensors, &JRPC::sensors_config_getAll, collection::Sensors, 0},
    {&StateM::v_scenes, &JRPC::scenes_get_all, collection::Scenes, 64},
    {&StateM::v_groups, &JRPC::groups_get_all, collection::Groups, 8192},
    {&StateM::v_s, &JRPC::sched_get_all, collection::Scheds, 4},
    {&StateM::v_i, &JRPC::ift_get_all, collection::Ifts, 128},
    {&StateM::v_acs, &JRPC::acs_get_all, collection::Acs, 256},
}};
const char kConfigType[] = "config";
}  // namespace

QCoro::Task<> PacketRouter::_onStateV2(const Json& params, bool cameFromCloud, std::optional<QString> sourceHost,
                                       QString mid) {
    const std::optional<StateM> stored = storeIncomingStateMap(params, !cameFromCloud, mid);
    // A refused snapshot or a second copy ends here, so a state that arrives by two roads starts
    // one sync, not two.
    if (!stored) co_return;
    co_await runAutomaticSync(*stored, !cameFromCloud, std::move(sourceHost));
}

// Brings the configuration up to date first, because its flags decide about the optional
// collections, then goes through the steps one at a time. Nothing here throws for a failed fetch:
// it leaves an empty reply, and the sync goes on with what is stored.
QCoro::Task<> PacketRouter::runAutomaticSync(StateM state, bool isLocal, std::optional<QString> sourceHost) {
    QPointer<PacketRouter> self(this);
    const QString mid = state.mid;
    // A packet from the cloud proves the cloud road without the backend's reports.
    const bool usableRemote = !isLocal || hasUsableRemoteConnectionForState(m_revisions.bstats(mid), !isLocal, now());

    std::optional<SyncConfigGate> current = m_revisions.config(mid);
    // A state with v_c 7 over a stored 6 fetches, and so does a missing configuration. A stored
    // configuration without v_c counts as 0, and a state without v_c gives no reason to fetch.
    if (!current || (state.v_c && *state.v_c != current->v_c.value_or(0))) {
        const QString key = automaticSyncKey(mid, JRPC::config_get());
        // Only the first part is known here, so v_c 7 gives "7:unknown:unknown". Flags are left
        // out because they are part of what is being fetched.
        QString revision = collectionSyncRevision(state.v_c);
        for (;;) {
            const std::optional<Json> reply = co_await _sendAutomaticSyncRequest(
                JRPC::config_get(), kConfigType, usableRemote, sourceHost, isLocal, mid, revision, false);
            if (!self) co_return;
            if (reply) {
                // at() finds the key: _sendAutomaticSyncRequest returns a reply only when its
                // params are an object that reads as the asked type.
                const Json& params = reply->at("params");
                m_deps.data->upsertConfig(params, resolvedResponseTransport(*reply, isLocal));
                const ConfigM fetched = ConfigM::fromMap(params);
                current = SyncConfigGate{fetched.v_c, fetched.config_flags};
            }
            // A newer revision announced while this fetch ran was refused for it: fetch again.
            const std::optional<QString> newer = m_backoff.takeNewer(key, revision);
            // When the fetch was refused because another is in flight, this gives nothing and the
            // loop ends; the newer revision stays for the fetch that is running.
            if (!newer) break;
            revision = *newer;
        }
    }
    // A configuration of another revision than the state reports never decides about the
    // optional collections.
    const std::optional<SyncConfigGate> gate =
        current && (!state.v_c || (current->v_c && *current->v_c == *state.v_c)) ? current : std::nullopt;

    for (size_t i = 0; i < kSyncSteps.size(); ++i) {
        const SyncStep& step = kSyncSteps[i];
        const bool required = step.capabilityBit == 0;
        // A required collection may go on with an outdated configuration, because it serves only
        // as part of the backoff revision there and does not decide whether the collection exists.
        const std::optional<SyncConfigGate> config = required ? current : gate;
        const CollectionCapability capability =
            required ? CollectionCapability::required : capabilityOf(gate, step.capabilityBit);
        const std::optional<int64_t> counter = state.*step.counter;
        // Most packets find every collection current: decide that before a request is built.
        if (!_collectionNeedsSync(config, mid, counter, static_cast<int>(i), step.type, capability)) continue;
        Json request = step.request();
        // Awaited inside the loop, so one state asks its module for one collection at a time.
        co_await _syncDataCollection(config, usableRemote, sourceHost, isLocal, mid, counter, std::move(request),
                                     step.type, capability);
        if (!self) co_return;
    }
}

// Decides from stored and cached values alone, with no request and no suspension. Optional
// collections pass the configuration and capability tests first; after that the same revision test
// holds for all of them.
bool PacketRouter::_collectionNeedsSync(const std::optional<SyncConfigGate>& config, const QString& mid,
                                        std::optional<int64_t> counter, int index, const char* type,
                                        CollectionCapability capability) {
    const bool required = capability == CollectionCapability::required;
    if (!required && !config) return false;
    if (capability == CollectionCapability::disabled) return false;
    // The configuration is known but has no flags: only a counter in the state then shows that the
    // module has this collection at all.
    if (capability == CollectionCapability::unknown && !counter) return false;
    const std::optional<int64_t> storedRevision = m_revisions.collectionRevision(mid, index, type);
    // Any difference counts, not just a higher counter: stored 5 and announced 3 fetches again, as
    // a module's count may start over. Without a counter, a stored collection is taken as current.
    return !storedRevision || (counter && *counter != *storedRevision);
}

QCoro::Task<> PacketRouter::_syncDataCollection(std::optional<SyncConfigGate> config, bool usableRemote,
                                                std::optional<QString> sourceHost, bool isLocal, QString mid,
                                                std::optional<int64_t> counter, Json request, const char* type,
                                                CollectionCapability capability) {
    QPointer<PacketRouter> self(this);
    const bool required = capability == CollectionCapability::required;
    // Counter 12, configuration 7 and flags 196 give "12:7:196" for an optional collection and
    // "12:7:unknown" for a required one. A changed flag thus makes a new revision and lifts a
    // disabled mark, while required collections are not asked again because of it.
    QString syncRevision = collectionSyncRevision(counter, config ? config->v_c : std::nullopt,
                                                  required || !config ? std::nullopt : config->config_flags);
    const QString key = automaticSyncKey(mid, request);
    for (;;) {
        // The request is copied on each turn, not moved, since the loop may have to send it again.
        const std::optional<Json> reply = co_await _sendAutomaticSyncRequest(request, type, usableRemote, sourceHost,
                                                                             isLocal, mid, syncRevision, !required);
        if (!self) co_return;
        if (reply) m_deps.data->set(reply->at("params"));
        // A newer revision announced while this fetch ran was refused for it (one fetch per
        // collection at a time): fetch again, or the change would wait for the next state.
        const std::optional<QString> newer = m_backoff.takeNewer(key, syncRevision);
        if (!newer) co_return;
        syncRevision = *newer;
    }
}

// Sends one request under the backoff and returns the reply only after checking it; storing is the
// caller's part. Each failure, from an exception to a reply for another module, gives an empty
// result and a wait for this key.
QCoro::Task<std::optional<Json>> PacketRouter::_sendAutomaticSyncRequest(Json request, const char* type,
                                                                         bool usableRemote,
                                                                         std::optional<QString> sourceHost,
                                                                         bool isLocal, QString mid,
                                                                         QString syncRevision, bool canBeDisabled) {
    QPointer<PacketRouter> self(this);
    // Key and method are taken now because the request is moved away when it is sent.
    const QString key = automaticSyncKey(mid, request);
    const QString method = json::scalarText(json::find(request, "method")).value_or(QStringLiteral("unknown"));
    // Tested before tryStart, so that a router without a request path does not leave the key
    // marked as in flight.
    if (!m_deps.requests) co_return std::nullopt;
    // From here the key is in flight, and every way out must report succeed or fail, or later
    // fetches of this key would be refused. Only the exits for a destroyed router do without, as
    // m_backoff has gone with it.
    if (!m_backoff.tryStart(key, syncRevision)) co_return std::nullopt;

    // Shared with the request path, which may call it after this coroutine has moved on.
    auto keptError = std::make_shared<std::optional<Json>>();
    SendOptions options;
    // The local road is open only for a state that came in locally; the cloud road follows what
    // runAutomaticSync found out about it.
    options.allowLocal = isLocal;
    options.allowCloud = usableRemote;
    options.localIp = sourceHost;
    options.mid = mid;
    options.promptDeviceErrors = false;
    options.onDeviceError = [keptError](const Json& error) { *keptError = error; };

    std::optional<Json> reply;
    try {
        reply = co_await m_deps.requests->send_v2(std::move(request), std::move(options));
    } catch (const std::exception& e) {
        if (!self) co_return std::nullopt;
        // An exception only delays the next try and never marks the feature as disabled, since it
        // need not be the module's own answer.
        const auto delay = m_backoff.fail(key, syncRevision);
        LogA::w(QLatin1String("automatic sync failed mid=") + mid + QLatin1String(" method=") + method +
                QLatin1String(" retry=") + QString::number(delay.count()) + QLatin1String("s error=") + errorText(e));
        co_return std::nullopt;
    }
    if (!self) co_return std::nullopt;

    const Json* params = reply && reply->is_object() ? json::find(*reply, "params") : nullptr;
    if (params && params->is_object()) {
        // The reply must be the module's own answer of the asked type, readable as such:
        // anything else is not stored and counts as a failure.
        QString refusal;
        // The reply is stored under the id and type it names itself, so both must equal what was
        // asked for; otherwise it could overwrite another document.
        if (scalarOf(*params, "mid") != mid || scalarOf(*params, "t") != QLatin1String(type)) {
            refusal = QLatin1String("reply names mid=") + dumped(json::find(*params, "mid")) + QLatin1String(" t=") +
                      dumped(json::find(*params, "t"));
        } else {
            try {
                if (type == QLatin1String(kConfigType)) (void)ConfigM::fromMap(*params);
                else checkCollectionReads(*params, QLatin1String(type));
            } catch (const std::exception& e) {
                refusal = errorText(e);
            }
        }
        if (refusal.isEmpty()) {
            // Ends the flight before the reply is returned, because the caller asks takeNewer next
            // and that gives nothing while the key is in flight.
            m_backoff.succeed(key);
            co_return reply;
        }
        // A refused reply does not return here: it runs on into the failure handling below and
        // gets the usual wait.
        LogA::w(QLatin1String("automatic sync reply refused mid=") + mid + QLatin1String(" method=") + method +
                QLatin1String(": ") + refusal);
    }

    // The error reported through the callback comes first; the reply itself is searched only when
    // the callback brought none.
    std::optional<Json> error = *keptError;
    if (!error && reply && reply->is_object()) error = WebsocketAuto::rpcError(*reply);
    // A 403 saying "not enabled" stops an optional collection until its revision changes. For the
    // configuration and the required collections canBeDisabled is false, so the same answer only
    // makes them wait, 2 s after the first failure.
    const bool disabled = canBeDisabled && isFeatureDisabledRpcError(error);
    const auto delay = m_backoff.fail(key, syncRevision, disabled);
    if (disabled)
        LogA::i(QLatin1String("automatic sync disabled until config changes mid=") + mid + QLatin1String(" method=") +
                method);
    else
        LogA::w(QLatin1String("automatic sync deferred mid=") + mid + QLatin1String(" method=") + method +
                QLatin1String(" retry=") + QString::number(delay.count()) + u's');
    co_return std::nullopt;
}

}  // namespace halvo
