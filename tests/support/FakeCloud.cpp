/*
 * Plays the cloud's end of a WebSocket connection. The loopback HTTP server takes the handshake
 * and hands the socket to m_ws, whose newConnection handler hooks up recording, automatic replies
 * and close tracking. Replies and pushed frames go out through sendToAll, so every live socket
 * receives them, not only the one that asked. Closed sockets stay in m_sockets as null pointers,
 * which is why each loop tests the entry first.
 */
#include "support/FakeCloud.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace halvo::test {

FakeCloud::FakeCloud(QObject* parent)
    : QObject(parent), m_ws(new QWebSocketServer(QStringLiteral("fake-cloud"), QWebSocketServer::NonSecureMode, this)) {
    // The lambda reads m_refuse when it is called, so a status set after construction still
    // counts.
    m_http.addWebSocketPath(QStringLiteral("/api/v1"), m_ws, [this](const LoopbackRequest&) { return m_refuse; });
    connect(m_ws, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* ws = m_ws->nextPendingConnection()) {
            ++m_handshakes;
            m_sockets.append(ws);
            connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
                // Recorded before any parsing, so malformed frames show up in frames() too.
                m_frames.append(text);
                if (!m_autoReply) return;
                const auto j = parseJson(text.toUtf8());
                if (j && j->is_object() && j->contains("header") && (*j)["header"].value("type", std::string()) == "REQ")
                    reply(*j, Json{{"result", "ok"}});
            });
            connect(ws, &QWebSocket::disconnected, this, [this, ws] {
                m_lastCloseCode = static_cast<int>(ws->closeCode());
                m_lastCloseReason = ws->closeReason();
                // Deletion waits for the event loop because the socket is still emitting its own
                // signal here.
                ws->deleteLater();
            });
        }
    });
}

FakeCloud::~FakeCloud() {
    for (auto& s : m_sockets)
        if (s) s->abort();
}

bool FakeCloud::start() { return m_http.listen(); }

QString FakeCloud::socketUrl(const QString& query) const {
    QString url = QStringLiteral("ws://127.0.0.1:%1/api/v1").arg(port());
    if (!query.isEmpty()) url += u'?' + query;
    return url;
}

int FakeCloud::openSockets() const {
    int n = 0;
    // A closed socket can still be non-null until its deferred deletion runs, hence the state
    // check.
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

QList<Json> FakeCloud::requests() const {
    QList<Json> out;
    for (const QString& f : m_frames) {
        const auto j = parseJson(f.toUtf8());
        if (j && j->is_object() && j->contains("header") && (*j)["header"].is_object() &&
            (*j)["header"].value("type", std::string()) == "REQ")
            out.append(*j);
    }
    return out;
}

Json FakeCloud::replyFor(const Json& envelope, const Json& payload, const QString& type) {
    // Source and destination swap: a request from "app" to "m1" is answered from "m1" to "app"
    // with the same seq and cid. at() throws if the envelope lacks one of these fields.
    const Json& h = envelope.at("header");
    Json header = Json::object();
    header["type"] = toStd(type);
    header["src"] = h.at("dst");
    header["dst"] = h.at("src");
    header["seq"] = h.at("seq");
    header["cid"] = h.at("cid");
    return Json{{"header", header}, {"payload", payload}};
}

void FakeCloud::reply(const Json& envelope, const Json& payload, const QString& type) {
    sendToAll(replyFor(envelope, payload, type));
}

void FakeCloud::sendToAll(const QString& text) {
    for (auto& s : m_sockets)
        if (s) s->sendTextMessage(text);
}

void FakeCloud::sendToAll(const Json& frame) { sendToAll(dumpJsonQ(frame)); }

void FakeCloud::closeAll(int code, const QString& reason) {
    for (auto& s : m_sockets)
        if (s) s->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

}  // namespace halvo::test
