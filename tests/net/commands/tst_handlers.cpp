/*
 * Drives switch and security-system taps through Handlers and checks the request that leaves, the
 * stored state afterwards and, for switches, what the user is told. A test builds a module view
 * with module() and out(), seeds the store where the result depends on it, sets the bench's canned
 * answer and then taps. The protocol generation, the local connection status, the lock fields and
 * demo mode decide which road a tap takes. The reply test, _rpc_result_ok, is checked on its own
 * first, since patching a generation-1 bit depends on it.
 */
#include "CommandsFixture.h"
#include "net/commands/Handlers.h"
#include "net/hub/CommunicationService.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

// The view handed to a tap is separate from the stored state, so a test that checks stored bits
// has to seed the store as well. With local = false a generation-0 tap takes the legacy send.
ModuleVM module(int generation, QList<ModuleDOut> outs, bool local = true) {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.protocolGeneration = generation;
    m.localStatus = local ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
    m.localIp = QStringLiteral("127.0.0.1:8080");
    m.douts = shareList(std::move(outs));
    return m;
}

// hd and ul stay unset unless given; a 1 in either one locks the output.
ModuleDOut out(int64_t id, int state, std::optional<int64_t> hd = {}, std::optional<int64_t> ul = {}) {
    ModuleDOut d;
    d.id = id;
    d.state = state;
    d.hd = hd;
    d.ul = ul;
    return d;
}

}  // namespace

class HandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyTest_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("null") << "null" << false;
        QTest::newRow("plain") << R"({"__halvoTransport":"local"})" << true;
        QTest::newRow("success false") << R"({"success":false})" << false;
        QTest::newRow("status error") << R"({"status":"error"})" << false;
        // The presence of the error key is enough to fail, even with a null value.
        QTest::newRow("error key null") << R"({"error":null})" << false;
        QTest::newRow("payload status error") << R"({"payload":{"status":"error"}})" << false;
        QTest::newRow("local timeout answer")
            << R"({"error":"timeout","ip":"1.2.3.4","__halvoTransport":"local"})" << false;
        QTest::newRow("offline answer") << R"({"success":false,"offline":true,"error":"x"})" << false;
    }
    void replyTest() {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        const Json j = js(reply.toUtf8().constData());
        // A JSON null in the row stands for no reply at all and is passed as nullopt.
        QCOMPARE(Handlers::_rpc_result_ok(j.is_null() ? std::nullopt : std::optional<Json>(j)), ok);
    }

    // A generation-1 switch goes through the central road; only a reply that passes the
    // reply test patches the stored bit.
    void gen1Switch_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("patched");
        QTest::newRow("ok") << R"({"success":true})" << true;
        QTest::newRow("success false") << R"({"success":false})" << false;
        QTest::newRow("no reply") << "" << false;
        QTest::newRow("local timeout") << R"({"error":"timeout","ip":"127.0.0.1","__halvoTransport":"local"})" << false;
    }
    void gen1Switch() {
        QFETCH(QString, reply);
        QFETCH(bool, patched);
        Bench b;
        // Bit n of the mask is output n, so 0b0001 means that output 0 is on.
        b.storeState("M1", 0b0001);
        // Forgets anything recorded during the setup, so that the count at the end covers the tap
        // alone.
        b.written.clear();
        b.f.requests.respond = [reply](const Json&, const SendOptions&) -> std::optional<Json> {
            if (reply.isEmpty()) return std::nullopt;
            return js(reply.toUtf8().constData());
        };
        // Output 2 is off, so the tap asks for state 1. A passing reply sets bit 2: 0b0001 |
        // 0b0100 = 0b0101, and output 0 keeps its bit.
        runSync(b.handlers->onSwitchTap(module(1, {out(0, 1), out(2, 0)}), 2));
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
        QCOMPARE(QString::fromStdString(dumpJson(b.f.requests.calls[0].request)),
                 QStringLiteral(R"({"method":"sw.set","params":{"id":2,"state":1}})"));
        QVERIFY(b.f.requests.calls[0].options.allowLocal);
        QCOMPARE(*b.f.requests.calls[0].options.localIp, QStringLiteral("127.0.0.1:8080"));
        QCOMPARE(b.storedDouts("M1"), patched ? 0b0101 : 0b0001);
        QCOMPARE(b.ui.errors, patched ? QStringList{} : QStringList{"Error sending data"});
        QCOMPARE(b.written.mids.size(), patched ? 1 : 0);
    }

    void lockedOutputSendsNothing_data() {
        QTest::addColumn<int>("hd");
        QTest::addColumn<int>("ul");
        QTest::newRow("hd") << 1 << 0;
        QTest::newRow("ul") << 0 << 1;
    }
    void lockedOutputSendsNothing() {
        QFETCH(int, hd);
        QFETCH(int, ul);
        Bench b;
        runSync(b.handlers->onSwitchTap(module(1, {out(3, 0, hd, ul)}), 3));
        // The raw command is called directly, without the tap before it, and must refuse a locked
        // output by itself.
        runSync(b.handlers->_onSwitchCmdRaw(module(1, {out(3, 0, hd, ul)}), 3, 1));
        QVERIFY(b.f.requests.calls.empty());
        QCOMPARE(b.ui.infos,
                 (QStringList{"Output is locked by security system", "Output is locked by security system"}));
    }

    // A timed switch sends whole seconds and stores nothing; zero sends nothing.
    void timedSwitch() {
        Bench b;
        b.storeState("M1", 0);
        b.f.requests.respond = [](const Json&, const SendOptions&) { return std::optional<Json>(js(R"({})")); };
        // 90,500,000 µs are 90.5 s; the fraction is dropped and dur becomes 90.
        b.ui.duration = 90'500'000us;
        runSync(b.handlers->onSwitchLongTap(module(1, {out(0, 0)}), 0));
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
        QCOMPARE(QString::fromStdString(dumpJson(b.f.requests.calls[0].request)),
                 QStringLiteral(R"({"method":"sw.set","params":{"id":0,"state":1,"dur":90}})"));
        QCOMPARE(b.storedDouts("M1"), 0);
        b.ui.duration = 0us;
        runSync(b.handlers->onSwitchLongTap(module(1, {out(0, 0)}), 0));
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
    }

    void demoModeTogglesStoreOnly() {
        Bench b;
        b.demo = true;
        b.storeState("M1", 0);
        b.written.clear();
        // Output 1 is off, so its bit is set and the mask goes from 0 to 0b10. The change is also
        // recorded as a write for M1, although nothing was sent.
        runSync(b.handlers->onSwitchTap(module(1, {out(1, 0)}), 1));
        QVERIFY(b.f.requests.calls.empty());
        QCOMPARE(b.storedDouts("M1"), 0b10);
        QCOMPARE(b.written.mids, QStringList{"M1"});
    }

    // Generation 0: local post by address when the socket is up (bit patched without reading
    // the answer), else the legacy send with nothing stored.
    void legacySwitch() {
        Bench b;
        b.storeState("M1", 0);
        runSync(b.handlers->onSwitchTap(module(0, {out(0, 0)}), 0));
        QCOMPARE(b.localPosts.size(), 1);
        QCOMPARE(b.localPosts[0].first, QStringLiteral("127.0.0.1:8080"));
        QCOMPARE(b.storedDouts("M1"), 1);
        // The view says output 0 is on, so this tap asks for off; the mask keeping its 1 shows
        // that the legacy send left the store alone.
        runSync(b.handlers->onSwitchTap(module(0, {out(0, 1)}, false), 0));
        QCOMPARE(b.legacySent.size(), 1);
        QCOMPARE(b.storedDouts("M1"), 1);
    }

    void armState_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("runtime");
        // The reply says 2 though 4 was asked for, and 2 is what gets stored.
        QTest::newRow("reply wins") << R"({"params":{"state":2,"runtime_state":0}})" << 4 << 2 << 0;
        QTest::newRow("no params") << R"({"success":true})" << 3 << 3 << 0;
        // 99 is no known state, so sss ends as the target 1, while runtime_state 7 from the same
        // reply is still used.
        QTest::newRow("unknown state") << R"({"params":{"state":99,"runtime_state":7}})" << 1 << 1 << 7;
        // Without an answer the seeded 1 stays, not the requested 2; -1 means that ssr must be
        // absent.
        QTest::newRow("no reply") << "" << 2 << 1 << -1;
    }
    void armState() {
        QFETCH(QString, reply);
        QFETCH(int, target);
        QFETCH(int, stored);
        QFETCH(int, runtime);
        Bench b;
        b.f.states->set(StateM::fromMap(js(R"({"mid":"M1","sss":1})")));
        b.f.requests.respond = [reply](const Json&, const SendOptions&) -> std::optional<Json> {
            if (reply.isEmpty()) return std::nullopt;
            return js(reply.toUtf8().constData());
        };
        // The optional from fromValue is dereferenced here, so the target in each row must be a
        // valid state number.
        runSync(b.handlers->on_security_system_state_tap(module(1, {}), *SSState::fromValue(target)));
        QCOMPARE(QString::fromStdString(dumpJson(b.f.requests.calls[0].request)),
                 QStringLiteral(R"({"method":"sss.set","params":{"state":%1,"reset":false}})").arg(target));
        auto s = b.f.states->get("M1");
        QCOMPARE(int(s->sss->value()), stored);
        if (runtime < 0) QVERIFY(!s->ssr);
        else QCOMPARE(int(s->ssr->value()), runtime);
    }
};
HALVO_TEST(HandlersTest)
#include "tst_handlers.moc"
