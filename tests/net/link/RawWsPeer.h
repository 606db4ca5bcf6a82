#pragma once
// The server side of a WebSocket written by hand on a raw loopback TCP connection, so a
// test can break every rule a real server keeps: frames of any shape, a close frame with
// any payload, and a peer that stops reading while it keeps the connection open.
#include <QCryptographicHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace halvo::test {

// A frame as a server writes it (unmasked unless asked).
inline QByteArray serverFrame(int opcode, const QByteArray& payload, bool fin = true, bool masked = false,
                              int rsv = 0) {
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

inline QByteArray closePayload(int code, const QByteArray& reason = {}) {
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
    bool deaf = false;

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
    // The peer keeps the connection open but reads nothing more: what the client writes
    // piles up in the kernel's buffers and then in the client's own.
    void stopReading() {
        deaf = true;
        conn->setReadBufferSize(1);
    }
    void resumeReading() {
        deaf = false;
        conn->setReadBufferSize(0);
        onRead();
    }
    // The client closed its end (seen only while reading).
    bool connectionEnded() const { return !conn || conn->state() == QAbstractSocket::UnconnectedState; }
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
        if (deaf || !conn) return;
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

}  // namespace halvo::test
