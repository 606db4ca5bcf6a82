#include "net/ws/PlainWsClient.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace halvo {

namespace {

constexpr int kCloseNormal = 1000;
constexpr int kCloseProtocolError = 1002;
constexpr int kCloseWrongDatatype = 1007;
constexpr int kCloseTooMuchData = 1009;
constexpr qsizetype kMaxFrameHeader = 14;
// The frame buffer holds about one frame at the limit, never less than this (small limits
// still read in reasonable steps) nor more.
constexpr qint64 kMinReadAhead = 64 * 1024;
constexpr qint64 kMaxReadAhead = 64 * 1024 * 1024;
// A frame buffer that grew for a large frame is given back once it is empty.
constexpr qsizetype kKeptBufferBytes = 256 * 1024;

QByteArray acceptFor(const QByteArray& key) {
    return QCryptographicHash::hash(key + QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11"),
                                    QCryptographicHash::Sha1)
        .toBase64();
}

bool headerLineIsSafe(const QByteArray& text) { return !text.contains('\r') && !text.contains('\n'); }

// The codes a peer may put in a close frame: the defined ones meant for the wire, and those
// of libraries and applications. 1005, 1006 and 1015 (no code, no close frame, failed TLS)
// are only ever reported locally; the rest below 3000 are reserved.
bool closeCodeMaySend(int code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// Checks the next bytes of a UTF-8 text that arrives in pieces: `need` continuation bytes
// are still due for the code point being read, the next one within [lo, hi] (which rules
// out overlong forms, surrogates and code points past U+10FFFF). False at the first byte
// that cannot belong to valid UTF-8, whatever follows.
bool continueUtf8(QByteArrayView bytes, int& need, uchar& lo, uchar& hi) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (need == 0) {
            // Text is mostly ASCII: eight bytes at a time while no high bit is set.
            quint64 word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) p += 8;
            if (p == end) break;
        }
        const auto b = uchar(*p++);
        if (need > 0) {
            if (b < lo || b > hi) return false;
            lo = 0x80, hi = 0xBF;
            --need;
            continue;
        }
        if (b < 0x80) continue;
        if (b >= 0xC2 && b <= 0xDF) need = 1;
        else if (b == 0xE0) need = 2, lo = 0xA0;
        else if (b == 0xED) need = 2, hi = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) need = 2;
        else if (b == 0xF0) need = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) need = 3;
        else if (b == 0xF4) need = 3, hi = 0x8F;
        else return false;
    }
    return true;
}

bool isUtf8(QByteArrayView bytes) {
    int need = 0;
    uchar lo = 0x80, hi = 0xBF;
    return continueUtf8(bytes, need, lo, hi) && need == 0;
}

}  // namespace

PlainWsClient::PlainWsClient(QObject* parent) : WsClient(parent) {}

PlainWsClient::~PlainWsClient() {
    if (m_tcp) m_tcp->disconnect(this);
}

void PlainWsClient::setIncomingLimits(qint64 maxMessageBytes, qint64 maxFrameBytes) {
    m_maxMessage = maxMessageBytes;
    m_maxFrame = maxFrameBytes;
}

void PlainWsClient::open(const QNetworkRequest& request) {
    const QUrl url = request.url();
    if (m_tcp || !url.isValid() || url.scheme().compare(QLatin1String("ws"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        m_error = QAbstractSocket::ConnectionRefusedError;
        m_errorString = QStringLiteral("Invalid URL.");
        Q_EMIT errorOccurred(m_error);
        return;
    }
    QByteArray key(16, Qt::Uninitialized);
    for (char& c : key) c = char(QRandomGenerator::global()->bounded(256));
    key = key.toBase64();
    m_expectedAccept = acceptFor(key);

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() != -1) host += ':' + QByteArray::number(url.port());
    QByteArray out = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                     "\r\nSec-WebSocket-Version: 13\r\n";
    // A header that would end its line early could add headers of its own: it is left out.
    for (const QByteArray& name : request.rawHeaderList()) {
        const QByteArray value = request.rawHeader(name);
        if (headerLineIsSafe(name) && headerLineIsSafe(value)) out += name + ": " + value + "\r\n";
    }
    out += "\r\n";
    m_handshakeRequest = out;

    m_state = QAbstractSocket::ConnectingState;
    m_tcp = new QTcpSocket(this);
    m_tcp->setProxy(m_proxy);
    // Once about a frame waits unread, TCP makes the peer wait: what it sends beyond that
    // stays in its own buffers, not in ours. The socket itself takes only a turn's share
    // from the kernel at a time, so one turn never copies a whole large frame at once.
    m_inLimit = qsizetype(std::clamp(m_maxFrame, kMinReadAhead, kMaxReadAhead)) + kMaxFrameHeader;
    m_tcp->setReadBufferSize(kSocketBufferBytes);
    connect(m_tcp, &QTcpSocket::connected, this, &PlainWsClient::onTcpConnected);
    connect(m_tcp, &QTcpSocket::readyRead, this, &PlainWsClient::onReadable);
    connect(m_tcp, &QTcpSocket::errorOccurred, this, &PlainWsClient::onTcpError);
    connect(m_tcp, &QTcpSocket::stateChanged, this, &PlainWsClient::onTcpStateChanged);
    m_tcp->connectToHost(url.host(), quint16(url.port(80)));
}

void PlainWsClient::onTcpConnected() {
    if (m_tcp) m_tcp->write(std::exchange(m_handshakeRequest, QByteArray()));
}

void PlainWsClient::onTcpError(QAbstractSocket::SocketError error) {
    if (!m_tcp) return;
    m_error = error;
    m_errorString = m_tcp->errorString();
    Q_EMIT errorOccurred(error);
}

void PlainWsClient::onTcpStateChanged(QAbstractSocket::SocketState state) {
    if (state != QAbstractSocket::UnconnectedState || m_state == QAbstractSocket::UnconnectedState) return;
    if (m_error == QAbstractSocket::UnknownSocketError && m_tcp &&
        m_tcp->error() != QAbstractSocket::UnknownSocketError) {
        m_error = m_tcp->error();
        m_errorString = m_tcp->errorString();
    }
    // Frames that came before the end (the peer's close frame among them) are still read,
    // turn by turn, and a held message is handled first; the end is reported after them.
    if (inputPending() || awaitingRelease()) {
        m_tcpGone = true;
        if (!m_turnQueued && !m_held) continueNextTurn();
        return;
    }
    reportDisconnected();
}

void PlainWsClient::reportDisconnected() {
    m_tcpGone = false;
    if (m_state == QAbstractSocket::UnconnectedState) return;
    m_state = QAbstractSocket::UnconnectedState;
    Q_EMIT disconnected();
}

void PlainWsClient::onReadable() {
    if (!m_tcp || m_turnQueued) return;  // the next turn reads it
    pump();
}

qint64 PlainWsClient::bufferedBytes() const {
    return (m_in.size() - m_inAt) + m_message.size() + (m_tcp ? m_tcp->bytesAvailable() : 0);
}

bool PlainWsClient::inputPending() const {
    return m_handshakeDone && !m_inputDone && m_tcp && (m_inAt < m_in.size() || m_tcp->bytesAvailable() > 0);
}

void PlainWsClient::continueNextTurn() {
    m_turnQueued = true;
    QMetaObject::invokeMethod(this, [this] { pump(); }, Qt::QueuedConnection);
}

void PlainWsClient::dropInput() {
    m_in.clear();
    m_inAt = 0;
    m_largeFrameBytes = 0;
    m_frameOpen = false;
}

// The bytes of a whole message that lies in the input buffer. A large one that ends the
// buffer takes the buffer along: the bytes before it are cut off by moving its start, not
// by copying it.
QByteArray PlainWsClient::takeInput(QByteArrayView payload) {
    const qsizetype start = payload.data() - m_in.constData();
    if (payload.size() <= kKeptBufferBytes || start + payload.size() != m_in.size()) return payload.toByteArray();
    QByteArray bytes = std::exchange(m_in, QByteArray());
    m_inAt = 0;
    bytes.remove(0, start);
    return bytes;
}

// Takes what fits from the socket behind the frames not yet read. The read part of the
// buffer is dropped only when that costs no more than the bytes read since (or the buffer
// would otherwise grow), so each byte moves at most once.
qint64 PlainWsClient::fillInput() {
    if (!m_tcp) return 0;
    const qsizetype unread = m_in.size() - m_inAt;
    qint64 toRead = std::min<qint64>(m_tcp->bytesAvailable(), m_inLimit - unread);
    // A large frame is read up to its end and no further, so that it ends the buffer and its
    // message can take the buffer along instead of a copy.
    if (m_largeFrameBytes > 0) toRead = std::min<qint64>(toRead, m_largeFrameBytes - unread);
    if (toRead <= 0) return 0;
    if (m_inAt > 0 && (m_inAt >= unread || m_in.size() + toRead > m_inLimit)) {
        if (unread == 0 && m_in.capacity() > kKeptBufferBytes) {
            m_in = QByteArray();
        } else {
            if (unread > 0) std::memmove(m_in.data(), m_in.constData() + m_inAt, size_t(unread));
            m_in.resize(unread);
        }
        m_inAt = 0;
    }
    const qsizetype had = m_in.size();
    const qsizetype want = had + qsizetype(toRead);
    if (m_in.capacity() < want) m_in.reserve(std::min(std::max(want, 2 * m_in.capacity()), m_inLimit));
    m_in.resize(want);
    const qint64 got = std::max<qint64>(m_tcp->read(m_in.data() + had, toRead), 0);
    m_in.resize(had + qsizetype(got));
    return got;
}

// A large frame that is still coming gets room for all of it at once: the buffer is not
// grown step by step, each step a copy of what came so far, while it arrives. Small frames
// fit the buffer as it is.
void PlainWsClient::reserveFrame(qsizetype frameBytes) {
    if (frameBytes <= kKeptBufferBytes) return;
    m_largeFrameBytes = frameBytes;
    if (m_in.capacity() - m_inAt >= frameBytes) return;
    QByteArray room;
    room.reserve(frameBytes);
    room.append(m_in.constData() + m_inAt, m_in.size() - m_inAt);
    m_in = std::move(room);
    m_inAt = 0;
}

// The share of a turn is counted from the first read in it until the event loop comes back,
// across every readyRead in between.
void PlainWsClient::beginTurn() {
    if (m_turnOpen) return;
    m_turnOpen = true;
    m_turnFrames = 0;
    m_turnBytes = 0;
    m_turnClock.start();
    QMetaObject::invokeMethod(this, [this] { m_turnOpen = false; }, Qt::QueuedConnection);
}

bool PlainWsClient::turnSpent() const {
    return m_turnFrames >= kFramesPerTurn || m_turnBytes >= kBytesPerTurn ||
           m_turnClock.elapsed() >= kTimePerTurn.count();
}

// Reads frames until the input runs dry or the turn's share is used up; the rest waits for
// a later turn of the event loop.
void PlainWsClient::pump() {
    m_turnQueued = false;
    if (m_held) return;  // releaseIncoming() goes on from here
    QPointer<PlainWsClient> self(this);
    beginTurn();
    while (self && m_tcp) {
        if (!m_handshakeDone) {
            fillInput();
            if (!readHandshake()) return;  // incomplete (the next bytes come with readyRead) or failed
            continue;
        }
        if (m_inputDone) break;
        if (turnSpent()) {
            if (inputPending()) {
                continueNextTurn();
                return;
            }
            break;
        }
        const Step step = readFrame();
        if (!self) return;
        if (step == Step::stop) break;
        if (m_held) return;
        if (step == Step::needMore) {
            const qint64 got = fillInput();
            if (got == 0) break;  // nothing more came yet
            m_turnBytes += got;
            continue;
        }
        ++m_turnFrames;
    }
    if (self && m_tcpGone && !m_turnQueued) reportDisconnected();
}

bool PlainWsClient::readHandshake() {
    const qsizetype end = m_in.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_in.size() > kMaxHandshakeBytes) failHandshake(QStringLiteral("The handshake answer is too long."));
        return false;
    }
    if (end > kMaxHandshakeBytes) {
        failHandshake(QStringLiteral("The handshake answer is too long."));
        return false;
    }
    const QList<QByteArray> lines = m_in.left(end).split('\n');
    const QList<QByteArray> status = lines.front().trimmed().split(' ');
    bool numeric = false;
    const int code = status.size() >= 2 ? status[1].toInt(&numeric) : 0;
    if (!status.front().startsWith("HTTP/1.") || !numeric) {
        failHandshake(QStringLiteral("The server's handshake answer is not HTTP."));
        return false;
    }
    if (code != 101) {
        const QByteArray message = lines.front().trimmed().split(' ').mid(2).join(' ');
        failHandshake(
            QStringLiteral("Unhandled http status code: %1 (%2).").arg(code).arg(QString::fromLatin1(message)), code);
        return false;
    }
    QByteArray upgrade, connection, accept;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "upgrade") upgrade = value.toLower();
        else if (name == "connection") connection = value.toLower();
        else if (name == "sec-websocket-accept") accept = value;
    }
    bool upgradeListed = false;
    for (const QByteArray& token : connection.split(','))
        if (token.trimmed() == "upgrade") upgradeListed = true;
    if (upgrade != "websocket" || !upgradeListed || accept != m_expectedAccept) {
        failHandshake(QStringLiteral("The server's handshake answer is not a WebSocket upgrade."));
        return false;
    }
    m_inAt = end + 4;
    m_handshakeDone = true;
    m_state = QAbstractSocket::ConnectedState;
    QPointer<PlainWsClient> self(this);
    Q_EMIT connected();
    return self && m_state == QAbstractSocket::ConnectedState;
}

void PlainWsClient::failHandshake(const QString& description, int httpStatus) {
    m_handshakeStatus = httpStatus;
    m_error = QAbstractSocket::ConnectionRefusedError;
    m_errorString = description;
    m_inputDone = true;
    dropInput();
    QPointer<PlainWsClient> self(this);
    Q_EMIT errorOccurred(m_error);
    if (self && m_tcp) m_tcp->abort();
}

PlainWsClient::Step PlainWsClient::readFrame() {
    const qsizetype unread = m_in.size() - m_inAt;
    if (unread < 2) return Step::needMore;
    const auto* head = reinterpret_cast<const uchar*>(m_in.constData() + m_inAt);
    const bool fin = head[0] & 0x80;
    const auto opcode = Opcode(head[0] & 0x0F);
    const bool masked = head[1] & 0x80;
    qsizetype headerBytes = 2;
    quint64 length = head[1] & 0x7F;
    if (length == 126) headerBytes += 2;
    else if (length == 127) headerBytes += 8;
    if (unread < headerBytes) return Step::needMore;
    if (length == 126) length = qFromBigEndian<quint16>(head + 2);
    else if (length == 127) length = qFromBigEndian<quint64>(head + 2);

    const bool control = (head[0] & 0x08) != 0;
    const bool knownOpcode = opcode == Opcode::continuation || opcode == Opcode::text || opcode == Opcode::binary ||
                             opcode == Opcode::close || opcode == Opcode::ping || opcode == Opcode::pong;
    // Servers never mask, reserved bits need an extension we did not offer, and control
    // frames are short and whole.
    if ((head[0] & 0x70) || masked || !knownOpcode || (length >> 63) || (control && (!fin || length > 125))) {
        failStream(kCloseProtocolError, QStringLiteral("Invalid frame"));
        return Step::stop;
    }
    // A frame must fit the read-ahead as well as the limit.
    const auto frameLimit = quint64(std::min<qint64>(m_maxFrame, m_inLimit - kMaxFrameHeader));
    if (!control && (length > frameLimit || quint64(m_message.size()) + length > quint64(m_maxMessage))) {
        failStream(kCloseTooMuchData, QStringLiteral("Message too large"));
        return Step::stop;
    }
    if (!control && !m_frameOpen && !startFrame(opcode)) return Step::stop;
    // A text is checked as its bytes come, so a large frame is never checked all at once
    // and bad bytes end the stream without waiting for the rest.
    const qsizetype arrived = qsizetype(std::min<quint64>(quint64(unread - headerBytes), length));
    if (!control && m_messageOpcode == Opcode::text && arrived > m_frameChecked) {
        const QByteArrayView fresh(m_in.constData() + m_inAt + headerBytes + m_frameChecked, arrived - m_frameChecked);
        if (!continueUtf8(fresh, m_utf8Need, m_utf8Lo, m_utf8Hi)) {
            failStream(kCloseWrongDatatype, QStringLiteral("Invalid UTF-8 in a text message"));
            return Step::stop;
        }
        m_frameChecked = arrived;
    }
    if (quint64(arrived) < length) {
        reserveFrame(headerBytes + qsizetype(length));
        return Step::needMore;
    }
    m_largeFrameBytes = 0;
    m_frameOpen = false;
    // Read where it lies: the view stays valid until the next read from the socket.
    const QByteArrayView payload(m_in.constData() + m_inAt + headerBytes, qsizetype(length));
    m_inAt += headerBytes + qsizetype(length);
    m_turnBytes += qint64(length);

    switch (opcode) {
    case Opcode::close: readCloseFrame(payload.toByteArray()); return Step::stop;
    case Opcode::ping:
        if (!m_closeSent) sendFrame(Opcode::pong, payload.toByteArray());
        return Step::handled;
    case Opcode::pong: Q_EMIT pong(); return Step::handled;
    default: return takeMessage(opcode, fin, payload) ? Step::handled : Step::stop;
    }
}

// At the first sight of a data frame's header: its place in the message is checked before
// any of its payload is waited for, and a new text message starts its UTF-8 check.
bool PlainWsClient::startFrame(Opcode opcode) {
    const bool continues = opcode == Opcode::continuation;
    if (continues == (m_messageOpcode == Opcode::continuation)) {
        failStream(kCloseProtocolError, continues ? QStringLiteral("Continuation without a message")
                                                  : QStringLiteral("New message inside a fragmented one"));
        return false;
    }
    if (!continues) {
        m_messageOpcode = opcode;
        m_utf8Need = 0;
        m_utf8Lo = 0x80;
        m_utf8Hi = 0xBF;
    }
    m_frameOpen = true;
    m_frameChecked = 0;
    return true;
}

// The frame's place in the message and its text were checked as it came.
bool PlainWsClient::takeMessage(Opcode opcode, bool fin, QByteArrayView payload) {
    const bool whole = opcode != Opcode::continuation && fin;
    if (!whole) {
        m_message.append(payload.data(), payload.size());
        if (!fin) return true;
    }
    const Opcode kind = std::exchange(m_messageOpcode, Opcode::continuation);
    QByteArray pieces = std::exchange(m_message, QByteArray());
    if (kind == Opcode::text && m_utf8Need != 0) {  // the last code point was cut short
        failStream(kCloseWrongDatatype, QStringLiteral("Invalid UTF-8 in a text message"));
        return false;
    }
    if (m_closeSent) return true;  // closing: what still arrives is dropped
    const QByteArray bytes = whole ? takeInput(payload) : std::move(pieces);
    if (kind == Opcode::binary) Q_EMIT binaryMessageReceived(bytes);
    else Q_EMIT textMessageReceived(bytes);
    return true;
}

void PlainWsClient::readCloseFrame(const QByteArray& payload) {
    // A close frame the peer got wrong is a protocol error, whichever part is wrong.
    int code = kCloseNormal;
    QString reason;
    if (payload.size() == 1) {
        failStream(kCloseProtocolError, QStringLiteral("Invalid close frame"));
        return;
    }
    if (payload.size() >= 2) {
        code = qFromBigEndian<quint16>(payload.constData());
        if (!closeCodeMaySend(code)) {
            failStream(kCloseProtocolError, QStringLiteral("Invalid close code"));
            return;
        }
        const QByteArrayView text = QByteArrayView(payload).sliced(2);
        if (!isUtf8(text)) {
            failStream(kCloseProtocolError, QStringLiteral("Invalid UTF-8 in a close reason"));
            return;
        }
        reason = QString::fromUtf8(text);
    }
    m_inputDone = true;
    if (!m_closeSent) {
        m_closeCode = code;
        m_closeReason = reason;
        sendClose(code, QString());
    }
    endStream();
}

void PlainWsClient::failStream(int code, const QString& reason) {
    m_message.clear();
    m_messageOpcode = Opcode::continuation;
    if (!m_closeSent) {
        m_closeCode = code;
        m_closeReason = reason;
        sendClose(code, reason);
    }
    // A peer that broke the protocol is not waited for.
    m_inputDone = true;
    endStream();
}

// Both close frames are out, or the peer broke the protocol: the stream is over now, even
// when the TCP connection cannot end yet. A peer that keeps it open and reads nothing more
// (so that our last bytes stay queued) would otherwise hold the link "up" until its owner's
// next write failed.
void PlainWsClient::endStream() {
    dropInput();
    QPointer<PlainWsClient> self(this);
    Q_EMIT streamEnded();
    if (!self || !m_tcp) return;
    armClosingBound();
    m_tcp->flush();
    m_tcp->disconnectFromHost();  // at once when everything is written, else once it is
}

void PlainWsClient::armClosingBound() {
    if (m_closingBound) return;
    m_closingBound = new QTimer(this);
    m_closingBound->setSingleShot(true);
    m_closingBound->setTimerType(Qt::PreciseTimer);
    connect(m_closingBound, &QTimer::timeout, this, [this] {
        m_inputDone = true;
        if (m_tcp && m_tcp->state() != QAbstractSocket::UnconnectedState) m_tcp->abort();
    });
    m_closingBound->start(kClosingBound);
}

qint64 PlainWsClient::sendFrame(Opcode opcode, const QByteArray& payload) {
    if (!m_tcp || !m_handshakeDone) return -1;
    QByteArray frame;
    frame.reserve(payload.size() + 14);
    frame += char(0x80 | quint8(opcode));
    const auto size = quint64(payload.size());
    if (size < 126) {
        frame += char(0x80 | size);
    } else if (size <= 0xFFFF) {
        frame += char(0x80 | 126);
        char be[2];
        qToBigEndian<quint16>(quint16(size), be);
        frame.append(be, 2);
    } else {
        frame += char(0x80 | 127);
        char be[8];
        qToBigEndian<quint64>(size, be);
        frame.append(be, 8);
    }
    const quint32 maskKey = QRandomGenerator::global()->generate();
    char mask[4];
    qToBigEndian<quint32>(maskKey, mask);
    frame.append(mask, 4);
    const qsizetype start = frame.size();
    frame += payload;
    for (qsizetype i = 0; i < payload.size(); ++i) frame[start + i] = char(frame[start + i] ^ mask[i % 4]);
    return m_tcp->write(frame) < 0 ? -1 : payload.size();
}

void PlainWsClient::sendClose(int code, const QString& reason) {
    char be[2];
    qToBigEndian<quint16>(quint16(code), be);
    // A close frame carries at most 125 bytes: the reason is cut to fit.
    const QByteArray payload = QByteArray(be, 2) + reason.toUtf8().left(123);
    sendFrame(Opcode::close, payload);
    m_closeSent = true;
    if (m_state == QAbstractSocket::ConnectedState) m_state = QAbstractSocket::ClosingState;
    // The peer's answer, or the end of the connection, is awaited only so long.
    armClosingBound();
}

qint64 PlainWsClient::sendTextMessage(const QString& text) {
    if (m_state != QAbstractSocket::ConnectedState || m_closeSent) return -1;
    return sendFrame(Opcode::text, text.toUtf8());
}

void PlainWsClient::ping() {
    if (m_state == QAbstractSocket::ConnectedState && !m_closeSent) sendFrame(Opcode::ping, QByteArray());
}

void PlainWsClient::close(int code, const QString& reason) {
    if (!m_tcp || m_state == QAbstractSocket::UnconnectedState) return;
    if (!m_handshakeDone) {
        m_closeCode = code;
        m_closeReason = reason;
        m_tcp->abort();
        return;
    }
    if (m_closeSent) return;
    m_closeCode = code;
    m_closeReason = reason;
    sendClose(code, reason);
}

bool PlainWsClient::holdIncoming() {
    m_held = true;
    return true;
}

void PlainWsClient::releaseIncoming() {
    if (!std::exchange(m_held, false)) return;
    if (m_tcp && !m_turnQueued) continueNextTurn();
}

void PlainWsClient::abort() {
    m_inputDone = true;
    dropInput();
    if (m_tcp) m_tcp->abort();
}

bool PlainWsClient::isValid() const { return m_state == QAbstractSocket::ConnectedState && m_tcp && m_tcp->isValid(); }

}  // namespace halvo
