/*
 * Collects one request per connection and routes it once its head and body have both arrived. Each
 * readyRead peeks at the whole buffer again, so a request that comes in pieces is parsed from its
 * start each time and no partial state is kept. An upgrade goes to the QWebSocketServer registered
 * for its path, if the gate allows it; any other request is consumed and given to the handler with
 * a LoopbackResponder. A property on the socket marks it as dispatched, so later bytes on it are
 * ignored.
 */
#include "simkit/LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QUrl>
#include <QWebSocketServer>

namespace halvo::test {

namespace {
constexpr char kOwnedProperty[] = "halvo_loopback_handled";
}

std::optional<QByteArray> LoopbackRequest::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return std::nullopt;
}

bool LoopbackRequest::isWebSocketUpgrade() const {
    const auto up = header("Upgrade");
    return up && up->trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

LoopbackResponder::LoopbackResponder(QTcpSocket* socket) : m_socket(socket) {}

// m_socket turns null when the socket is deleted, which a closed connection brings about through
// deleteLater, so a kept responder can still ask.
bool LoopbackResponder::isOpen() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

void LoopbackResponder::send(int status, const QByteArray& body, const QByteArray& contentType,
                             const QList<std::pair<QByteArray, QByteArray>>& headers) {
    // A responder kept for a late answer may outlive its socket; the answer is then dropped.
    if (!m_socket) return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [k, v] : headers) out += k + ": " + v + "\r\n";
    out += "\r\n" + body;
    m_socket->write(out);
    // Closes only after the pending bytes are written, so the answer still goes out in full.
    m_socket->disconnectFromHost();
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }
quint16 LoopbackHttpServer::port() const { return m_server.serverPort(); }
QString LoopbackHttpServer::hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
void LoopbackHttpServer::close() { m_server.close(); }

void LoopbackHttpServer::addWebSocketPath(const QString& path, QWebSocketServer* server, UpgradeGate gate) {
    m_wsRoutes.insert(path, {server, std::move(gate)});
}

void LoopbackHttpServer::onNewConnection() {
    // One newConnection signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
    if (socket->property(kOwnedProperty).toBool()) return;
    // Peek only: an upgrade must reach the WebSocket server with its bytes unread.
    const QByteArray data = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    // The bytes stay in the buffer, and the next readyRead sees them again from the first one.
    if (headEnd < 0) return;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() < 2) {
        socket->abort();
        return;
    }
    LoopbackRequest req;
    req.method = first[0];
    // QUrl needs a scheme and host to split the target: "/ws?lt=abc" gives the path "/ws" and the
    // query item lt=abc.
    const QUrl target(QStringLiteral("http://x") + QString::fromLatin1(first[1]));
    req.path = target.path();
    req.query = QUrlQuery(target);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        req.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // A value that is not a number converts to 0 and counts as no body.
    if (auto cl = req.header("Content-Length")) length = cl->toLongLong();
    if (data.size() < headEnd + 4 + length) return;  // body not complete yet

    if (req.isWebSocketUpgrade()) {
        // Recorded before the gate decides, so a refused handshake can be inspected too.
        m_lastUpgrade = req;
        auto route = m_wsRoutes.constFind(req.path);
        const std::optional<int> verdict =
            route == m_wsRoutes.constEnd() ? std::optional<int>(404) : (route->gate ? route->gate(req) : std::nullopt);
        socket->setProperty(kOwnedProperty, true);
        if (!verdict) {
            // From here the WebSocket server works with the socket; our reader and our deleteLater
            // must both let go of it first.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            route->server->handleConnection(socket);
        } else if (*verdict != 0) {
            // A verdict of 0 reaches neither branch: nothing is sent and the client keeps waiting.
            socket->read(data.size());
            LoopbackResponder(socket).send(*verdict, reasonPhrase(*verdict), "text/plain");
        }
        return;
    }
    socket->read(headEnd + 4);
    req.body = socket->read(length);
    socket->setProperty(kOwnedProperty, true);
    // Upgrades returned above, so they are not counted here.
    ++m_requests;
    if (m_handler) m_handler(req, LoopbackResponder(socket));
    else LoopbackResponder(socket).send(404, "");
}

}  // namespace halvo::test
