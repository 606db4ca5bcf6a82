/*
 * Plays a cloud on one loopback port, with a WebSocket side for frames and an HTTP side for
 * account RPC. A frame goes through onFrame(), which records it and hands a request to the module
 * route for its "dst" or, without a route, to the automatic reply; relay() then asks the script or
 * the module, and reply() turns the answer into a frame. HTTP calls go through onRpc(), which
 * answers at once or parks them until releaseRpc(). Outgoing frames are broadcast: sendToAll()
 * writes to each live socket, not just the one that asked.
 */
#include "simkit/FakeCloud.h"

#include "simkit/FakeModule.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace halvo::test {

FakeCloud::FakeCloud(QObject* parent)
    : QObject(parent), m_ws(new QWebSocketServer(QStringLiteral("fake-cloud"), QWebSocketServer::NonSecureMode, this)) {
    // The lambda reads m_refuse at each handshake, so setRefuseStatus() affects later upgrades and
    // leaves open sockets alone.
    m_http.addWebSocketPath(QStringLiteral("/api/v1"), m_ws, [this](const LoopbackRequest&) { return m_refuse; });
    m_http.setHandler([this](const LoopbackRequest& req, LoopbackResponder responder) { onRpc(req, responder); });
    connect(m_ws, &QWebSocketServer::newConnection, this, [this] {
        // One signal may stand for several pending sockets, so the queue is drained.
        while (QWebSocket* ws = m_ws->nextPendingConnection()) {
            ++m_handshakes;
            m_sockets.append(ws);
            connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& text) { onFrame(text); });
            connect(ws, &QWebSocket::disconnected, this, [this, ws] {
                m_lastCloseCode = static_cast<int>(ws->closeCode());
                m_lastCloseReason = ws->closeReason();
                // The list entry is not removed. It is a QPointer that turns null once the socket
                // is deleted, which is why the loops over m_sockets test it first.
                ws->deleteLater();
            });
            Q_EMIT socketOpened();
        }
    });
}

void FakeCloud::onFrame(const QString& text) {
    m_frames.append(text);
    const auto j = parseJson(text.toUtf8());
    // An older module's command goes out bare, addressed by "dst", and gets no reply.
    if (j && j->is_object() && !j->contains("header") && (*j)["dst"].is_string()) {
        if (auto it = m_routes.find(toQ((*j)["dst"].get<std::string>())); it != m_routes.end()) {
            // The script gets the whole command, not a payload taken out of it, and its answer is
            // dropped. A route made by relayTo() has neither kind of script, so nothing is
            // forwarded for it.
            if (it->second.script) (void)it->second.script(*j);
            else if (it->second.async) it->second.async(*j, [](const Json&) {});
        }
        return;
    }
    if (!j || !j->is_object() || !j->contains("header") || !(*j)["header"].is_object() ||
        (*j)["header"].value("type", std::string()) != "REQ")
        return;
    const Json& dst = (*j)["header"]["dst"];
    if (dst.is_string()) {
        // A route claims the request even if its module stays silent; the automatic reply is only
        // for requests without a route.
        if (auto it = m_routes.find(toQ(dst.get<std::string>())); it != m_routes.end()) {
            relay(*j, it->second);
            return;
        }
    }
    if (m_autoReply) reply(*j, Json{{"result", "ok"}});
}

// This and the two script setters overwrite the whole route for mid, so a module is either relayed
// or scripted, and the last call wins.
void FakeCloud::relayTo(const QString& mid, FakeModule* module, const QString& replyType) {
    m_routes[mid] = ModuleRoute{module, {}, replyType};
}

void FakeCloud::scriptModule(const QString& mid, ModuleScript script, const QString& replyType) {
    m_routes[mid] = ModuleRoute{nullptr, std::move(script), replyType};
}

void FakeCloud::scriptModuleAsync(const QString& mid, AsyncModuleScript script, const QString& replyType) {
    m_routes[mid] = ModuleRoute{nullptr, {}, replyType, std::move(script)};
}

// Uses the first kind of answerer the route has, and passes {} on when the envelope has no
// payload.
void FakeCloud::relay(const Json& envelope, const ModuleRoute& route) {
    const Json payload = envelope.value("payload", Json::object());
    if (route.async) {
        // The script may keep the answer function beyond this call and even beyond this object, so
        // the function holds a guarded pointer and its own copies of the envelope and type.
        QPointer<FakeCloud> self(this);
        route.async(payload, [self, envelope, type = route.replyType](const Json& answer) {
            if (self) self->reply(envelope, answer, type);
        });
        return;
    }
    if (route.script) {
        if (auto answer = route.script(payload)) reply(envelope, *answer, route.replyType);
        return;
    }
    // The QPointer is null once the module is destroyed; the request then gets no reply.
    if (!route.module) return;
    if (!m_nam) {
        m_nam = new QNetworkAccessManager(this);
        // Without this, a proxy set for the application could be asked to carry the loopback
        // request.
        m_nam->setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest req(QUrl(QStringLiteral("http://%1/api/rpc").arg(route.module->address())));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* r = m_nam->post(req, QByteArray::fromStdString(dumpJson(payload)));
    // Copied because the route may be replaced before the reply arrives.
    const QString type = route.replyType;
    connect(r, &QNetworkReply::finished, this, [this, r, envelope, type] {
        r->deleteLater();
        // The HTTP status is not looked at: a 401 with {"error":"unauthorized"} travels back as an
        // ordinary payload. If the body is empty or not an object, as after a failed connection,
        // no frame is sent.
        const auto body = parseJson(r->readAll());
        if (body && body->is_object()) reply(envelope, *body, type);
    });
}

QList<Json> FakeCloud::requestsTo(const QString& mid) const {
    QList<Json> out;
    for (const Json& r : requests())
        if (r["header"].value("dst", std::string()) == toStd(mid)) out.append(r);
    return out;
}

void FakeCloud::pushDeviceListChanged(const QString& action, const QString& mid) {
    // This notice goes out bare, without the header that pushBstat() puts on its status report.
    sendToAll(Json{{"method", "DeviceListChanged"}, {"params", {{"action", toStd(action)}, {"mid", toStd(mid)}}}});
}

void FakeCloud::pushNotifyDatas(const QString& mid, const QList<Json>& items) {
    Json list = Json::array();
    for (const Json& i : items) list.push_back(i);
    sendToAll(Json{{"method", "NotifyDatas"}, {"mid", toStd(mid)}, {"params", std::move(list)}});
}

void FakeCloud::pushBstat(const QString& mid, bool online) {
    Json header = Json::object();
    header["type"] = "PUB";
    header["src"] = toStd(mid);
    Json params = Json::object();
    params["t"] = "bstat";
    params["mid"] = toStd(mid);
    params["online"] = online;
    sendToAll(Json{{"header", std::move(header)}, {"payload", {{"params", std::move(params)}}}});
}

QString FakeCloud::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void FakeCloud::onRpc(const LoopbackRequest& req, LoopbackResponder responder) {
    if (req.path != QLatin1String("/api/v1/rpc")) {
        if (m_fallback) m_fallback(req, responder);
        else responder.send(404, {});
        return;
    }
    const auto body = parseJson(req.body);
    const QString method = body && body->is_object() && (*body)["method"].is_string()
                               ? toQ((*body)["method"].get<std::string>())
                               : QString();
    // Noted before the hold check, so a test can see that a held call has arrived.
    m_rpcMethods.append(method);
    const Json params = body && body->is_object() ? body->value("params", Json::object()) : Json::object();
    if (m_holdRpc) {
        m_heldRpc.append({method, params, responder});
        return;
    }
    answerRpc(method, params, responder);
}

// Errors go out with status 200 too and show only in the body. For the module list, an empty
// QStringList answers {"params": []}, while an unset one gives the error.
void FakeCloud::answerRpc(const QString& method, const Json& params, LoopbackResponder responder) {
    Json reply = Json::object();
    std::optional<Json> scripted;
    if (method != QLatin1String("module.list_for_user") && m_rpcHandler) scripted = m_rpcHandler(method, params);
    if (scripted) {
        reply = std::move(*scripted);
    } else if (method == QLatin1String("module.list_for_user") && m_accountModules) {
        Json rows = Json::array();
        for (const QString& mid : *m_accountModules) rows.push_back(Json{{"module", {{"mid", toStd(mid)}}}});
        reply["params"] = std::move(rows);
    } else {
        reply["error"] = Json{{"message", "Unknown method"}};
    }
    responder.send(200, QByteArray::fromStdString(dumpJson(reply)));
}

void FakeCloud::releaseRpc() {
    // The flag is cleared and the list emptied before anything is answered, so a call that arrives
    // from here on is not parked with the old ones. Held calls are answered in arrival order, with
    // the module list and handler in force now, not those at the time of the call. holdRpc(false)
    // alone leaves them waiting.
    m_holdRpc = false;
    for (HeldRpc& held : std::exchange(m_heldRpc, {})) answerRpc(held.method, held.params, held.responder);
}

// Aborting in the destructor's body lets the disconnected handler run while the members it writes
// still exist.
FakeCloud::~FakeCloud() {
    for (auto& s : m_sockets)
        if (s) s->abort();
}

bool FakeCloud::start(quint16 port) { return m_http.listen(port); }

void FakeCloud::stop() {
    m_http.close();
    // The close comes first so that the 1001 close frame can be attempted, then the abort, so that
    // stopping does not wait for the peer's half of the closing handshake.
    closeAll(1001, QStringLiteral("going away"));
    for (auto& s : m_sockets)
        if (s) s->abort();
}

QString FakeCloud::socketUrl(const QString& query) const {
    QString url = QStringLiteral("ws://127.0.0.1:%1/api/v1").arg(port());
    if (!query.isEmpty()) url += u'?' + query;
    return url;
}

// A socket in the middle of closing still has a live pointer, so its state decides.
int FakeCloud::openSockets() const {
    int n = 0;
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

// Decodes the recorded frames anew on each call, so the result is a snapshot; bare commands
// without a header are left out.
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

// Swaps the addresses and keeps seq and cid: a request from "app" to "m1" with seq 7 is answered
// from "m1" to "app" with seq 7. at() throws when a field is missing, so the envelope needs all
// four.
Json FakeCloud::replyFor(const Json& envelope, const Json& payload, const QString& type) {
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
