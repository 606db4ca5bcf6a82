/*
 * Builds the requests to the backend, sends them through a client looked up for the call and turns
 * the replies into JSON maps or small result structs. The sign-in and profile calls share
 * sendForMap, which rejects a body that is no map, while the location settings are read by
 * fromBody. Sign-in runs in steps: a code is requested, login_with_sms yields either a user or a
 * temporary token, and that token goes with the password to finalize_password_login. Failures
 * reach the caller as exceptions.
 */
#include "app/account/BackendService.h"

#include "BuildConfig.h"
#include "app/account/DeviceId.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/ServerUrl.h"

namespace halvo {

namespace {

AppError formatError(const char* text) { return AppError(QString::fromLatin1(text), AppError::Kind::Format); }

// The map under key, copied; throws the given message when the body or the value is no map.
Json mapUnder(const Json& body, const char* key, const char* message) {
    if (!body.is_object()) throw formatError(message);
    const Json* v = json::find(body, key);
    if (!v || !v->is_object()) throw formatError(message);
    return *v;
}

// Tells an absent key (none) from a present one. A value that scalarText does not take is given as
// its JSON text, so a present key still yields some text.
std::optional<QString> textOf(const Json& map, const char* key) {
    const Json* v = json::find(map, key);
    if (!v) return std::nullopt;
    if (auto s = json::scalarText(v)) return s;
    return dumpJsonQ(*v);
}

QString kindName(AppError::Kind k) {
    switch (k) {
    case AppError::Kind::Timeout: return QStringLiteral("TimeoutException");
    case AppError::Kind::Network: return QStringLiteral("SocketException");
    case AppError::Kind::Format: return QStringLiteral("FormatException");
    default: return QStringLiteral("HttpError");
    }
}

}  // namespace

Json UserLocationsSettingsResponse::defaultSettings() {
    return Json{{"version", 1}, {"locations", Json::array()}, {"moduleLocationIdsByMid", Json::object()}};
}

UserLocationsSettingsResponse UserLocationsSettingsResponse::fromBody(const Json& body) {
    // An error page or a cut-short answer is a failure, not empty settings: taken as empty,
    // it would wipe the locations of every installation of the account.
    if (!body.is_object()) throw formatError("Invalid location settings response");
    UserLocationsSettingsResponse r;
    const Json* s = json::find(body, "settings");
    r.settings = s && s->is_object() ? *s : defaultSettings();
    return r;
}

// Fills in whatever the caller left unset. smsPass is tested for null, not for empty: an empty but
// non-null value stays as it is, and req_sms_code then sends no "pass" header.
BackendService::BackendService(HttpClientSource http, Options options)
    : m_http(std::move(http)), m_options(std::move(options)) {
    if (!m_options.serverUrl) m_options.serverUrl = [] { return server_url(); };
    if (!m_options.deviceId) m_options.deviceId = currentDeviceId;
    if (m_options.smsPass.isNull()) m_options.smsPass = QByteArray(build::kSmsPassHeader);
}

QUrl BackendService::url(const char* path) const { return QUrl(m_options.serverUrl() + QLatin1String(path)); }

// Asks the source anew on each call, so the client may be created after this object. A missing
// source and a null client both end in the same AppError.
HttpClient& BackendService::client() const {
    HttpClient* c = m_http ? m_http() : nullptr;
    if (!c) throw AppError(QStringLiteral("The HTTP client is not available"));
    return *c;
}

// invalidText is a bare pointer that is read after the suspension, so it must outlive the request;
// the callers here pass string literals.
QCoro::Task<Json> BackendService::sendForMap(HttpRequest request, const char* invalidText) {
    const HttpResponse response = co_await client().send(std::move(request));
    std::optional<Json> body = response.json();
    if (!body || !body->is_object()) throw formatError(invalidText);
    co_return std::move(*body);
}

QCoro::Task<Json> BackendService::req_sms_code(QString phone, QString signature) {
    HttpRequest r = HttpRequest::postJson(url("/auth/req_sms_code"),
                                          Json{{"phone", toStd(phone)}, {"signature", toStd(signature)}});
    r.redactBody = true;
    if (!m_options.smsPass.isEmpty()) r.setHeader("pass", m_options.smsPass);
    LogA::d(QStringLiteral("req sms code for signature set=") +
            (signature.isEmpty() ? QStringLiteral("false") : QStringLiteral("true")));
    try {
        co_return co_await sendForMap(std::move(r), "Invalid response");
    } catch (const HttpError& e) {
        // Just the kind of failure is logged, not the phone number or the error's text. The same
        // exception then goes on to the caller.
        LogA::w(QStringLiteral("req sms code error runtimeType=") + kindName(e.kind()));
        throw;
    }
}

// Decides between a finished sign-in and a password step. A usable tempToken means the password
// step whatever the status says; without one, any status but "awaiting_password", even a missing
// one, means the user is signed in.
SmsLoginResult BackendService::parseLoginResponse(const Json& body, const QString& sentPhone) {
    if (!body.is_object()) throw formatError("Invalid login response");
    const Json data = mapUnder(body, "data", "Invalid login response");
    std::optional<QString> tempToken = textOf(data, "tempToken");
    if (tempToken) {
        *tempToken = tempToken->trimmed();
        // A blank token counts as none, so a result never carries a tempToken for which
        // requiresPassword() would be false.
        if (tempToken->isEmpty()) tempToken.reset();
    }
    const std::optional<QString> status = textOf(data, "status");
    SmsLoginResult result;
    if (status != QStringLiteral("awaiting_password") && !tempToken) {
        const Json* u = json::find(data, "user");
        if (u && u->is_object()) {
            Json user = *u;
            const Json* ownToken = json::find(user, "token");
            const Json* token = json::find(data, "token");
            // The token may stand beside the user instead of inside it. {"user": {"id": "7"},
            // "token": "t"} becomes {"id": "7", "token": "t"}; a token already inside the user is
            // kept.
            if (!ownToken && token) user["token"] = *token;
            result.user = std::move(user);
        } else {
            // With no "user" map, the data map itself is taken as the user, and its fields are not
            // checked here.
            result.user = data;
        }
        return result;
    }
    if (tempToken) {
        result.tempToken = tempToken;
        result.phone = textOf(data, "phone").value_or(sentPhone);
        return result;
    }
    // Reached when the status asks for a password but no usable tempToken came:
    // finalize_password_login would have nothing to send.
    throw formatError("Invalid password login challenge");
}

// phone is taken by value because it is needed again after the reply, when the caller's own string
// may be gone.
QCoro::Task<SmsLoginResult> BackendService::login_with_sms(QString phone, int64_t code) {
    HttpRequest r =
        HttpRequest::postJson(url("/auth/login_with_sms"),
                              Json{{"phone", toStd(phone)}, {"code", code}, {"deviceId", toStd(m_options.deviceId())}});
    r.redactBody = true;
    const Json body = co_await sendForMap(std::move(r), "Invalid login response");
    co_return parseLoginResponse(body, phone);
}

// tempToken is the one from login_with_sms. The whole "data" map is returned, without the search
// for a nested user and token that parseLoginResponse does.
QCoro::Task<Json> BackendService::finalize_password_login(QString password, QString tempToken) {
    HttpRequest r =
        HttpRequest::postJson(url("/auth/finalize_password_login"), Json{{"tempToken", toStd(tempToken)},
                                                                         {"password", toStd(password)},
                                                                         {"deviceId", toStd(m_options.deviceId())}});
    r.redactBody = true;
    const Json body = co_await sendForMap(std::move(r), "Invalid finalize login response");
    co_return mapUnder(body, "data", "Invalid finalize login response");
}

QCoro::Task<Json> BackendService::getCurrentUserProfile() {
    const Json body = co_await sendForMap(HttpRequest::get(url("/user/me")), "Invalid profile response");
    co_return mapUnder(body, "user", "Invalid profile response");
}

QCoro::Task<Json> BackendService::updateProfileName(QString name) {
    HttpRequest r = HttpRequest::postJson(url("/user/profile"), Json{{"name", toStd(name.trimmed())}});
    // postJson is used for its JSON body; the method is then replaced. The same is done for the
    // PUT of the location settings.
    r.method = "PATCH";
    const Json body = co_await sendForMap(std::move(r), "Invalid profile response");
    co_return mapUnder(body, "user", "Invalid profile response");
}

QCoro::Task<UserLocationsSettingsResponse> BackendService::getUserLocationSettings() {
    const HttpResponse response = co_await client().send(HttpRequest::get(url("/user/settings/locations")));
    // A body that is not JSON becomes a null value here, which fromBody rejects just like a list
    // or a plain text. It therefore throws and does not lead to default settings.
    co_return UserLocationsSettingsResponse::fromBody(response.json().value_or(Json()));
}

QCoro::Task<UserLocationsSettingsResponse> BackendService::putUserLocationSettings(Json settings) {
    HttpRequest r = HttpRequest::postJson(url("/user/settings/locations"), std::move(settings));
    r.method = "PUT";
    const HttpResponse response = co_await client().send(std::move(r));
    // The result holds the settings from the reply, not the ones sent, so a caller sees what the
    // backend answered. A reply map without "settings" gives the defaults here as well.
    co_return UserLocationsSettingsResponse::fromBody(response.json().value_or(Json()));
}

// The reply map is returned whole, without picking out a key; reading the policy in it is left to
// the caller.
QCoro::Task<Json> BackendService::checkAppUpdatePolicy(Json request) {
    HttpRequest r = HttpRequest::postJson(url("/app-updates/check"), std::move(request));
    r.redactBody = true;
    const HttpResponse response = co_await client().send(std::move(r));
    std::optional<Json> body = response.json();
    if (!body || !body->is_object()) throw formatError("Invalid app update policy response");
    co_return std::move(*body);
}

}  // namespace halvo
