// Large text messages through the reconnecting socket. They are parsed away from the event
// loop's thread, yet what the peer sent after one (small messages, binary ones, replies,
// its close) still comes after it.
#include "RawWsPeer.h"
#include "WsTestKit.h"
#include "net/ws/LargeMessageParse.h"
#include "simkit/FakeCloud.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

QByteArray largePacket(char fill) {
    return "{\"method\":\"x\",\"params\":{\"blob\":\"" + QByteArray(kLargeMessageBytes, fill) + "\"}}";
}

// What the owner saw of a message, in a form that shows its kind and whether it parsed.
QString seen(const WsMessage& m) {
    if (m.isBinary) return QStringLiteral("binary ") + QString::fromLatin1(m.binary);
    if (m.badJson) return QStringLiteral("bad json of %1 bytes").arg(m.utf8.size());
    if (!m.json) return QStringLiteral("text ") + m.text().left(12);
    const Json* params = json::find(*m.json, "params");
    const Json* blob = params ? json::find(*params, "blob") : nullptr;
    if (blob && blob->is_string())
        return QStringLiteral("json, blob of %1 %2")
            .arg(blob->get_ref<const std::string&>().size())
            .arg(QChar::fromLatin1(blob->get_ref<const std::string&>().front()));
    return QStringLiteral("json ") + dumpJsonQ(*m.json);
}

}  // namespace

class TestLargeMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orderIsKeptAroundLargeMessages() {
        RawPeer peer;
        FakeClock clock;
        ConnectionTransitionJournal journal(clock);
        auto rec = std::make_shared<WsRecorder>();
        auto o = wire(WebsocketAutoOptions::module(peer.url(), QStringLiteral("M1")), clock, journal, rec);
        auto seenAtDone = std::make_shared<qsizetype>(-1);
        o.onDone = [rec, seenAtDone](std::optional<int> code) {
            rec->dones << code;
            *seenAtDone = rec->frames.size();
        };
        WebsocketAuto ws(std::move(o));
        QTRY_COMPARE(ws.status(), WSReconnectStatus::connected);

        const QByteArray fragmented = largePacket('f');
        const qsizetype half = fragmented.size() / 2;
        peer.send(serverFrame(1, "{\"n\":1}") + serverFrame(1, largePacket('a')) + serverFrame(1, "{\"n\":2}") +
                  serverFrame(1, "{\"blob\":\"" + QByteArray(kLargeMessageBytes, 'c')) +  // never closed
                  serverFrame(2, "b1") + serverFrame(1, largePacket('d')) + serverFrame(1, largePacket('e')) +
                  serverFrame(1, fragmented.left(half), false) + serverFrame(0, fragmented.mid(half)) +
                  serverFrame(1, QByteArray(kLargeMessageBytes, 'l')) +  // not JSON: handed on as text
                  serverFrame(1, "last") + serverFrame(8, closePayload(1000)));
        peer.conn->disconnectFromHost();

        QTRY_COMPARE_WITH_TIMEOUT(rec->dones.size(), 1, 20000);
        QStringList order;
        for (const WsMessage& m : rec->frames) order << seen(m);
        const QString blob = QString::number(kLargeMessageBytes);
        QCOMPARE(order, QStringList({
                            QStringLiteral("json {\"n\":1}"),
                            QStringLiteral("json, blob of %1 a").arg(blob),
                            QStringLiteral("json {\"n\":2}"),
                            QStringLiteral("bad json of %1 bytes").arg(kLargeMessageBytes + 9),
                            QStringLiteral("binary b1"),
                            QStringLiteral("json, blob of %1 d").arg(blob),
                            QStringLiteral("json, blob of %1 e").arg(blob),
                            QStringLiteral("json, blob of %1 f").arg(blob),
                            QStringLiteral("text llllllllllll"),
                            QStringLiteral("text last"),
                        }));
        QCOMPARE(rec->dones.first(), std::optional<int>(1000));
        QCOMPARE(*seenAtDone, order.size());  // the close came after every message
        QCOMPARE(rec->frames[1].utf8, largePacket('a'));  // the text as received
    }

    // A large reply still finds its request; a large packet sent before it reaches the owner
    // before the reply completes the request, and a marker sent after both comes last.
    void largeReplyFindsItsRequest() {
        FakeClock clock;
        clock.makeDefault();
        ConnectionTransitionJournal journal(clock);
        FakeCloud cloud;
        QVERIFY(cloud.start());
        auto rec = std::make_shared<WsRecorder>();
        auto o = wire(WebsocketAutoOptions::cloud(cloud.socketUrl(QStringLiteral("type=phone&token=t"))), clock,
                      journal, rec);
        o.pingInterval = 0ms;
        o.userId = [] { return std::optional<QString>(QStringLiteral("u1")); };
        // Whether the request had finished by the time each message reached the owner (its
        // task may finish a turn after its reply came, so only the first one tells).
        auto reply = std::make_shared<std::shared_ptr<TaskProbe<Json>>>();
        auto replyDoneAt = std::make_shared<QList<bool>>();
        o.onData = [rec, reply, replyDoneAt](const WsMessage& m) {
            rec->frames << m;
            *replyDoneAt << (*reply && (*reply)->done);
        };
        auto ws = std::make_unique<WebsocketAuto>(std::move(o));
        QTRY_COMPARE(ws->status(), WSReconnectStatus::connected);
        QTRY_COMPARE(cloud.openSockets(), 1);

        *reply = startTask(ws->send(Json{{"method", "sw.get"}}, QStringLiteral("m1"), 10000));
        QTRY_COMPARE(cloud.requests().size(), 1);
        const std::string blob(kLargeMessageBytes, 'r');
        const Json event = Json{{"method", "NotifyStatus"}, {"params", Json{{"mid", "m1"}, {"blob", blob}}}};
        cloud.sendToAll(event);
        cloud.reply(cloud.requests().first(), Json{{"blob", blob}});
        cloud.sendToAll(QStringLiteral("marker"));
        QTRY_COMPARE(rec->frames.size(), 2);
        const auto& done = **reply;
        QVERIFY(done.done);
        QVERIFY(!done.error);
        QCOMPARE(done.value->at("payload").at("blob").get_ref<const std::string&>().size(), blob.size());
        QCOMPARE(replyDoneAt->first(), false);  // the packet came before the reply
        QVERIFY(rec->frames[0].json);
        QCOMPARE(rec->frames[0].json->at("method").get<std::string>(), "NotifyStatus");
        QCOMPARE(rec->frames[1].text(), QStringLiteral("marker"));
        ws.reset();
    }
};

HALVO_TEST(TestLargeMessages)
#include "tst_large_messages.moc"
