/*
 * Calls the server's JSON-RPC methods over HTTP and hands the replies back as Json or small typed
 * values. A call builds its params, wraps them with JRPC::request() and awaits post_raw_v1(),
 * which posts them to one endpoint and throws unless the reply is a map without a cloud error. The
 * call then checks and picks out "params" as far as it needs. Support calls share _supportCall(),
 * while diagnostics and attachments use HTTP paths of their own. Failures found here reach the
 * caller as an AppError from the awaited task.
 */
#include "net/rpc/RPC_Remote_Service.h"

#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/OffThread.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/RpcReply.h"

#include <array>

namespace halvo {

namespace {
using namespace std::chrono_literals;

constexpr auto kUploadTimeout = 60s;
// Counted in bytes: a body of 65535 is parsed in place, one of 65536 goes to a worker.
constexpr qsizetype kParseOnWorker = 64 * 1024;

// Ties a state to its two texts: wire is compared with what the server sends, name is what
// toString() prints. Both lookups scan the table, so a state without a row prints as an empty
// string and is never recognised in a reply.
struct StateWire {
    ModuleEnrollmentState state;
    const char* wire;
    const char* name;
};
constexpr std::array<StateWire, 5> kStates{{
    {ModuleEnrollmentState::ownedByYou, "owned_by_you", "ownedByYou"},
    {ModuleEnrollmentState::sharedWithYou, "shared_with_you", "sharedWithYou"},
    {ModuleEnrollmentState::unclaimed, "unclaimed", "unclaimed"},
    {ModuleEnrollmentState::ownedByAnother, "owned_by_another", "ownedByAnother"},
    {ModuleEnrollmentState::notRegistered, "not_registered", "notRegistered"},
}};

// Values are copied into the object, since an initializer_list gives only const access to its
// items. A key given twice keeps its last value.
Json params(std::initializer_list<std::pair<const char*, Json>> items) {
    Json p = Json::object();
    for (const auto& [k, v] : items) p[k] = v;
    return p;
}

Json midParams(const QString& mid) { return params({{"mid", jsonText(mid)}}); }

Json midPhoneParams(const QString& mid, const QString& phone) {
    return params({{"mid", jsonText(mid)}, {"phone", jsonText(phone)}});
}

// The result points into reply, so callers keep the reply in a named local for as long as they use
// it. It is nullptr when there is no "params".
const Json* replyParams(const Json& reply) { return json::find(reply, "params"); }
}  // namespace

QString toString(ModuleEnrollmentState state) {
    for (const auto& s : kStates)
        if (s.state == state) return QStringLiteral("ModuleEnrollmentState.") + QLatin1String(s.name);
    return {};
}

// The match is exact, case included: "unclaimed" is found, "Unclaimed" gives nullopt.
std::optional<ModuleEnrollmentState> moduleEnrollmentStateFromWire(const QString& wire) {
    for (const auto& s : kStates)
        if (wire == QLatin1String(s.wire)) return s.state;
    return std::nullopt;
}

RPC_Remote_Service::RPC_Remote_Service(HttpClient& http, std::function<QString()> serverUrl)
    : RPC_Remote_Service(fixedHttpClient(http), std::move(serverUrl)) {}

RPC_Remote_Service::RPC_Remote_Service(HttpClientSource http, std::function<QString()> serverUrl)
    : m_http(std::move(http)), m_serverUrl(std::move(serverUrl)) {}

RPC_Remote_Service* RPC_Remote_Service::I() { return ServiceRegistry::find<RPC_Remote_Service>(); }

// Asks the source again for each request, so a client replaced between two calls is picked up. An
// unset source and one that returns null end in the same AppError.
HttpClient& RPC_Remote_Service::http() const {
    HttpClient* client = m_http ? m_http() : nullptr;
    if (!client) throw AppError(QStringLiteral("HTTP client not available"));
    return *client;
}

// The checks run in a fixed order: the body must parse, then be a map, and only then is it
// searched for a cloud error. A returned Json is therefore an object with no error that
// cloudReplyError() recognises. An unreadable body and a wrong shape both carry Kind::Format,
// which a cloud error is not given here. Claim, enrollment and support calls set redactBody.
QCoro::Task<Json> RPC_Remote_Service::post_raw_v1(Json request, bool redactBody) {
    // Fetched before the first suspension and kept as a plain pointer, so the client must stay
    // alive until send() completes.
    HttpClient* http = &this->http();
    HttpRequest r = HttpRequest::postJson(QUrl(m_serverUrl() + QStringLiteral("/api/v1/rpc")), std::move(request));
    r.redactBody = redactBody;
    HttpResponse resp = co_await http->send(std::move(r));
    std::optional<Json> body;
    if (resp.body.size() < kParseOnWorker) {
        body = resp.json();
    } else {
        // A long reply (a module's event history) is parsed on a pool thread, not in a turn
        // of the UI thread.
        // Awaited by name: an init-capture inside the awaited expression is destroyed twice.
        auto parse = [resp = std::move(resp)] { return resp.json(); };
        QCoro::Task<std::optional<Json>> parsing = runOffThread(std::move(parse));
        body = co_await std::move(parsing);
    }
    // Callers read "params" from the reply; anything but a map is not a reply at all.
    if (!body || !body->is_object()) throw AppError(QStringLiteral("Invalid response"), AppError::Kind::Format);
    if (auto err = cloudReplyError(*body)) throw AppError(*err);
    co_return std::move(*body);
}

// A "params" that is not a list fails the whole call, but a bad row costs only itself. From three
// rows, one a number and one whose option has an empty mid, a single option is returned; an empty
// list gives an empty result.
QCoro::Task<QList<SupportDeviceOption>> RPC_Remote_Service::v1_module_list_for_user() {
    const Json reply = co_await post_raw_v1(JRPC::request("module.list_for_user", Json::object()));
    const Json* list = replyParams(reply);
    if (!list || !list->is_array()) throw AppError(QStringLiteral("Invalid module list response"));
    QList<SupportDeviceOption> out;
    for (const Json& row : *list) {
        if (!row.is_object()) continue;
        SupportDeviceOption o = SupportDeviceOption::fromAccountJson(row);
        if (!o.mid.isEmpty()) out.append(std::move(o));
    }
    co_return out;
}

// Returns "params" alone, or a null Json when the reply has none, so the caller has to test for
// null.
QCoro::Task<Json> RPC_Remote_Service::v1_module_get(QString mid) {
    const Json reply = co_await post_raw_v1(JRPC::request("module.get", midParams(mid)));
    const Json* p = replyParams(reply);
    co_return p ? *p : Json();
}

// Returns the whole reply, with "params" still inside it, as do the calls that follow down to
// v1_module_delete(). The caller unpacks it.
QCoro::Task<Json> RPC_Remote_Service::v1_module_get_events(QString mid) {
    co_return co_await post_raw_v1(JRPC::request("module.get_events", midParams(mid)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_module_get_users(QString mid) {
    co_return co_await post_raw_v1(JRPC::request("module.get_users", midParams(mid)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_module_transfer_ownership(QString mid, QString phone) {
    co_return co_await post_raw_v1(JRPC::request("module.transfer_ownership", midPhoneParams(mid, phone)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_module_share_with_user(QString mid, QString phone) {
    co_return co_await post_raw_v1(JRPC::request("module.share_with_user", midPhoneParams(mid, phone)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_module_remove_user(QString mid, QString phone) {
    co_return co_await post_raw_v1(JRPC::request("module.remove_user", midPhoneParams(mid, phone)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_module_delete(QString mid) {
    co_return co_await post_raw_v1(JRPC::request("module.delete", midParams(mid)));
}

// The reply is dropped: returning without an exception is the only sign that the claim went
// through.
QCoro::Task<> RPC_Remote_Service::v1_module_claim(QString mid, QString claimCode) {
    Json p = params({{"mid", jsonText(mid)}, {"claimCode", jsonText(claimCode)}});
    co_await post_raw_v1(JRPC::request("module.claim", std::move(p)), true);
}

// Strict about the status and lenient about the phone digits. A missing status becomes an empty
// string, matches no row and throws just as an unknown one does, while a missing or blank
// ownerPhoneLast4 is simply not assigned. For example, "owned_by_another" with " 1234 " gives
// ownedByAnother and "1234".
QCoro::Task<ModuleEnrollmentStatus> RPC_Remote_Service::v1_module_enrollment_status(QString mid, QString claimCode) {
    Json p = params({{"mid", jsonText(mid)}, {"claimCode", jsonText(claimCode)}});
    const Json reply = co_await post_raw_v1(JRPC::request("module.enrollment_status", std::move(p)), true);
    const Json* r = replyParams(reply);
    if (!r || !r->is_object())
        throw AppError(QStringLiteral("Invalid module enrollment response"), AppError::Kind::Format);
    const auto state = moduleEnrollmentStateFromWire(json::scalarText(json::find(*r, "status")).value_or(QString()));
    if (!state) throw AppError(QStringLiteral("Invalid module enrollment status"), AppError::Kind::Format);
    ModuleEnrollmentStatus out;
    out.status = *state;
    const QString last4 = json::scalarText(json::find(*r, "ownerPhoneLast4")).value_or(QString()).trimmed();
    if (!last4.isEmpty()) out.ownerPhoneLast4 = last4;
    co_return out;
}

// Both token calls come through here and differ only in the RPC method name. Trimming serves the
// blank test only: a token of spaces is refused, but one with a space at its end is returned with
// that space.
QCoro::Task<QString> RPC_Remote_Service::moduleToken(const char* method, QString mid) {
    const Json reply = co_await post_raw_v1(JRPC::request(method, midParams(mid)));
    const Json* p = replyParams(reply);
    // A missing token must not reach the module as the text "null".
    const auto token = p ? json::scalarText(json::find(*p, "token")) : std::nullopt;
    if (!token || token->trimmed().isEmpty())
        throw AppError(QStringLiteral("Invalid token response"), AppError::Kind::Format);
    co_return *token;
}

QCoro::Task<QString> RPC_Remote_Service::v1_module_get_token_for_mqtt(QString mid) {
    co_return co_await moduleToken("module.get_token_for_mqtt", mid);
}

QCoro::Task<QString> RPC_Remote_Service::v1_module_get_new_token(QString mid) {
    co_return co_await moduleToken("module.get_new_token", mid);
}

// The caller's values are sent as given, with no check of their shape. Like the two notif calls
// below, this returns the whole reply.
QCoro::Task<Json> RPC_Remote_Service::v1_module_notif_user_set(QString mid, Json values) {
    Json p = params({{"mid", jsonText(mid)}, {"values", std::move(values)}});
    co_return co_await post_raw_v1(JRPC::request("module.notif_user_set", std::move(p)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_notif_set(QString mid, QString type, QString method, bool value) {
    Json p = params({{"mid", jsonText(mid)}, {"type", jsonText(type)}, {"method", jsonText(method)}, {"value", value}});
    co_return co_await post_raw_v1(JRPC::request("notif.set", std::move(p)));
}

QCoro::Task<Json> RPC_Remote_Service::v1_notif_getall(QString mid) {
    co_return co_await post_raw_v1(JRPC::request("notif.getall", midParams(mid)));
}

// There are three outcomes to tell apart: nullopt when the reply has no "params", a null Json when
// "params" has no "credit", and otherwise the credit value. A caller that tests only the optional
// can still be holding null.
QCoro::Task<std::optional<Json>> RPC_Remote_Service::credit_get(QString mid) {
    const Json reply = co_await post_raw_v1(JRPC::request("credit.get", midParams(mid)));
    const Json* p = replyParams(reply);
    if (!p) co_return std::nullopt;
    const Json* credit = json::find(*p, "credit");
    co_return credit ? *credit : Json();
}

// Only a JSON true under "deleted" counts. A missing key, the number 1 or the text "true" gives
// false, so an unclear reply is not reported as a deleted account. A cloud error still throws.
QCoro::Task<bool> RPC_Remote_Service::v1_user_delete_account() {
    const Json reply = co_await post_raw_v1(JRPC::request("user.delete_account", Json::object()));
    const Json* p = replyParams(reply);
    const Json* deleted = p ? json::find(*p, "deleted") : nullptr;
    co_return deleted && deleted->is_boolean() && deleted->get<bool>();
}

// Gives the support RPC calls one treatment: the body is marked for redaction, "params" must be a
// map, and only that map is returned. A caller that ignores the result, such as
// v1_support_ticket_read(), still depends on this check to throw.
QCoro::Task<Json> RPC_Remote_Service::_supportCall(QString method, Json p) {
    // Owns the characters that c_str() points to while the request is built.
    const std::string m = toStd(method);
    const Json reply = co_await post_raw_v1(JRPC::request(m.c_str(), std::move(p)), true);
    const Json* r = replyParams(reply);
    if (!r || !r->is_object()) throw AppError(QStringLiteral("Invalid support response"));
    co_return *r;
}

QCoro::Task<Json> RPC_Remote_Service::v1_support_configuration() {
    co_return co_await _supportCall(QStringLiteral("support.configuration"));
}

QCoro::Task<Json> RPC_Remote_Service::v1_support_tickets_list() {
    // Page 1 with a limit of 50 is all that is asked for; there is no loop over further pages.
    Json p = params({{"page", 1}, {"limit", 50}});
    co_return co_await _supportCall(QStringLiteral("support.tickets.list"), std::move(p));
}

QCoro::Task<Json> RPC_Remote_Service::v1_support_ticket_get(QString ticketId) {
    Json p = params({{"ticketId", jsonText(ticketId)}});
    co_return co_await _supportCall(QStringLiteral("support.tickets.get"), std::move(p));
}

// The idempotency key comes from the caller and is neither made nor remembered here. By the usual
// meaning of such keys, a repeat of the same write has to carry the same key and a new write a new
// one.
QCoro::Task<> RPC_Remote_Service::v1_support_ticket_read(QString ticketId, QString idempotencyKey,
                                                         int64_t messageSequence) {
    Json p = params({{"ticketId", jsonText(ticketId)},
                     {"idempotencyKey", jsonText(idempotencyKey)},
                     {"messageSequence", messageSequence}});
    co_await _supportCall(QStringLiteral("support.tickets.read"), std::move(p));
}

// expectedRevision is passed on without any comparison on this side. A refusal that the reply
// reports as a cloud error surfaces as an AppError, and nothing here retries.
QCoro::Task<Json> RPC_Remote_Service::v1_support_ticket_reply(QString ticketId, QString body, int64_t expectedRevision,
                                                              QString idempotencyKey) {
    Json p = params({{"ticketId", jsonText(ticketId)},
                     {"body", jsonText(body)},
                     {"channel", "halvox"},
                     {"idempotencyKey", jsonText(idempotencyKey)},
                     {"expectedRevision", expectedRevision}});
    co_return co_await _supportCall(QStringLiteral("support.tickets.reply"), std::move(p));
}

// The action text is not checked against a list before it is sent.
QCoro::Task<Json> RPC_Remote_Service::v1_support_ticket_status(QString ticketId, QString action,
                                                               int64_t expectedRevision, QString idempotencyKey) {
    Json p = params({{"ticketId", jsonText(ticketId)},
                     {"action", jsonText(action)},
                     {"idempotencyKey", jsonText(idempotencyKey)},
                     {"expectedRevision", expectedRevision}});
    co_return co_await _supportCall(QStringLiteral("support.tickets.status"), std::move(p));
}

// messageId and expectedRevision are neighbours of the same integer type, so a call that swaps
// them still compiles.
QCoro::Task<Json> RPC_Remote_Service::v1_support_ticket_message_withdraw(QString ticketId, int64_t messageId,
                                                                         int64_t expectedRevision,
                                                                         QString idempotencyKey) {
    Json p = params({{"ticketId", jsonText(ticketId)},
                     {"messageId", messageId},
                     {"idempotencyKey", jsonText(idempotencyKey)},
                     {"expectedRevision", expectedRevision}});
    co_return co_await _supportCall(QStringLiteral("support.tickets.messages.withdraw"), std::move(p));
}

// The body goes out as a plain document without the JRPC wrapping, and the reply comes back whole.
// Unlike post_raw_v1(), this does not look for a cloud error, so a map that describes one is
// returned like any other and is the caller's to inspect. Only a reply that is not a map throws,
// with the text the caller supplied.
QCoro::Task<Json> RPC_Remote_Service::postUpload(QString path, Json body, QString invalidMessage) {
    HttpClient* http = &this->http();
    HttpRequest r = HttpRequest::postJson(QUrl(m_serverUrl() + path), std::move(body));
    r.redactBody = true;
    // The client's connect limit runs until the body is on the wire, so it is the send
    // limit of a large upload as well.
    r.connectTimeout = kUploadTimeout;
    r.receiveTimeout = kUploadTimeout;
    const HttpResponse resp = co_await http->send(std::move(r));
    std::optional<Json> reply = resp.json();
    if (!reply || !reply->is_object()) throw AppError(invalidMessage);
    co_return std::move(*reply);
}

QCoro::Task<Json> RPC_Remote_Service::v1_support_diagnostic_create(Json payload) {
    co_return co_await postUpload(QStringLiteral("/support/diagnostics"), std::move(payload),
                                  QStringLiteral("Invalid support diagnostic response"));
}

QCoro::Task<Json> RPC_Remote_Service::v1_support_diagnostic_append(QString ticketId, QString requestId,
                                                                   QString idempotencyKey, Json payload) {
    Json body = params({{"ticketId", jsonText(ticketId)},
                        {"requestId", jsonText(requestId)},
                        {"idempotencyKey", jsonText(idempotencyKey)}});
    // Only these five keys are taken from the payload, and each is always sent, as null when
    // absent. A payload with "app" and its own "ticketId" sends that app, four nulls and the
    // ticketId argument, so it cannot replace the three ids set above. A payload that is not a map
    // sends five nulls.
    for (const char* key : {"app", "connectivity", "logs", "packetSummaries", "clientSnapshot"}) {
        const Json* v = payload.is_object() ? json::find(payload, key) : nullptr;
        body[key] = v ? *v : Json();
    }
    co_return co_await postUpload(QStringLiteral("/support/diagnostics/snapshots"), std::move(body),
                                  QStringLiteral("Invalid support snapshot response"));
}

// Returns the body bytes unparsed, so neither a JSON check nor a cloud error check is applied to
// them here.
QCoro::Task<QByteArray> RPC_Remote_Service::v1_support_attachment_download(int64_t attachmentId) {
    HttpClient* http = &this->http();
    HttpRequest r =
        HttpRequest::get(QUrl(m_serverUrl() + QStringLiteral("/support/attachments/") + QString::number(attachmentId)));
    r.redactBody = true;
    // Set for this download alone; the other requests here keep the default body limit.
    r.maxBodyBytes = limits::kFileDownloadBytes;
    const HttpResponse resp = co_await http->send(std::move(r));
    co_return resp.body;
}

}  // namespace halvo
