/*
 * Builds the actor context that goes with local requests and looks after the stored assertions
 * behind it. Building the context is synchronous: each failed check, from the policy to the
 * expiry, falls back to the plain context. Renewal asks the cloud socket for a new assertion,
 * reports the outcome to the policy and stores a good reply under a key made of user and module. A
 * set of module ids in flight keeps a second fetch for the same module from starting. The removal
 * functions find their records by key prefix.
 */
#include "net/hub/LocalActorAssertions.h"

#include "core/log/LogA.h"
#include "net/auth/LocalActorAccessPolicy.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubLinkView.h"
#include "net/hub/IHubShell.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"
#include "store/ISecretStore.h"

#include <QPointer>

namespace halvo {

namespace {

Json baseContext() {
    Json ctx = Json::object();
    ctx["a"] = "app";
    ctx["p"] = "windows";
    return ctx;
}

bool textIs(const Json& map, std::string_view key, std::string_view expected) {
    const Json* v = json::find(map, key);
    return v && v->is_string() && v->get_ref<const std::string&>() == expected;
}

// A key that holds JSON null counts as missing, so such a field cannot pass for part of an
// assertion.
bool present(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    return v && !v->is_null();
}

// A number gives its integer value; anything else its text form read as a decimal integer.
std::optional<int64_t> readExp(const Json& map) {
    const Json* v = json::find(map, "exp");
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<int64_t>();
    // The fraction is cut off: 1700000000.9 is read as 1700000000.
    if (v->is_number_float()) return static_cast<int64_t>(v->get<double>());
    // Null, booleans, arrays and objects go through their JSON text, which is no decimal number
    // and so gives nullopt. The string "1700000000" is accepted, while "12.5" is not.
    const QString text = v->is_string() ? toQ(v->get_ref<const std::string&>()) : toQ(dumpJson(*v));
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

bool isActorAssertion(const Json& map) {
    return map.is_object() && textIs(map, "a", "app") && textIs(map, "p", "windows");
}

// The status code of an error map: a number, or a text of digits.
bool codeIs(const Json& error, int64_t code) {
    const Json* c = json::find(error, "code");
    if (!c) return false;
    if (c->is_number_integer()) return c->get<int64_t>() == code;
    if (c->is_string()) return c->get_ref<const std::string&>() == std::to_string(code);
    return false;
}

// Rethrows the stored exception to learn its type. Only a device reply error carries a frame to
// read; for other exceptions the result is nullopt, which the refresh treats as a passing failure.
std::optional<Json> errorMapOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const DeviceReplyError& e) {
        return WebsocketAuto::rpcError(e.frame());
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// The shell, the policy and the cloud interface are kept as references, so they must outlive this
// object. A null clock means the default one.
LocalActorAssertions::LocalActorAssertions(IHubShell& shell, std::shared_ptr<ISecretStore> secrets,
                                           LocalActorAccessPolicy& policy, IBackendRpc& cloud, Clock* clock,
                                           QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_secrets(std::move(secrets)),
      m_policy(policy),
      m_cloud(cloud),
      m_clock(clock ? clock : &Clock::defaultClock()) {}

LocalActorAssertions::~LocalActorAssertions() = default;

// User "7" and module "velto-ab12" give "local_actor:7:ab12".
std::optional<QString> LocalActorAssertions::storageKey(const QString& mid) const {
    const auto uid = m_shell.currentUserId();
    if (!uid) return std::nullopt;
    return kKeyPrefix + *uid + u':' + hubNormalizeMid(mid);
}

// A missing store, a missing record, unreadable text and JSON that is not an object all give
// nullopt. A damaged record therefore counts as absent, and the next refresh fetches a new one.
std::optional<Json> LocalActorAssertions::readStored(const QString& key) const {
    if (!m_secrets) return std::nullopt;
    const auto text = m_secrets->read(key);
    if (!text) return std::nullopt;
    auto parsed = parseJson(text->toUtf8());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

Json LocalActorAssertions::localActorContext(const QString& mid) const {
    Json ctx = baseContext();
    if (!m_policy.canUseActorAssertion(mid)) return ctx;
    const auto key = storageKey(mid);
    if (!key) return ctx;
    const auto stored = readStored(*key);
    if (!stored || !isActorAssertion(*stored) || !present(*stored, "ar") || !present(*stored, "sig")) return ctx;
    const auto exp = readExp(*stored);
    // The clock's milliseconds are cut to whole seconds. At 1700000000500 ms an expiry of
    // 1700000000 is already over, while 1700000001 still passes.
    if (!exp || *exp <= clock().nowMs() / 1000) return ctx;
    ctx["ar"] = stored->at("ar");
    // Written as the parsed integer, even when the stored record holds it as text.
    ctx["exp"] = *exp;
    ctx["sig"] = stored->at("sig");
    return ctx;
}

bool LocalActorAssertions::refreshRunning(const QString& mid) const {
    return m_inFlight.contains(hubNormalizeMid(mid));
}

QCoro::Task<> LocalActorAssertions::refreshLocalActorToken(QString mid) {
    const QString id = hubNormalizeMid(mid);
    const auto key = storageKey(mid);
    if (!key || !m_cloud.isBackendConnected()) co_return;
    if (!m_policy.canRequestActorAssertion(id)) co_return;
    // Nothing is awaited between this check and the insert below, so two calls on one thread
    // cannot both get through.
    if (m_inFlight.contains(id)) co_return;

    if (const auto stored = readStored(*key); stored && isActorAssertion(*stored)) {
        const auto exp = readExp(*stored);
        // An assertion with 90000 seconds left is kept; with exactly 86400 left it is renewed,
        // because the comparison is strict.
        if (exp && clock().nowMs() / 1000 + kRenewBeforeSeconds < *exp) {
            m_policy.markRefreshSucceeded(id);
            co_return;
        }
    }

    m_inFlight.insert(id);
    QPointer<LocalActorAssertions> self(this);
    Json request = Json::object();
    request["method"] = "auth.local_actor_token_get";
    request["params"] = Json::object();
    std::optional<Json> reply;
    // The exception is kept for later so that the lifetime check and the removal of the in-flight
    // mark run for both outcomes.
    std::exception_ptr failure;
    try {
        reply = co_await m_cloud.sendRpcToBackend(std::move(request), id, kFetchDeadlineMs);
    } catch (...) {
        failure = std::current_exception();
    }
    // This object may be destroyed during the wait, so the check must come before any member is
    // touched.
    if (!self) co_return;
    m_inFlight.remove(id);

    if (failure) {
        const auto error = errorMapOf(failure);
        // Only code 403 together with this reason counts as a refusal and erases the assertion. A
        // 403 with another reason ends in the policy's wait and leaves the record alone.
        if (error && codeIs(*error, 403) && textIs(*error, "reason", "permission_denied")) {
            m_policy.markPermissionDenied(id);
            removeLocalActorToken(mid);
            LogA::d(QStringLiteral("local actor token refresh permission denied for ") + id);
        } else {
            const auto wait = m_policy.markTransientFailure(id);
            LogA::d(QStringLiteral("local actor token refresh deferred for %1 by %2s: %3")
                        .arg(id)
                        .arg(wait.count())
                        .arg(errorText(failure)));
        }
        co_return;
    }

    const Json* params = nullptr;
    if (reply && reply->is_object()) {
        const Json* payload = json::find(*reply, "payload");
        // When the payload is an object, only its own params count; otherwise params are looked up
        // at the top level of the reply.
        params = payload && payload->is_object() ? json::find(*payload, "params") : json::find(*reply, "params");
    }
    if (!params || !params->is_object()) {
        const auto wait = m_policy.markTransientFailure(id);
        LogA::d(QStringLiteral("local actor token refresh returned no token for %1; retry in %2s")
                    .arg(id)
                    .arg(wait.count()));
        co_return;
    }
    if (!isActorAssertion(*params) || !present(*params, "ar") || !present(*params, "exp") || !present(*params, "sig")) {
        const auto wait = m_policy.markTransientFailure(id);
        LogA::d(QStringLiteral("local actor token refresh returned an invalid token for %1; retry in %2s")
                    .arg(id)
                    .arg(wait.count()));
        co_return;
    }
    // Stored only for the user it was fetched for: after a sign-out during the fetch the
    // assertion would outlive the reset that erased every other one.
    if (storageKey(mid) != key) co_return;
    if (m_secrets) m_secrets->write(*key, dumpJsonQ(*params));
    m_policy.markRefreshSucceeded(id);
}

void LocalActorAssertions::removeLocalActorToken(const QString& mid) {
    const auto key = storageKey(mid);
    // Having a key proves there is a user id, which the dereference below relies on.
    if (!key || !m_secrets) return;
    m_secrets->remove(*key);
    // The cloud names modules in its own letter case; an assertion stored under the local
    // spelling of the same module goes too.
    const QString prefix = kKeyPrefix + *m_shell.currentUserId() + u':';
    const QString wanted = normalizeAccountModuleId(mid);
    // The loop walks a local copy, so removing records from the store does not disturb it.
    const auto all = m_secrets->readAll();
    for (auto it = all.keyBegin(); it != all.keyEnd(); ++it) {
        if (it->startsWith(prefix) && normalizeAccountModuleId(it->mid(prefix.size())) == wanted)
            m_secrets->remove(*it);
    }
}

void LocalActorAssertions::removeStoredLocalActorTokensOutsideAccount() {
    const auto uid = m_shell.currentUserId();
    // Before the account list is known, absence from it proves nothing, and the sweep could erase
    // assertions that are still wanted.
    if (!uid || !m_policy.accountListKnown() || !m_secrets) return;
    // The closing colon keeps user "7" from matching the keys of user "70".
    const QString prefix = kKeyPrefix + *uid + u':';
    const auto all = m_secrets->readAll();
    for (auto it = all.keyBegin(); it != all.keyEnd(); ++it) {
        if (!it->startsWith(prefix)) continue;
        if (!m_policy.accountModuleIds().contains(normalizeAccountModuleId(it->mid(prefix.size()))))
            m_secrets->remove(*it);
    }
}

// Matches the common prefix alone, so it also works when nobody is signed in.
void LocalActorAssertions::removeAllLocalActorTokens() {
    if (!m_secrets) return;
    const auto all = m_secrets->readAll();
    for (auto it = all.keyBegin(); it != all.keyEnd(); ++it)
        if (it->startsWith(kKeyPrefix)) m_secrets->remove(*it);
}

}  // namespace halvo
