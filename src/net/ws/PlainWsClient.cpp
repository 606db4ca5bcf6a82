#include "net/ws/PlainWsClient.h"

#include <QCryptographicHash>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace halvo {

namespace {

constexpr int kCloseNormal = 1000;
constexpr int kCloseProtocolError = 1002;
constexpr int kCloseWrongDatatype = 1007;
constexpr int kCloseTooMuchData = 1009;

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

// Text frames must carry valid UTF-8; the decoded text is empty and `ok` false otherwise.
QString strictUtf8(const QByteArray& bytes, bool& ok) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    ok = !decoder.hasError();
    return ok ? text : QString();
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
    m_state = QAbstractSocket::UnconnectedState;
    Q_EMIT disconnected();
}

void PlainWsClient::onReadable() {
    if (!m_tcp) return;
    m_in += m_tcp->readAll();
    QPointer<PlainWsClient> self(this);
    if (!m_handshakeDone && !readHandshake()) return;
    if (self && m_handshakeDone) readFrames();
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
    m_in.remove(0, end + 4);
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
    m_in.clear();
    QPointer<PlainWsClient> self(this);
    Q_EMIT errorOccurred(m_error);
    if (self && m_tcp) m_tcp->abort();
}

void PlainWsClient::readFrames() {
    QPointer<PlainWsClient> self(this);
    while (self && m_tcp && !m_closeReceived) {
        if (m_in.size() < 2) return;
        const auto* head = reinterpret_cast<const uchar*>(m_in.constData());
        const bool fin = head[0] & 0x80;
        const auto opcode = Opcode(head[0] & 0x0F);
        const bool masked = head[1] & 0x80;
        qsizetype headerBytes = 2;
        quint64 length = head[1] & 0x7F;
        if (length == 126) headerBytes += 2;
        else if (length == 127) headerBytes += 8;
        if (m_in.size() < headerBytes) return;
        if (length == 126) length = qFromBigEndian<quint16>(head + 2);
        else if (length == 127) length = qFromBigEndian<quint64>(head + 2);

        const bool control = (head[0] & 0x08) != 0;
        const bool knownOpcode = opcode == Opcode::continuation || opcode == Opcode::text || opcode == Opcode::binary ||
                                 opcode == Opcode::close || opcode == Opcode::ping || opcode == Opcode::pong;
        // Servers never mask, reserved bits need an extension we did not offer, and control
        // frames are short and whole.
        if ((head[0] & 0x70) || masked || !knownOpcode || (length >> 63) || (control && (!fin || length > 125))) {
            failStream(kCloseProtocolError, QStringLiteral("Invalid frame"));
            return;
        }
        if (!control && (length > quint64(m_maxFrame) || quint64(m_message.size()) + length > quint64(m_maxMessage))) {
            failStream(kCloseTooMuchData, QStringLiteral("Message too large"));
            return;
        }
        if (quint64(m_in.size() - headerBytes) < length) return;
        const QByteArray payload = m_in.mid(headerBytes, qsizetype(length));
        m_in.remove(0, headerBytes + qsizetype(length));

        switch (opcode) {
        case Opcode::close: readCloseFrame(payload); return;
        case Opcode::ping:
            if (!m_closeSent) sendFrame(Opcode::pong, payload);
            break;
        case Opcode::pong: Q_EMIT pong(); break;
        default:
            if (!takeMessage(opcode, fin, payload)) return;
        }
    }
}

bool PlainWsClient::takeMessage(Opcode opcode, bool fin, const QByteArray& payload) {
    const bool continues = opcode == Opcode::continuation;
    if (continues == (m_messageOpcode == Opcode::continuation)) {
        failStream(kCloseProtocolError, continues ? QStringLiteral("Continuation without a message")
                                                  : QStringLiteral("New message inside a fragmented one"));
        return false;
    }
    if (continues) m_message += payload;
    else m_messageOpcode = opcode, m_message = payload;
    if (!fin) return true;
    const Opcode kind = std::exchange(m_messageOpcode, Opcode::continuation);
    const QByteArray bytes = std::exchange(m_message, QByteArray());
    if (m_closeSent) return true;  // closing: what still arrives is dropped
    if (kind == Opcode::binary) {
        Q_EMIT binaryMessageReceived(bytes);
        return true;
    }
    bool ok = false;
    const QString text = strictUtf8(bytes, ok);
    if (!ok) {
        failStream(kCloseWrongDatatype, QStringLiteral("Invalid UTF-8 in a text message"));
        return false;
    }
    Q_EMIT textMessageReceived(text);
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
        bool ok = false;
        reason = strictUtf8(payload.mid(2), ok);
        if (!ok) {
            failStream(kCloseProtocolError, QStringLiteral("Invalid UTF-8 in a close reason"));
            return;
        }
    }
    m_closeReceived = true;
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
    m_closeReceived = true;
    endStream();
}

// Both close frames are out, or the peer broke the protocol: the stream is over now, even
// when the TCP connection cannot end yet. A peer that keeps it open and reads nothing more
// (so that our last bytes stay queued) would otherwise hold the link "up" until its owner's
// next write failed.
void PlainWsClient::endStream() {
    m_in.clear();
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

void PlainWsClient::abort() {
    if (m_tcp) m_tcp->abort();
}

bool PlainWsClient::isValid() const { return m_state == QAbstractSocket::ConnectedState && m_tcp && m_tcp->isValid(); }

}  // namespace halvo
