/*
 * Sends a module's sensor list, alarm settings, and RF and IR requests, and reads learned codes
 * out of pushed packets. The commands differ mainly in the route they allow: each settles its send
 * options first, then awaits sendWith, which turns exceptions, missing replies and failing replies
 * into a failed outcome. The two saves then pass a good reply to storeAnsweredConfig, while the RF
 * and IR requests return it without storing anything. The packet checks at the end are static and
 * keep no state between calls.
 */
#include "net/commands/Security.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/ReplyError.h"
#include "net/rpc/RpcReply.h"
#include "store/DataDao.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace halvo::commands {

namespace {

// The configuration a module answered with, when it names this module.
std::optional<Json> answeredConfigOf(const std::optional<Json>& reply, const QString& mid) {
    if (!reply) return std::nullopt;
    const Json* params = json::find(*reply, "params");
    if (!params || !params->is_object()) return std::nullopt;
    const Json* replyMid = json::find(*params, "mid");
    // A missing, non-string or different "mid" counts as no configuration, so another module's
    // settings are never stored under this one.
    if (!replyMid || !replyMid->is_string() || toQ(replyMid->get<std::string>()) != mid) return std::nullopt;
    return *params;
}

// A passing reply that carries this module's configuration is stored and the module
// redrawn; any other reply stores nothing.
Outcome storeAnsweredConfig(CommandRoad& road, const QString& mid, Outcome delivered) {
    const std::optional<Json> config = answeredConfigOf(delivered.reply, mid);
    if (!config) return delivered;
    // Must be read before the outcome is moved below. A reply is certain to exist here, since
    // config was taken from it; a reply with no known transport counts as local.
    const ConfigTransport transport =
        CommunicationService::responseTransport(*delivered.reply).value_or(ConfigTransport::local);
    DataDao* data = road.deps().data;
    // The closure holds config by reference, so it has to run before this function returns.
    return road.patchStore(mid, std::move(delivered), [data, &config, transport] {
        data->upsertConfig(*config, transport);
        return true;
    });
}

bool isRadioEntry(const SSSensor& s) { return s.type == SSSensorType::RF || s.type == SSSensorType::RF_Remote; }

}  // namespace

QString Security::errorSettingModuleText() { return QCoreApplication::translate("SSSettingsV", "Error setting module"); }

// The list goes out whole and in its given order; an empty list is sent as an empty "sss" array,
// not left out.
Json Security::sensorsRequest(const QList<SSSensor>& list) {
    Json sss = Json::array();
    for (const SSSensor& s : list) sss.push_back(s.toMap());
    Json params = Json::object();
    params["sss"] = std::move(sss);
    params["reset"] = false;
    return JRPC::request("config.set", std::move(params));
}

// An absent rid and a rid of 0 both mean not numbered. One RF entry without a rid makes the whole
// list local only; with rid 5 it does not, and entries of other types never do.
bool Security::needsLocalLink(const QList<SSSensor>& list) {
    for (const SSSensor& s : list)
        if (isRadioEntry(s) && s.rid.value_or(0) == 0) return true;
    return false;
}

// Touches no member after its await, so it can finish even if the object is destroyed meanwhile;
// that is why the caller passes in the no-reply text.
QCoro::Task<Outcome> Security::sendWith(Json request, SendOptions options, QString noReply) {
    std::optional<Json> reply;
    try {
        if (!m_deps.requests) throw AppError(QStringLiteral("No request road"));
        reply = co_await m_deps.requests->send_v2(std::move(request), std::move(options));
    } catch (...) {
        // The exception ends here: callers see the same failure as for a missing reply, and the
        // cause is kept only in the log.
        LogA::e(QStringLiteral("module request failed"), errorText(std::current_exception()));
        reply.reset();
    }
    if (!reply) co_return Outcome::failure(noReply);
    // The reply stays attached to the failure, so the caller can still inspect what the module
    // answered.
    if (!rpcResultOk(reply)) co_return Outcome::failure(replyFailureText(reply, noReply), reply);
    co_return Outcome::success(std::move(reply));
}

QCoro::Task<Outcome> Security::saveSensors(ModuleVM module, QList<SSSensor> list) {
    QPointer<Security> self(this);
    const QString mid = module.mid;
    const QString noReply = connectionErrorText();
    SendOptions o;
    o.allowLocal = module.localStatus == WSReconnectStatus::connected;
    if (o.allowLocal) o.localIp = module.localIp;
    // With an unnumbered radio entry the route is local only, and without a connected socket
    // nothing is sent at all. A fully numbered list may always use the cloud.
    o.allowCloud = !needsLocalLink(list);
    o.mid = mid;
    o.localAuthLabel = module.name.value_or(mid);
    // Through the cloud such a list would arrive without its entries and the old list
    // would come back as if it had been saved.
    if (!o.allowLocal && !o.allowCloud) co_return Outcome::failure(noReply);
    Outcome delivered = co_await sendWith(sensorsRequest(list), std::move(o), noReply);
    // The object may be gone after the await, and storing needs it; the outcome is then returned
    // with nothing stored.
    if (!self) co_return delivered;
    LogA::i(QStringLiteral("RF security settings updated"));
    if (!delivered.ok) co_return delivered;
    co_return storeAnsweredConfig(*this, mid, std::move(delivered));
}

Json Security::settingsRequest(const SecuritySystemConfig& ssc) {
    Json params = Json::object();
    params["ssc"] = ssc.toMap();
    params["reset"] = false;
    return JRPC::request("config.set", std::move(params));
}

QCoro::Task<Outcome> Security::saveSettings(ModuleVM module, SecuritySystemConfig ssc) {
    QPointer<Security> self(this);
    const QString mid = module.mid;
    LogA::i(QStringLiteral("Updating security system settings"));
    Outcome delivered = co_await sendWith(settingsRequest(ssc), sendOptionsFor(module), errorSettingModuleText());
    if (!self) co_return delivered;
    // Replaces whatever text sendWith chose with the fixed one, but keeps the reply.
    if (!delivered.ok) co_return Outcome::failure(errorSettingModuleText(), std::move(delivered.reply));
    co_return storeAnsweredConfig(*this, mid, std::move(delivered));
}

namespace {

// A rename or delete that names its code by the raw code (no "rid" stands for it) carries
// that code: it goes over the local link or not at all.
bool carriesRawRfCode(const Json& request) {
    const Json* method = json::find(request, "method");
    if (!method || !method->is_string()) return false;
    const std::string& m = method->get_ref<const std::string&>();
    if (m != "rf.code_rename" && m != "rf.code_delete") return false;
    const Json* params = json::find(request, "params");
    if (!params || !params->is_object()) return true;
    // Params {"rid":3} may use the cloud; {"c":77} may not, and neither may {"rid":3,"c":77},
    // because the raw code would still travel along.
    return !json::find(*params, "rid") || params->contains("c") || params->contains("code");
}

}  // namespace

QCoro::Task<Outcome> Security::rfRequest(ModuleVM module, Json request) {
    SendOptions o;
    o.allowLocal = module.localStatus == WSReconnectStatus::connected;
    if (o.allowLocal) o.localIp = module.localIp;
    // Has to be decided before the request is moved into sendWith.
    o.allowCloud = !carriesRawRfCode(request);
    // The address is checked only when the cloud is ruled out, as no other route is left then.
    if (!o.allowCloud && (!o.allowLocal || !module.hasLocalIp()))
        co_return Outcome::failure(connectionErrorEnglish());
    o.mid = module.mid;
    o.localAuthLabel = module.name.value_or(module.mid);
    co_return co_await sendWith(std::move(request), std::move(o), connectionErrorEnglish());
}

QCoro::Task<Outcome> Security::irRequest(ModuleVM module, Json request) {
    SendOptions o;
    // A connected socket without a local address is not enough: with the cloud closed, the request
    // would have nowhere to go.
    o.allowLocal = module.localStatus == WSReconnectStatus::connected && module.hasLocalIp();
    if (o.allowLocal) o.localIp = module.localIp;
    o.allowCloud = false;
    o.mid = module.mid;
    o.localAuthLabel = module.name.value_or(module.mid);
    if (!o.allowLocal) co_return Outcome::failure(connectionErrorText());
    co_return co_await sendWith(std::move(request), std::move(o), connectionErrorText());
}

bool Security::isFromModule(const HubPacket& packet, const ModuleVM& module) {
    // For a local packet the socket it came from decides alone, and names inside the message are
    // ignored. An empty source id never matches, even against an empty module id.
    if (packet.source.isLocal) return !packet.source.mid.isEmpty() && packet.source.mid == module.mid;
    // Through the cloud a code counts only for a module the phone cannot reach directly,
    // and only when the packet names it.
    if (ModuleVM::_usableIp(module.localIp)) return false;
    const std::shared_ptr<const Json>& doc = packet.message.json;
    if (!doc || !doc->is_object()) return false;
    const Json* params = json::find(*doc, "params");
    for (const Json* v : {json::find(*doc, "mid"), json::find(*doc, "src"),
                          params && params->is_object() ? json::find(*params, "mid") : nullptr}) {
        const std::optional<QString> named = json::scalarText(v);
        // The first non-empty name settles it, in the order "mid", "src", then "mid" in params. A
        // packet with top-level "mid" A and params "mid" B belongs to A, so it is refused for B.
        if (named && !named->isEmpty()) return *named == module.mid;
    }
    return false;
}

std::optional<int64_t> Security::rfCodeOf(const Json& packet) {
    if (!packet.is_object()) return std::nullopt;
    const Json* method = json::find(packet, "method");
    if (!method || !method->is_string() || method->get<std::string>() != "NotifyRFCode") return std::nullopt;
    const Json* params = json::find(packet, "params");
    if (!params || !params->is_object()) return std::nullopt;
    const Json* c = json::find(*params, "c");
    // "code" is tried only when "c" is absent: {"c":0,"code":5} gives no code.
    if (!c) c = json::find(*params, "code");
    const std::optional<int64_t> code = json::lenientInt(c);
    if (!code || *code <= 0) return std::nullopt;
    return code;
}

}  // namespace halvo::commands
