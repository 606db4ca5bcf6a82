/*
 * Carries one JSON-RPC request to a device, either by local HTTP or through the cloud link, and
 * tags the reply with the way it came. send_v2 answers demo and offline cases itself, then awaits
 * localLeg and, when that leaves no result, cloudLeg. An empty optional from localLeg therefore
 * means "try the cloud", while one from cloudLeg means the request failed. Requests for the cloud
 * leg first pass a filter that strips or refuses raw RF codes; the local leg sends them
 * unfiltered. send_old picks one way from the module's state and does not fall back to the other.
 */
#include "net/hub/CommunicationService.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/LocalActorAssertions.h"
#include "net/local/RestService.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

namespace {

// Gives an empty string when the request is not an object or its method is missing or null. A
// method that is not a string comes back as its JSON text, so 5 becomes "5".
QString methodOf(const Json& request) {
    const Json* m = request.is_object() ? json::find(request, "method") : nullptr;
    if (!m || m->is_null()) return {};
    return m->is_string() ? toQ(m->get_ref<const std::string&>()) : toQ(dumpJson(*m));
}

// Strings come back without quotes and other values as JSON text, so the number 0 and the string
// "0" both give "0". hasOpaqueRfId relies on that.
QString textOf(const Json* v) {
    if (!v || v->is_null()) return QStringLiteral("null");
    return v->is_string() ? toQ(v->get_ref<const std::string&>()) : toQ(dumpJson(*v));
}

// The outcome of the local post, caught inside so that the time-out race below only ever
// fails by its own time-out.
struct LocalOutcome {
    std::optional<Json> reply;
    std::exception_ptr error;
};

// The strings and the request are taken by value so that the coroutine's frame owns them while the
// post is suspended; http and auth stay borrowed and must outlive it.
QCoro::Task<LocalOutcome> postLocally(HttpClient* http, QString address, std::optional<QString> mid, QString label,
                                      LocalAuthHooks* auth, Json request, bool prompt) {
    LocalOutcome out;
    try {
        // Thrown inside the try, so a missing client ends up in the outcome like any failed post
        // and localLeg can still leave the request to the cloud.
        if (!http) throw AppError(QStringLiteral("HTTP client is not available"));
        RestService rest(*http, address, mid, label.isEmpty() ? std::nullopt : std::optional<QString>(label), auth);
        out.reply = co_await rest.jrpc_post(std::move(request), prompt);
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

// ---- privacy filter -------------------------------------------------------------------------

bool numberOrTextIs(const Json* v, std::initializer_list<int> numbers, std::initializer_list<const char*> texts) {
    // Accepts a type code in each form JSON may give it: with 60 and "60" listed, 60, 60.0 and
    // "60" match, while "060" does not. A null pointer matches nothing.
    if (!v) return false;
    if (v->is_number_integer()) {
        for (int n : numbers)
            if (v->get<int64_t>() == n) return true;
    } else if (v->is_number_float()) {
        for (int n : numbers)
            if (v->get<double>() == n) return true;
    } else if (v->is_string()) {
        for (const char* t : texts)
            if (v->get_ref<const std::string&>() == t) return true;
    }
    return false;
}

// Searches arrays and objects to any depth. The type and the code key must sit in the same object:
// {"t":60,"code":5} matches, {"t":60,"rid":7} does not. Only the key's presence counts, so a null
// code matches too.
bool containsRawRfCondition(const Json& value) {
    if (value.is_array()) {
        for (const Json& e : value)
            if (containsRawRfCondition(e)) return true;
        return false;
    }
    if (!value.is_object()) return false;
    const Json* t = json::find(value, "t");
    if (!t || t->is_null()) t = json::find(value, "type");
    if (numberOrTextIs(t, {60}, {"60", "RF_Trigger"}) &&
        (value.contains("code") || value.contains("rfCode") || value.contains("rf_code")))
        return true;
    for (const auto& [k, v] : value.items())
        if (containsRawRfCondition(v)) return true;
    return false;
}

// Renaming or deleting passes only when a non-null rid names the code and neither "c" nor "code"
// is present, even as null.
bool isSafeRfMetadataRpc(const QString& method, const Json* params) {
    if (method == QLatin1String("rf.codes_get_all")) return true;
    if (method != QLatin1String("rf.code_rename") && method != QLatin1String("rf.code_delete")) return false;
    if (!params || !params->is_object()) return false;
    const Json* rid = json::find(*params, "rid");
    return rid && !rid->is_null() && !params->contains("c") && !params->contains("code");
}

// An rid of 0, as number or text, counts as having no id, just like a missing or null one.
bool hasOpaqueRfId(const Json& item) {
    const Json* rid = json::find(item, "rid");
    return rid && !rid->is_null() && textOf(rid) != QLatin1String("0");
}

bool isRfSecurityItem(const Json& item) {
    return item.is_object() && numberOrTextIs(json::find(item, "t"), {1, 10}, {"1", "10"});
}

// The item must be an object, which both callers check first; erasing a key that is absent does
// nothing.
Json withoutRawCode(Json item) {
    item.erase("c");
    item.erase("code");
    return item;
}

// "sss" keeps its wired items; its RF items lose their raw codes, or the whole list stays
// home when one of them has no opaque id to stand for the code.
void filterSecuritySensors(Json& params) {
    auto it = params.find("sss");
    if (it == params.end() || !it->is_array()) return;
    for (const Json& item : *it)
        if (isRfSecurityItem(item) && !hasOpaqueRfId(item)) {
            // The first pass only looks, so the list is dropped before any item is changed. With
            // [{"t":1,"rid":7,"c":5},{"t":1,"c":9}] the second item has no rid and the whole "sss"
            // goes. Erasing invalidates the iterator and the item, hence the immediate return.
            params.erase("sss");
            return;
        }
    for (Json& item : *it)
        if (isRfSecurityItem(item)) item = withoutRawCode(std::move(item));
}

// Works like filterSecuritySensors, but here each object in the list needs an id and loses its
// code, whatever its "t" says.
void filterRfCodes(Json& params) {
    auto it = params.find("rfs");
    if (it == params.end() || !it->is_array()) return;
    for (const Json& item : *it)
        if (item.is_object() && !hasOpaqueRfId(item)) {
            params.erase("rfs");
            return;
        }
    for (Json& item : *it)
        if (item.is_object()) item = withoutRawCode(std::move(item));
}

}  // namespace

// The clock is read from m_deps because the parameter has been moved from by then; m_deps must
// stay declared before m_clock, since members are initialised in declaration order.
CommunicationService::CommunicationService(CommunicationServiceDeps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_clock(m_deps.clock ? m_deps.clock : &Clock::defaultClock()) {}

// ---- helpers ----------------------------------------------------------------------------------

Json CommunicationService::buildLegacyRemotePacket(const Json& request, const QString& mid, const QString& userId) {
    // A request that is not an object is replaced by an empty one, and any "dst" or "src" it had
    // is overwritten. User "42" gives the source "42:phone".
    Json packet = request.is_object() ? request : Json::object();
    packet["dst"] = toStd(mid);
    packet["src"] = toStd(userId + QStringLiteral(":phone"));
    return packet;
}

// Returns the packet that may go through the cloud, or nullopt when the request must not leave
// that way at all.
std::optional<Json> CommunicationService::privacySafeRemotePacket(const Json& request) {
    const QString method = methodOf(request);
    const Json* params = request.is_object() ? json::find(request, "params") : nullptr;
    if (method == QLatin1String("rf.code_upsert")) return std::nullopt;
    if (method.startsWith(QLatin1String("rf."))) {
        // Methods under "rf." are refused unless listed as harmless, so a new one stays local
        // until isSafeRfMetadataRpc knows it.
        if (isSafeRfMetadataRpc(method, params)) return request;
        return std::nullopt;
    }
    // Both prefixes are needed: "iftt.x" does not start with "ift.", because its fourth character
    // is a "t". A rule with a raw code is refused whole, not trimmed.
    if (method.startsWith(QLatin1String("ift.")) || method.startsWith(QLatin1String("iftt."))) {
        if (params && containsRawRfCondition(*params)) return std::nullopt;
        return request;
    }
    if (method == QLatin1String("config.set")) {
        // Only "params" is replaced in the copy; the other fields of the request go out as they
        // came.
        Json copy = request;
        if (params && params->is_object()) {
            Json filtered = *params;
            filterSecuritySensors(filtered);
            filterRfCodes(filtered);
            copy["params"] = std::move(filtered);
        }
        return copy;
    }
    return request;
}

// Unwraps {"payload":{"a":1}} to {"a":1}. When the payload is missing or not an object, the body
// is returned whole.
Json CommunicationService::normalizeRpcResponse(const Json& body) {
    if (body.is_object())
        if (const Json* p = json::find(body, "payload"); p && p->is_object()) return *p;
    return body;
}

QString CommunicationService::transportName(ConfigTransport transport) {
    return transport == ConfigTransport::local ? QStringLiteral("local") : QStringLiteral("remote");
}

std::optional<ConfigTransport> CommunicationService::responseTransport(const Json& reply) {
    const Json* t = reply.is_object() ? json::find(reply, kTransportKey) : nullptr;
    if (!t || !t->is_string()) return std::nullopt;
    if (t->get_ref<const std::string&>() == "local") return ConfigTransport::local;
    if (t->get_ref<const std::string&>() == "remote") return ConfigTransport::remote;
    return std::nullopt;
}

// The tag in the reply wins; the socket's state decides only when the tag is missing or unknown.
ConfigTransport CommunicationService::resolvedResponseTransport(const Json& reply, bool localSocketConnected) {
    if (auto t = responseTransport(reply)) return *t;
    return localSocketConnected ? ConfigTransport::local : ConfigTransport::remote;
}

// A value that is not an object cannot hold the tag and is replaced by an empty object, so its
// content is lost.
Json CommunicationService::withTransport(Json map, ConfigTransport transport) {
    if (!map.is_object()) map = Json::object();
    map[kTransportKey] = toStd(transportName(transport));
    return map;
}

// Changes only a copy. The original, without "_ac", is what send_v2 later hands to cloudLeg.
// Without a cloud link the context is an empty object.
Json CommunicationService::withLocalActor(const Json& request, const QString& mid) const {
    Json copy = request.is_object() ? request : Json::object();
    const Json* params = json::find(copy, "params");
    Json p = params && params->is_object() ? *params : Json::object();
    p["_ac"] = m_deps.cloud ? m_deps.cloud->assertions().localActorContext(mid) : Json::object();
    copy["params"] = std::move(p);
    return copy;
}

// ---- send_v2 ----------------------------------------------------------------------------------

QCoro::Task<std::optional<Json>> CommunicationService::send_v2(Json request, SendOptions options) {
    IHubShell& shell = *m_deps.shell;
    if (shell.isDemoMode()) {
        if (options.promptConnectionErrors) shell.toast(QStringLiteral("Demo Mode - Changes cannot be saved"));
        Json demo = Json::object();
        demo["success"] = true;
        demo["demo"] = true;
        co_return demo;
    }
    if (shell.isOfflineMode()) {
        // Callers get an object with success false here, not nullopt, so they can tell offline
        // mode from a failed request.
        if (!options.allowLocal) {
            if (options.promptConnectionErrors) shell.toast(QStringLiteral("Offline Mode - Remote features disabled"));
            Json offline = Json::object();
            offline["success"] = false;
            offline["offline"] = true;
            offline["error"] = "Remote disabled in offline mode";
            co_return offline;
        }
        options.allowCloud = false;
    }
    if (!options.allowLocal && !options.allowCloud) {
        LogA::w(QStringLiteral("no connection available for ") + options.mid.value_or(QStringLiteral("null")) +
                QStringLiteral(" method=") + methodOf(request));
        co_return std::nullopt;
    }

    if (options.allowLocal) {
        // The service may be destroyed during the await. Without this guard an empty local result
        // would lead into cloudLeg, which reads m_deps.
        QPointer<CommunicationService> self(this);
        std::optional<Json> local = co_await localLeg(request, options);
        if (local || !self) co_return local;
    }
    co_return co_await cloudLeg(std::move(request), std::move(options));
}

QCoro::Task<std::optional<Json>> CommunicationService::localLeg(Json request, SendOptions options) {
    // Everything the leg needs is taken now: the awaited post may outlive this object (a
    // password dialog can stay open long after the 2 s are over).
    QPointer<HubCloudLink> cloud = m_deps.cloud;
    Clock* clk = m_clock;
    HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
    LocalAuthHooks* auth = m_deps.localAuth ? m_deps.localAuth() : nullptr;

    Json localRequest = request;
    if (options.mid) {
        localRequest = withLocalActor(request, *options.mid);
        // Called after the request was built, so this request carries the context as it was before
        // the refresh.
        if (cloud) cloud->assertions().refreshLocalActorToken(*options.mid);
    }
    // Checked after the refresh, so a call with a mid but no address still asks for a new token
    // before it goes on to the cloud.
    if (!options.localIp || options.localIp->isEmpty()) co_return std::nullopt;
    const QString address = *options.localIp;

    std::optional<Json> reply;
    try {
        LocalOutcome outcome = co_await withTimeout(postLocally(http, address, options.mid, options.localAuthLabel,
                                                                auth, std::move(localRequest), options.promptLocalAuth),
                                                    kLocalDeadline, QStringLiteral("local request"), *clk);
        if (outcome.error) {
            // The reply stays empty after a failed post, which sends the request on to the cloud
            // leg.
            LogA::e(QStringLiteral("local failed: ") + errorText(outcome.error));
        } else {
            reply = std::move(outcome.reply);
        }
    } catch (const AppError&) {
        // The race only fails by its own time-out: the module is there but slow.
        Json timeout = Json::object();
        timeout["error"] = "timeout";
        timeout["ip"] = toStd(address);
        // Wrapped in "payload" so that normalizeRpcResponse unwraps it like a real reply. Because
        // the result is not empty, send_v2 returns it and does not try the cloud after a local
        // time-out.
        reply = Json{{"payload", std::move(timeout)}};
    }
    if (!reply) co_return std::nullopt;

    Json body = normalizeRpcResponse(*reply);
    // A device error is reported and the body still returned; in cloudLeg a rejected request
    // returns nullopt instead.
    if (options.onDeviceError)
        if (auto error = WebsocketAuto::rpcError(body)) options.onDeviceError(*error);
    co_return withTransport(std::move(body), ConfigTransport::local);
}

QCoro::Task<std::optional<Json>> CommunicationService::cloudLeg(Json request, SendOptions options) {
    IHubShell& shell = *m_deps.shell;
    QPointer<HubCloudLink> cloud = m_deps.cloud;
    const QString method = methodOf(request);
    // Read once, before the reconnect is asked for, so this request fails even if the link comes
    // up at once; only a later call can use it.
    const bool connected = cloud && cloud->isBackendConnected();
    if (options.allowCloud && !connected && cloud) cloud->ensureBackendConnected();

    if (!options.allowCloud || !options.mid || !connected) {
        if (options.promptConnectionErrors)
            shell.toast(QCoreApplication::translate("CommunicationService", "Connection error"));
        co_return std::nullopt;
    }

    const auto safe = privacySafeRemotePacket(request);
    if (!safe) {
        LogA::w(QStringLiteral("RF code settings are local-only"));
        if (options.promptConnectionErrors)
            shell.toast(QCoreApplication::translate("CommunicationService", "Connection error"));
        co_return std::nullopt;
    }

    // The shell is not ours: when the app goes down, the service goes first and the wait
    // ends with the socket; nobody is left to tell then.
    QPointer<CommunicationService> self(this);
    std::optional<Json> reply;
    std::exception_ptr failure;
    try {
        reply = co_await cloud->sendRpcToBackend(*safe, *options.mid, kRemoteDeadlineMs);
    } catch (...) {
        // Kept for after the try block, so that the check of self comes before anything touches
        // the shell.
        failure = std::current_exception();
    }

    if (failure && !self) co_return std::nullopt;
    if (failure) {
        std::optional<Json> deviceError;
        bool timedOut = false;
        try {
            // Rethrown only to sort the failure by type: a time-out, an error reported by the
            // device, or anything else. A device reply in which rpcError finds no error counts as
            // "remote failed".
            std::rethrow_exception(failure);
        } catch (const DeviceReplyError& e) {
            deviceError = WebsocketAuto::rpcError(e.frame());
        } catch (const AppError& e) {
            timedOut = e.kind() == AppError::Kind::Timeout;
        } catch (...) {
        }
        if (timedOut) {
            LogA::e(QStringLiteral("remote timeout: ") + errorText(failure) + QStringLiteral(", method=") + method);
            if (options.promptConnectionErrors) shell.toast(QStringLiteral("Request timed out."), true);
        } else if (!deviceError) {
            LogA::e(QStringLiteral("remote failed: ") + errorText(failure) + QStringLiteral(", method=") + method);
            if (options.promptConnectionErrors)
                shell.toast(QCoreApplication::translate("CommunicationService", "Connection error"), true);
        } else {
            if (options.onDeviceError) options.onDeviceError(*deviceError);
            const Json* msg = json::find(*deviceError, "msg");
            // "message" is read only when "msg" is missing or null. A blank "msg" leaves the text
            // empty, and the user sees the general wording.
            if (!msg || msg->is_null()) msg = json::find(*deviceError, "message");
            const QString message = msg && !msg->is_null() ? textOf(msg).trimmed() : QString();
            LogA::w(QStringLiteral("remote device rejected method=") + method + QStringLiteral(" code=") +
                    textOf(json::find(*deviceError, "code")));
            if (options.promptDeviceErrors)
                shell.info(message.isEmpty() ? QCoreApplication::translate("CommunicationService", "Error sending data")
                                             : message);
        }
        co_return std::nullopt;
    }

    // A reply without an object as payload, such as {"payload":[]}, ends as nullopt without a
    // toast or a log line.
    if (!reply || !reply->is_object()) co_return std::nullopt;
    const Json* payload = json::find(*reply, "payload");
    if (!payload || !payload->is_object()) co_return std::nullopt;
    co_return withTransport(*payload, ConfigTransport::remote);
}

// ---- send_old ---------------------------------------------------------------------------------

QCoro::Task<> CommunicationService::send_old(Json request, LegacyModuleTarget module) {
    IHubShell& shell = *m_deps.shell;
    QPointer<HubCloudLink> cloud = m_deps.cloud;
    const bool connected = cloud && cloud->isBackendConnected();
    const QString connectionError = QCoreApplication::translate("CommunicationService", "Connection error");

    // A connected local socket settles the route: a missing address or a failed post does not lead
    // to the cloud. Exceptions from the post, and the one for a missing client, reach the caller.
    if (module.localStatus == WSReconnectStatus::connected) {
        if (!module.localIp || module.localIp->isEmpty()) {
            shell.toast(connectionError);
            co_return;
        }
        HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
        if (!http) throw AppError(QStringLiteral("HTTP client is not available"));
        RestService rest(*http, *module.localIp, module.mid, module.name,
                         m_deps.localAuth ? m_deps.localAuth() : nullptr);
        co_await rest.jrpc_post(std::move(request), true);
        co_return;
    }
    if (!module.cloudAccessEnabled || !connected) {
        // Starts the reconnect for later calls; this request is dropped with a toast, not queued.
        if (module.cloudAccessEnabled && cloud) cloud->ensureBackendConnected();
        shell.toast(connectionError);
        co_return;
    }
    const auto uid = shell.currentUserId();
    if (!uid) {
        shell.toast(connectionError);
        co_return;
    }
    // The link cannot be null here: connected was true, and this path has not suspended since it
    // was read.
    cloud->sendToBackend(buildLegacyRemotePacket(request, module.mid, *uid));
}

}  // namespace halvo
