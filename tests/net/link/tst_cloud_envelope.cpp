/*
 * Checks how WebsocketAuto wraps a command for the cloud and pairs the answer with it. Each test
 * starts a send() without waiting, reads the envelope that arrived at FakeCloud, and then decides
 * what comes back: a reply, a changed reply, a closed socket or nothing. The outcome is read in
 * three places: the TaskProbe of the send, the recorder that stands for the socket's owner, and
 * PacketLogger's command log. Deadlines and reconnects run on the fake clock, while frames cross a
 * real socket, so a test waits for delivery before it moves the clock.
 */
#include "WsTestKit.h"
#include "net/log/PacketLogger.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"
#include "simkit/FakeCloud.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using S = WSReconnectStatus;

namespace {
// Comparing dumped text checks the order of the keys as well as their values.
QString dumpQ(const Json& j) { return dumpJsonQ(j); }
// Protocol pings need real round trips; envelope tests move the fake clock in big steps.
WebsocketAutoOptions quietCloud(const QString& url) {
    // Starts from the real cloud options and switches off only the pings, so the other behaviour
    // under test is the one used for cloud sockets.
    auto o = WebsocketAutoOptions::cloud(url);
    o.pingInterval = std::chrono::milliseconds(0);
    return o;
}
}  // namespace

// The clock and the journal are handed to the socket as plain pointers, so both must outlive it.
// That is why the socket is the last member here and the first one released in cleanup().
class TestCloudEnvelope : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ConnectionTransitionJournal> m_journal;
    // Shared because each callback installed by wire() keeps its own copy of the pointer.
    std::shared_ptr<WsRecorder> m_rec;
    std::unique_ptr<FakeCloud> m_cloud;
    std::unique_ptr<WebsocketAuto> m_ws;

    // Returns as soon as the request is under way; the probe shows later whether it is done, with
    // a value or with an error. The body is the same for every call, so requests differ only in
    // their header.
    std::shared_ptr<TaskProbe<Json>> send(const QString& dst, int64_t timeoutMs = 10000,
                                          const char* method = "sw.set") {
        Json payload = Json::object();
        payload["method"] = method;
        payload["params"] = Json{{"id", 1}};
        return startTask(m_ws->send(payload, dst, timeoutMs));
    }
    // Needs at least one logged command, as last() must not be called on an empty list. It returns
    // a copy, so a record read before the reply does not change afterwards.
    Json lastCommand() const { return *PacketLogger::getCommandLogs().last().data; }

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_clock->makeDefault();
        // The command log is static and outlives a test; without the reset, records of earlier
        // tests would show up in lastCommand() and in the check for an empty log.
        PacketLogger::resetForTests();
        m_journal = std::make_unique<ConnectionTransitionJournal>(*m_clock);
        m_rec = std::make_shared<WsRecorder>();
        m_cloud = std::make_unique<FakeCloud>();
        QVERIFY(m_cloud->start());
        auto o =
            wire(quietCloud(m_cloud->socketUrl(QStringLiteral("type=phone&token=t"))), *m_clock, *m_journal, m_rec);
        // Becomes the first half of the envelope's sender, "u1:phone".
        o.userId = [] { return std::optional<QString>(QStringLiteral("u1")); };
        m_ws = std::make_unique<WebsocketAuto>(std::move(o));
        // Waits for both ends. The client may be connected before the server has counted the
        // socket, and a frame sent to all in between could miss it.
        QTRY_COMPARE(m_ws->status(), S::connected);
        QTRY_COMPARE(m_cloud->openSockets(), 1);
    }
    void cleanup() {
        m_ws.reset();
        m_cloud.reset();
        m_clock.reset();
    }

    void envelopeShape() {
        const int64_t now = m_clock->nowMs();
        auto p = send(QStringLiteral("velto-m1"), 10000);
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        const Json env = m_cloud->requests().first();
        const Json& h = env["header"];
        QStringList keys;
        // The keys are compared in the order they arrive. A map that sorts its keys would put
        // "cid" first, so this also relies on Json keeping insertion order.
        for (auto it = h.begin(); it != h.end(); ++it) keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"type", "src", "dst", "seq", "cid", "exp"}));
        QCOMPARE(h["type"].get<std::string>(), "REQ");
        QCOMPARE(h["src"].get<std::string>(), "u1:phone");
        QCOMPARE(h["dst"].get<std::string>(), "velto-m1");
        QCOMPARE(h["seq"].get<int64_t>(), 0);
        // Exact because the fake clock stands still between the two readings: the deadline is the
        // sending time plus the 10000 ms timeout.
        QCOMPARE(h["exp"].get<int64_t>(), now + 10000);
        QCOMPARE(dumpQ(env["payload"]), QStringLiteral(R"({"method":"sw.set","params":{"id":1}})"));
        const QString cid = QString::fromStdString(h["cid"].get<std::string>());

        // The command log holds the sent record until the reply comes.
        QCOMPARE(
            dumpQ(lastCommand()),
            QStringLiteral(
                R"({"kind":"command","cid":"%1","method":"sw.set","mid":"velto-m1","seq":0,"transport":"remote_ws","stage":"sent","outcome":"pending","startedAt":"2024-01-01T00:00:00.000Z"})")
                .arg(cid));
        // The only movement of the clock between sending and reply, which makes the logged
        // duration exactly 250.
        m_clock->advance(250ms);
        m_cloud->reply(env, Json{{"result", "ok"}});
        QTRY_VERIFY(p->done);
        QVERIFY(!p->error);
        QCOMPARE(dumpQ((*p->value)["payload"]), QStringLiteral(R"({"result":"ok"})"));
        const Json rec = lastCommand();
        QCOMPARE(rec["stage"].get<std::string>(), "completed");
        QCOMPARE(rec["outcome"].get<std::string>(), "ok");
        QCOMPARE(rec["durationMs"].get<int64_t>(), 250);
        QVERIFY(m_rec->frames.isEmpty());  // the reply never reaches the router
    }

    void repliesMatchInAnyOrder() {
        auto first = send(QStringLiteral("m1"));
        auto second = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 2);
        const auto reqs = m_cloud->requests();
        QCOMPARE(reqs[0]["header"]["seq"].get<int64_t>(), 0);
        QCOMPARE(reqs[1]["header"]["seq"].get<int64_t>(), 1);
        // The second request is answered first. Both went to the same destination, so pairing by
        // arrival order or by destination alone would finish the wrong one.
        m_cloud->reply(reqs[1], Json{{"n", 2}});
        QTRY_VERIFY(second->done);
        QVERIFY(!first->done);
        m_cloud->reply(reqs[0], Json{{"n", 1}});
        QTRY_VERIFY(first->done);
        QCOMPARE((*first->value)["payload"]["n"].get<int>(), 1);
        QCOMPARE((*second->value)["payload"]["n"].get<int>(), 2);
    }

    // Each row spoils a single field and leaves the rest of the reply correct, including the
    // correlation id. The sender is compared as a whole and with its case: "velto-m1" and "M1"
    // both fail to answer a request sent to "m1".
    void foreignRepliesNeverMatch_data() {
        QTest::addColumn<QString>("src");
        QTest::addColumn<int>("seqDelta");
        QTest::newRow("other prefix") << "velto-m1" << 0;
        QTest::newRow("other case") << "M1" << 0;
        QTest::newRow("other seq") << "m1" << 1;
    }
    void foreignRepliesNeverMatch() {
        QFETCH(QString, src);
        QFETCH(int, seqDelta);
        auto p = send(QStringLiteral("m1"), 10000);
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        Json reply = FakeCloud::replyFor(m_cloud->requests().first(), Json{{"result", "ok"}});
        reply["header"]["src"] = toStd(src);
        // Shifts the number relative to the request's own: 0 leaves it matching, 1 turns 0 into 1.
        reply["header"]["seq"] = reply["header"]["seq"].get<int64_t>() + seqDelta;
        m_cloud->sendToAll(reply);
        // Real time for the frame to arrive and be judged. Without it the clock could reach the
        // deadline first, and the test would pass without having tried the match.
        QTest::qWait(50);
        // One millisecond short of the 10 s timeout the request still waits, so the foreign reply
        // neither completed it nor failed it.
        m_clock->advance(9999ms);
        QVERIFY(!p->done);
        m_clock->advance(1ms);
        QTRY_VERIFY(p->done);
        QCOMPARE(p->errorMessage(), QStringLiteral("WebSocket request to m1 timed out"));
        QCOMPARE(lastCommand()["outcome"].get<std::string>(), "timeout");
        QVERIFY(m_rec->frames.isEmpty());  // a "RESP" that matches nothing is dropped
    }

    void ackCompletesAndLaterRespIsDropped() {
        auto p = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        const Json env = m_cloud->requests().first();
        // An acknowledgement alone settles the request, so the real answer that follows finds
        // nothing waiting and is dropped.
        m_cloud->reply(env, Json{{"ack", true}}, QStringLiteral("ACK"));
        QTRY_VERIFY(p->done);
        QCOMPARE((*p->value)["header"]["type"].get<std::string>(), "ACK");
        m_cloud->reply(env, Json{{"result", "late"}});
        // Sent after the late reply on the same socket, so its arrival proves that the reply has
        // already been handled. It is then the only text the owner has seen.
        m_cloud->sendToAll(QStringLiteral("marker"));
        QTRY_COMPARE(m_rec->texts(), QStringList{"marker"});
    }

    void otherFramedTypesReachTheOwnerEvenWhenTheyMatch() {
        auto p = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        // A type other than "RESP" or "ACK" with matching header fields does two things: it
        // completes the request and is also passed on to the owner.
        const Json frame = FakeCloud::replyFor(m_cloud->requests().first(), Json{{"x", 1}}, QStringLiteral("EVT"));
        m_cloud->sendToAll(frame);
        QTRY_VERIFY(p->done);
        QVERIFY(!p->error);
        QTRY_COMPARE(m_rec->texts(), QStringList{dumpQ(frame)});
    }

    void errorMapsFailWithTheFrame() {
        auto p = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        m_cloud->reply(m_cloud->requests().first(), J(R"({"error":{"code":403,"msg":"denied"}})"));
        QTRY_VERIFY(p->done);
        const auto* err = p->errorAs<DeviceReplyError>();
        QVERIFY(err);
        // The error keeps the whole reply frame, so a caller can still read the device's code and
        // message from it. The log stores the code as text, "403", although the frame carries a
        // number.
        QCOMPARE(dumpQ(*WebsocketAuto::rpcError(err->frame())), QStringLiteral(R"({"code":403,"msg":"denied"})"));
        QCOMPARE(lastCommand()["outcome"].get<std::string>(), "device_error");
        QCOMPARE(lastCommand()["errorCode"].get<std::string>(), "403");

        // A text "error" is no error map: success.
        auto q = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 2);
        m_cloud->reply(m_cloud->requests().last(), J(R"({"error":"timeout"})"));
        QTRY_VERIFY(q->done);
        QVERIFY(!q->error);
    }

    void notConnectedFailsBeforeWriting() {
        m_cloud->closeAll(1000);
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        // Taken after the close, so any frame written by the failing send would raise the count.
        // The empty log shows that the send fails before a record is made.
        const int frames = m_cloud->frames().size();
        auto p = send(QStringLiteral("m1"));
        QTRY_VERIFY(p->done);
        QCOMPARE(p->errorMessage(), QStringLiteral("WebSocket is not connected"));
        QCOMPARE(m_cloud->frames().size(), frames);
        QVERIFY(PacketLogger::getCommandLogs().isEmpty());
    }

    void lostSocketFailsPendingRequests() {
        auto p = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        m_cloud->closeAll(1000);
        QTRY_VERIFY(p->done);
        // A lost socket fails its requests at once instead of leaving them to their deadline; the
        // clock has not moved here.
        QCOMPARE(p->errorMessage(), QStringLiteral("WebSocket closed unexpectedly"));
        QCOMPARE(lastCommand()["outcome"].get<std::string>(), "disconnected");

        // Waits for the reconnect timer to exist before advancing; otherwise the clock would jump
        // ahead of it. A count of 1 also means the failed request's deadline timer is gone. wire()
        // sets the jitter to 0, so 5000 ms is exactly enough.
        QTRY_COMPARE(m_clock->activeTimerCount(), 1);
        m_clock->advance(5000ms);
        QTRY_COMPARE(m_ws->status(), S::connected);
        auto q = send(QStringLiteral("m1"));
        QTRY_COMPARE(m_cloud->requests().size(), 2);
        QCOMPARE(m_cloud->requests().last()["header"]["seq"].get<int64_t>(), 1);  // never reset on one object
        m_ws->dispose();
        QTRY_VERIFY(q->done);
        // Disposing gives its own message, so a caller can tell a deliberate end from a lost
        // connection.
        QCOMPARE(q->errorMessage(), QStringLiteral("WebSocket disposed by client"));
    }

    void zeroTimeoutSetsNoDeadline() {
        // The baseline is compared with the count after sending, so the check holds whatever
        // timers the idle socket has.
        const int before = m_clock->activeTimerCount();
        const int64_t now = m_clock->nowMs();
        auto p = send(QStringLiteral("m1"), 0);
        QTRY_COMPARE(m_cloud->requests().size(), 1);
        // The expiry is now + 0, the moment of sending. It does not limit the wait on this side: a
        // minute later the request is still pending.
        QCOMPARE(m_cloud->requests().first()["header"]["exp"].get<int64_t>(), now);
        QCOMPARE(m_clock->activeTimerCount(), before);
        m_clock->advance(60s);
        QVERIFY(!p->done);
    }

    void noSignedInUserFailsBeforeWriting() {
        auto o = wire(quietCloud(m_cloud->socketUrl()), *m_clock, *m_journal, m_rec);
        o.userId = [] { return std::optional<QString>(); };
        // Replaces the socket made by init() with one whose user lookup returns nothing. It still
        // connects, so the failure comes from the missing sender and not from the link.
        m_ws = std::make_unique<WebsocketAuto>(std::move(o));
        QTRY_COMPARE(m_ws->status(), S::connected);
        auto p = send(QStringLiteral("m1"));
        QTRY_VERIFY(p->done);
        QVERIFY(p->error);
        QVERIFY(m_cloud->requests().isEmpty());
    }

    // An error counts only when it is a map. The top level is looked at first and the payload
    // next, and a text at the top does not stop the search: the third row still finds code 3 in
    // the payload.
    void rpcErrorReadsTopThenPayload_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("top map") << R"({"error":{"code":1}})"
                                 << R"({"code":1})";
        QTest::newRow("payload map") << R"({"payload":{"error":{"code":2}}})"
                                     << R"({"code":2})";
        QTest::newRow("top text, payload map") << R"({"error":"x","payload":{"error":{"code":3}}})"
                                               << R"({"code":3})";
        QTest::newRow("text") << R"({"payload":{"error":"timeout"}})"
                              << "";
        QTest::newRow("number") << R"({"error":5})"
                                << "";
        QTest::newRow("not a map") << R"([1])"
                                   << "";
    }
    void rpcErrorReadsTopThenPayload() {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        const auto got = WebsocketAuto::rpcError(*parseJson(reply.toUtf8()));
        // No error turns into a null QString, which Qt treats as equal to the empty text in the
        // rows.
        QCOMPARE(got ? dumpQ(*got) : QString(), error);
    }

    void correlationIdsAreSixteenUrlSafeCharacters() {
        // Anchored because match() accepts a hit anywhere in the text: a longer id containing 16
        // good characters would pass otherwise.
        static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{16}")));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString cid = WebsocketAuto::createCommandCorrelationId();
            QVERIFY2(re.match(cid).hasMatch(), qPrintable(cid));
            seen.insert(cid);
        }
        // A set keeps one copy of equal ids, so a size of 200 means that no two were the same.
        // Sixteen characters out of 64 give 96 bits, so random ids practically cannot collide
        // here.
        QCOMPARE(seen.size(), 200);
    }
};

HALVO_TEST(TestCloudEnvelope)
#include "tst_cloud_envelope.moc"
