/*
 * Plays a deliberately broken HTTP or WebSocket server for one chosen attack. A connection is held
 * until its whole request has arrived, then begin() writes the reply's opening bytes, after the
 * upgrade handshake for socket attacks. Attacks with a long stream then go through pump(), which
 * asks nextChunk() for more each time the socket reports written bytes; Trickle is driven by a
 * timer instead. The stream counters belong to the connection begun last, and start() must succeed
 * before hostPort() names a usable port.
 */
#include "support/HostilePeer.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>

namespace halvo::test {

namespace {

constexpr qint64 kChunk = 64 * 1024;
// What may wait in the peer's own send buffer: it writes only as fast as the link drains.
constexpr qint64 kMaxQueued = 512 * 1024;

// The first match wins. Splitting at '\n' leaves a '\r' on each line, which trimmed() removes. A
// missing header gives an empty value, which onReadable() turns into a body length of 0.
QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// A server-to-client frame header (never masked) for a payload of this length.
QByteArray frameHeader(quint8 firstByte, quint64 length) {
    QByteArray h;
    h.append(char(firstByte));
    // The shortest length form that fits, high byte first: 18 bytes go in the second byte itself,
    // 300 become 126, 0x01, 0x2C, and a kChunk payload (65536) is just past 0xFFFF, so it takes
    // 127 and eight bytes.
    if (length < 126) {
        h.append(char(length));
    } else if (length <= 0xFFFF) {
        h.append(char(126));
        h.append(char(length >> 8));
        h.append(char(length & 0xFF));
    } else {
        h.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8) h.append(char((length >> shift) & 0xFF));
    }
    return h;
}

}  // namespace

HostilePeer::HostilePeer(Attack attack, QObject* parent)
    : QObject(parent), m_attack(attack), m_trickle(new QTimer(this)) {
    connect(&m_server, &QTcpServer::newConnection, this, &HostilePeer::onConnection);
    connect(m_trickle, &QTimer::timeout, this, [this] {
        if (!m_active || m_active->state() != QAbstractSocket::ConnectedState) {
            m_trickle->stop();
            return;
        }
        send(QByteArrayLiteral(" "));
    });
}

HostilePeer::~HostilePeer() = default;

// Two levels give params [[]]. The text is 2 * levels + 27 bytes, so 80000 levels make 160027.
QByteArray HostilePeer::deepJson(int levels) {
    return QByteArrayLiteral("{\"method\":\"deep\",\"params\":") + QByteArray(levels, '[') +
           QByteArray(levels, ']') + '}';
}

bool HostilePeer::start() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString HostilePeer::hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

// Decides whether begin() answers with the 101 upgrade, so an attack that sends frames has to be
// listed here.
bool HostilePeer::isSocketAttack() const {
    switch (m_attack) {
    case Attack::OversizeFrame:
    case Attack::EndlessContinuation:
    case Attack::GarbageFrames:
    case Attack::FrameFlood:
    case Attack::DeepJsonFrame: return true;
    default: return false;
    }
}

void HostilePeer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HostilePeer::onReadable(QTcpSocket* socket) {
    if (socket->property("halvo_hostile_begun").toBool()) {
        socket->readAll();  // whatever the client says later (pings, close frames) is ignored
        return;
    }
    // Peeking leaves a partial request in the socket, so every readyRead sees it again from its
    // first byte.
    const QByteArray seen = socket->peek(socket->bytesAvailable());
    const qsizetype end = seen.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = seen.left(end);
    const qint64 bodyLength = headerValue(head, "Content-Length").toLongLong();
    if (seen.size() < end + 4 + bodyLength) return;  // the request body is still coming
    socket->read(end + 4 + bodyLength);
    socket->setProperty("halvo_hostile_begun", true);
    begin(socket, head);
}

void HostilePeer::begin(QTcpSocket* socket, const QByteArray& head) {
    // A newer connection takes over the stream: the bytesWritten handler of an older socket no
    // longer matches m_active and stops pumping.
    m_active = socket;
    m_sent = 0;
    m_floodSent = 0;
    m_continuing = false;
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (socket == m_active) pump();
    });

    if (isSocketAttack()) {
        const QByteArray key = headerValue(head, "Sec-WebSocket-Key");
        // The WebSocket handshake: clients check this digest of their own key and refuse the
        // upgrade if it differs.
        const QByteArray keyed = key + QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
        const QByteArray accept = QCryptographicHash::hash(keyed, QCryptographicHash::Sha1).toBase64();
        const QByteArray reply =
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            accept + "\r\n\r\n";
        socket->write(reply);
    }
    // Cases that break go on to pump(); those that return have no stream, and nextChunk() gives
    // nothing for them when bytesWritten calls pump() later. Bytes written directly here are not
    // counted in m_sent.
    switch (m_attack) {
    case Attack::EndlessBody:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        break;
    case Attack::HugeAnnouncedBody:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10737418240\r\n\r\n");
        break;
    case Attack::Trickle:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n[");
        m_trickle->start(m_trickleMs);
        return;
    case Attack::CutShort:
        socket->write(
            QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1048576\r\n\r\n") +
            QByteArray(100, ' '));
        // Qt closes only after the queued bytes are written, so the 100 spaces still go out.
        socket->disconnectFromHost();
        return;
    // 0x81 is a final text frame. Only its header goes out here; the payload comes from pump().
    case Attack::OversizeFrame: socket->write(frameHeader(0x81, 1ULL << 30)); break;
    case Attack::GarbageFrames: socket->write(QByteArray(4096, char(0xFF))); return;
    case Attack::DeepJsonBody: {
        const QByteArray body = deepJson(m_nesting);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return;
    }
    case Attack::DeepJsonFrame: {
        const QByteArray text = deepJson(m_nesting);
        const QByteArray after = floodFrameText();
        socket->write(frameHeader(0x81, quint64(text.size())) + text + frameHeader(0x81, quint64(after.size())) + after);
        return;
    }
    default: break;
    }
    pump();
}

QByteArray HostilePeer::nextChunk() {
    switch (m_attack) {
    // 10000 is hexadecimal for 65536, so it must change together with kChunk.
    case Attack::EndlessBody: return QByteArray("10000\r\n") + QByteArray(kChunk, ' ') + QByteArray("\r\n");
    case Attack::HugeAnnouncedBody:
    case Attack::OversizeFrame: return QByteArray(kChunk, 'a');
    case Attack::EndlessContinuation: {
        // Text frame without FIN first, then continuation frames without FIN, for ever.
        const quint8 first = m_continuing ? 0x00 : 0x01;
        m_continuing = true;
        return QByteArray(frameHeader(first, kChunk) + QByteArray(kChunk, 'a'));
    }
    case Attack::FrameFlood: {
        // Small frames go in batches; a big one alone.
        QByteArray batch;
        // The default text makes 20-byte frames, so a batch is 256 frames or 5120 bytes. Once
        // m_floodFrames are sent the batch stays empty, which ends pump().
        for (int i = 0; i < 256 && m_floodSent < m_floodFrames && batch.size() < kChunk; ++i, ++m_floodSent)
            batch += QByteArray(frameHeader(0x81, quint64(m_floodText.size())) + m_floodText);
        return batch;
    }
    default: return {};
    }
}

void HostilePeer::pump() {
    // Both limits are tested before a chunk is made, so the queue and the budget can each be
    // passed by up to one chunk.
    while (m_active && m_active->state() == QAbstractSocket::ConnectedState && m_active->bytesToWrite() < kMaxQueued &&
           m_sent < m_budget) {
        const QByteArray chunk = nextChunk();
        if (chunk.isEmpty()) return;
        send(chunk);
    }
}

void HostilePeer::send(const QByteArray& bytes) {
    if (!m_active) return;
    m_active->write(bytes);
    m_sent += bytes.size();
}

}  // namespace halvo::test
