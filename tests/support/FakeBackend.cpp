/*
 * Answers HTTP requests on a loopback server from replies that a test has scripted. Each request
 * reaches onRequest, which takes the reply from the RPC table for a POST to the RPC path and from
 * the route table otherwise, then records the call and sends the answer. The tables are read at
 * request time, so a script can be changed between calls.
 */
#include "support/FakeBackend.h"

namespace halvo::test {

FakeBackend::FakeBackend(QObject* parent) : QObject(parent) {
    m_http.setHandler([this](const LoopbackRequest& req, LoopbackResponder r) { onRequest(req, r); });
}

bool FakeBackend::start() { return m_http.listen(); }

QString FakeBackend::baseUrl() const { return QStringLiteral("http://") + m_http.hostPort(); }

void FakeBackend::setRpcReply(const QString& method, Json reply, int status) {
    setRpcRaw(method, Reply::json(reply, status));
}

void FakeBackend::setRpcRaw(const QString& method, Reply reply) { m_rpc[method] = std::move(reply); }

void FakeBackend::setRoute(const QByteArray& httpMethod, const QString& path, Route route) {
    m_routes[{httpMethod, path}] = std::move(route);
}

void FakeBackend::setRoute(const QByteArray& httpMethod, const QString& path, Reply reply) {
    setRoute(httpMethod, path, [reply](const LoopbackRequest&) { return reply; });
}

void FakeBackend::onRequest(const LoopbackRequest& req, LoopbackResponder responder) {
    Call call;
    call.http = req;
    // A body that does not parse leaves call.body at its default, and the request is still
    // recorded and answered.
    if (auto body = parseJson(req.body)) call.body = *body;
    Reply reply{404, {}};
    if (req.method == "POST" && req.path == QLatin1String("/api/v1/rpc")) {
        if (call.body.is_object())
            if (auto it = call.body.find("method"); it != call.body.end() && it->is_string())
                call.method = toQ(it->get<std::string>());
        // Without a string "method" the lookup uses the name call.method starts with.
        auto found = m_rpc.find(call.method);
        reply = found != m_rpc.end() ? found->second
                                     : Reply::json(Json{{"error", {{"message", "Unknown method"}}}});
    } else if (auto r = m_routes.find({req.method, req.path}); r != m_routes.end()) {
        reply = r->second(req);
    }
    // Recorded before sending, so a test that holds the answer already finds the call.
    m_calls.append(std::move(call));
    responder.send(reply.status, reply.body, "application/json", reply.headers);
}

}  // namespace halvo::test
