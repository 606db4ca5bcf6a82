/*
 * Switches a module's cloud access over its local link, carries a claim code from the module to
 * the backend, and removes a module's local copy. The switch first reads the configuration at the
 * local address and compares the module id, then sends one lconfig.set, and records the new access
 * only after a passing reply. setRemoteAccess wraps that throwing path into an Outcome for
 * screens. For enrollment, readClaimCode supplies the code that enrollmentStatus and claim hand to
 * the backend.
 */
#include "net/commands/ModuleAccess.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/http/HttpClient.h"
#include "net/jrpc/JRPC.h"
#include "net/local/RestService.h"
#include "net/rpc/ReplyError.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/rpc/RpcReply.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/StateDao.h"

#include <QPointer>

namespace halvo::commands {

namespace {
// Cloud access of current modules from this firmware on is one "rc" switch.
const QString kRemoteSwitchFirmware = QStringLiteral("4.03+100");
}  // namespace

// The local address is not part of this configuration, so hideLocal passes it to the device list
// separately.
ConfigM ModuleAccess::registryConfig(const ModuleVM& module) {
    ConfigM c;
    c.mid = module.mid;
    c.type = module.type.code;
    c.part_number = module.pn;
    c.nodeName = module.name;
    c.v = module.v;
    c.hv = module.hv;
    return c;
}

// Generation 0 keeps the value through the configuration store. Other generations write a small
// JSON patch under the module's configuration key: for the id "abc" that key is "abc-config". Both
// stores must be present, whichever one is used.
void ModuleAccess::setNetworkCache(const ModuleVM& module, NetworkConnection_t network) {
    if (!m_deps.configs || !m_deps.data) throw AppError(QStringLiteral("No module store"));
    const int64_t value = static_cast<int64_t>(network);
    if (module.protocolGeneration == 0) {
        ConfigM c;
        c.mid = module.mid;
        c.network = network;
        m_deps.configs->set(c);
    } else {
        Json patch = Json::object();
        patch["mid"] = toStd(module.mid);
        patch["t"] = "config";
        patch["network"] = value;
        m_deps.data->db().setData(db::datasStore(), patch, module.mid + QStringLiteral("-config"), true);
    }
}

QCoro::Task<Outcome> ModuleAccess::setRemoteAccess(ModuleVM module, bool enable) {
    QPointer<ModuleAccess> self(this);
    std::exception_ptr failure;
    try {
        co_await switchRemoteAccess(std::move(module), enable);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return Outcome::success();
    // The self test must come first, because m_deps is a member and may be gone after the await.
    // shownErrorText needs no object, so it serves as the fallback, also when no text function was
    // given.
    co_return Outcome::failure(self && m_deps.failureText ? m_deps.failureText(failure) : shownErrorText(failure));
}

QCoro::Task<> ModuleAccess::switchRemoteAccess(ModuleVM module, bool enable) {
    QPointer<ModuleAccess> self(this);
    LogA::i(QStringLiteral("setting remote access of %1 to %2").arg(module.mid, QLatin1String(enable ? "on" : "off")));
    const auto address = ModuleVM::_usableIp(module.localIp);
    if (!address) throw AppError(QStringLiteral("Invalid module address"));
    HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
    if (!http || !m_deps.remote) throw AppError(QStringLiteral("No HTTP client"));
    RestService rest(*http, *address, module.mid, module.name.value_or(module.mid), m_deps.localAuth);

    // Whatever answers at that address must prove to be this module before it gets any
    // setting, least of all the cloud token.
    const auto config = co_await rest.jrpc_config_get();
    if (!self) co_return;
    // A missing configuration counts as a mismatch, just like a different id. Throwing here stops
    // the switch before a token is requested or a setting sent.
    if (!config || config->mid != module.mid) {
        LogA::w(QStringLiteral("module at %1 did not answer as %2; remote access not sent").arg(*address, module.mid));
        throw AppError(QStringLiteral("Another module answered at %1").arg(*address));
    }

    // Sends lconfig.set and fails on a reply that does not pass the reply test.
    const auto setLocal = [&rest](Json params) -> QCoro::Task<> {
        // This lambda is a coroutine that reaches rest by reference through its capture, so a call
        // must be awaited while both setLocal and rest are still in scope, as the calls below do.
        // A refused setting throws, which keeps the cache and flag updates after those calls from
        // running.
        const Json reply = co_await rest.jrpc_post(JRPC::request("lconfig.set", std::move(params)));
        if (!rpcResultOk(reply)) throw AppError(QStringLiteral("The module refused the setting"));
    };
    const NetworkConnection_t network = enable ? NetworkConnection_t::Local_Remote : NetworkConnection_t::Local;
    if (module.protocolGeneration == 0) {
        Json params = Json::object();
        // Only enabling needs the backend, which issues a new token for the module. Disabling
        // sends the word "local" in its place and works without a backend call.
        if (enable) {
            const QString token = co_await m_deps.remote->v1_module_get_new_token(module.mid);
            if (!self) co_return;
            params["token"] = toStd(token);
        } else {
            params["token"] = "local";
        }
        co_await setLocal(std::move(params));
        if (!self) co_return;
        setNetworkCache(module, network);
    } else if (module.protocolGeneration == 1) {
        // Newer firmware needs no token: enabling sends rc 2 and disabling rc 1, both with reset
        // false. The result goes to the setRemoteAccessFlag callback instead of the network cache,
        // hence the early return. A module that reports no firmware version takes the token path
        // below.
        if (module.v && module.firmwareAtLeast(kRemoteSwitchFirmware)) {
            Json params = Json::object();
            params["rc"] = enable ? 2 : 1;
            params["reset"] = false;
            co_await setLocal(std::move(params));
            if (!self) co_return;
            if (m_deps.setRemoteAccessFlag) m_deps.setRemoteAccessFlag(module.mid, enable);
            co_return;
        }
        // Older firmware of this generation takes its token under "tokenm" and is sent reset true
        // in both directions. Disabling, for example, sends tokenm "local" with reset true.
        Json params = Json::object();
        if (enable) {
            const QString token = co_await m_deps.remote->v1_module_get_token_for_mqtt(module.mid);
            if (!self) co_return;
            params["tokenm"] = toStd(token);
        } else {
            params["tokenm"] = "local";
        }
        params["reset"] = true;
        co_await setLocal(std::move(params));
        if (!self) co_return;
        setNetworkCache(module, network);
    }
}

// Rethrowing is how the type behind an exception_ptr is found. C++ takes the first handler that
// matches, so the general std::exception handler has to stay below the specific ones. An AppError
// of kind Timeout gives "TimeoutError"; a null pointer or a type outside these handlers gives
// "Unknown".
QString ModuleAccess::failureKind(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const HttpError&) {
        return QStringLiteral("HttpError");
    } catch (const AppError& e) {
        return e.kind() == AppError::Kind::Timeout  ? QStringLiteral("TimeoutError")
               : e.kind() == AppError::Kind::Format ? QStringLiteral("FormatException")
                                                    : QStringLiteral("AppError");
    } catch (const std::exception&) {
        return QStringLiteral("Exception");
    } catch (...) {
    }
    return QStringLiteral("Unknown");
}

QCoro::Task<std::optional<QString>> ModuleAccess::readClaimCode(ModuleVM module) {
    const QString mid = module.mid;
    try {
        HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
        if (!http) throw AppError(QStringLiteral("No HTTP client"));
        RestService rest(*http, module.localIp.value_or(QString()), module.mid, module.name.value_or(module.mid),
                         m_deps.localAuth);
        const DeviceEnrollmentCredentials credentials = co_await rest.jrpc_enrollment_get();
        co_return credentials.claim;
    } catch (...) {
        // A missing HTTP client and a failed read end the same way, with this warning and no code,
        // so a caller cannot tell them apart by the result.
        LogA::w(QStringLiteral("Enrollment data unavailable for ") + mid + QStringLiteral(": ") +
                failureKind(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<ModuleEnrollmentStatus> ModuleAccess::enrollmentStatus(QString mid, QString claimCode) {
    // Since this is a coroutine, the exception is kept in the task and reaches the caller when it
    // awaits the result, not at the call itself.
    if (!m_deps.remote) throw AppError(QStringLiteral("No backend client"));
    co_return co_await m_deps.remote->v1_module_enrollment_status(std::move(mid), std::move(claimCode));
}

QCoro::Task<> ModuleAccess::claim(QString mid, QString claimCode) {
    if (!m_deps.remote) throw AppError(QStringLiteral("No backend client"));
    co_await m_deps.remote->v1_module_claim(std::move(mid), std::move(claimCode));
}

// Without a hideDevice callback this does nothing. The stored data is not touched, unlike in
// deleteLocalCache.
QCoro::Task<> ModuleAccess::hideLocal(ModuleVM module) {
    // The device list's change rebuilds the module list.
    if (m_deps.hideDevice) co_await m_deps.hideDevice(module.mid, registryConfig(module), module.localIp);
}

QCoro::Task<> ModuleAccess::deleteLocalCache(QString mid, std::optional<QString> ip, bool hide,
                                             std::optional<ConfigM> config) {
    // Only documents whose "mid" is exactly this module's go; module passwords stay, and so
    // do the module's home locations, which the account holds for every computer.
    if (m_deps.configs) m_deps.configs->delete_by_id(mid);
    // Stores that were not supplied are skipped one by one, so the others are still cleared. There
    // is no suspension until the device-list call at the end, so these deletions run in one go.
    if (m_deps.states) m_deps.states->delete_by_id(mid);
    if (m_deps.data) m_deps.data->delete_by_mid(mid);
    if (m_deps.dashboard) m_deps.dashboard->removeDevice(mid);
    if (m_deps.homeLocations) m_deps.homeLocations->removeDeviceLocally(mid);
    // The device-list entry goes last, when the stored documents are already deleted. The
    // configuration and address are used only when hiding. If hiding was asked for but no
    // hideDevice callback exists, the entry stays as it is rather than being removed.
    if (hide && m_deps.hideDevice) co_await m_deps.hideDevice(mid, std::move(config), std::move(ip));
    else if (!hide && m_deps.removeDevice) co_await m_deps.removeDevice(mid);
}

}  // namespace halvo::commands
