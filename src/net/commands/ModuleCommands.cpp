// Commands on a module as a whole: its screens, output and input settings, local settings,
// cloud access, hiding, forgetting and deleting it, and its live status; and the renames
// from the rows of the legacy module screen.
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/CollectionEdit.h"
#include "net/commands/Handlers.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "net/local/RestService.h"
#include "net/router/PacketRouter.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/rpc/RpcReply.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/StateDao.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

namespace edit = collection_edit;

namespace {
constexpr std::chrono::seconds kHttpErrorNotice{20};
// Cloud access of current modules from this firmware on is one "rc" switch.
const QString kRemoteSwitchFirmware = QStringLiteral("4.03+100");

bool localConnected(const ModuleVM& m) { return m.localStatus == WSReconnectStatus::connected; }

// Replaces the stored item with the same "i" (never the one at that position). False when
// the list holds no such item.
template <DocumentItem T>
bool replaceSameId(QList<T>& items, const T& item) {
    for (T& existing : items) {
        if (existing.id == item.id) {
            existing = item;
            return true;
        }
    }
    return false;
}
}  // namespace

// ---- screens -----------------------------------------------------------------------------

QCoro::Task<> Handlers::onModuleTap(ModuleVM module) {
    QPointer<Handlers> self(this);
    if (module.protocolGeneration == 0) {
        std::function<void()> settings = [self, module] {
            if (self) self->onModuleSettingsTap(module);
        };
        co_await m_deps.ui->openModuleScreen(module, std::move(settings));
    } else if (module.protocolGeneration == 1) {
        co_await m_deps.ui->openModuleScreen(module, {});
    }
    if (!self) co_return;
    if (m_deps.refresh) m_deps.refresh();
}

QCoro::Task<> Handlers::onModuleSettingsTap(ModuleVM module) {
    QPointer<Handlers> self(this);
    std::optional<ConfigM> config;
    try {
        if (!m_deps.configs || !m_deps.data) throw AppError(QStringLiteral("No module store"));
        if (module.protocolGeneration == 0) {
            config = m_deps.configs->getByMid(module.mid);
        } else if (module.protocolGeneration == 1) {
            const QList<ConfigM> found = m_deps.data->queryConfigs(module.mid);
            if (!found.isEmpty()) config = found.first();
        }
    } catch (...) {
        // An unreadable stored configuration opens the form without one.
        LogA::w(QStringLiteral("stored configuration unreadable for ") + module.mid,
                errorText(std::current_exception()));
    }
    const auto result = co_await m_deps.ui->openModuleSettings(module, config);
    if (!self) co_return;
    LogA::d(QStringLiteral("module settings closed: ") + result.value_or(QStringLiteral("null")));
}

// ---- output and input settings -------------------------------------------------------------

QCoro::Task<> Handlers::on_dout_save(ModuleVM module, DoutM1 output) {
    const QString mid = module.mid;
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("output saved"), {}};
    e.patch = [data = m_deps.data, mid, output] {
        return edit::patch<DoutM1>(*data, collection::Douts, mid, edit::Missing::skip, [&](QList<DoutM1>& items) {
            if (!replaceSameId(items, output)) throw AppError(QStringLiteral("no stored output with this id"));
        });
    };
    e.recompute = false;
    e.closeScreen = true;
    co_await runEdit(std::move(module), JRPC::dout_upsert(output), std::move(e));
}

QCoro::Task<> Handlers::on_din_save(ModuleVM module, DinM1 input) {
    const QString mid = module.mid;
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("input saved"), {}};
    e.patch = [data = m_deps.data, mid, input] {
        return edit::patch<DinM1>(*data, collection::Dins, mid, edit::Missing::skip, [&](QList<DinM1>& items) {
            // Inputs compare by their settings, so the id is matched here explicitly.
            for (DinM1& existing : items) {
                if (existing.id == input.id) {
                    existing = input;
                    return;
                }
            }
            throw AppError(QStringLiteral("no stored input with this id"));
        });
    };
    e.recompute = false;
    e.closeScreen = true;
    co_await runEdit(std::move(module), JRPC::din_upsert(input), std::move(e));
}

QCoro::Task<> Handlers::on_lconfig_save(ModuleVM module, LConfigM config) {
    QPointer<Handlers> self(this);
    const auto reply = co_await sendChecked(module, JRPC::lconfig_set(config, true));
    if (!self || !reply) co_return;
    m_deps.ui->toast(QCoreApplication::translate("Handlers", "Saved, restarting..."), true);
    m_deps.ui->closeCurrentScreen();
}

// ---- cloud access ----------------------------------------------------------------------------

void Handlers::setNetworkCache(const ModuleVM& module, NetworkConnection_t network) {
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
    changed(module.mid, true);
}

QCoro::Task<> Handlers::onRemoteNetworkSet(ModuleVM module, bool enable) {
    QPointer<Handlers> self(this);
    LogA::i(QStringLiteral("setting remote access of %1 to %2").arg(module.mid, QLatin1String(enable ? "on" : "off")));
    std::exception_ptr failure;
    try {
        const auto address = ModuleVM::_usableIp(module.localIp);
        if (!address) throw AppError(QStringLiteral("Invalid module address"));
        HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
        if (!http || !m_deps.remote) throw AppError(QStringLiteral("No HTTP client"));
        RestService rest(*http, *address, module.mid, module.name.value_or(module.mid), m_deps.localAuth);

        // Whatever answers at that address must prove to be this module before it gets any
        // setting, least of all the cloud token.
        const auto config = co_await rest.jrpc_config_get();
        if (!self) co_return;
        if (!config || config->mid != module.mid) {
            LogA::w(
                QStringLiteral("module at %1 did not answer as %2; remote access not sent").arg(*address, module.mid));
            throw AppError(QStringLiteral("Another module answered at %1").arg(*address));
        }

        // Sends lconfig.set and fails on a reply that does not pass the reply test.
        const auto setLocal = [&rest](Json params) -> QCoro::Task<> {
            const Json reply = co_await rest.jrpc_post(JRPC::request("lconfig.set", std::move(params)));
            if (!rpcResultOk(reply)) throw AppError(QStringLiteral("The module refused the setting"));
        };
        const NetworkConnection_t network = enable ? NetworkConnection_t::Local_Remote : NetworkConnection_t::Local;
        if (module.protocolGeneration == 0) {
            Json params = Json::object();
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
            if (module.v && module.firmwareAtLeast(kRemoteSwitchFirmware)) {
                Json params = Json::object();
                params["rc"] = enable ? 2 : 1;
                params["reset"] = false;
                co_await setLocal(std::move(params));
                if (!self) co_return;
                if (m_deps.setRemoteAccessFlag) m_deps.setRemoteAccessFlag(module.mid, enable);
                co_return;
            }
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
    } catch (const HttpError&) {
        failure = std::current_exception();
    }
    // Other errors reach the caller as they are; HTTP failures are shown first.
    if (!failure) co_return;
    LogA::e(QStringLiteral("remote access not set for ") + module.mid, errorText(failure));
    if (self) m_deps.ui->errorNotice(m_deps.ui->errorMessage(failure), kHttpErrorNotice);
    std::rethrow_exception(failure);
}

// ---- delete, forget, hide --------------------------------------------------------------------

ConfigM Handlers::_moduleRegistryConfig(const ModuleVM& module) {
    ConfigM c;
    c.mid = module.mid;
    c.type = module.type.code;
    c.part_number = module.pn;
    c.nodeName = module.name;
    c.v = module.v;
    c.hv = module.hv;
    return c;
}

QCoro::Task<bool> Handlers::onDeleteModuleRemote(ModuleVM module) {
    QPointer<Handlers> self(this);
    const QString name = module.name && !module.name->isEmpty() ? *module.name : module.mid;
    const QString question =
        QCoreApplication::translate("Handlers",
                                    "This will remove your remote access to %1 from VELTO servers and delete this "
                                    "device's local cache from this app. Restoring access may require being "
                                    "physically near the device and adding it again. Continue?")
            .arg(name);
    const bool confirmed = co_await m_deps.ui->confirm(question);
    if (!self || !confirmed) co_return false;
    if (module.offline.has_value()) {
        if (!m_deps.remote) throw AppError(QStringLiteral("No backend client"));
        try {
            co_await m_deps.remote->v1_module_delete(module.mid);
        } catch (const HttpError& e) {
            // The local copy goes anyway: the backend can be told again later.
            LogA::e(QStringLiteral("backend delete failed for ") + module.mid, errorText(e));
        }
        if (!self) co_return false;
    }
    co_await _deleteModuleLocalCache(module, false);
    if (!self) co_return false;
    m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Deleted"));
    co_return true;
}

QCoro::Task<> Handlers::onForgetModuleLocal(ModuleVM module) {
    QPointer<Handlers> self(this);
    const bool confirmed = co_await m_deps.ui->confirm(QCoreApplication::translate("Handlers", "Remove?"));
    if (!self || !confirmed) co_return;
    co_await _deleteModuleLocalCache(module, true);
    if (!self) co_return;
    m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Deleted"));
}

QCoro::Task<> Handlers::onHideModuleLocal(ModuleVM module) {
    QPointer<Handlers> self(this);
    if (m_deps.hideDevice) co_await m_deps.hideDevice(module.mid, _moduleRegistryConfig(module), module.localIp);
    if (!self) co_return;
    changed(module.mid, true);
    m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Saved"));
}

QCoro::Task<> Handlers::_deleteModuleLocalCache(ModuleVM module, bool hide) {
    co_await deleteModuleLocalCacheByMid(module.localIp, hide, module.mid, _moduleRegistryConfig(module));
}

QCoro::Task<> Handlers::deleteModuleLocalCacheByMid(std::optional<QString> ip, bool hide, QString mid,
                                                    std::optional<ConfigM> config) {
    QPointer<Handlers> self(this);
    // Only documents whose "mid" is exactly this module's go; module passwords stay.
    if (m_deps.configs) m_deps.configs->delete_by_id(mid);
    if (m_deps.states) m_deps.states->delete_by_id(mid);
    if (m_deps.data) m_deps.data->delete_by_mid(mid);
    if (m_deps.dashboard) m_deps.dashboard->removeDevice(mid);
    if (m_deps.homeLocations) m_deps.homeLocations->removeDevice(mid);
    if (hide && m_deps.hideDevice) co_await m_deps.hideDevice(mid, std::move(config), std::move(ip));
    else if (!hide && m_deps.removeDevice) co_await m_deps.removeDevice(mid);
    if (!self) co_return;
    changed(mid, true);
}

// ---- live status -----------------------------------------------------------------------------

QCoro::Task<bool> Handlers::status_get(ModuleVM module, bool localOnly, bool silent) {
    QPointer<Handlers> self(this);
    try {
        SendOptions o;
        o.allowLocal = localConnected(module);
        o.allowCloud = !localOnly && module.isCloudAccessEnabled();
        o.localIp = module.localIp;
        o.mid = module.mid;
        o.localAuthLabel = module.name.value_or(module.mid);
        o.promptConnectionErrors = !silent;
        o.promptDeviceErrors = !silent;
        const auto reply = co_await m_deps.requests->send_v2(JRPC::status_get(), std::move(o));
        if (!self) co_return false;
        if (!_rpc_result_ok(reply)) {
            if (!silent) errorSending();
            co_return false;
        }
        const Json* params = json::find(*reply, "params");
        if (!params || !params->is_object()) co_return false;
        const bool isLocal =
            CommunicationService::resolvedResponseTransport(*reply, localConnected(module)) == ConfigTransport::local;
        if (!m_deps.router->storeIncomingStateMap(*params, isLocal, module.mid)) co_return false;
        changed(module.mid, true);
        co_return true;
    } catch (...) {
        LogA::w(QStringLiteral("status_get failed: ") + errorText(std::current_exception()));
    }
    if (self && !silent) errorSending();
    co_return false;
}

// ---- renames from the legacy module screen ---------------------------------------------------

QCoro::Task<> Handlers::onSubmoduleOutputLongTap(ModuleVM module, int64_t outputId) {
    QPointer<Handlers> self(this);
    const auto out = module.getSwichById(outputId);
    if (!out) co_return;
    const auto picked = co_await m_deps.ui->editNameAndIcon(out->name.value_or(QString()), out->icon);
    if (!self || !picked) co_return;
    try {
        if (!m_deps.configs || !m_deps.data || !m_deps.sendLocalFrame)
            throw AppError(QStringLiteral("No module store"));
        if (module.protocolGeneration == 0) {
            const auto config = m_deps.configs->getByMid(module.mid);
            if (!config || !config->relays || outputId < 0 || outputId >= config->relays->size())
                throw AppError(QStringLiteral("no stored output at this position"));
            RelayM relay = config->relays->at(outputId);
            relay.name = picked->name;
            relay.icon = picked->icon;
            if (!localConnected(module)) co_return;
            m_deps.sendLocalFrame(module.mid, JRPC::dout_set(outputId, relay));
            co_return;
        }
        if (module.protocolGeneration != 1) co_return;
        DoutM1 doc;
        doc.id = outputId;
        doc.name = picked->name;
        doc.icon = picked->icon;
        doc.hd = out->hd;
        doc.ul = out->ul;
        co_await m_deps.requests->send_v2(JRPC::dout_upsert(doc), sendOptionsFor(module));
        if (!self) co_return;
        const auto reply = co_await m_deps.requests->send_v2(JRPC::douts_getAll(), sendOptionsFor(module));
        if (!self || !reply) co_return;
        const Json* params = json::find(*reply, "params");
        // Only this module's output list is stored from the answer.
        if (params && params->is_object() && midText(*params) == module.mid &&
            json::scalarText(json::find(*params, "t")) == QLatin1String(collection::Douts)) {
            m_deps.data->set(*params);
            changed(module.mid, true);
        } else {
            LogA::w(QStringLiteral("output list answer not for %1 ignored").arg(module.mid));
        }
    } catch (...) {
        LogA::e(QStringLiteral("output rename failed"), errorText(std::current_exception()));
        if (self) m_deps.ui->toast(QCoreApplication::translate("Handlers", "Error sending data"), false);
    }
}

QCoro::Task<> Handlers::onSubmoduleInputLongTap(ModuleVM module, int64_t inputId) {
    QPointer<Handlers> self(this);
    const ModuleDIn* in = module.getDinById(inputId);
    if (!in) co_return;
    const auto picked = co_await m_deps.ui->editNameAndIcon(in->name.value_or(QString()), in->icon);
    if (!self || !picked) co_return;
    try {
        if (!m_deps.configs || !m_deps.sendLocalFrame) throw AppError(QStringLiteral("No module store"));
        const auto config = m_deps.configs->getByMid(module.mid);
        if (!config || !config->inputs || inputId < 0 || inputId >= config->inputs->size())
            throw AppError(QStringLiteral("no stored input at this position"));
        InputM input = config->inputs->at(inputId);
        input.name = picked->name;
        input.icon = picked->icon;
        if (!localConnected(module)) {
            m_deps.ui->toast(QCoreApplication::translate("Handlers", "Unable to send data to module"), false);
            co_return;
        }
        m_deps.sendLocalFrame(module.mid, JRPC::din_set(inputId, input));
    } catch (...) {
        LogA::e(QStringLiteral("input rename failed"), errorText(std::current_exception()));
        m_deps.ui->toast(QCoreApplication::translate("Handlers", "Error sending data"), false);
    }
}

}  // namespace halvo
