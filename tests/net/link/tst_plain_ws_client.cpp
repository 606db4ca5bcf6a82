// The plain WebSocket client against a raw loopback peer that writes the server's side by
// hand: the handshake it sends and the answers it accepts, messages in whole and in
// fragments, and the close codes with which it drops a peer that breaks the protocol.
#include "RawWsPeer.h"
#include "net/ws/PlainWsClient.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

class TestPlainWsClient : public QObject {
    Q_OBJECT
    std::unique_ptr<RawPeer> m_peer;
    std::unique_ptr<PlainWsClient> m_client;
    QStringList m_texts;
    QList<QByteArray> m_binaries;
    int m_pongs = 0;

    void openClient(const QString& url, const QList<std::pair<QByteArray, QByteArray>>& headers = {},
                    qint64 maxMessage = 1000, qint64 maxFrame = 600) {
        m_client = std::make_unique<PlainWsClient>();
        m_client->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        m_client->setIncomingLimits(maxMessage, maxFrame);
        connect(m_client.get(), &WsClient::textMessageReceived, this, [this](const QByteArray& t) { m_texts << QString::fromUtf8(t); });
        connect(m_client.get(), &WsClient::binaryMessageReceived, this,
                [this](const QByteArray& b) { m_binaries << b; });
        connect(m_client.get(), &WsClient::pong, this, [this] { ++m_pongs; });
        QNetworkRequest request{QUrl(url)};
        for (const auto& [name, value] : headers) request.setRawHeader(name, value);
        m_client->open(request);
    }

private Q_SLOTS:
    void init() {
        m_peer = std::make_unique<RawPeer>();
        m_texts.clear();
        m_binaries.clear();
        m_pongs = 0;
    }
    void cleanup() {
        m_client.reset();
        m_peer.reset();
    }

    void handshakeAndMessagesBothWays() {
        openClient(m_peer->url(QStringLiteral("/api/v1?token=a%20b&ch=app")),
                   {{"X-Token", "t1"}, {"X-Evil", "v\r\nX-Injected: 1"}});
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        QCOMPARE(m_client->state(), QAbstractSocket::ConnectedState);
        QVERIFY(m_client->isValid());
        const QByteArray& req = m_peer->request;
        QVERIFY2(req.startsWith("GET /api/v1?token=a%20b&ch=app HTTP/1.1\r\n"), req.constData());
        QVERIFY(req.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(QUrl(m_peer->url()).port()) + "\r\n"));
        QVERIFY(req.contains("\r\nSec-WebSocket-Version: 13\r\n"));
        QVERIFY(req.contains("\r\nX-Token: t1\r\n"));
        QVERIFY(!req.contains("X-Injected"));  // a header that would add lines is left out

        // Whole, fragmented with a ping between the fragments, binary, and a 16-bit length.
        const QByteArray longText(300, 'x');
        m_peer->send(serverFrame(1, "hello") + serverFrame(1, "he", false) + serverFrame(9, "p1") +
                     serverFrame(0, "l", false) + serverFrame(0, "lo") + serverFrame(2, QByteArray("\x00\xff", 2)) +
                     serverFrame(1, longText) + serverFrame(10, {}));
        QTRY_COMPARE(m_texts, QStringList({QStringLiteral("hello"), QStringLiteral("hello"), QString(longText)}));
        QCOMPARE(m_binaries, QList<QByteArray>({QByteArray("\x00\xff", 2)}));
        QCOMPARE(m_pongs, 1);

        QCOMPARE(m_client->sendTextMessage(QStringLiteral("سلام")), qint64(QStringLiteral("سلام").toUtf8().size()));
        m_client->ping();
        QTRY_COMPARE(m_peer->frames().size(), 3);
        const QList<ClientFrame> sent = m_peer->frames();
        QCOMPARE(sent[0].opcode, 10);  // the answer to the peer's ping, with its payload
        QCOMPARE(sent[0].payload, QByteArray("p1"));
        QCOMPARE(sent[1].opcode, 1);
        QCOMPARE(QString::fromUtf8(sent[1].payload), QStringLiteral("سلام"));
        QCOMPARE(sent[2].opcode, 9);
        for (const ClientFrame& f : sent) QVERIFY(f.masked);
    }

    // Limits here: frames up to 600 bytes, messages up to 1000.
    void brokenPeerIsDroppedWithItsCloseCode_data() {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<int>("code");
        QTest::newRow("frame over the limit") << serverFrame(1, QByteArray(601, 'a')) << 1009;
        QTest::newRow("message over the limit")
            << serverFrame(1, QByteArray(500, 'a'), false) + serverFrame(0, QByteArray(501, 'a')) << 1009;
        QTest::newRow("masked by the server") << serverFrame(1, "hi", true, true) << 1002;
        QTest::newRow("reserved bit") << serverFrame(1, "hi", true, false, 0x40) << 1002;
        QTest::newRow("unknown opcode") << serverFrame(3, "hi") << 1002;
        QTest::newRow("continuation first") << serverFrame(0, "hi") << 1002;
        QTest::newRow("new message inside one") << serverFrame(1, "a", false) + serverFrame(1, "b") << 1002;
        QTest::newRow("fragmented ping") << serverFrame(9, "p", false) << 1002;
        QTest::newRow("long ping") << serverFrame(9, QByteArray(126, 'p')) << 1002;
        QTest::newRow("invalid UTF-8") << serverFrame(1, QByteArray("ok\xc3\x28", 4)) << 1007;
        // Long runs of ASCII are checked eight bytes at a time: bad bytes right after one,
        // on a word's edge and at the very end are still found.
        QTest::newRow("invalid UTF-8 after a long ASCII run")
            << serverFrame(1, QByteArray(21, 'a') + QByteArray("\xc3\x28", 2)) << 1007;
        QTest::newRow("stray continuation byte on a word's edge")
            << serverFrame(1, QByteArray(16, 'a') + QByteArray("\x80", 1) + QByteArray(8, 'a')) << 1007;
        QTest::newRow("code point cut short at the end")
            << serverFrame(1, QByteArray(16, 'a') + QByteArray("\xe2\x82", 2)) << 1007;
        QTest::newRow("UTF-8 cut between fragments")
            << serverFrame(1, QByteArray("\xd8", 1), false) + serverFrame(0, QByteArray("a", 1)) << 1007;
        // Refused at the bad fragment, although the message never ends (the next frame
        // would otherwise be a protocol error: a new message inside this one).
        QTest::newRow("invalid UTF-8 in an unfinished message")
            << serverFrame(1, "ok", false) + serverFrame(0, QByteArray("\xe2\x82", 2), false) +
                   serverFrame(0, QByteArray("\x28", 1), false)
            << 1007;
        QTest::newRow("UTF-16 surrogate in a fragment")
            << serverFrame(1, "ok", false) + serverFrame(0, QByteArray("\xed\xa0\x80", 3), false) << 1007;
        // A frame is judged as it comes: a peer that announces a long frame and sends bad
        // bytes (or a frame out of place) first is dropped without waiting for the rest.
        QTest::newRow("invalid UTF-8 at the start of a frame still coming")
            << serverFrame(1, QByteArray("ok\xc3\x28", 4) + QByteArray(586, 'a')).left(4 + 6) << 1007;
        QTest::newRow("continuation first, its payload still coming")
            << serverFrame(0, QByteArray(590, 'a')).left(4 + 2) << 1002;
        QTest::newRow("code point split across fragments, cut short")
            << serverFrame(1, QByteArray("\xf0\x9f", 2), false) + serverFrame(0, QByteArray("\x98", 1)) << 1007;
        // A close frame the peer got wrong is a protocol error, whatever part is wrong.
        QTest::newRow("one-byte close") << serverFrame(8, "x") << 1002;
        QTest::newRow("close reason not UTF-8") << serverFrame(8, closePayload(1000, "\xc3\x28")) << 1002;
        QTest::newRow("close code below the range") << serverFrame(8, closePayload(999)) << 1002;
        QTest::newRow("close code 1005 (never on the wire)") << serverFrame(8, closePayload(1005)) << 1002;
        QTest::newRow("close code 1006 (never on the wire)") << serverFrame(8, closePayload(1006)) << 1002;
        QTest::newRow("close code 1015 (never on the wire)") << serverFrame(8, closePayload(1015)) << 1002;
        QTest::newRow("reserved close code") << serverFrame(8, closePayload(2999)) << 1002;
        QTest::newRow("close code above the range") << serverFrame(8, closePayload(5000)) << 1002;
    }
    void brokenPeerIsDroppedWithItsCloseCode() {
        QFETCH(QByteArray, frames);
        QFETCH(int, code);
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        QVERIFY(connected.wait());
        m_peer->send(frames + serverFrame(1, "after"));
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(m_client->closeCode(), code);
        QCOMPARE(m_client->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(m_texts.isEmpty());
        QTRY_VERIFY(!m_peer->frames().isEmpty());
        const ClientFrame close = m_peer->frames().last();
        QCOMPARE(close.opcode, 8);
        QCOMPARE(int(qFromBigEndian<quint16>(close.payload.constData())), code);
        QCOMPARE(m_client->sendTextMessage(QStringLiteral("late")), qint64(-1));
    }

    // Valid UTF-8 arrives as it was sent: a code point split across three fragments is whole
    // again, and a whole message keeps every code point.
    void validTextArrivesIntact() {
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        m_peer->send(serverFrame(1, QByteArray("a\xf0", 2), false) + serverFrame(0, QByteArray("\x9f\x98", 2), false) +
                     serverFrame(0, QByteArray("\x80z", 2)));
        QTRY_COMPARE(m_texts, QStringList{QStringLiteral("a\U0001F600z")});

        // Whole, with ASCII runs longer than a word between the other code points.
        QByteArray lastBytes;
        connect(m_client.get(), &WsClient::textMessageReceived, this,
                [&lastBytes](const QByteArray& t) { lastBytes = t; });
        const QByteArray mixed =
            QStringLiteral("\uFEFFabcdefghij\u00e9klmnopqrstuvw\u20acxyz0123456789\U0001F600").toUtf8();
        m_peer->send(serverFrame(1, mixed));
        QTRY_COMPARE(m_texts.size(), 2);
        QCOMPARE(lastBytes, mixed);  // a leading byte order mark is part of the text
    }

    // While its owner holds it, the client hands nothing more on: no message, no pong, not
    // the peer's close nor the end of the connection. Released, it hands all of it on in
    // the order it came.
    void heldClientHandsOnNothingUntilReleased() {
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        QSignalSpy ended(m_client.get(), &WsClient::streamEnded);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        connect(m_client.get(), &WsClient::textMessageReceived, this, [this](const QByteArray& t) {
            if (t == "first") QVERIFY(m_client->holdIncoming());
        });
        m_peer->send(serverFrame(1, "first") + serverFrame(1, "second") + serverFrame(10, {}) +
                     serverFrame(8, closePayload(4002, "bye")));
        m_peer->conn->disconnectFromHost();
        QTRY_COMPARE(m_texts, QStringList{"first"});
        QTest::qWait(100);
        QCOMPARE(m_texts, QStringList{"first"});
        QCOMPARE(m_pongs, 0);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(gone.size(), 0);

        m_client->releaseIncoming();
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(m_texts, QStringList({"first", "second"}));
        QCOMPARE(m_pongs, 1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(m_client->closeCode(), 4002);
    }

    // A peer that sends far more than the client takes at once: each turn of the event loop
    // hands on only a few frames (one large one), the client holds no more than about one
    // frame's worth of the peer's bytes (its frame buffer) and a turn's share (its socket's),
    // and the frames that came before the peer's close frame and the end of its connection
    // are all handed on first.
    void floodIsTakenInTurns_data() {
        QTest::addColumn<int>("frameBytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perTurn");
        QTest::newRow("0.9 MB frames back to back") << 900000 << 24 << 1;
        QTest::newRow("small frames") << 40 << 20000 << int(PlainWsClient::kFramesPerTurn);
        QTest::newRow("frames of 100 kB") << 100000 << 60 << int(PlainWsClient::kBytesPerTurn / 100000 + 1);
    }
    void floodIsTakenInTurns() {
        QFETCH(int, frameBytes);
        QFETCH(int, count);
        QFETCH(int, perTurn);
        constexpr qint64 kLimit = 1024 * 1024;
        openClient(m_peer->url(), {}, kLimit, kLimit);
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        int inTurn = 0, mostInTurn = 0, texts = 0, textsAtEnd = -1;
        qint64 mostBuffered = 0;
        bool turnMarked = false;
        QObject turnMarks;  // goes first, with any mark still queued
        connect(m_client.get(), &WsClient::textMessageReceived, &turnMarks, [&](const QByteArray& t) {
            if (t.size() != frameBytes) return;
            ++texts;
            // A queued call runs only once the client gives the event loop back.
            if (!std::exchange(turnMarked, true))
                QMetaObject::invokeMethod(&turnMarks, [&] { turnMarked = false, inTurn = 0; }, Qt::QueuedConnection);
            mostInTurn = std::max(mostInTurn, ++inTurn);
            mostBuffered = std::max(mostBuffered, m_client->bufferedBytes());
        });
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        connect(m_client.get(), &WsClient::disconnected, &turnMarks, [&] { textsAtEnd = texts; });

        const QByteArray frame = serverFrame(1, QByteArray(frameBytes, 'f'));
        QByteArray batch;
        for (int i = 0; i < count; ++i) {
            batch += frame;
            if (batch.size() > 4 * 1024 * 1024 || i == count - 1) m_peer->send(std::exchange(batch, QByteArray()));
        }
        m_peer->send(serverFrame(8, closePayload(4003, "done")));
        m_peer->conn->disconnectFromHost();

        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 60000);
        QCOMPARE(textsAtEnd, count);
        QCOMPARE(m_client->closeCode(), 4003);
        QVERIFY2(mostInTurn <= perTurn, qPrintable(QString::number(mostInTurn)));
        QVERIFY2(mostBuffered <= kLimit + 14 + PlainWsClient::kSocketBufferBytes,
                 qPrintable(QString::number(mostBuffered)));
    }

    void failedHandshakes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("401") << int(RawPeer::Answer::status401) << 401;
        QTest::newRow("wrong accept") << int(RawPeer::Answer::wrongAccept) << 0;
        QTest::newRow("not HTTP") << int(RawPeer::Answer::notHttp) << 0;
        QTest::newRow("endless header") << int(RawPeer::Answer::endless) << 0;
    }
    void failedHandshakes() {
        QFETCH(int, answer);
        QFETCH(int, status);
        m_peer->answer = RawPeer::Answer(answer);
        openClient(m_peer->url());
        QSignalSpy errors(m_client.get(), &WsClient::errorOccurred);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(connected.size(), 0);
        QVERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().first().value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
        QCOMPARE(m_client->handshakeStatus(), status);
        if (status) QVERIFY(m_client->errorString().contains(QStringLiteral("status code: %1").arg(status)));
    }

    void nothingListening() {
        const QString url = m_peer->url();
        m_peer.reset();
        openClient(url);
        QSignalSpy errors(m_client.get(), &WsClient::errorOccurred);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        QTRY_COMPARE(gone.size(), 1);
        QTRY_VERIFY(!errors.isEmpty());
        QCOMPARE(m_client->error(), QAbstractSocket::ConnectionRefusedError);
        QCOMPARE(m_client->handshakeStatus(), 0);
    }

    // A module that sends its close frame and then reads nothing more, keeping the TCP
    // connection open: the stream is over at once (the owner hears of it), the close is
    // answered with the peer's code, and the connection is dropped within the closing
    // bound even when earlier writes still wait for the peer.
    void peerCloseEndsTheStreamAtOnce_data() {
        QTest::addColumn<bool>("pendingWrite");
        QTest::newRow("nothing queued") << false;
        QTest::newRow("writes queued behind a peer that stopped reading") << true;
    }
    void peerCloseEndsTheStreamAtOnce() {
        QFETCH(bool, pendingWrite);
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        QSignalSpy ended(m_client.get(), &WsClient::streamEnded);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        m_peer->stopReading();
        if (pendingWrite) {
            const QString chunk(1 << 20, u'x');
            for (int i = 0; i < 16; ++i) QVERIFY(m_client->sendTextMessage(chunk) > 0);
        }
        m_peer->send(serverFrame(8, closePayload(4003, "bye")) + serverFrame(1, "after the close"));

        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 1000);
        QCOMPARE(m_client->closeCode(), 4003);
        QCOMPARE(m_client->closeReason(), QStringLiteral("bye"));
        QVERIFY(!m_client->isValid());
        QCOMPARE(m_client->sendTextMessage(QStringLiteral("late")), qint64(-1));
        // The connection goes within the bound although the peer neither reads nor closes.
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, int(PlainWsClient::kClosingBound.count()) + 2000);
        QCOMPARE(m_client->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(ended.size(), 1);
        QVERIFY(m_texts.isEmpty());  // frames after the close frame are dropped

        m_peer->resumeReading();
        QTRY_VERIFY(m_peer->connectionEnded());
        if (!pendingWrite) {
            const QList<ClientFrame> sent = m_peer->frames();
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().opcode, 8);
            QCOMPARE(sent.first().payload, closePayload(4003));  // the peer's code, echoed
        }
    }

    // Our own close that the peer never answers does not hold the connection open.
    void unansweredCloseEndsWithinTheBound() {
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QVERIFY(connected.wait());
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        m_peer->stopReading();
        m_client->close(4001, QStringLiteral("disposed"));
        QCOMPARE(m_client->state(), QAbstractSocket::ClosingState);
        QTest::qWait(int(PlainWsClient::kClosingBound.count()) / 2);
        QCOMPARE(gone.size(), 0);  // the peer is given its time to answer
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, int(PlainWsClient::kClosingBound.count()) + 2000);
        QCOMPARE(m_client->closeCode(), 4001);
    }

    void clientClosesAndWaitsForTheAnswer() {
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        QVERIFY(connected.wait());
        m_client->close(4001, QStringLiteral("disposed"));
        QCOMPARE(m_client->state(), QAbstractSocket::ClosingState);
        QTRY_COMPARE(m_peer->frames().size(), 1);
        QCOMPARE(m_peer->frames().first().payload, closePayload(4001, "disposed"));
        QCOMPARE(gone.size(), 0);
        m_peer->send(serverFrame(1, "dropped while closing") + serverFrame(8, closePayload(4001)));
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(m_client->closeCode(), 4001);
        QVERIFY(m_texts.isEmpty());
    }
};

HALVO_TEST(TestPlainWsClient)
#include "tst_plain_ws_client.moc"
