#pragma once
// One WebSocket handshake and the stream after it, as the reconnecting client drives it.
// A plain ws:// address gets a small client of our own over a TCP socket; only a wss://
// address uses Qt's WebSocket. Every instance of Qt's sets the TLS backend up (OpenSSL
// loaded and initialised, about 3 MB resident for the rest of the run), even one whose
// address never uses TLS.
#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkProxy;
class QNetworkRequest;
class QUrl;

namespace halvo {

class WsClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A client for the address's scheme, owned by the parent.
    static WsClient* create(const QUrl& url, QObject* parent);

    virtual void setProxy(const QNetworkProxy& proxy) = 0;
    // A peer whose single frame or whole message is larger is dropped with close code 1009.
    virtual void setIncomingLimits(qint64 maxMessageBytes, qint64 maxFrameBytes) = 0;
    virtual void open(const QNetworkRequest& request) = 0;
    // Bytes queued, or -1 when the stream is not open.
    virtual qint64 sendTextMessage(const QString& text) = 0;
    virtual void ping() = 0;
    // Stops handing anything on that comes from the peer (messages, pongs, its close, the
    // end of the connection) until released, so that what came after a message still comes
    // after it while that message is handled elsewhere. The peer waits in TCP meanwhile.
    // False when this client cannot hold.
    virtual bool holdIncoming() { return false; }
    virtual void releaseIncoming() {}
    // Starts the closing handshake (before the handshake: drops the connection).
    virtual void close(int code = 1000, const QString& reason = QString()) = 0;
    virtual void abort() = 0;

    virtual bool isValid() const = 0;
    virtual QAbstractSocket::SocketState state() const = 0;
    virtual QAbstractSocket::SocketError error() const = 0;
    virtual QString errorString() const = 0;
    // The code and reason of the close: the peer's, or ours when we closed first.
    virtual int closeCode() const = 0;
    virtual QString closeReason() const = 0;
    // The HTTP status of a handshake the server answered with something other than 101, else 0.
    virtual int handshakeStatus() const = 0;

Q_SIGNALS:
    void connected();
    // The TCP connection is gone.
    void disconnected();
    // No frame comes or goes any more: the peer's close frame arrived (and was answered),
    // or the peer broke the protocol. closeCode() says which. The TCP connection still
    // ends by itself, within a short bound, and disconnected() follows. Only the plain
    // client reports this; Qt's reports the end with disconnected() alone.
    void streamEnded();
    void errorOccurred(QAbstractSocket::SocketError error);
    // A text message as its UTF-8 bytes, already checked to be valid UTF-8: whoever parses it
    // reads the bytes as they came, without a round trip through UTF-16.
    void textMessageReceived(const QByteArray& utf8);
    void binaryMessageReceived(const QByteArray& bytes);
    void pong();
};

}  // namespace halvo
