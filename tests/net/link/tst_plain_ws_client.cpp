// The plain WebSocket client against a raw loopback peer that writes the server's side by
// hand: the handshake it sends and the answers it accepts, messages in whole and in
// fragments, and the close codes with which it drops a peer that breaks the protocol.
#include "net/ws/PlainWsClient.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace halvo;

namespace {

// A frame as a server writes it (unmasked unless asked).
QByteArray serverFrame(int opcode, const QByteArray& payload, bool fin = true, bool masked = false, int rsv = 0) {
    QByteArray f;
    f += char((fin ? 0x80 : 0) | rsv | opcode);
    const qsizetype n = payload.size();
    const char maskBit = masked ? char(0x80) : char(0);
    if (n < 126) {
        f += char(maskBit | char(n));
    } else if (n <= 0xFFFF) {
        f += char(maskBit | 126);
        char be[2];
        qToBigEndian<quint16>(quint16(n), be);
        f.append(be, 2);
    } else {
        f += char(maskBit | 127);
        char be[8];
        qToBigEndian<quint64>(quint64(n), be);
        f.append(be, 8);
    }
    if (masked) f += QByteArray("\x01\x02\x03\x04", 4);
    QByteArray body = payload;
    if (masked)
        for (qsizetype i = 0; i < body.size(); ++i) body[i] = char(body[i] ^ "\x01\x02\x03\x04"[i % 4]);
    return f + body;
}

QByteArray closePayload(int code, const QByteArray& reason = {}) {
    char be[2];
    qToBigEndian<quint16>(quint16(code), be);
    return QByteArray(be, 2) + reason;
}

struct ClientFrame {
    int opcode = -1;
    bool masked = false;
    QByteArray payload;
};

// The server side of one connection: the handshake read whole, then frames written by hand.
class RawPeer : public QObject {
public:
    enum class Answer { upgrade, status401, wrongAccept, notHttp, endless };
    Answer answer = Answer::upgrade;
    QByteArray request;
    QByteArray fromClient;
    QPointer<QTcpSocket> conn;

    RawPeer() {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            conn = server.nextPendingConnection();
            connect(conn, &QTcpSocket::readyRead, this, [this] { onRead(); });
        });
    }
    QString url(const QString& pathAndQuery = QStringLiteral("/ws")) const {
        return QStringLiteral("ws://127.0.0.1:%1%2").arg(server.serverPort()).arg(pathAndQuery);
    }
    void send(const QByteArray& bytes) {
        conn->write(bytes);
        conn->flush();
    }
    // Client frames received so far, unmasked.
    QList<ClientFrame> frames() const {
        QList<ClientFrame> out;
        QByteArray in = fromClient;
        while (in.size() >= 2) {
            ClientFrame f;
            f.opcode = uchar(in[0]) & 0x0F;
            f.masked = uchar(in[1]) & 0x80;
            qsizetype at = 2;
            quint64 n = uchar(in[1]) & 0x7F;
            if (n == 126) n = qFromBigEndian<quint16>(in.constData() + 2), at = 4;
            else if (n == 127) n = qFromBigEndian<quint64>(in.constData() + 2), at = 10;
            const QByteArray mask = f.masked ? in.mid(at, 4) : QByteArray(4, 0);
            if (f.masked) at += 4;
            if (quint64(in.size() - at) < n) break;
            f.payload = in.mid(at, qsizetype(n));
            for (qsizetype i = 0; i < f.payload.size(); ++i) f.payload[i] = char(f.payload[i] ^ mask[i % 4]);
            out << f;
            in.remove(0, at + qsizetype(n));
        }
        return out;
    }

private:
    void onRead() {
        const QByteArray bytes = conn->readAll();
        if (!request.contains("\r\n\r\n")) {
            request += bytes;
            if (request.contains("\r\n\r\n")) answerHandshake();
            return;
        }
        fromClient += bytes;
    }
    void answerHandshake() {
        QByteArray key;
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:")) key = line.mid(18).trimmed();
        QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        switch (answer) {
        case Answer::upgrade: break;
        case Answer::wrongAccept: accept = "bm90IHRoZSBhY2NlcHQ="; break;
        case Answer::status401: send("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n"); return;
        case Answer::notHttp: send("SSH-2.0-OpenSSH\r\n\r\n"); return;
        case Answer::endless: send("HTTP/1.1 101 Switching Protocols\r\nX-Pad: " + QByteArray(20000, 'a')); return;
        }
        send("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
             accept + "\r\n\r\n");
    }
    QTcpServer server;
};

}  // namespace

class TestPlainWsClient : public QObject {
    Q_OBJECT
    std::unique_ptr<RawPeer> m_peer;
    std::unique_ptr<PlainWsClient> m_client;
    QStringList m_texts;
    QList<QByteArray> m_binaries;
    int m_pongs = 0;

    void openClient(const QString& url, const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
        m_client = std::make_unique<PlainWsClient>();
        m_client->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        m_client->setIncomingLimits(1000, 600);
        connect(m_client.get(), &WsClient::textMessageReceived, this, [this](const QString& t) { m_texts << t; });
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
        QTest::newRow("UTF-8 cut between fragments")
            << serverFrame(1, QByteArray("\xd8", 1), false) + serverFrame(0, QByteArray("a", 1)) << 1007;
        QTest::newRow("one-byte close") << serverFrame(8, "x") << 1002;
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

    void peerClosesWithCodeAndReason() {
        openClient(m_peer->url());
        QSignalSpy connected(m_client.get(), &WsClient::connected);
        QSignalSpy gone(m_client.get(), &WsClient::disconnected);
        QVERIFY(connected.wait());
        m_peer->send(serverFrame(8, closePayload(4003, "bye")));
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(m_client->closeCode(), 4003);
        QCOMPARE(m_client->closeReason(), QStringLiteral("bye"));
        QTRY_COMPARE(m_peer->frames().size(), 1);
        QCOMPARE(m_peer->frames().first().opcode, 8);  // the close is answered
        QCOMPARE(m_peer->frames().first().payload.left(2), closePayload(4003));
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
