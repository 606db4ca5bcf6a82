/*
 * Reads and changes a module's SIM notification rules over two protocols. Loading tries the narrow
 * dnotif.get first and falls back to the local configuration when the module does not know that
 * method and a local route exists. The result names the protocol that worked, which tells the
 * caller whether a later change goes through patchNarrow or patchLegacy. The transport half
 * carries single exchanges over the local link or the cloud, and the service half bounds each with
 * a time limit and turns errors and exceptions into result states.
 */
#include "net/notify/DirectNotifService.h"

#include "core/module/ModuleVM.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "net/local/RestService.h"

#include <algorithm>

namespace halvo {

QString toString(DirectNotifProtocol p) {
    return p == DirectNotifProtocol::narrow ? QStringLiteral("DirectNotifProtocol.narrow")
                                            : QStringLiteral("DirectNotifProtocol.legacyLocal");
}

namespace {

// A connected local link is not enough for a local route: the address must be present, not empty
// and different from RestService::kUnsetAddress.
bool usableAddress(const std::optional<QString>& ip) {
    return ip && !ip->isEmpty() && *ip != RestService::kUnsetAddress;
}

// A local time-out as the central request path reports it, in place of the cloud attempt.
bool isSyntheticLocalFailure(const std::optional<Json>& reply) {
    // Recognised by shape, for example {"__halvoTransport":"local","error":"timeout","ip":""}. The
    // error must be a string; an error object is left to replyErrorMap, which treats it as the
    // module's own answer.
    if (!reply || !reply->is_object()) return false;
    const Json* transport = json::find(*reply, "__halvoTransport");
    const Json* error = json::find(*reply, "error");
    return transport && transport->is_string() && transport->get<std::string>() == "local" && error &&
           error->is_string() && reply->contains("ip");
}

NotificationSourceState loadedState(const DirectNotifSnapshotM& s) {
    return s.hasRules() ? NotificationSourceState::loaded : NotificationSourceState::loadedEmpty;
}

DirectNotifResult loaded(DirectNotifSnapshotM snapshot, DirectNotifProtocol protocol,
                         std::optional<LConfigM> legacy = std::nullopt) {
    // Worked out first, because the snapshot is moved into the result on the next line.
    const NotificationSourceState s = loadedState(snapshot);
    return DirectNotifResult{s, std::move(snapshot), protocol, std::move(legacy)};
}

// What a failed exchange means for the screen: a time-out or transport failure leaves the
// module unreachable; a reply or request that breaks the wire rules is an error.
NotificationSourceState classifyFailure(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const AppError& err) {
        // Format is the one AppError kind that means an answer came but broke the rules. The
        // others, time-outs included, count as unreachable.
        return err.kind() == AppError::Kind::Format ? NotificationSourceState::error
                                                    : NotificationSourceState::unreachable;
    } catch (const nlohmann::json::exception&) {
        return NotificationSourceState::error;
    } catch (...) {
        return NotificationSourceState::unreachable;
    }
}

bool eventMatchesPatch(const DirectNotifSnapshotM& snapshot, const DirectNotifPatchM& patch) {
    const std::optional<DirectNotifRuleM> r = snapshot.ruleFor(patch.type());
    // A patch without methods asks for the event's rule to be removed, so it matches only when no
    // rule is left.
    if (patch.methods().isEmpty()) return !r;
    // Both sides go through canonicalDirectMethods, so differences that it evens out do not count
    // as a failed write.
    return r && canonicalDirectMethods(r->ms) == canonicalDirectMethods(patch.methods());
}

}  // namespace

// Cloud access is evaluated once, for the given time, and stays fixed in the copy, which is why
// the controller builds a new one for each operation. A module without a name is labelled by its
// mid, and unknown flags stay unknown, which load() tells apart from flags that lack remote
// support.
DirectNotifModule DirectNotifModule::fromModuleVM(const ModuleVM& module, std::optional<Micros> now) {
    return DirectNotifModule{module.mid, module.name.value_or(module.mid), module.configFlags.value,
                             module.isCloudAccessEnabled(now)};
}

// ---- the app's transport ---------------------------------------------------------------

AppDirectNotifTransport::AppDirectNotifTransport(IModuleRequests& requests, HttpClient& http, LocalAuthHooks* auth)
    : m_requests(requests), m_http(http), m_auth(auth) {}

// Looks at the top level first and then inside payload, and accepts objects only.
// {"payload":{"error":{"code":404}}} gives {"code":404}, while a plain string under error gives
// nothing.
std::optional<Json> AppDirectNotifTransport::replyErrorMap(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    if (const Json* e = json::find(reply, "error"); e && e->is_object()) return *e;
    if (const Json* p = json::find(reply, "payload"); p && p->is_object())
        if (const Json* e = json::find(*p, "error"); e && e->is_object()) return *e;
    return std::nullopt;
}

QCoro::Task<DirectNotifRpcExchange> AppDirectNotifTransport::sendOnce(DirectNotifModule module, Json request,
                                                                      bool local, std::optional<QString> localIp,
                                                                      bool remote) {
    // Shared with the callback below, so that the callback still has a valid place to write if it
    // runs after this frame is gone.
    auto kept = std::make_shared<std::optional<Json>>();
    SendOptions o;
    o.allowLocal = local;
    o.allowCloud = remote;
    o.localIp = std::move(localIp);
    o.mid = module.mid;
    o.localAuthLabel = module.name;
    // Errors are to come back as data, because some of them steer the service: a method that is
    // not found leads load() to the legacy configuration.
    o.promptDeviceErrors = false;
    o.onDeviceError = [kept](const Json& e) { *kept = e; };
    QCoro::Task<std::optional<Json>> sending = m_requests.send_v2(std::move(request), std::move(o));
    std::optional<Json> reply = co_await std::move(sending);
    DirectNotifRpcExchange ex;
    // An error handed to the callback takes precedence over one found in the reply. The reply is
    // inspected here, before the next line moves it away.
    ex.rpcError = *kept ? *kept : (reply ? replyErrorMap(*reply) : std::nullopt);
    ex.response = std::move(reply);
    co_return ex;
}

// Makes up to two attempts. The first may use both routes; if it ends in the central path's local
// time-out, the request goes out again through the cloud alone. The request is copied into the
// first attempt so that it is still whole for the second.
QCoro::Task<DirectNotifRpcExchange> AppDirectNotifTransport::send(DirectNotifModule module, Json request, bool local,
                                                                  std::optional<QString> localIp, bool remote) {
    // GCC 12 mishandles temporaries inside co_await expressions: every argument is named.
    QCoro::Task<DirectNotifRpcExchange> first = sendOnce(module, request, local, localIp, remote);
    DirectNotifRpcExchange ex = co_await std::move(first);
    if (!ex.rpcError && isSyntheticLocalFailure(ex.response)) {
        // With no cloud to turn to, an empty exchange is returned, with neither response nor
        // error, which load() and patchNarrow() report as unreachable.
        if (!remote) co_return DirectNotifRpcExchange{};
        const std::optional<QString> noAddress;
        // Local sending is off and no address is given, so the second attempt does not repeat the
        // local time-out.
        QCoro::Task<DirectNotifRpcExchange> cloud = sendOnce(module, request, false, noAddress, true);
        ex = co_await std::move(cloud);
    }
    co_return ex;
}

QCoro::Task<std::optional<LConfigM>> AppDirectNotifTransport::loadLegacy(DirectNotifModule module, QString address) {
    // Lives in this frame until the awaited post has finished.
    RestService rest(m_http, address, module.mid, module.name, m_auth);
    Json request = Json{{"method", "lconfig.get"}};
    QCoro::Task<Json> posting = rest.jrpc_post(std::move(request));
    const Json reply = co_await std::move(posting);
    // The configuration is expected as an object under params; a reply without one is a Format
    // error, which classifyFailure reports as error, not as unreachable.
    const Json* params = json::find(reply, "params");
    if (!params || !params->is_object())
        throw AppError(QStringLiteral("Invalid local configuration"), AppError::Kind::Format);
    try {
        co_return LConfigM::fromMap(*params);
    } catch (const AppError& e) {
        // Parsing errors of whatever kind are raised again as Format. With another kind,
        // classifyFailure would call the module unreachable although it had answered.
        throw AppError(e.message(), AppError::Kind::Format);
    }
}

QCoro::Task<> AppDirectNotifTransport::saveLegacy(DirectNotifModule module, QString address, LConfigM configuration) {
    RestService rest(m_http, address, module.mid, module.name, m_auth);
    Json params = configuration.toMap();
    // Set after toMap(), so it replaces any value the map might hold under that key.
    params["reset"] = false;
    Json request = Json{{"method", "lconfig.set"}, {"params", std::move(params)}};
    QCoro::Task<Json> posting = rest.jrpc_post(std::move(request));
    // The reply is not looked at; only an exception signals failure here. patchLegacy() therefore
    // reads the configuration back to see what was stored.
    co_await std::move(posting);
}

// ---- the service -----------------------------------------------------------------------

DirectNotifService::DirectNotifService(DirectNotifTransport& transport, Clock& clock)
    : m_transport(transport), m_clock(clock) {}

// Accepts the code as an integer, a floating-point number or text, and returns nothing when it is
// missing or cannot be represented, so comparisons with 403 or 404 are then simply false.
std::optional<int64_t> DirectNotifService::errorCode(const Json& rpcError) {
    const Json* code = rpcError.is_object() ? json::find(rpcError, "code") : nullptr;
    if (!code) return std::nullopt;
    // Tested before is_number_integer(), which is also true for unsigned values: a code above the
    // int64_t maximum would otherwise be converted to a wrong number.
    if (code->is_number_unsigned())
        return code->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())
                   ? std::optional<int64_t>(int64_t(code->get<uint64_t>()))
                   : std::nullopt;
    if (code->is_number_integer()) return code->get<int64_t>();
    if (code->is_number()) return json::truncToInt(code->get<double>());
    const std::optional<QString> text = json::scalarText(code);
    if (!text) return std::nullopt;
    bool ok = false;
    // The whole trimmed text must be a decimal number: " 404 " gives 404, "404x" gives nothing.
    const qlonglong n = text->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

bool DirectNotifService::isForbidden(const Json& rpcError) { return errorCode(rpcError) == 403; }

// The code alone does not decide, since a 404 can also concern something other than the method.
// {"code":404,"msg":"Method not found"} matches, {"code":404,"msg":"SIM not found"} does not. The
// key msg is preferred to message.
bool DirectNotifService::isMethodNotFound(const Json& rpcError) {
    if (errorCode(rpcError) != 404) return false;
    const Json* msg = json::find(rpcError, "msg");
    if (!msg) msg = json::find(rpcError, "message");
    const std::optional<QString> text =
        msg && msg->is_string() ? std::optional<QString>(toQ(msg->get<std::string>())) : json::scalarText(msg);
    // Compared in lower case and as a part of the text, so capitals and added details do not
    // matter.
    return text && text->trimmed().toLower().contains(QLatin1String("method not found"));
}

// Drops all rules of the patched type, duplicates included, and then appends at most one new rule.
// Rules of types A, B, A patched for A become B, A; with no methods in the patch only B remains.
// The other rules keep their order.
QList<DirectNotifRuleM> DirectNotifService::applyEventPatch(const QList<DirectNotifRuleM>& rules,
                                                            const DirectNotifPatchM& patch) {
    QList<DirectNotifRuleM> out;
    for (const DirectNotifRuleM& r : rules)
        if (r.t != patch.type()) out << r;
    if (!patch.methods().isEmpty()) out << patch.toRule();
    return out;
}

QCoro::Task<DirectNotifResult> DirectNotifService::load(DirectNotifModule module, bool local,
                                                        std::optional<QString> localIp, bool remote) {
    // From here on the routes are used and not the raw flags: a local link without a usable
    // address, or a cloud that is not enabled for this module, counts as no route.
    const bool localRoute = local && usableAddress(localIp);
    const bool cloudRoute = remote && module.cloudAccessEnabled;
    if (!localRoute && !cloudRoute) {
        // Without a route the flags decide. Unknown flags, or flags that allow remote access, mean
        // that the module may answer later; flags that rule it out mean that the cloud will not
        // help.
        if (!module.configFlags) co_return DirectNotifResult::failure(NotificationSourceState::unreachable);
        co_return DirectNotifResult::failure(module.supportsRemoteDirectNotifications()
                                                 ? NotificationSourceState::unreachable
                                                 : NotificationSourceState::unsupported);
    }
    std::exception_ptr failure;
    try {
        Json request = Json{{"method", "dnotif.get"}, {"params", Json::object()}};
        QCoro::Task<DirectNotifRpcExchange> sending =
            exchange(module, std::move(request), localRoute, localIp, cloudRoute);
        const DirectNotifRpcExchange ex = co_await std::move(sending);
        if (!ex.rpcError) {
            // Neither an error nor a response: no answer came by any route.
            if (!ex.response) co_return DirectNotifResult::failure(NotificationSourceState::unreachable);
            co_return loaded(DirectNotifSnapshotM::fromRpcResponse(*ex.response), DirectNotifProtocol::narrow);
        }
        // The order narrows the cases. Forbidden is final, an error other than an unknown method
        // is reported as error, and what remains is a module without dnotif.get.
        if (isForbidden(*ex.rpcError)) co_return DirectNotifResult::failure(NotificationSourceState::forbidden);
        if (!isMethodNotFound(*ex.rpcError)) co_return DirectNotifResult::failure(NotificationSourceState::error);
        // The legacy configuration is read from the local address, so over the cloud alone the
        // module cannot be served.
        if (!localRoute) co_return DirectNotifResult::failure(NotificationSourceState::unsupported);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return DirectNotifResult::failure(classifyFailure(failure));
    // Reached only with a local route, which usableAddress() grants only when the optional holds a
    // value.
    const QString address = *localIp;
    QCoro::Task<DirectNotifResult> legacy = loadLegacyFrom(module, address);
    co_return co_await std::move(legacy);
}

QCoro::Task<DirectNotifRpcExchange> DirectNotifService::exchange(DirectNotifModule module, Json request,
                                                                 bool localRoute, std::optional<QString> localIp,
                                                                 bool cloudRoute) {
    // The address is passed on only with a local route, so an unusable one does not reach the
    // transport.
    const std::optional<QString> address = localRoute ? localIp : std::nullopt;
    // Read before the request is moved into send(); it labels the exchange for the time limit.
    const QString what = json::scalarText(json::find(request, "method")).value_or(QString());
    QCoro::Task<DirectNotifRpcExchange> sending =
        m_transport.send(std::move(module), std::move(request), localRoute, address, cloudRoute);
    // The limit covers all that send() does, so a local attempt and its repeat through the cloud
    // share it.
    QCoro::Task<DirectNotifRpcExchange> bounded = withTimeout(std::move(sending), kExchangeLimit, what, m_clock);
    co_return co_await std::move(bounded);
}

// Serves both the fallback in load() and the check after a legacy write. An empty result is passed
// through, and both callers report it as error.
QCoro::Task<std::optional<LConfigM>> DirectNotifService::readLegacy(DirectNotifModule module, QString address) {
    const QString what = QStringLiteral("lconfig.get");
    QCoro::Task<std::optional<LConfigM>> reading = m_transport.loadLegacy(std::move(module), std::move(address));
    QCoro::Task<std::optional<LConfigM>> bounded = withTimeout(std::move(reading), kExchangeLimit, what, m_clock);
    co_return co_await std::move(bounded);
}

QCoro::Task<DirectNotifResult> DirectNotifService::loadLegacyFrom(DirectNotifModule module, QString address) {
    try {
        QCoro::Task<std::optional<LConfigM>> reading = readLegacy(module, address);
        std::optional<LConfigM> config = co_await std::move(reading);
        if (!config) co_return DirectNotifResult::failure(NotificationSourceState::error);
        // Built from the configuration before that is moved into the result. The configuration
        // goes along because patchLegacy() starts from its rules.
        DirectNotifSnapshotM snapshot = DirectNotifSnapshotM::fromLegacyLConfig(*config);
        co_return loaded(std::move(snapshot), DirectNotifProtocol::legacyLocal, std::move(config));
    } catch (...) {
        co_return DirectNotifResult::failure(classifyFailure(std::current_exception()));
    }
}

// Changes one event's rule and derives the new snapshot from the one handed in: the other rules
// and the SIM users are carried over, not read again from the module.
QCoro::Task<DirectNotifResult> DirectNotifService::patchNarrow(DirectNotifModule module, DirectNotifSnapshotM snapshot,
                                                               DirectNotifPatchM patch, bool local,
                                                               std::optional<QString> localIp, bool remote) {
    const bool localRoute = local && usableAddress(localIp);
    const bool cloudRoute = remote && module.cloudAccessEnabled;
    if (!localRoute && !cloudRoute) co_return DirectNotifResult::failure(NotificationSourceState::unreachable);
    try {
        Json request = patch.toRequest();
        QCoro::Task<DirectNotifRpcExchange> sending =
            exchange(module, std::move(request), localRoute, localIp, cloudRoute);
        const DirectNotifRpcExchange ex = co_await std::move(sending);
        if (ex.rpcError) {
            if (isForbidden(*ex.rpcError)) co_return DirectNotifResult::failure(NotificationSourceState::forbidden);
            // There is no fallback to the legacy protocol here. A module that no longer knows the
            // method is reported as unsupported.
            co_return DirectNotifResult::failure(isMethodNotFound(*ex.rpcError) ? NotificationSourceState::unsupported
                                                                                : NotificationSourceState::error);
        }
        if (!ex.response) co_return DirectNotifResult::failure(NotificationSourceState::unreachable);
        const DirectNotifPatchM echo = DirectNotifPatchM::fromRpcResponse(*ex.response);
        // An echo for another event type says nothing about the requested change, and merging it
        // would alter the wrong rule.
        if (echo.type() != patch.type()) co_return DirectNotifResult::failure(NotificationSourceState::error);
        // The module's echo is what it now holds, whatever was asked.
        DirectNotifSnapshotM next(applyEventPatch(snapshot.rules(), echo), snapshot.simUsers());
        co_return loaded(std::move(next), DirectNotifProtocol::narrow);
    } catch (...) {
        co_return DirectNotifResult::failure(classifyFailure(std::current_exception()));
    }
}

// Writes the rules through the local configuration and then reads them back, as the write itself
// returns nothing to judge by. It has no cloud route, so a missing local link or address ends it
// as unreachable.
QCoro::Task<DirectNotifResult> DirectNotifService::patchLegacy(DirectNotifModule module,
                                                               std::optional<LConfigM> legacyConfiguration,
                                                               DirectNotifPatchM patch, bool local,
                                                               std::optional<QString> localIp) {
    if (!legacyConfiguration) co_return DirectNotifResult::failure(NotificationSourceState::error);
    if (!local || !usableAddress(localIp)) co_return DirectNotifResult::failure(NotificationSourceState::unreachable);
    const QString address = *localIp;
    try {
        LConfigM rulesOnly;
        // The patch is merged into the full list from the loaded configuration, so the write
        // carries the rules of the other events too. A configuration without a list starts from an
        // empty one.
        rulesOnly.dnotifs = applyEventPatch(legacyConfiguration->dnotifs.value_or(QList<DirectNotifRuleM>()), patch);
        const QString writeWhat = QStringLiteral("lconfig.set");
        QCoro::Task<> writing = m_transport.saveLegacy(module, address, std::move(rulesOnly));
        // The write and the read that follows are bounded separately, so together they may take up
        // to twice kExchangeLimit.
        QCoro::Task<> writeBounded = withTimeout(std::move(writing), kExchangeLimit, writeWhat, m_clock);
        co_await std::move(writeBounded);
        QCoro::Task<std::optional<LConfigM>> reading = readLegacy(module, address);
        std::optional<LConfigM> reread = co_await std::move(reading);
        if (!reread) co_return DirectNotifResult::failure(NotificationSourceState::error);
        DirectNotifSnapshotM snapshot = DirectNotifSnapshotM::fromLegacyLConfig(*reread);
        // The write counts as done only if the configuration read back shows the requested rule,
        // or no rule when removal was asked for.
        if (!eventMatchesPatch(snapshot, patch)) co_return DirectNotifResult::failure(NotificationSourceState::error);
        // The configuration read back replaces the caller's copy, so the next patch starts from
        // what the module now holds.
        co_return loaded(std::move(snapshot), DirectNotifProtocol::legacyLocal, std::move(reread));
    } catch (...) {
        co_return DirectNotifResult::failure(classifyFailure(std::current_exception()));
    }
}

}  // namespace halvo
