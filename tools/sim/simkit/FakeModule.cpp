/*
 * Plays a single module on loopback: RPC by POST on "/api/rpc", extra HTTP paths and a WebSocket
 * on "/ws". They share one token in m_token; no token means open, and a successful built-in login
 * issues a fresh one. onRpc() records an RPC call, applies the HTTP mode, then the token check,
 * and then picks the first answer that fits, from scripted handlers down to a plain ok.
 * gateUpgrade() decides on handshakes, and onWsConnection() follows the accepted sockets. drop()
 * and comeBack() imitate an outage on the same port.
 */
#include "simkit/FakeModule.h"

#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <QWebSocketServer>

namespace halvo::test {

FakeModule::FakeModule(QObject* parent)
    : QObject(parent),
      m_ws(new QWebSocketServer(QStringLiteral("fake-module"), QWebSocketServer::NonSecureMode, this)) {
    m_http.setHandler([this](const LoopbackRequest& req, LoopbackResponder r) { onRpc(req, r); });
    m_http.addWebSocketPath(QStringLiteral("/ws"), m_ws,
                            [this](const LoopbackRequest& req) { return gateUpgrade(req); });
    connect(m_ws, &QWebSocketServer::newConnection, this, &FakeModule::onWsConnection);
}

FakeModule::~FakeModule() {
    for (auto& s : m_sockets)
        if (s) s->abort();
}

bool FakeModule::start() {
    if (!m_http.listen()) return false;
    // Kept so that comeBack() can listen on the same port and the address clients know stays
    // valid; start() must have succeeded first.
    m_lastPort = m_http.port();
    return true;
}

void FakeModule::setModuleId(const QString& mid, const QString& nodeName) {
    m_mid = mid;
    m_nodeName = nodeName;
}

// Unlike changePassword(), this replaces the token even when one is set, so a client that had
// logged in is shut out. Tokens from the built-in login begin with "tok-" and so cannot equal the
// "locked-" one.
void FakeModule::setPassword(const QString& password) {
    m_password = password;
    // Until someone logs in, no token the client may hold is the module's.
    m_token = QStringLiteral("locked-") + password + QStringLiteral("-0");
}

// A token already set survives a change from one password to another, so signed-in clients stay
// in; passing nullopt clears it and opens the module.
void FakeModule::changePassword(std::optional<QString> password) {
    m_password = std::move(password);
    if (!m_password) m_token.reset();
    // An open module that gets a password is locked until someone logs in with it.
    else if (!m_token) m_token = QStringLiteral("locked-") + *m_password + QStringLiteral("-0");
}

// Peers are offered a 1001 close before the abort. The password, token and recorded calls are left
// as they were, so comeBack() resumes with them.
void FakeModule::drop() {
    closeAll(1001, QStringLiteral("going away"));
    for (auto& s : m_sockets)
        if (s) s->abort();
    stop();
}

bool FakeModule::comeBack() {
    if (!m_http.listen(m_lastPort)) return false;
    return true;
}

// Counts arrivals, not successes: RPC calls that were refused or left silent are in m_calls too.
int FakeModule::callCount(const QString& method) const {
    int n = 0;
    for (const auto& c : m_calls)
        if (c.method == method) ++n;
    return n;
}
void FakeModule::stop() { m_http.close(); }

// Wraps the fixed answer in a handler, so this and setHandler() overwrite each other for the same
// method.
void FakeModule::setReply(const QString& method, Json body, int status) {
    setHandler(method, [body = std::move(body), status](const Json&) { return Reply{status, body}; });
}

void FakeModule::setHandler(const QString& method, MethodHandler handler) { m_handlers[method] = std::move(handler); }

// Without a token set, the request passes. Otherwise the header is tried first, and the "lt" query
// item counts only where allowQuery is set, which is the WebSocket handshake. FullyDecoded undoes
// percent encoding, so "tok%2D1" compares as "tok-1".
bool FakeModule::tokenOk(const LoopbackRequest& req, bool allowQuery) const {
    if (!m_token) return true;
    if (auto h = req.header("X-HALVO-Local-Token"); h && QString::fromUtf8(*h) == *m_token) return true;
    return allowQuery && req.query.queryItemValue(QStringLiteral("lt"), QUrl::FullyDecoded) == *m_token;
}

void FakeModule::onRpc(const LoopbackRequest& req, LoopbackResponder responder) {
    if (auto path = m_paths.find(req.path); path != m_paths.end()) {
        // Extra paths are settled here, before recording: they obey Refuse and the token but not
        // Silent or Slow, and they do not show up in m_calls.
        if (m_httpMode == HttpMode::Refuse || !tokenOk(req, false)) responder.send(401, "{\"error\":\"unauthorized\"}");
        else path->second(req, responder);
        return;
    }
    if (req.path != QLatin1String("/api/rpc") || req.method != "POST") {
        responder.send(404, "{}");
        return;
    }
    RpcCall call;
    call.http = req;
    if (auto body = parseJson(req.body)) call.body = *body;
    if (call.body.is_object())
        if (auto it = call.body.find("method"); it != call.body.end() && it->is_string())
            call.method = toQ(it->get<std::string>());
    m_calls.append(call);

    if (m_httpMode == HttpMode::Silent) {
        m_held.append(responder);
        return;
    }
    Reply reply;
    // This refusal comes before the login exception below, so in this mode even a correct password
    // gets 401.
    if (m_httpMode == HttpMode::Refuse) {
        responder.send(401, QByteArray::fromStdString(dumpJson(Json{{"error", "unauthorized"}})));
        return;
    }
    // A locked module still takes its password: the token is what the login issues.
    if (!tokenOk(req, false) && call.method != QLatin1String("local_auth.login") &&
        !m_openMethods.contains(call.method)) {
        reply = {401, Json{{"error", "unauthorized"}}};
    } else if (auto h = m_handlers.find(call.method); h != m_handlers.end()) {
        // A handler goes ahead of the built-in answers, so one set for "local_auth.login" replaces
        // the password check, and m_token is not renewed here.
        reply = h->second(call.body);
    } else if (call.method == QLatin1String("local_auth.login") && m_password) {
        const Json* params = call.body.is_object() ? json::optMap(call.body, "params") : nullptr;
        const std::optional<QString> pw = params ? json::optText(*params, "password") : std::nullopt;
        // m_password is known to be set here, so when the request carries no password, pw is
        // nullopt and counts as wrong.
        if (pw != m_password) {
            reply = {401, Json{{"error", "unauthorized"}}};
        } else {
            ++m_logins;
            // The counter makes each token new: for module "m1" the first login gives "tok-m1-1"
            // and the second "tok-m1-2", after which the first is refused.
            m_token = QStringLiteral("tok-%1-%2").arg(m_mid).arg(m_logins);
            reply.body = Json{{"params", {{"token", toStd(*m_token)}}}};
        }
    } else if (m_defaultHandler && call.method != QLatin1String("local_auth.login")) {
        // A login gets past the branches above only when no handler and no password is set; it
        // skips this one as well and ends in the plain ok, without a token.
        reply = m_defaultHandler(call.body);
    } else if (call.method == QLatin1String("config.get") && !m_mid.isEmpty()) {
        Json params = Json::object();
        params["mid"] = toStd(m_mid);
        if (!m_nodeName.isEmpty()) params["nodeName"] = toStd(m_nodeName);
        reply.body = Json{{"params", params}};
    } else {
        reply.body = Json{{"result", "ok"}};
    }
    if (reply.silent) {
        m_held.append(responder);
        return;
    }
    const QByteArray body = QByteArray::fromStdString(dumpJson(reply.body));
    // The longer delay wins and the two are not added: a reply with 200 ms in Slow mode with 500
    // ms goes out after 500.
    const int delayMs = std::max(reply.delayMs, m_httpMode == HttpMode::Slow ? m_slowDelayMs : 0);
    if (delayMs > 0) {
        Clock& clock = m_clock ? *m_clock : Clock::system();
        // Status and body are captured as they are now, so a handler or token changed during the
        // wait does not alter this answer.
        clock.singleShot(std::chrono::milliseconds(delayMs), this,
                         [responder, reply, body]() mutable { responder.send(reply.status, body); });
        return;
    }
    responder.send(reply.status, body);
}

std::optional<int> FakeModule::gateUpgrade(const LoopbackRequest& req) {
    // The accept mode goes before the token: Refuse gives 503 even to a client that holds the
    // right one. Under Accept the token decides, and nullopt lets the upgrade through.
    switch (m_wsAccept) {
    case WsAccept::Refuse: return 503;
    case WsAccept::Hang: return 0;
    case WsAccept::Unauthorized: return 401;
    case WsAccept::Accept: break;
    }
    if (!tokenOk(req, true)) return 401;
    return std::nullopt;
}

void FakeModule::onWsConnection() {
    while (QWebSocket* ws = m_ws->nextPendingConnection()) {
        ++m_wsHandshakes;
        m_sockets.append(ws);
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
            // Recorded and announced before the pong, so a directly connected slot sees the frame
            // first, and the pong style is read after it ran. Only the exact text "ping" is
            // answered.
            m_wsFrames.append(text);
            Q_EMIT frameReceived(text);
            if (text != QLatin1String("ping")) return;
            switch (m_pong) {
            case PongStyle::Plain: ws->sendTextMessage(QStringLiteral("pong")); break;
            case PongStyle::Quoted: ws->sendTextMessage(QStringLiteral("\"pong\"")); break;
            case PongStyle::Padded: ws->sendTextMessage(QStringLiteral("  pong \n")); break;
            case PongStyle::None: break;
            }
        });
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            m_lastCloseCode = static_cast<int>(ws->closeCode());
            m_lastCloseReason = ws->closeReason();
            ws->deleteLater();
        });
        // Emitted last, when the socket is already listed and its handlers are connected, so a
        // slot may use sendToAll() at once.
        Q_EMIT socketOpened(ws);
    }
}

// onWsConnection() only adds to m_sockets, so an entry may belong to a socket that has closed; the
// state tells which are connected.
int FakeModule::openSockets() const {
    int n = 0;
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

void FakeModule::sendToAll(const QString& text) {
    for (auto& s : m_sockets)
        if (s) s->sendTextMessage(text);
}

void FakeModule::closeAll(int code, const QString& reason) {
    for (auto& s : m_sockets)
        if (s) s->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

}  // namespace halvo::test
