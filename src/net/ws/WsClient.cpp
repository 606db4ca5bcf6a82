/*
 * Picks the socket implementation for an address and adapts Qt's QWebSocket to the WsClient
 * interface. Commands go straight through to the wrapped socket, and its signals come back
 * re-emitted under the interface's own names, with text turned into UTF-8 bytes. Holding incoming
 * messages stays at the base class's refusal, so a caller must cope with holdIncoming() returning
 * false here.
 */
#include "net/ws/WsClient.h"

#include "net/ws/PlainWsClient.h"

#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QWebSocket>

namespace halvo {

namespace {

// Qt's WebSocket, for the addresses that need TLS.
class QtWsClient final : public WsClient {
public:
    // The wrapped socket is a child of this object, so it is destroyed along with it and needs no
    // delete.
    explicit QtWsClient(QObject* parent)
        : WsClient(parent), m_ws(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)) {
        connect(m_ws, &QWebSocket::connected, this, &WsClient::connected);
        connect(m_ws, &QWebSocket::disconnected, this, &WsClient::disconnected);
        connect(m_ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WsClient::errorOccurred);
        connect(m_ws, &QWebSocket::textMessageReceived, this,
                [this](const QString& text) { Q_EMIT textMessageReceived(text.toUtf8()); });
        connect(m_ws, &QWebSocket::binaryMessageReceived, this, &WsClient::binaryMessageReceived);
        connect(m_ws, &QWebSocket::pong, this, [this] { Q_EMIT pong(); });
    }

    void setProxy(const QNetworkProxy& proxy) override { m_ws->setProxy(proxy); }
    void setIncomingLimits(qint64 maxMessageBytes, qint64 maxFrameBytes) override {
        m_ws->setMaxAllowedIncomingMessageSize(quint64(maxMessageBytes));
        m_ws->setMaxAllowedIncomingFrameSize(quint64(maxFrameBytes));
    }
    void open(const QNetworkRequest& request) override { m_ws->open(request); }
    qint64 sendTextMessage(const QString& text) override { return m_ws->sendTextMessage(text); }
    void ping() override { m_ws->ping(); }
    // Application close codes (4000..4999) lie outside the enum's named values.
    void close(int code, const QString& reason) override {
        m_ws->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
    }
    void abort() override { m_ws->abort(); }

    bool isValid() const override { return m_ws->isValid(); }
    QAbstractSocket::SocketState state() const override { return m_ws->state(); }
    QAbstractSocket::SocketError error() const override { return m_ws->error(); }
    QString errorString() const override { return m_ws->errorString(); }
    int closeCode() const override { return int(m_ws->closeCode()); }
    QString closeReason() const override { return m_ws->closeReason(); }
    // Qt's client reports the status only inside its error description.
    int handshakeStatus() const override {
        // Reads the status out of Qt's wording: a text with "status code: 403" gives 403, and one
        // without three digits in that place gives 0. The result therefore depends on Qt keeping
        // this phrase.
        static const QRegularExpression re(QStringLiteral("status code: (\\d{3})\\b"));
        const auto m = re.match(m_ws->errorString());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

private:
    QWebSocket* m_ws;
};

}  // namespace

WsClient* WsClient::create(const QUrl& url, QObject* parent) {
    // The scheme test ignores case. Whatever is not exactly "ws", an empty scheme included, falls
    // through to the Qt client.
    if (url.scheme().compare(QLatin1String("ws"), Qt::CaseInsensitive) == 0) return new PlainWsClient(parent);
    return new QtWsClient(parent);
}

}  // namespace halvo
