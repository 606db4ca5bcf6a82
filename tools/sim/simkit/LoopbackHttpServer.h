#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the loopback peers (module, cloud, backend): one
// request per connection, answered now, later or never, and WebSocket upgrades handed to
// a QWebSocketServer on the same port (a module serves "/api/rpc" and "/ws" together).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <utility>

class QTcpSocket;
class QWebSocketServer;

namespace halvo::test {

struct LoopbackRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const;  // any letter case
    bool isWebSocketUpgrade() const;
};

// Answers one request; may be kept and used later (slow peers) or dropped (silent ones).
class LoopbackResponder {
public:
    explicit LoopbackResponder(QTcpSocket* socket = nullptr);
    void send(int status, const QByteArray& body, const QByteArray& contentType = "application/json",
              const QList<std::pair<QByteArray, QByteArray>>& headers = {});
    bool isOpen() const;

private:
    QPointer<QTcpSocket> m_socket;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const LoopbackRequest&, LoopbackResponder)>;
    // For an upgrade: nullopt accepts it, a status refuses it with that status, 0 never answers.
    using UpgradeGate = std::function<std::optional<int>(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen(quint16 port = 0);  // 127.0.0.1, a free port unless one is named
    quint16 port() const;
    QString hostPort() const;  // "127.0.0.1:<port>"
    void close();              // stops listening; open connections stay

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void addWebSocketPath(const QString& path, QWebSocketServer* server, UpgradeGate gate = {});

    int requestCount() const { return m_requests; }
    // The last upgrade request seen (headers and query of a socket's handshake).
    const std::optional<LoopbackRequest>& lastUpgrade() const { return m_lastUpgrade; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    struct WsRoute {
        QPointer<QWebSocketServer> server;
        UpgradeGate gate;
    };
    QTcpServer m_server;
    Handler m_handler;
    QHash<QString, WsRoute> m_wsRoutes;
    std::optional<LoopbackRequest> m_lastUpgrade;
    int m_requests = 0;
};

QByteArray reasonPhrase(int status);

}  // namespace halvo::test
