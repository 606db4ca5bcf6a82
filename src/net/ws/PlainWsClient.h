#pragma once
// The client side of the WebSocket protocol over an unencrypted TCP connection: the HTTP
// upgrade, masked frames out, unmasked frames in (fragments, ping, pong, close), the
// incoming size limits and strict UTF-8 for text.
#include "net/ws/WsClient.h"

#include <QNetworkProxy>
#include <QPointer>
#include <chrono>
#include <limits>

class QTcpSocket;
class QTimer;

namespace halvo {

class PlainWsClient final : public WsClient {
    Q_OBJECT
public:
    explicit PlainWsClient(QObject* parent = nullptr);
    ~PlainWsClient() override;

    void setProxy(const QNetworkProxy& proxy) override { m_proxy = proxy; }
    void setIncomingLimits(qint64 maxMessageBytes, qint64 maxFrameBytes) override;
    void open(const QNetworkRequest& request) override;
    qint64 sendTextMessage(const QString& text) override;
    void ping() override;
    void close(int code = 1000, const QString& reason = QString()) override;
    void abort() override;

    bool isValid() const override;
    QAbstractSocket::SocketState state() const override { return m_state; }
    QAbstractSocket::SocketError error() const override { return m_error; }
    QString errorString() const override { return m_errorString; }
    int closeCode() const override { return m_closeCode; }
    QString closeReason() const override { return m_closeReason; }
    int handshakeStatus() const override { return m_handshakeStatus; }

    // How long a closing connection waits for the peer (its close frame, the end of TCP,
    // room for our last bytes) before it is dropped.
    static constexpr std::chrono::milliseconds kClosingBound{2000};
    // The longest handshake answer a server may send.
    static constexpr qsizetype kMaxHandshakeBytes = 16 * 1024;

private:
    enum class Opcode : quint8 { continuation = 0, text = 1, binary = 2, close = 8, ping = 9, pong = 10 };

    void onTcpConnected();
    void onReadable();
    void onTcpError(QAbstractSocket::SocketError error);
    void onTcpStateChanged(QAbstractSocket::SocketState state);
    bool readHandshake();
    void readFrames();
    bool takeMessage(Opcode opcode, bool fin, const QByteArray& payload);
    void readCloseFrame(const QByteArray& payload);
    void failHandshake(const QString& description, int httpStatus = 0);
    void failStream(int code, const QString& reason);
    void endStream();
    void armClosingBound();
    qint64 sendFrame(Opcode opcode, const QByteArray& payload);
    void sendClose(int code, const QString& reason);

    QNetworkProxy m_proxy{QNetworkProxy::DefaultProxy};
    qint64 m_maxMessage = std::numeric_limits<qint64>::max();
    qint64 m_maxFrame = std::numeric_limits<qint64>::max();
    QPointer<QTcpSocket> m_tcp;
    QByteArray m_handshakeRequest;
    QByteArray m_expectedAccept;
    bool m_handshakeDone = false;
    QByteArray m_in;
    QByteArray m_message;
    Opcode m_messageOpcode = Opcode::continuation;  // continuation: no message in progress
    bool m_closeSent = false;
    bool m_closeReceived = false;
    QTimer* m_closingBound = nullptr;

    QAbstractSocket::SocketState m_state = QAbstractSocket::UnconnectedState;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_errorString;
    int m_closeCode = 1000;
    QString m_closeReason;
    int m_handshakeStatus = 0;
};

}  // namespace halvo
