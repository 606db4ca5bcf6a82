/*
 * Builds the surroundings of a PacketRouter for tests and records what it does. A test makes a
 * frame with stateFrame, passes it to feed, which runs the router's handler to its end, and then
 * reads the recorded requests, the stored documents or the log. Callbacks given with a delivery
 * write into the fixture's own counters and lists. The log is shared by the whole process and is
 * emptied by the constructor, so log checks concern the fixture built last.
 */
#pragma once
// A router over a real database in a temporary folder, a fake clock and a scripted request
// road; helpers to feed frames and to read what was stored and logged.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "net/hub/IModuleRequests.h"
#include "support/FakeModuleRequests.h"
#include "net/log/PacketLogger.h"
#include "net/router/PacketRouter.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TempDir.h"

#include <QHash>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace halvo::test {

// Throws with the offending text when the JSON is bad, so a typing error in a test is not mistaken
// for a failure of the router.
inline Json js(const char* text) {
    auto parsed = parseJson(std::string_view(text));
    if (!parsed) throw AppError(QStringLiteral("bad test JSON: ") + QString::fromUtf8(text));
    return *parsed;
}

// A framed state packet of M1 with the given counters (a JSON object text).
inline Json stateFrame(const char* counters, const char* src = "M1") {
    // The type is set after parsing, so it replaces a "t" in the counters. For {"v_c":3} the
    // params become {"v_c":3,"t":"state"}, placed under payload, while the module id stands in the
    // header as src.
    Json params = js(counters);
    params["t"] = "state";
    Json frame = Json::object();
    frame["header"] = Json::object({{"type", "EVT"}, {"src", src}});
    frame["payload"] = Json::object({{"params", params}});
    return frame;
}

// The revision goes into "_c" and the list of items is empty. Tests that store a collection
// directly take just the "params" part, without the transport mark.
inline Json collectionReply(const char* type, int64_t revision, const char* mid = "M1") {
    Json params = Json::object({{"t", type}, {"mid", mid}, {"_c", revision}, {"items", Json::array()}});
    return Json::object({{"params", params}, {"__halvoTransport", "local"}});
}

// The module's answer when its collection type is the one asked for.
inline const char* typeOf(const QString& method) {
    // Built once at the first call. A method that is not in the table, "config.get" among them,
    // gives "config".
    static const QHash<QString, const char*> types = {{QStringLiteral("config.din_get_all"), "dins"},
                                                      {QStringLiteral("config.dout_get_all"), "douts"},
                                                      {QStringLiteral("sensors.config_get_all"), "sensors"},
                                                      {QStringLiteral("scenes.get_all"), "scenes"},
                                                      {QStringLiteral("groups.get_all"), "groups"},
                                                      {QStringLiteral("sched.get_all"), "scheds"},
                                                      {QStringLiteral("ift.get_all"), "ifts"},
                                                      {QStringLiteral("acs.get_all"), "acs"}};
    return types.value(method, "config");
}

// The order of the members matters, as they are destroyed in reverse: the router goes first, while
// the clock and the requests it points to still exist, and the folder goes last, after the
// database members.
class RouterFixture {
public:
    TempDir dir;
    FakeClock clock;
    std::shared_ptr<DocumentDb> db;
    std::shared_ptr<DataDao> data;
    std::shared_ptr<StateDao> states;
    std::shared_ptr<ConfigDao> configs;
    FakeModuleRequests requests;
    std::unique_ptr<PacketRouter> router;

    // Raised by the afterPacket callback, so it tells how many packets the router carried through
    // to that call.
    int afterPackets = 0;
    std::vector<WSData> broadcasts;
    std::vector<AccountDeviceListChange> deviceListChanges;

    // The log and the packet logger keep their state between fixtures; without clearing them a
    // test could find messages of an earlier one.
    RouterFixture() {
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
        PacketLogger::resetForTests();
        db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        data = std::make_shared<DataDao>(db);
        states = std::make_shared<StateDao>(db);
        configs = std::make_shared<ConfigDao>(db);
        // The router gets plain pointers to two members of this object, so the fixture must stay
        // where it was built.
        router = std::make_unique<PacketRouter>(PacketRouter::Dependencies{data, states, configs, &requests, &clock});
    }

    static constexpr const char* kCloudUrl = "wss://cloud.example/ws?redacted=1";
    static constexpr const char* kLocalUrl = "ws://192.168.7.20:80/ws";

    // A cloud delivery has an empty localMid whatever the caller passes. The callbacks capture
    // this, so the fixture must outlive any task that still holds the delivery.
    PacketRouter::Delivery delivery(bool isLocal, const QString& localMid = QStringLiteral("M1")) {
        PacketRouter::Delivery d;
        d.isLocal = isLocal;
        d.sourceUrl = QString::fromLatin1(isLocal ? kLocalUrl : kCloudUrl);
        d.localMid = isLocal ? localMid : QString();
        d.afterPacket = [this]() -> QCoro::Task<> {
            ++afterPackets;
            co_return;
        };
        d.broadcast = [this](const WSData& w) { broadcasts.push_back(w); };
        // The change is taken by value, so the coroutine has its own copy.
        d.onAccountDeviceListChanged = [this](AccountDeviceListChange c) -> QCoro::Task<> {
            deviceListChanges.push_back(c);
            co_return;
        };
        return d;
    }

    // Returns when the handler's task has ended, fetches included, so a test can check requests
    // and stores on the next line.
    void feed(const QString& frame, bool isLocal = false, const QString& localMid = QStringLiteral("M1")) {
        runSync(router->handle(frame, delivery(isLocal, localMid)));
    }
    // Goes through text, so the router parses the frame itself as it does with one given as a
    // string.
    void feed(const Json& frame, bool isLocal = false, const QString& localMid = QStringLiteral("M1")) {
        feed(dumpJsonQ(frame), isLocal, localMid);
    }

    std::optional<Json> doc(const QString& store, const QString& key) const { return db->doc(store, key); }
    std::optional<Json> datasDoc(const QString& key) const { return doc(db::datasStore(), key); }
    std::optional<Json> stateDoc(const QString& mid) const { return doc(db::statesStore(), mid); }

    // Every stored record of the three module stores, for before/after comparisons.
    QString snapshot() const {
        // Stores are walked in a fixed order and each record is dumped with its store's name, so a
        // changed, added or missing record changes the text.
        QStringList out;
        for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore()})
            for (const Json& v : db->query(store)) out << store + u':' + dumpJsonQ(v);
        return out.join(u'\n');
    }

    // Messages logged at the level, oldest first.
    static QStringList logged(LogA::Level level) {
        QStringList out;
        for (const auto& e : LogA::entries())
            if (e.level == level) out << e.message;
        return out;
    }
    static bool loggedContaining(const QString& part) {
        for (const auto& e : LogA::entries())
            if (e.message.contains(part)) return true;
        return false;
    }
};

}  // namespace halvo::test
