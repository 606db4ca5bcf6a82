/*
 * Turns taps on an output or on the security system into module requests and mirrors accepted
 * changes in the stored state. A tap asks for the opposite of the state in the ModuleVM it was
 * given, and a long tap asks for a duration first. Both end in one switch routine that refuses
 * locked outputs, handles demo mode and picks the road by protocol generation. Handlers may be
 * destroyed while a request is out, so a QPointer is tested after an await before m_deps is used
 * again.
 */
#include "net/commands/Handlers.h"

#include "net/commands/Commands.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "net/router/PacketRouter.h"
#include "net/rpc/RpcReply.h"
#include "store/StateDao.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

namespace {
constexpr std::chrono::seconds kSwitchErrorNotice{20};

bool localSocketConnected(const ModuleVM& m) { return m.localStatus == WSReconnectStatus::connected; }
}  // namespace

Handlers::Handlers(HandlersDeps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    // This must run before Commands is built, because Commands takes its own copy of the
    // dependencies and would miss a text function set later. The lambda captures the ui pointer,
    // not this, so the copy does not depend on Handlers, but the UI object must outlive it.
    if (!m_deps.failureText && m_deps.ui)
        m_deps.failureText = [ui = m_deps.ui](std::exception_ptr e) { return ui->errorMessage(e); };
    m_commands = new Commands(m_deps, this);
}

bool Handlers::_rpc_result_ok(const std::optional<Json>& reply) { return rpcResultOk(reply); }

SendOptions Handlers::sendOptionsFor(const ModuleVM& module) { return CommandRoad::sendOptionsFor(module); }

// The address is copied whenever the module has one, while sendOptionsFor copies it only when the
// local socket is connected. Here the connection status travels beside it.
LegacyModuleTarget Handlers::legacyTargetFor(const ModuleVM& module) {
    LegacyModuleTarget t;
    t.mid = module.mid;
    t.name = module.name.value_or(module.mid);
    t.localStatus = module.localStatus;
    if (module.hasLocalIp()) t.localIp = module.localIp;
    t.cloudAccessEnabled = module.isCloudAccessEnabled();
    return t;
}

// Either field equal to 1 is enough to lock the output.
bool Handlers::isLocked(const ModuleDOut& out) { return out.hd == 1 || out.ul == 1; }

void Handlers::patchOutput(const QString& mid, int64_t outputId, int state) {
    // Read, mark and write in one go: no packet can be stored in between.
    auto stored = m_deps.states->get(mid);
    // A module with no stored state is left alone: a patch never creates a state document.
    if (!stored) return;
    m_deps.states->set(m_deps.router->applyOptimisticOutputState(*stored, outputId, state));
}

QCoro::Task<> Handlers::onSwitchTap(ModuleVM module, int64_t outputId) {
    const auto out = module.getSwichById(outputId);
    if (!out) co_return;
    if (isLocked(*out)) {
        m_deps.ui->info(QString::fromLatin1(kLockedText));
        co_return;
    }
    // Any state other than 0 counts as on: 0 becomes 1, while 1 or 2 becomes 0.
    const int next = out->state == 0 ? 1 : 0;
    co_await _onSwitchCmdRaw(std::move(module), outputId, next);
}

QCoro::Task<> Handlers::onSwitchLongTap(ModuleVM module, int64_t outputId) {
    QPointer<Handlers> self(this);
    const auto duration = co_await m_deps.ui->pickDuration();
    // The sheet can stay open for long, so Handlers may be gone by now. A dismissed sheet and a
    // duration of zero or less send nothing.
    if (!self || !duration || duration->count() <= 0) co_return;
    co_await _onSwitchCmdRaw(std::move(module), outputId, 1, duration);
}

// Demo mode changes only the stored state; no request leaves the app.
void Handlers::_demoSwitchToggle(const ModuleVM& module, int64_t outputId, int state) {
    if (!m_deps.states->get(module.mid)) return;
    patchOutput(module.mid, outputId, state);
}

// The order matters: the lock is tested first so that it holds in demo mode too, and demo mode
// returns before a request is built. The lock is read from the ModuleVM passed in, not from the
// store. Generations other than 0 and 1 send nothing.
QCoro::Task<> Handlers::_onSwitchCmdRaw(ModuleVM module, int64_t outputId, int state,
                                        std::optional<std::chrono::microseconds> duration) {
    QPointer<Handlers> self(this);
    if (const auto out = module.getSwichById(outputId); out && isLocked(*out)) {
        m_deps.ui->info(QString::fromLatin1(kLockedText));
        co_return;
    }
    if (m_deps.isDemoMode && m_deps.isDemoMode()) {
        _demoSwitchToggle(module, outputId, state);
        co_return;
    }
    std::exception_ptr failure;
    try {
        // Whole seconds go on the wire; the builder truncates the duration.
        const Json request = JRPC::sw_set(outputId, state, duration);
        if (module.protocolGeneration == 0) {
            // With a local socket the command is posted to the module's address, and a post that
            // does not throw is enough to patch the store. Otherwise the legacy road carries it
            // and the store is not patched here.
            if (localSocketConnected(module)) {
                if (!module.localIp) throw AppError(QStringLiteral("Invalid module address"));
                co_await m_deps.localPost(*module.localIp, request);
                if (!self) co_return;
                patchOutput(module.mid, outputId, state);
            } else {
                co_await m_deps.sendOld(request, legacyTargetFor(module));
            }
            co_return;
        }
        if (module.protocolGeneration != 1) co_return;
        const auto reply = co_await m_deps.requests->send_v2(request, sendOptionsFor(module));
        if (!self) co_return;
        if (duration) co_return;
        if (!_rpc_result_ok(reply)) {
            m_deps.ui->errorNotice(QCoreApplication::translate("Handlers", "Error sending data"), kSwitchErrorNotice);
            co_return;
        }
        patchOutput(module.mid, outputId, state);
    } catch (...) {
        failure = std::current_exception();
    }
    // An exception from any road ends up here. If Handlers was destroyed during an await, m_deps
    // is gone with it, so the failure is dropped without a log line or notice.
    if (!failure || !self) co_return;
    LogA::e(QStringLiteral("switch command failed"), errorText(failure));
    m_deps.ui->errorNotice(m_deps.ui->errorMessage(failure), kSwitchErrorNotice);
}

QCoro::Task<> Handlers::on_security_system_state_tap(ModuleVM module, SSState target) {
    QPointer<Handlers> self(this);
    const Json request = JRPC::ss_state_set(target);
    if (module.protocolGeneration == 0) {
        // Started, not awaited: the legacy road answers nothing.
        m_deps.sendOld(request, legacyTargetFor(module));
        co_return;
    }
    std::exception_ptr failure;
    try {
        const auto reply = co_await m_deps.requests->send_v2(request, sendOptionsFor(module));
        if (!self || !reply) co_return;
        // The store is read and written in one go once the reply is here.
        if (auto stored = m_deps.states->get(module.mid)) {
            StateM state = *stored;
            const auto params = reply->find("params");
            if (params != reply->end() && params->is_object()) {
                // The module's own answer wins over the request: a "state" code that maps to a
                // known SSState is stored, otherwise the requested target is. A value that is not
                // an integer is treated like a missing one.
                std::optional<int64_t> code;
                if (auto s = params->find("state"); s != params->end() && s->is_number_integer())
                    code = s->get<int64_t>();
                state.sss = SSState::fromValue(code).value_or(target);
                std::optional<int64_t> runtime;
                if (auto r = params->find("runtime_state"); r != params->end() && r->is_number_integer())
                    runtime = r->get<int64_t>();
                state.ssr = SSRuntimeState::fromValue(runtime);
            } else {
                // A reply without a "params" object names no state, so the requested one is stored
                // with the runtime state set to idle.
                state.sss = target;
                state.ssr = SSRuntimeState(SSRuntimeState::idle);
            }
            m_deps.states->set(state);
        }
    } catch (const HttpError&) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    LogA::e(QStringLiteral("security state command failed"), errorText(failure));
    m_deps.ui->errorNotice(m_deps.ui->errorMessage(failure), kSwitchErrorNotice);
}

}  // namespace halvo
