/*
 * Reads and changes the settings of a module as a whole, and reports most results as an Outcome
 * with a text for the user. Requests take one of two roads: send, for saves that may use the
 * central path, or postLocal, which posts by HTTP to the module's local address. The static
 * request builders make bodies that hold only the values being changed. The network set-up calls
 * work from an address and id instead of a module record, and build their own RestService.
 * Coroutines that use members after an await first test a QPointer to this object.
 */
#include "net/commands/ModuleSettings.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/jrpc/JRPC.h"
#include "net/local/RestService.h"
#include "net/rpc/ReplyError.h"
#include "net/rpc/RpcReply.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo::commands {

// Collects the stored configuration and decides whether the form may open. The configuration is
// checked first, so a module lacking both it and an address gets the "not known yet" text. A
// generation other than 0 or 1 finds no configuration and is refused in the same way.
ModuleSettings::FormStart ModuleSettings::settingsFormStart(const ModuleVM& module) const {
    FormStart start;
    try {
        if (!m_deps.configs || !m_deps.data) throw AppError(QStringLiteral("No module store"));
        if (module.protocolGeneration == 0) {
            start.config = m_deps.configs->getByMid(module.mid);
        } else if (module.protocolGeneration == 1) {
            const QList<ConfigM> found = m_deps.data->queryConfigs(module.mid);
            if (!found.isEmpty()) start.config = found.first();
        }
    } catch (...) {
        // A store that is missing or cannot be read is logged and then treated like one that holds
        // nothing, so the caller gets a refusal text and no exception.
        LogA::w(QStringLiteral("stored configuration unreadable for ") + module.mid,
                errorText(std::current_exception()));
        start.config.reset();
    }
    // The form sends to the module's local address and edits the stored configuration:
    // without either it could only show empty fields and fail on Save.
    if (!start.config)
        start.refusal = QCoreApplication::translate(
            "Handlers", "The module's settings are not known yet. Wait until it has been reached once.");
    else if (!ModuleVM::_usableIp(module.localIp))
        start.refusal = QCoreApplication::translate(
            "Handlers", "The module's settings can be changed only on its local network.");
    return start;
}

QCoro::Task<Outcome> ModuleSettings::saveLocalConfig(ModuleVM module, LConfigM config) {
    // The second argument asks for the reset, so a successful save means that the module restarts.
    co_return co_await send(std::move(module), JRPC::lconfig_set(config, true));
}

QCoro::Task<Outcome> ModuleSettings::saveConfig(ModuleVM module, ConfigM config, std::optional<bool> reset) {
    co_return co_await send(std::move(module), JRPC::config_set(config, reset));
}

// ---- the settings hub and its forms -----------------------------------------------------------

namespace {

QString failedToSaveText() { return QCoreApplication::translate("Handlers", "Failed to save settings"); }

// The configuration a generation-1 module answered a "config.set" with, when it is this
// module's own; none otherwise.
std::optional<Json> ownConfigOf(const Json& reply, const QString& mid) {
    const Json* params = json::find(reply, "params");
    if (!params || !params->is_object()) return std::nullopt;
    // An id that is missing, not text, or of another module gives none. The type is tested before
    // the value is read as a string.
    const Json* replyMid = json::find(*params, "mid");
    if (!replyMid || !replyMid->is_string() || toQ(replyMid->get<std::string>()) != mid) return std::nullopt;
    return *params;
}

}  // namespace

// The name "Pump" gives params of nodeName "Pump" alone; with legacy set, reset false is added.
Json ModuleSettings::nameRequest(const QString& name, bool legacy) {
    Json params = Json::object();
    params["nodeName"] = toStd(name);
    if (legacy) params["reset"] = false;
    return JRPC::request("config.set", std::move(params));
}

// Values the record does not hold are left out, so the module is not told to change them. A value
// that is present but empty is still sent. A record with only mqe and mqs set gives params of mqe,
// mqs and reset.
Json ModuleSettings::mqttRequest(const LConfigM& edited) {
    Json params = Json::object();
    if (edited.mqe) params["mqe"] = *edited.mqe;
    if (edited.mqs) params["mqs"] = toStd(*edited.mqs);
    if (edited.mqu) params["mqu"] = toStd(*edited.mqu);
    if (edited.mqp) params["mqp"] = toStd(*edited.mqp);
    params["reset"] = true;
    return JRPC::request("lconfig.set", std::move(params));
}

Json ModuleSettings::simUsersRequest(const QList<SimUserM>& users) {
    Json list = Json::array();
    // A user whose toMap gives nothing is skipped: three users with one such entry make a list of
    // two. No users at all still gives an empty array, not a missing key.
    for (const SimUserM& user : users)
        if (auto map = user.toMap()) list.push_back(std::move(*map));
    Json params = Json::object();
    params["susers"] = std::move(list);
    params["reset"] = false;
    return JRPC::request("lconfig.set", std::move(params));
}

QCoro::Task<Outcome> ModuleSettings::saveName(ModuleVM module, QString name) {
    QPointer<ModuleSettings> self(this);
    // The id is kept because module is moved into send, while the log and the store update after
    // it still need it.
    const QString mid = module.mid;
    if (module.protocolGeneration == 0) {
        // The legacy module answers on its socket with the configuration it now holds.
        if (module.localStatus != WSReconnectStatus::connected || !m_deps.sendLocalFrame)
            co_return Outcome::failure(failedToSaveText());
        try {
            // Nothing is awaited on this road. Success means only that the frame was handed over
            // without an exception; whether the module took the name shows in its later answer.
            m_deps.sendLocalFrame(mid, nameRequest(name, true));
        } catch (...) {
            LogA::i(QStringLiteral("error ") + errorText(std::current_exception()));
            co_return Outcome::failure(failedToSaveText());
        }
        co_return Outcome::success();
    }
    if (module.protocolGeneration != 1) co_return Outcome::failure(failedToSaveText());
    LogA::i(QStringLiteral("Updating device settings"));
    Outcome delivered = co_await send(std::move(module), nameRequest(name, false));
    // The module has already answered, so its result is returned as it is. Only the check of the
    // configuration and the store update, which need this object, are left out.
    if (!self) co_return delivered;
    if (!delivered.ok) co_return Outcome::failure(failedToSaveText(), std::move(delivered.reply));
    // This is a copy of the params, not a pointer into the reply, so it stays valid when delivered
    // is moved into patchStore below.
    const std::optional<Json> config = ownConfigOf(*delivered.reply, mid);
    if (!config) {
        LogA::w(QStringLiteral("config.set reply of ") + mid + QStringLiteral(" holds no configuration of it"));
        co_return Outcome::failure(failedToSaveText(), std::move(delivered.reply));
    }
    // The road is read from the reply before the reply is moved away. A reply that does not tell
    // its road is stored as local.
    const ConfigTransport transport =
        CommunicationService::responseTransport(*delivered.reply).value_or(ConfigTransport::local);
    co_return patchStore(mid, std::move(delivered), [this, &config, transport] {
        m_deps.data->upsertConfig(*config, transport);
        return true;
    });
}

// The common road of the local saves. Exceptions become a failed Outcome with the caller's text
// and no reply, whereas a reply that fails the result test is passed back with the failure so the
// caller can look at it. The log tells the two cases apart.
QCoro::Task<Outcome> ModuleSettings::postLocal(ModuleVM module, Json request, QString failure) {
    QPointer<ModuleSettings> self(this);
    std::optional<Json> reply;
    try {
        // The address is checked first, so a module without a usable one fails before any client
        // is asked for or request sent.
        const auto address = ModuleVM::_usableIp(module.localIp);
        if (!address) throw AppError(QStringLiteral("The module has no local address"));
        HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
        if (!http) throw AppError(QStringLiteral("No HTTP client"));
        RestService rest(*http, *address, module.mid, module.name.value_or(module.mid), m_deps.localAuth);
        reply = co_await rest.jrpc_post(std::move(request));
    } catch (...) {
        LogA::e(QStringLiteral("local request to ") + module.mid + QStringLiteral(" failed"),
                errorText(std::current_exception()));
        co_return Outcome::failure(failure);
    }
    if (!rpcResultOk(reply)) {
        // An empty reply and a reply without an error text are both logged as "no result".
        LogA::w(QStringLiteral("module ") + module.mid + QStringLiteral(" refused: ") +
                (reply ? replyErrorText(*reply) : std::nullopt).value_or(QStringLiteral("no result")));
        co_return Outcome::failure(failure, reply);
    }
    co_return Outcome::success(std::move(reply));
}

QCoro::Task<Outcome> ModuleSettings::saveMqtt(ModuleVM module, LConfigM edited) {
    co_return co_await postLocal(std::move(module), mqttRequest(edited), errorSendingText());
}

QCoro::Task<Outcome> ModuleSettings::saveModbus(ModuleVM module, int64_t slaveId, int64_t baudRate) {
    co_return co_await postLocal(std::move(module), JRPC::lconfig_set_modbus(slaveId, baudRate), errorSendingText());
}

QCoro::Task<Outcome> ModuleSettings::saveSimUsers(ModuleVM module, QList<SimUserM> users) {
    co_return co_await postLocal(std::move(module), simUsersRequest(users), errorSendingText());
}

QCoro::Task<Outcome> ModuleSettings::setLocalPassword(ModuleVM module, QString password) {
    QPointer<ModuleSettings> self(this);
    const QString failure = QCoreApplication::translate("Handlers", "Error configuring module");
    const QString mid = module.mid;
    try {
        const auto address = ModuleVM::_usableIp(module.localIp);
        if (!address) throw AppError(QStringLiteral("The module has no local address"));
        if (!m_deps.setLocalPassword) throw AppError(QStringLiteral("No local authentication"));
        co_await m_deps.setLocalPassword(*address, std::move(password), mid, module.name.value_or(QString()));
        // The password has been set by now, so losing this object still counts as success. Only
        // the second read of the configuration is skipped.
        if (!self) co_return Outcome::success();
        // The refresh is an optional hook. Where it is not set, the call ends as a success without
        // reading the configuration again.
        if (m_deps.refreshConfigFor) co_await m_deps.refreshConfigFor(mid);
    } catch (...) {
        // The error names the module's answer, never the password.
        LogA::e(QStringLiteral("local password update failed: ") + errorText(std::current_exception()));
        co_return Outcome::failure(failure);
    }
    co_return Outcome::success();
}

QCoro::Task<Outcome> ModuleSettings::setTime(ModuleVM module, Clock* clock) {
    // A null clock means the default one. The time is taken when the request is built, so it is
    // the moment of the call and not of its arrival at the module.
    Json request = JRPC::time_set(clock ? *clock : Clock::defaultClock());
    co_return co_await postLocal(std::move(module), std::move(request),
                                 QCoreApplication::translate("Handlers", "Failed to set time"));
}

QCoro::Task<std::optional<LConfigM>> ModuleSettings::readLocalConfig(ModuleVM module,
                                                                     std::optional<std::chrono::milliseconds> limit,
                                                                     Clock* clock) {
    const QString mid = module.mid;
    Json request = JRPC::lconfig_get();
    // A QCoro task starts running when it is created, so the request has begun before the limit
    // below starts to count. Failures inside postLocal come back as an Outcome that is not ok, not
    // as exceptions.
    QCoro::Task<Outcome> post = postLocal(std::move(module), std::move(request), errorSendingText());
    try {
        Outcome read;
        if (limit) {
            const QString what = QStringLiteral("lconfig.get");
            read = co_await withTimeout(std::move(post), *limit, what, clock ? *clock : Clock::defaultClock());
        } else {
            // With no limit given, the wait lasts as long as the request itself does.
            read = co_await std::move(post);
        }
        if (!read.ok || !read.reply) co_return std::nullopt;
        const Json* params = json::find(*read.reply, "params");
        if (!params || !params->is_object()) co_return std::nullopt;
        // The conversion stays inside the try block so that params it cannot read give none, like
        // a failed request or a passed limit.
        co_return LConfigM::fromMap(*params);
    } catch (...) {
        LogA::w(QStringLiteral("local configuration of ") + mid + QStringLiteral(" not read"),
                errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// ---- network set-up --------------------------------------------------------------------------

QCoro::Task<QList<WifiNetworkM>> ModuleSettings::scanWifi(QString address, QString mid, QString label) {
    // Nothing is caught here: a missing client and any error of the scan reach the caller, which
    // must handle them. An empty list therefore is an answer from the scan, not a sign of failure.
    HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
    if (!http) throw AppError(QStringLiteral("No HTTP client"));
    RestService rest(*http, std::move(address), std::move(mid), std::move(label), m_deps.localAuth);
    co_return co_await rest.jrpc_wifi_scan_sync();
}

// Works in two steps on the same connection object: ask who is at the address, then send the
// settings. The address and id are passed on as copies, since the id is still needed for the
// comparison and the logs.
QCoro::Task<Outcome> ModuleSettings::saveNetwork(QString address, QString mid, QString label, LConfigM config) {
    const QString failure = QCoreApplication::translate("Handlers", "Error configuring module");
    std::optional<Json> reply;
    try {
        HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
        if (!http) throw AppError(QStringLiteral("No HTTP client"));
        RestService rest(*http, address, mid, std::move(label), m_deps.localAuth);
        // The Wi-Fi password goes only to the module this page is about.
        const std::optional<ConfigM> answered = co_await rest.jrpc_config_get();
        // An address can pass to another device after the page was opened. If the page is about
        // module A and B answers, this throws before lconfig.set is sent, and the caller gets the
        // general failure text.
        if (!answered || answered->mid != mid)
            throw AppError(QStringLiteral("Another module answered at %1").arg(rest.address()));
        reply = co_await rest.jrpc_post(JRPC::lconfig_set(config, true));
    } catch (...) {
        LogA::i(QStringLiteral("network set-up of ") + mid + QStringLiteral(" failed"),
                errorText(std::current_exception()));
        co_return Outcome::failure(failure);
    }
    // Reached only when the post itself did not throw. A refusal keeps the module's reply in the
    // Outcome, while the failures caught above have none to give.
    if (!rpcResultOk(reply)) {
        LogA::i(QStringLiteral("module ") + mid + QStringLiteral(" refused the network set-up: ") +
                (reply ? replyErrorText(*reply) : std::nullopt).value_or(QStringLiteral("no result")));
        co_return Outcome::failure(failure, reply);
    }
    co_return Outcome::success(std::move(reply));
}

}  // namespace halvo::commands
