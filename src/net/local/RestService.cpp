/*
 * Posts JSON-RPC requests to one module over HTTP and turns the replies into typed results or
 * exceptions. The typed calls take their request from JRPC and go through jrpc_post, which works
 * out the URL, attaches credentials and, after a 401, may ask for an unlock and post once more.
 * postOnce does a single exchange and accepts only a JSON object as reply. What counts as failure
 * after that is up to each call: some check the result flag, others only look for the params they
 * need.
 */
#include "net/local/RestService.h"

#include "core/util/HostAddress.h"

#include "core/log/LogA.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/RpcReply.h"

namespace halvo {

namespace {

// Arguments are taken by value so that they live in the coroutine's frame across the wait. The
// client is only a pointer and must outlive the exchange.
QCoro::Task<Json> postOnce(HttpClient* http, QUrl url, Json body, QList<HttpHeader> headers,
                           std::optional<std::chrono::milliseconds> timeout) {
    HttpRequest req = HttpRequest::postJson(url, std::move(body));
    req.headers = std::move(headers);
    req.redactBody = true;
    req.maxBodyBytes = limits::kModuleJsonReplyBytes;
    // One value limits the connect, receive and total times alike; without it the request keeps
    // its own defaults.
    if (timeout) {
        req.connectTimeout = timeout;
        req.receiveTimeout = timeout;
        req.totalTimeout = timeout;
    }
    const HttpResponse res = co_await http->send(std::move(req));
    auto reply = res.json();
    // jrpc_wifi_scan_sync recognises this error by its kind and exact text, so change both places
    // together.
    if (!reply || !reply->is_object())
        throw AppError(QStringLiteral("Invalid module response"), AppError::Kind::Format);
    co_return std::move(*reply);
}

// A missing or null value gives an empty string; anything else that is not a string is serialised,
// so the number 42 becomes "42".
QString trimmedText(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v || v->is_null()) return {};
    return (v->is_string() ? toQ(v->get<std::string>()) : toQ(dumpJson(*v))).trimmed();
}

// The module's own words when its reply reports a failure.
void throwUnlessOk(const Json& reply, const char* what) {
    if (rpcResultOk(&reply)) return;
    const Json* error = json::find(reply, "error");
    if (!error) {
        if (const Json* payload = json::find(reply, "payload"); payload && payload->is_object())
            error = json::find(*payload, "error");
    }
    // The first non-empty text wins: "msg", then "message", then an error that is itself a string.
    // {"error": {"msg": " busy "}} throws "busy"; with no text at all, time.set throws "time.set
    // failed".
    QString message;
    if (error && error->is_object()) message = trimmedText(*error, "msg");
    if (message.isEmpty() && error && error->is_object()) message = trimmedText(*error, "message");
    if (message.isEmpty() && error && error->is_string()) message = toQ(error->get<std::string>()).trimmed();
    throw AppError(message.isEmpty() ? QLatin1String(what) + QStringLiteral(" failed") : message);
}

}  // namespace

// The client and the hooks are kept as plain pointers and not owned. The hooks may be null, which
// means no credential headers and no unlock.
RestService::RestService(HttpClient& http, QString address, std::optional<QString> authId,
                         std::optional<QString> authLabel, LocalAuthHooks* auth)
    : m_http(&http),
      m_address(address == kUnsetAddress ? kHotspotAddress : std::move(address)),
      m_authId(std::move(authId)),
      m_authLabel(std::move(authLabel)),
      m_auth(auth) {}

QUrl RestService::rpcUrlFor(const QString& address) {
    const QString a = address == kUnsetAddress ? kHotspotAddress : address;
    // Only an IPv4 literal: a host name would go to whatever the network's DNS says.
    const auto parsed = address::parseIpv4WithPort(a);
    // An empty URL signals a rejected address; jrpc_post checks for it and throws before anything
    // is sent.
    if (!parsed) return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(parsed->host, QUrl::StrictMode);
    if (parsed->port) url.setPort(*parsed->port);
    url.setPath(QStringLiteral("/api/rpc"));
    return url.isValid() ? url : QUrl();
}

QCoro::Task<Json> RestService::jrpc_post(Json request, bool promptOnUnauthorized,
                                         std::optional<std::chrono::milliseconds> timeout) {
    // Copies first: the object is short-lived and the caller may drop it while we wait.
    HttpClient* http = m_http;
    // These two copies are still just pointers: the service may go away during the wait, but the
    // client and the hooks must not.
    LocalAuthHooks* auth = m_auth;
    const QString address = m_address;
    const auto authId = m_authId;
    const auto authLabel = m_authLabel;
    const QUrl url = rpcUrlFor(address);
    if (!url.isValid()) throw AppError(QStringLiteral("Invalid module address"), AppError::Kind::Format);

    // Headers are built anew for each attempt, so the post after an unlock asks the hooks again
    // instead of reusing the refused ones.
    auto headers = [&] { return auth ? auth->headersForHost(address, authId) : QList<HttpHeader>{}; };
    std::exception_ptr first;
    try {
        // The request is copied, not moved, because a second attempt may need it intact.
        co_return co_await postOnce(http, url, request, headers(), timeout);
    } catch (const HttpError& e) {
        // Only a 401 with prompting allowed and hooks present continues to the unlock; other
        // failures go straight to the caller.
        if (e.statusCode() != 401 || !promptOnUnauthorized || !auth) throw;
        // C++ does not allow co_await inside a catch block, so the error is kept and the unlock
        // runs after the handler.
        first = std::current_exception();
    }
    const bool unlocked = co_await auth->unlock(address, authId, authLabel);
    // When the unlock does not succeed, the caller sees the original 401.
    if (!unlocked) std::rethrow_exception(first);
    // There is no third attempt: a second 401 reaches the caller. The timeout applies to each post
    // separately and does not cover the unlock.
    co_return co_await postOnce(http, url, request, headers(), timeout);
}

QCoro::Task<DeviceEnrollmentCredentials> RestService::jrpc_enrollment_get() {
    const Json body = co_await jrpc_post(JRPC::auth_pbkey_get());
    if (!body.is_object() || json::find(body, "error"))
        throw AppError(QStringLiteral("Device enrollment data is unavailable"));
    const Json* params = json::find(body, "params");
    if (!params || !params->is_object())
        throw AppError(QStringLiteral("Invalid device enrollment response"), AppError::Kind::Format);
    const QString pbkey = trimmedText(*params, "pbkey");
    const QString claim = trimmedText(*params, "claim");
    // The claim must be exactly 10 characters after trimming. The key only has to be present; it
    // is not handed back.
    if (pbkey.isEmpty() || claim.size() != 10)
        throw AppError(QStringLiteral("Invalid device enrollment credentials"), AppError::Kind::Format);
    co_return DeviceEnrollmentCredentials{claim};
}

QCoro::Task<> RestService::jrpc_time_set() {
    const Json reply = co_await jrpc_post(JRPC::time_set());
    // Logged before the check, so that a failure reply is recorded too.
    LogA::d(QStringLiteral("jrpc_time_set result = ") + dumpJsonExcerpt(reply));
    throwUnlessOk(reply, "time.set");
}

QCoro::Task<LConfigM> RestService::jrpc_lconfig_get() {
    const Json reply = co_await jrpc_post(JRPC::lconfig_get());
    // The result flag is not checked here: an error reply without a params object surfaces as a
    // format error, without the module's own words.
    const Json* params = json::find(reply, "params");
    if (!params || !params->is_object())
        throw AppError(QStringLiteral("Invalid local configuration response"), AppError::Kind::Format);
    co_return LConfigM::fromMap(*params);
}

QCoro::Task<> RestService::jrpc_lconfig_set(LConfigM config, std::optional<bool> reset) {
    const Json reply = co_await jrpc_post(JRPC::lconfig_set(config, reset));
    LogA::d(QStringLiteral("jrpc_config_set result = ") + dumpJsonExcerpt(reply));
    throwUnlessOk(reply, "lconfig.set");
}

QCoro::Task<std::optional<ConfigM>> RestService::jrpc_config_get() {
    const Json reply = co_await jrpc_post(JRPC::config_get());
    const Json* params = json::find(reply, "params");
    // Missing or null params mean "no configuration" rather than an error, unlike
    // jrpc_lconfig_get. An error reply without params therefore also ends as nullopt.
    if (!params || params->is_null()) co_return std::nullopt;
    co_return ConfigM::fromMap2(*params);
}

QCoro::Task<QList<WifiNetworkM>> RestService::jrpc_wifi_scan_sync() {
    Json reply;
    try {
        reply = co_await jrpc_post(JRPC::wifi_scan_sync());
    } catch (const AppError& e) {
        // A body that is not a map is this call's own format error.
        if (e.kind() == AppError::Kind::Format && e.message() == QLatin1String("Invalid module response"))
            throw AppError(QStringLiteral("Invalid Wi-Fi scan response"), AppError::Kind::Format);
        // Other errors keep their own text, including the format error for an invalid module
        // address.
        throw;
    }
    co_return WifiNetworkM::fromRpcResponse(reply);
}

}  // namespace halvo
