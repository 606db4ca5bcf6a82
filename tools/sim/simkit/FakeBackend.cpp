/*
 * Answers HTTP requests on loopback the way a JSON backend would, so that tests can script replies
 * and inspect what a client sent. A request enters handle(), which decodes it, looks up an answer
 * by RPC method or by HTTP method and path, records the call and only then sends. The setters fill
 * those two lookup tables, and a later setting for the same key replaces the earlier one.
 * serveAccount() builds on the same routes: its handlers share m_account and read it while
 * answering, so a test can change the account between requests.
 */
#include "simkit/FakeBackend.h"

namespace halvo::test {

FakeBackend::FakeBackend(QObject* parent) : QObject(parent) {
    m_http.setHandler([this](const LoopbackRequest& req, LoopbackResponder r) { handle(req, r); });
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

// The reply is copied into the route, so repeated requests get the same answer and the caller's
// object may go away.
void FakeBackend::setRoute(const QByteArray& httpMethod, const QString& path, Reply reply) {
    setRoute(httpMethod, path, [reply](const LoopbackRequest&) { return reply; });
}

QList<FakeBackend::Call> FakeBackend::callsTo(const QString& path) const {
    QList<Call> out;
    for (const Call& c : m_calls)
        if (c.http.path == path) out.append(c);
    return out;
}

void FakeBackend::serveAccount() { serveAccount(Account{}); }

// Calling it again swaps the account and registers the same paths over the old ones; other routes
// and the recorded calls stay. The handlers capture this, not a copy of the account, which is what
// makes later edits through account() take effect.
void FakeBackend::serveAccount(Account account) {
    m_account = std::move(account);
    // A body that does not parse becomes null, so handlers test is_object() before value(), which
    // throws on anything but an object.
    auto bodyOf = [](const LoopbackRequest& r) { return parseJson(r.body).value_or(Json()); };
    auto bearerOk = [this](const LoopbackRequest& r) {
        return !m_account.requireBearer ||
               r.header("Authorization") == QByteArray("Bearer ") + m_account.token.toUtf8();
    };
    auto signedInUser = [this] {
        Json u = m_account.user;
        u["token"] = toStd(m_account.token);
        return u;
    };
    setRoute("POST", QStringLiteral("/auth/req_sms_code"), [this](const LoopbackRequest&) {
        if (m_account.smsStatus != 200)
            return Reply::json(Json{{"error", "SMS service unavailable"}}, m_account.smsStatus);
        return Reply::json(Json{{"success", true}});
    });
    setRoute("POST", QStringLiteral("/auth/login_with_sms"), [this, bodyOf](const LoopbackRequest& r) {
        const Json b = bodyOf(r);
        const Json* code = b.is_object() ? json::find(b, "code") : nullptr;
        // The code must come as a JSON number: 123456 matches the default account, the string
        // "123456" gets 401. Comparing as integers also drops leading zeros, so an account code of
        // "001234" is met by 1234.
        if (!code || !code->is_number_integer() || code->get<int64_t>() != m_account.code.toLongLong())
            return Reply::json(Json{{"messageCode", "auth.wrong_code"}, {"message", "Wrong verification code"}}, 401);
        // A matched code already proves that b is an object. The phone is adopted before the
        // password branch, so it sticks even when the sign-in still waits for the second password.
        if (const Json* phone = json::find(b, "phone");
            m_account.adoptTypedPhone && phone && phone->is_string() && !phone->get_ref<const std::string&>().empty())
            m_account.user["phone"] = *phone;
        if (m_account.password)
            return Reply::json(Json{{"data",
                                     {{"status", "awaiting_password"},
                                      {"tempToken", toStd(m_account.tempToken)},
                                      {"phone", b.value("phone", "")}}}});
        // Here the token sits beside the user, while the password step puts it inside the user
        // object.
        return Reply::json(Json{{"data", {{"user", m_account.user}, {"token", toStd(m_account.token)}}}});
    });
    setRoute(
        "POST", QStringLiteral("/auth/finalize_password_login"),
        [this, bodyOf, signedInUser](const LoopbackRequest& r) {
            const Json b = bodyOf(r);
            // The order of the tests matters: is_object() guards value(), and the check of
            // m_account.password guards the dereference. An account without a second password
            // therefore gets 401 here.
            const bool ok = b.is_object() && m_account.password &&
                            b.value("tempToken", "") == toStd(m_account.tempToken) &&
                            b.value("password", "") == toStd(*m_account.password);
            if (!ok)
                return Reply::json(Json{{"messageCode", "auth.wrong_password"}, {"message", "Wrong password"}}, 401);
            return Reply::json(Json{{"data", signedInUser()}});
        });
    setRoute("GET", QStringLiteral("/user/me"), [this, bearerOk](const LoopbackRequest& r) {
        // The token is checked before profileStatus, so a wrong token gets 401 even while the
        // profile is set to fail.
        if (!bearerOk(r)) return Reply::json(Json{{"message", "Unauthorized"}}, 401);
        if (m_account.profileStatus != 200)
            return Reply::json(Json{{"message", "Profile unavailable"}}, m_account.profileStatus);
        return Reply::json(Json{{"user", m_account.user}});
    });
    setRoute("PATCH", QStringLiteral("/user/profile"), [this, bodyOf, bearerOk](const LoopbackRequest& r) {
        if (!bearerOk(r)) return Reply::json(Json{{"message", "Unauthorized"}}, 401);
        if (m_account.profileStatus != 200)
            return Reply::json(Json{{"message", "Profile unavailable"}}, m_account.profileStatus);
        const Json b = bodyOf(r);
        // Only "name" is taken from the body, and it is written to displayName too; a body without
        // it changes nothing and still gets the user back.
        if (b.is_object() && b.contains("name")) {
            m_account.user["name"] = b["name"];
            m_account.user["displayName"] = b["name"];
        }
        return Reply::json(Json{{"user", m_account.user}});
    });
    setRoute("GET", QStringLiteral("/user/settings/locations"), [this, bearerOk](const LoopbackRequest& r) {
        if (!bearerOk(r)) return Reply::json(Json{{"message", "Unauthorized"}}, 401);
        return Reply::json(Json{{"settings", m_account.settings}});
    });
    setRoute("PUT", QStringLiteral("/user/settings/locations"), [this, bodyOf, bearerOk](const LoopbackRequest& r) {
        if (!bearerOk(r)) return Reply::json(Json{{"message", "Unauthorized"}}, 401);
        // The body replaces the stored settings whole, with no merge; one that is not JSON stores
        // null.
        m_account.settings = bodyOf(r);
        return Reply::json(Json{{"settings", m_account.settings}, {"revision", 1}});
    });
}

void FakeBackend::handle(const LoopbackRequest& req, LoopbackResponder responder) {
    Call call;
    call.http = req;
    if (auto body = parseJson(req.body)) call.body = *body;
    Reply reply{404, {}};
    if (req.method == "POST" && req.path == QLatin1String("/api/v1/rpc")) {
        if (call.body.is_object())
            if (auto it = call.body.find("method"); it != call.body.end() && it->is_string())
                call.method = toQ(it->get<std::string>());
        // A request without a string method looks up the empty name, which ends in the
        // unknown-method error unless a reply was set for it. That error goes out with status 200,
        // the default of Reply::json().
        auto found = m_rpc.find(call.method);
        reply = found != m_rpc.end() ? found->second : Reply::json(Json{{"error", {{"message", "Unknown method"}}}});
    } else if (auto r = m_routes.find({req.method, req.path}); r != m_routes.end()) {
        reply = r->second(req);
    }
    // Recorded before sending, so the call is there once the client has its answer, but after the
    // route ran, so a route that reads calls() does not find its own request yet. The move gives
    // up call; nothing may read it after this.
    m_calls.append(std::move(call));
    responder.send(reply.status, reply.body, "application/json", reply.headers);
}

}  // namespace halvo::test
