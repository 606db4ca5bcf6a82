#pragma once
// The client side of the WebSocket protocol over an unencrypted TCP connection: the HTTP
// upgrade, masked frames out, unmasked frames in (fragments, ping, pong, close), the
// incoming size limits and strict UTF-8 for text.
//
// A peer never sets the pace: the socket takes no more from the kernel at a time than one
// turn's share, and the frame buffer holds about one frame at the limit (beyond that TCP
// makes the peer wait); frames are read where they lie in that buffer, a large one is
// gathered and its text checked piece by piece as it arrives, and one turn of the event
// loop handles only a few frames or so many bytes before the rest waits for the next turn.
// So a module or a plain cloud that floods the link, or sends one huge packet, holds the
// window neither for long nor with much memory.
#include "net/ws/WsClient.h"

#include <QElapsedTimer>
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
    bool holdIncoming() override;
    void releaseIncoming() override;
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
    // One turn of the event loop handles at most so many frames, takes and hands on so
    // many bytes (a larger frame is gathered over several turns, then handed on whole), or
    // works for so long; then the rest waits for the next turn. The share is the turn's,
    // however many times the socket reports new bytes within it.
    static constexpr int kFramesPerTurn = 64;
    static constexpr qint64 kBytesPerTurn = 256 * 1024;
    static constexpr std::chrono::milliseconds kTimePerTurn{8};
    // The socket's own read buffer: what it takes from the kernel in one turn at most.
    static constexpr qint64 kSocketBufferBytes = kBytesPerTurn;

    // What the client holds of the peer's bytes that no signal has handed on yet: the
    // socket's read buffer, frames not yet read and an unfinished fragmented message.
    qint64 bufferedBytes() const;

private:
    enum class Opcode : quint8 { continuation = 0, text = 1, binary = 2, close = 8, ping = 9, pong = 10 };

    void onTcpConnected();
    void onReadable();
    void pump();
    void beginTurn();
    bool turnSpent() const;
    void continueNextTurn();
    qint64 fillInput();
    void reserveFrame(qsizetype frameBytes);
    QByteArray takeInput(QByteArrayView payload);
    bool inputPending() const;
    bool awaitingRelease() const { return m_held && !m_inputDone; }
    void reportDisconnected();
    void dropInput();
    void onTcpError(QAbstractSocket::SocketError error);
    void onTcpStateChanged(QAbstractSocket::SocketState state);
    bool readHandshake();
    enum class Step { handled, needMore, stop };
    Step readFrame();
    bool startFrame(Opcode opcode);
    bool takeMessage(Opcode opcode, bool fin, QByteArrayView payload);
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
    // Bytes from the socket; those before m_inAt are read, the rest waits.
    QByteArray m_in;
    qsizetype m_inAt = 0;
    qsizetype m_inLimit = 0;
    qsizetype m_largeFrameBytes = 0;  // a large frame still coming, from m_inAt on
    bool m_turnQueued = false;
    // The share of this turn of the event loop used so far; a queued call closes the turn
    // once the loop comes back.
    bool m_turnOpen = false;
    int m_turnFrames = 0;
    qint64 m_turnBytes = 0;
    QElapsedTimer m_turnClock;
    // The data frame at m_inAt has been placed in its message (and a text's UTF-8 state set
    // up); so many of its payload bytes have been checked as they came.
    bool m_frameOpen = false;
    qsizetype m_frameChecked = 0;
    bool m_held = false;  // the owner is still handling the last message
    bool m_tcpGone = false;  // the connection ended while frames still waited
    QByteArray m_message;
    // The UTF-8 of the text message in progress, checked as its bytes arrive: the code
    // point being read still needs m_utf8Need bytes, the next one in [m_utf8Lo, m_utf8Hi].
    int m_utf8Need = 0;
    uchar m_utf8Lo = 0x80;
    uchar m_utf8Hi = 0xBF;
    // The kind of the message in progress (from the first look at its first frame on);
    // continuation: none.
    Opcode m_messageOpcode = Opcode::continuation;
    bool m_closeSent = false;
    // No frame is read any more: the peer's close frame came, the peer broke the protocol,
    // or the connection was dropped on purpose.
    bool m_inputDone = false;
    QTimer* m_closingBound = nullptr;

    QAbstractSocket::SocketState m_state = QAbstractSocket::UnconnectedState;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_errorString;
    int m_closeCode = 1000;
    QString m_closeReason;
    int m_handshakeStatus = 0;
};

}  // namespace halvo
