/*
 * Obtains, stores and attaches the login token a module on the local network asks for. Tokens and
 * passwords sit in the secret store under a module id key and an address key; requests and
 * WebSocket URLs read the token from there. When access is refused, unlock drops the token, logs
 * in with the saved password and, failing that, asks the user; a password change takes the same
 * path after a 401. The service may be destroyed while a coroutine is suspended, so code that
 * touches it after an await checks a QPointer first.
 */
#include "net/auth/LocalAuthService.h"

#include "net/local/RestService.h"

#include "core/log/LogA.h"
#include "core/util/ServiceRegistry.h"
#include "net/jrpc/JRPC.h"

#include <QUrlQuery>

namespace halvo {

namespace {
const QString kTokenPrefix = QStringLiteral("localAuthToken.");
const QString kPasswordPrefix = QStringLiteral("localAuthPassword.");

QStringList keysFor(const QString& prefix, const QString& address, const QString& mid) {
    QStringList keys;
    const QString id = LocalAuthService::localAuthKeyId(mid);
    if (!id.isEmpty()) keys << prefix + QStringLiteral("mid.") + id;
    keys << prefix + address;
    return keys;
}

// A reply map with a non-null "error" is a refusal.
bool isErrorReply(const std::optional<Json>& body) {
    return body && body->is_object() && json::find(*body, "error") != nullptr;
}
}  // namespace

// The local HTTP client names a module by an optional id and label; no id means the
// address keys, as an empty id does here.
class LocalAuthService::ClientHooks final : public LocalAuthHooks {
public:
    explicit ClientHooks(LocalAuthService& auth) : m_auth(auth) {}
    QList<HttpHeader> headersForHost(const QString& address, const std::optional<QString>& authId) override {
        return m_auth.headersForHost(address, authId.value_or(QString()));
    }
    QCoro::Task<bool> unlock(QString address, std::optional<QString> authId,
                             std::optional<QString> authLabel) override {
        return m_auth.unlock(std::move(address), authId.value_or(QString()), authLabel.value_or(QString()));
    }

private:
    LocalAuthService& m_auth;
};

// The store is only borrowed here and must outlive the service; the other constructor shares
// ownership of it.
LocalAuthService::LocalAuthService(HttpClient& http, ISecretStore& store, QObject* parent)
    : QObject(parent),
      m_http(fixedHttpClient(http)),
      m_clientHooks(std::make_unique<ClientHooks>(*this)),
      m_store(store) {}

LocalAuthService::LocalAuthService(HttpClientSource http, std::shared_ptr<ISecretStore> store, QObject* parent)
    : QObject(parent),
      m_http(std::move(http)),
      m_clientHooks(std::make_unique<ClientHooks>(*this)),
      m_storeOwner(std::move(store)),
      m_store(*m_storeOwner) {}

LocalAuthService::~LocalAuthService() = default;

LocalAuthService* LocalAuthService::I() { return ServiceRegistry::find<LocalAuthService>(); }

// Stored keys are built from this result, so a change to the rule would leave saved credentials
// unreachable. Letter case is kept, unlike in normalizeAccountModuleId.
QString LocalAuthService::localAuthKeyId(const QString& mid) {
    QString id = mid.trimmed();
    const qsizetype at = id.indexOf(QLatin1String("velto-"));
    if (at >= 0) id.remove(at, 6);
    return id;
}

QStringList LocalAuthService::tokenKeys(const QString& address, const QString& mid) {
    return keysFor(kTokenPrefix, address, mid);
}

QStringList LocalAuthService::passwordKeys(const QString& address, const QString& mid) {
    return keysFor(kPasswordPrefix, address, mid);
}

// Writes go to both keys, but reads use one. With an id only the id key counts, so a credential
// left under an address by another module is not sent to this one. Without an id the list holds
// just the address key.
QStringList LocalAuthService::readKeys(const QStringList& writeKeys, const QString& mid) {
    if (localAuthKeyId(mid).isEmpty()) return writeKeys;
    return {writeKeys.first()};
}

std::optional<QString> LocalAuthService::tokenForHost(const QString& address, const QString& mid) const {
    // An empty stored value counts as no token.
    for (const QString& key : readKeys(tokenKeys(address, mid), mid))
        if (auto v = m_store.read(key); v && !v->isEmpty()) return v;
    return std::nullopt;
}

QList<HttpHeader> LocalAuthService::headersForHost(const QString& address, const QString& mid) const {
    if (auto token = tokenForHost(address, mid)) return {{kTokenHeader, token->toUtf8()}};
    return {};
}

LocalWebSocketAuth LocalAuthService::prepareWebSocketAuth(const QUrl& url, const QString& address,
                                                          const QString& mid) const {
    const auto token = tokenForHost(address, mid);
    if (!token) return {url, {}};
    // The token is percent-encoded by hand: QUrlQuery would leave "+" raw, which a server
    // reads as a space.
    QUrlQuery query(url);
    // An old token in the URL is dropped first, so "x=1&lt=old" with the token "a+b" becomes
    // "x=1&lt=a%2Bb".
    query.removeAllQueryItems(QStringLiteral("lt"));
    QString text = query.query(QUrl::FullyEncoded);
    if (!text.isEmpty()) text += QLatin1Char('&');
    text += QStringLiteral("lt=") + QString::fromLatin1(QUrl::toPercentEncoding(*token));
    QUrl out = url;
    // The text is already encoded; strict mode takes it as such.
    out.setQuery(text, QUrl::StrictMode);
    return {out, {{kTokenHeader, token->toUtf8()}}};
}

QStringList LocalAuthService::savedPasswords(const QString& address, const QString& mid) const {
    QStringList out;
    for (const QString& key : readKeys(passwordKeys(address, mid), mid))
        if (auto v = m_store.read(key); v && !v->isEmpty() && !out.contains(*v)) out << *v;
    return out;
}

void LocalAuthService::removeKeys(const QStringList& keys) {
    for (const QString& key : keys) m_store.remove(key);
}

void LocalAuthService::clearTokenForHost(const QString& address, const QString& mid) {
    removeKeys(tokenKeys(address, mid));
}

// Both key forms go, so a later lookup by address alone does not find the refused credential
// either.
void LocalAuthService::clearCredentialsForHost(const QString& address, const QString& mid) {
    removeKeys(tokenKeys(address, mid));
    removeKeys(passwordKeys(address, mid));
}

QCoro::Task<HttpResponse> LocalAuthService::postRpc(QString address, Json body, QList<HttpHeader> headers) {
    // The client is asked for anew on each call; a missing source and a source that yields none
    // end in the same error.
    HttpClient* http = m_http ? m_http() : nullptr;
    if (!http) throw AppError(QStringLiteral("HTTP client not available"));
    const QUrl url = RestService::rpcUrlFor(address);
    if (!url.isValid()) throw AppError(QStringLiteral("Invalid module address"), AppError::Kind::Format);
    HttpRequest req = HttpRequest::postJson(url, std::move(body));
    for (const auto& [name, value] : headers) req.setHeader(name, value);
    // The body carries a password.
    req.redactBody = true;
    req.maxBodyBytes = limits::kModuleJsonReplyBytes;
    co_return co_await http->send(std::move(req));
}

// Returns true only once a non-empty token has been stored. False means the module refused or sent
// no usable token, or the service is gone; other failures throw, and callers depend on that
// difference before they delete credentials.
QCoro::Task<bool> LocalAuthService::login(QString address, QString password, QString mid) {
    QPointer<LocalAuthService> self(this);
    Json params = Json::object();
    params["password"] = toStd(password);
    std::optional<Json> reply;
    try {
        QCoro::Task<HttpResponse> posting = postRpc(address, JRPC::request("local_auth.login", std::move(params)), {});
        const HttpResponse resp = co_await std::move(posting);
        reply = resp.json();
    } catch (const HttpError& e) {
        // These two statuses mean a wrong password. Anything else, such as a server error, says
        // nothing about the password and must reach the caller.
        if (e.statusCode() == 401 || e.statusCode() == 403) co_return false;
        throw;
    }
    if (!self) co_return false;
    if (isErrorReply(reply)) co_return false;
    const Json* p = reply ? json::find(*reply, "params") : nullptr;
    const Json* t = p ? json::find(*p, "token") : nullptr;
    if (!t || !t->is_string() || t->get_ref<const std::string&>().empty()) co_return false;
    const QString token = toQ(t->get_ref<const std::string&>());
    // Writing both keys lets callers that know only the address find the token too.
    for (const QString& key : tokenKeys(address, mid)) m_store.write(key, token);
    if (!password.isEmpty())
        for (const QString& key : passwordKeys(address, mid)) m_store.write(key, password);
    co_return true;
}

QCoro::Task<bool> LocalAuthService::refreshTokenFromSavedPassword(QString address, QString mid) {
    QPointer<LocalAuthService> self(this);
    const QStringList passwords = savedPasswords(address, mid);
    if (passwords.isEmpty()) co_return false;
    for (const QString& password : passwords) {
        const bool ok = co_await login(address, password, mid);
        if (!self) co_return false;
        if (ok) co_return true;
    }
    // Reached only when login returned false. An exception leaves the loop earlier, so a module
    // that cannot be reached does not cost the user the saved password.
    clearCredentialsForHost(address, mid);
    co_return false;
}

QCoro::Task<bool> LocalAuthService::unlock(QString address, QString mid, QString label) {
    QPointer<LocalAuthService> self(this);
    // The token goes first, so requests made during the refresh do not send the refused one, and
    // none remains if the unlock fails.
    clearTokenForHost(address, mid);
    const bool refreshed = co_await refreshTokenFromSavedPassword(address, mid);
    if (!self) co_return false;
    if (refreshed) co_return true;
    co_return co_await askUser(address, mid, label);
}

// The id is added only where the label lacks it: "Kitchen" with AB12 gives "Kitchen (AB12)", while
// "Kitchen AB12" stays. With neither label nor id, the address names the device.
QString LocalAuthService::passwordDialogLabel(const QString& label, const QString& mid, const QString& address) {
    const QString l = label.trimmed();
    const QString id = mid.trimmed();
    if (!l.isEmpty()) {
        if (!id.isEmpty() && !l.contains(id)) return l + QStringLiteral(" (") + id + QLatin1Char(')');
        return l;
    }
    return QStringLiteral("Device ") + (id.isEmpty() ? address : id);
}

QString LocalAuthService::passwordDialogDetails(const QString& mid, const QString& address) {
    const QString id = mid.trimmed();
    const QString ip = QStringLiteral("IP: ") + address;
    if (id.isEmpty()) return ip;
    return QStringLiteral("ID: ") + id + QStringLiteral(" | ") + ip;
}

QCoro::Task<bool> LocalAuthService::submitFromDialog(QString address, QString password, QString mid) {
    QPointer<LocalAuthService> self(this);
    const bool ok = co_await login(address, password, mid);
    if (!self) co_return false;
    // A refused entry also removes what was saved before; a login that throws skips this and
    // leaves the store as it was.
    if (!ok) clearCredentialsForHost(address, mid);
    co_return ok;
}

QCoro::Task<bool> LocalAuthService::askUser(QString address, QString mid, QString label) {
    // Without a prompt to show, the unlock simply fails.
    if (!m_prompt) co_return false;
    LocalPasswordRequest request;
    request.address = address;
    request.mid = mid;
    request.label = passwordDialogLabel(label, mid, address);
    request.details = passwordDialogDetails(mid, address);
    QPointer<LocalAuthService> self(this);
    // The dialog may call this after the service is gone, hence the QPointer. The lambda is not
    // itself a coroutine: its captures would live in the closure and could vanish during a
    // suspension, whereas submitFromDialog copies its arguments into its own frame.
    request.submit = [self, address, mid](QString password) -> QCoro::Task<bool> {
        if (!self) return [](QString) -> QCoro::Task<bool> { co_return false; }(password);
        return self->submitFromDialog(address, std::move(password), mid);
    };
    co_return co_await m_prompt->askLocalPassword(std::move(request));
}

QCoro::Task<> LocalAuthService::sendSetPassword(QString address, QString newPassword, QString mid) {
    Json params = Json::object();
    params["password"] = toStd(newPassword);
    params["wp"] = toStd(newPassword);
    // The request carries the saved token when there is one; otherwise it goes out without the
    // header.
    const HttpResponse resp = co_await postRpc(address, JRPC::request("local_auth.set_password", std::move(params)),
                                               headersForHost(address, mid));
    if (isErrorReply(resp.json())) throw AppError(QStringLiteral("Local password update failed"));
}

// Sends the new password and, on a 401, unlocks the module and sends it once more. A second
// refusal is thrown to the caller, so there is no endless retry.
QCoro::Task<> LocalAuthService::setPassword(QString address, QString newPassword, QString mid, QString label) {
    if (newPassword.size() > kMaxPasswordLength) throw AppError(QStringLiteral("Local password is too long"));
    QPointer<LocalAuthService> self(this);
    std::optional<HttpError> refused;
    try {
        co_await sendSetPassword(address, newPassword, mid);
    } catch (const HttpError& e) {
        if (e.statusCode() != 401) throw;
        // C++ forbids co_await inside a catch handler, so the error is kept and dealt with below.
        // It is thrown again if the unlock fails.
        refused = e;
    }
    if (!self) co_return;
    if (refused) {
        const bool unlocked = co_await unlock(address, mid, label);
        if (!self) co_return;
        if (!unlocked) throw *refused;
        // The headers are built afresh here and so pick up the token that unlock has just stored.
        co_await sendSetPassword(address, newPassword, mid);
        if (!self) co_return;
    }
    // With an empty password there is nothing to log in with later, so the old credentials are
    // removed and no login follows.
    if (newPassword.isEmpty()) {
        clearCredentialsForHost(address, mid);
        co_return;
    }
    // The module has its new password now; failing to fetch a fresh token with it only
    // costs a later unlock.
    try {
        // On success this replaces both the saved token and the saved password. A false result is
        // ignored just as an exception is, since the change itself has already been made.
        co_await login(address, newPassword, mid);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Login after local password change failed"), errorText(e));
    }
}

}  // namespace halvo
