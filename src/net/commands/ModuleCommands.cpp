// Commands on a module as a whole: output and input settings, local settings,
// cloud access, hiding, forgetting and deleting it, and its live status; and the renames
// from the rows of the legacy module screen.
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/CollectionEdit.h"
#include "net/commands/Commands.h"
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

namespace {
// Used for failures the user should have time to read: an HTTP error on the remote access switch,
// and a delete that left the module on the account.
constexpr std::chrono::seconds kHttpErrorNotice{20};

// Only the exact state connected counts. Every other reconnect state gives false, so a link still
// being set up is treated as no local link.
bool localConnected(const ModuleVM& m) { return m.localStatus == WSReconnectStatus::connected; }

}  // namespace

// ---- output and input settings -------------------------------------------------------------

QCoro::Task<bool> Handlers::on_dout_save(ModuleVM module, DoutM1 output) {
    // The handlers object can be destroyed while the save is awaited. The QPointer becomes null in
    // that case, so it must be tested after each co_await and before any member is touched.
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->outputs().saveOutput(std::move(module), std::move(output));
    // The && stops at a null self, so report is not called on a destroyed object. The result is
    // then false, even if the module took the save.
    co_return self && report(o, QCoreApplication::translate("Handlers", "Saved"));
}

QCoro::Task<bool> Handlers::on_din_save(ModuleVM module, DinM1 input) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->outputs().saveInput(std::move(module), std::move(input));
    co_return self && report(o, QCoreApplication::translate("Handlers", "Saved"));
}

QCoro::Task<bool> Handlers::on_lconfig_save(ModuleVM module, LConfigM config) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->moduleSettings().saveLocalConfig(std::move(module), std::move(config));
    if (!self) co_return false;
    // A failed save shows the general sending error and returns false. Success has its own text
    // because saveLocalConfig sends the configuration with a reset, so the module restarts.
    if (!o.ok) {
        errorSending();
        co_return false;
    }
    m_deps.ui->toast(QCoreApplication::translate("Handlers", "Saved, restarting..."), true);
    co_return true;
}

// ---- cloud access ----------------------------------------------------------------------------

QCoro::Task<> Handlers::onRemoteNetworkSet(ModuleVM module, bool enable) {
    QPointer<Handlers> self(this);
    // The id is copied first because module is moved into the call below, and the error log still
    // needs it afterwards.
    const QString mid = module.mid;
    std::exception_ptr failure;
    try {
        co_await m_commands->moduleAccess().switchRemoteAccess(std::move(module), enable);
    } catch (const HttpError&) {
        // Only the HTTP failure is held here, so that it can be logged and shown after the handler
        // and then rethrown as the same exception. The caller therefore still sees the switch fail
        // and must handle it.
        failure = std::current_exception();
    }
    // Other errors reach the caller as they are; HTTP failures are shown first.
    if (!failure) co_return;
    LogA::e(QStringLiteral("remote access not set for ") + mid, errorText(failure));
    // Without the handlers there is nobody to show the notice, but the log entry above and the
    // rethrow below still happen.
    if (self) m_deps.ui->errorNotice(m_deps.ui->errorMessage(failure), kHttpErrorNotice);
    std::rethrow_exception(failure);
}

// ---- delete, forget, hide --------------------------------------------------------------------

ConfigM Handlers::_moduleRegistryConfig(const ModuleVM& module) { return commands::ModuleAccess::registryConfig(module); }

// Runs in a fixed order: confirm, backend delete, local cache delete, notice. True means that the
// local copy was deleted, also when the backend refused; false means that the user declined or the
// handlers went away on the way.
QCoro::Task<bool> Handlers::onDeleteModuleRemote(ModuleVM module) {
    QPointer<Handlers> self(this);
    // A name that is missing or empty is replaced by the module id, so the question always has
    // something to call the module by.
    const QString name = module.name && !module.name->isEmpty() ? *module.name : module.mid;
    const QString question =
        QCoreApplication::translate("Handlers",
                                    "This will remove your remote access to %1 from VELTO servers and delete this "
                                    "device's local cache from this app. Restoring access may require being "
                                    "physically near the device and adding it again. Continue?")
            .arg(name);
    const bool confirmed = co_await m_deps.ui->confirm(question);
    if (!self || !confirmed) co_return false;
    bool remoteRemoved = true;
    // The backend is asked only when offline holds a value, whichever value that is. With none the
    // call is left out, remoteRemoved stays true and the plain "Deleted" notice follows.
    if (module.offline.has_value()) {
        // The local copy goes whatever the backend answers; the user is told when the
        // module stays on the account, so it is not taken for removed.
        try {
            // A missing client is thrown as an error so that it takes the same path as a failed
            // request: it is logged, remoteRemoved becomes false, and the local delete still runs.
            if (!m_deps.remote) throw AppError(QStringLiteral("No backend client"));
            co_await m_deps.remote->v1_module_delete(module.mid);
        } catch (...) {
            remoteRemoved = false;
            LogA::e(QStringLiteral("backend delete failed for ") + module.mid, errorText(std::current_exception()));
        }
        // This test stands outside the try block so that it covers both a finished and a failed
        // request. If the handlers are gone, the local cache is left as it is.
        if (!self) co_return false;
    }
    co_await _deleteModuleLocalCache(module, false);
    if (!self) co_return false;
    if (remoteRemoved) {
        m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Deleted"));
    } else {
        m_deps.ui->errorNotice(QCoreApplication::translate("Handlers",
                                                           "Deleted from this app, but remote access was not "
                                                           "removed from the servers."),
                               kHttpErrorNotice);
    }
    co_return true;
}

QCoro::Task<> Handlers::onForgetModuleLocal(ModuleVM module) {
    QPointer<Handlers> self(this);
    // The question is asked before anything is changed, so a declined or abandoned dialog leaves
    // the module as it was. The cache is then deleted with hide set to true, where
    // onDeleteModuleRemote passes false.
    const bool confirmed = co_await m_deps.ui->confirm(QCoreApplication::translate("Handlers", "Remove?"));
    if (!self || !confirmed) co_return;
    co_await _deleteModuleLocalCache(module, true);
    if (!self) co_return;
    m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Deleted"));
}

QCoro::Task<> Handlers::onHideModuleLocal(ModuleVM module) {
    QPointer<Handlers> self(this);
    co_await m_commands->moduleAccess().hideLocal(std::move(module));
    if (!self) co_return;
    m_deps.ui->snackbar(QCoreApplication::translate("Handlers", "Saved"));
}

QCoro::Task<> Handlers::_deleteModuleLocalCache(ModuleVM module, bool hide) {
    // Both delete paths come through here. The registry configuration is taken from the module
    // record and handed on with the id and address, because deleteModuleLocalCacheByMid has no
    // record to read it from.
    co_await deleteModuleLocalCacheByMid(module.localIp, hide, module.mid, _moduleRegistryConfig(module));
}

QCoro::Task<> Handlers::deleteModuleLocalCacheByMid(std::optional<QString> ip, bool hide, QString mid,
                                                    std::optional<ConfigM> config) {
    co_await m_commands->moduleAccess().deleteLocalCache(std::move(mid), std::move(ip), hide, std::move(config));
}

// ---- live status -----------------------------------------------------------------------------

QCoro::Task<bool> Handlers::status_get(ModuleVM module, bool localOnly, bool silent) {
    // Asks the module for its state map and stores it through the router. True is returned only
    // once the router has accepted the map. Exceptions are caught here and end as false, so
    // callers need only look at the result.
    QPointer<Handlers> self(this);
    try {
        SendOptions o;
        // The two flags choose the roads. For example, localOnly with no connected local link
        // makes both false, while a connected module with cloud access and localOnly false may use
        // either.
        o.allowLocal = localConnected(module);
        o.allowCloud = !localOnly && module.isCloudAccessEnabled();
        o.localIp = module.localIp;
        o.mid = module.mid;
        o.localAuthLabel = module.name.value_or(module.mid);
        // silent turns off the prompts of the request path as well as the error notice shown here,
        // which suits a refresh the user did not ask for.
        o.promptConnectionErrors = !silent;
        o.promptDeviceErrors = !silent;
        const auto reply = co_await m_deps.requests->send_v2(JRPC::status_get(), std::move(o));
        if (!self) co_return false;
        if (!_rpc_result_ok(reply)) {
            if (!silent) errorSending();
            co_return false;
        }
        // The reply is read only after the result test above has passed. Params that are missing
        // or not an object end the call with false and leave the stored state alone.
        const Json* params = json::find(*reply, "params");
        if (!params || !params->is_object()) co_return false;
        // The stored state is marked with the road it came by. The module record is this
        // coroutine's own copy, so localConnected gives the same answer here as when allowLocal
        // was set, whatever the link did in between.
        const bool isLocal =
            CommunicationService::resolvedResponseTransport(*reply, localConnected(module)) == ConfigTransport::local;
        if (!m_deps.router->storeIncomingStateMap(*params, isLocal, module.mid)) co_return false;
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
    // The output is looked up before the dialog opens, so an unknown id ends quietly. Its present
    // name and icon fill the dialog, and its hd and ul are needed again for the generation 1
    // request.
    const auto out = module.getSwichById(outputId);
    if (!out) co_return;
    const auto picked = co_await m_deps.ui->editNameAndIcon(out->name.value_or(QString()), out->icon);
    if (!self || !picked) co_return;
    try {
        if (!m_deps.configs || !m_deps.data || !m_deps.sendLocalFrame)
            throw AppError(QStringLiteral("No module store"));
        if (module.protocolGeneration == 0) {
            // For generation 0 the output id is used as the position in the stored relay list.
            // With four relays the ids 0 to 3 pass, while -1 and 4 throw and end in the error
            // toast.
            const auto config = m_deps.configs->getByMid(module.mid);
            if (!config || !config->relays || outputId < 0 || outputId >= config->relays->size())
                throw AppError(QStringLiteral("no stored output at this position"));
            // The relay is a full copy of the stored one with only name and icon replaced, so the
            // frame carries its other values unchanged. The stored configuration is not written
            // here.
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
        // hd and ul are carried over from the output as it was, so that the document sent does not
        // drop them when only the name and icon were edited.
        doc.hd = out->hd;
        doc.ul = out->ul;
        co_await m_deps.requests->send_v2(JRPC::dout_upsert(doc), sendOptionsFor(module));
        if (!self) co_return;
        // The list is read back from the module after the change, and the store is updated from
        // that answer, not from the values typed in the dialog.
        const auto reply = co_await m_deps.requests->send_v2(JRPC::douts_getAll(), sendOptionsFor(module));
        if (!self || !reply) co_return;
        const Json* params = json::find(*reply, "params");
        // Only this module's output list is stored from the answer.
        if (params && params->is_object() && midText(*params) == module.mid &&
            json::scalarText(json::find(*params, "t")) == QLatin1String(collection::Douts)) {
            m_deps.data->set(*params);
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
        // An input is renamed from the stored configuration too, with its id as the position in
        // the input list. An id below 0 or at the list's size throws and is reported by the
        // handler below.
        const auto config = m_deps.configs->getByMid(module.mid);
        if (!config || !config->inputs || inputId < 0 || inputId >= config->inputs->size())
            throw AppError(QStringLiteral("no stored input at this position"));
        InputM input = config->inputs->at(inputId);
        input.name = picked->name;
        input.icon = picked->icon;
        // The link is tested just before the frame is sent, since it goes over the local socket
        // only. Without a connected link the user gets a toast and the new name is not kept.
        if (!localConnected(module)) {
            m_deps.ui->toast(QCoreApplication::translate("Handlers", "Unable to send data to module"), false);
            co_return;
        }
        m_deps.sendLocalFrame(module.mid, JRPC::din_set(inputId, input));
    } catch (...) {
        LogA::e(QStringLiteral("input rename failed"), errorText(std::current_exception()));
        // No self test is needed here: the try block does not await anything, so the object
        // checked after the dialog cannot have gone away in between.
        m_deps.ui->toast(QCoreApplication::translate("Handlers", "Error sending data"), false);
    }
}

}  // namespace halvo
