// router: frames as a module's local socket or the cloud socket delivers them, through the
// packet router into a real database. Frames of any shape may be refused; none may crash,
// write as another module than the socket's, or grow the logs past their bounds.
#include "FuzzKit.h"
#include "net/hub/IHubLinkView.h"
#include "net/router/RouterFixture.h"

#include <utility>

namespace halvo::fuzz::router {

namespace {

// Module ids of the records written during the current run.
QStringList& writtenMids() {
    // Filled by the listener that fixture connects and emptied by run after each frame, so a write
    // is held against the frame that caused it.
    static QStringList mids;
    return mids;
}

// Built on the first frame and kept until the process ends. The database and router carry their
// state from one frame to the next, so what a frame does can depend on those before it.
test::RouterFixture& fixture() {
    static test::RouterFixture* f = [] {
        auto* made = new test::RouterFixture;
        QObject::connect(&made->db->changes(), &StoreChanges::recorded, &made->db->changes(),
                         [](const StoreChange& c) {
                             // A change without a module id has nothing to compare with the
                             // socket's module, so it is not noted.
                             if (!c.mid.isEmpty()) writtenMids().append(c.mid);
                         });
        // Stands in for the far end when the router sends a request: config.get gets a fixed
        // configuration of M1, any other method a collection reply built from its name. A request
        // without a method is looked up under an empty name.
        made->requests.respond = [](const Json& request, const SendOptions&) -> std::optional<Json> {
            const QString method = json::scalarText(json::find(request, "method")).value_or(QString());
            if (method == QLatin1String("config.get"))
                return Json::object({{"params", Json::object({{"t", "config"}, {"mid", "M1"}, {"_c", 3}, {"cf", 68}})},
                                     {"__halvoTransport", "local"}});
            return test::collectionReply(test::typeOf(method), 1);
        };
        return made;
    }();
    return *f;
}

bool run(const QByteArray& input) {
    test::RouterFixture& f = fixture();
    // The fixture's time moves one second per frame, not with the wall clock, so it depends on the
    // number of frames alone.
    f.clock.advance(std::chrono::seconds(1));
    // The last byte picks the road, so a saved input replays the same way.
    const bool local = input.isEmpty() || (uchar(input.back()) & 1) == 0;
    // An even last byte means the local socket, an odd one the cloud. A frame ending in "}" (0x7D)
    // goes by the cloud; with a space (0x20) after it, it goes by the local socket. Empty input is
    // local.
    PacketRouter::Delivery d = f.delivery(local, QStringLiteral("M1"));
    const int before = f.afterPackets;
    try {
        // Bytes that are not valid UTF-8 become replacement characters here, so the router is
        // handed proper text whatever the mutators made.
        test::runSync(f.router->handle(WsMessage::fromText(QString::fromUtf8(input)), d), 30000);
    } catch (const std::exception& e) {
        // The exception's own text is printed first because fail reports only a fixed message.
        // Unlike in the records target, a throw here is a failure and not a refusal.
        std::fprintf(stderr, "fuzz: the router threw: %s\n", e.what());
        fail("the router never throws", __FILE__, __LINE__);
    }
    // Every kept entry is measured after every frame, with 64 characters allowed on top of the
    // limit.
    for (const LogA::Entry& e : LogA::entries()) FUZZ_CHECK(e.message.size() <= LogA::kMaxEntryChars + 64);
    FUZZ_CHECK(PacketLogger::keptBytes() <= PacketLogger::kPacketBytesLimit);
    // A local socket of M1 writes M1 only (in the hub's key form).
    if (local)
        for (const QString& mid : std::exchange(writtenMids(), {})) {
            // Names the offending module before the check below ends the process.
            if (hubNormalizeMid(mid) != QLatin1String("M1"))
                std::fprintf(stderr, "fuzz: a local frame of M1 wrote module \"%s\"\n", qPrintable(mid));
            FUZZ_CHECK(hubNormalizeMid(mid) == QLatin1String("M1"));
        }
    // Writes from a cloud frame are not compared with M1, but they must still be dropped, or the
    // next local frame would be blamed for them.
    writtenMids().clear();
    // Keeps the scan of all entries above from growing with the length of the run.
    if (LogA::entries().size() > 900) LogA::clearEntries();
    // Accepted means the router's packet counter moved during this frame.
    return f.afterPackets > before;
}

// The frames come in two envelopes, method with params and header with payload, plus two plain
// texts. The NotifySched one names M9 in its params but M1 as its source, which puts the rule on
// foreign modules to the test once a mutation sends it by the local socket.
QList<QByteArray> seeds() {
    return {
        R"({"method":"NotifyStatus","params":{"mid":"M1","douts":5,"uat":"2023-12-31T23:59:50Z"}})",
        R"({"method":"NotifyStatus","mid":"M1","params":{"douts":1}})",
        R"({"method":"NotifyConfig","params":{"mid":"M1","type":3,"_c":4}})",
        R"({"method":"NotifySched","src":"M1","params":{"mid":"M9","scheds":[{"i":1},{"i":2},7]}})",
        R"({"method":"NotifyData","params":{"t":"scheds","mid":"M1","_c":7,"items":[{"i":1,"ss":[0],"t":1}]}})",
        R"({"method":"NotifyData","params":{"t":"douts","mid":"M1","_c":2,"items":[{"i":0,"n":"Pump"}]}})",
        R"({"method":"NotifyData","params":{"t":"iftts","mid":"M1","iftts":[{"i":1,"e":1}]}})",
        R"({"method":"NotifyDatas","mid":"M1","params":[{"t":"state","douts":1},{"t":"config","mid":"M1","_c":3},{"t":"bstat","mid":"M1","online":true}]})",
        R"({"method":"DeviceListChanged","params":{"action":"added","mid":"AB1"}})",
        R"({"method":"NotifyRFCode","params":{"code":"A1"}})",
        R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"state","v_c":3,"v_dins":1,"v_douts":2,"douts":0,"uat":"2024-01-01T00:00:05Z"}}})",
        R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"config","mid":"M1","_c":3,"cf":68}}})",
        R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"bstat","mid":"M1","online":false}}})",
        R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"ifts","items":[{"i":1}]}}})",
        R"({"header":{"type":"EVT","src":"velto-M1"},"payload":{"params":{"t":"state","douts":3}}})",
        R"({"params":{}})",
        "__ping__",
        "boot ok",
    };
}

// With no mutator of its own the target gets mutateJsonText; the two plain-text seeds do not
// parse, so they get byte edits.
const Registration kRegistered{Target{QStringLiteral("router"),
                                      QStringLiteral("packet router: frames of module and cloud sockets into the store"),
                                      seeds, {}, run}};

}  // namespace

}  // namespace halvo::fuzz::router
