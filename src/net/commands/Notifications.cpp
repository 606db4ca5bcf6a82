/*
 * Passes alert, credit and event history calls on to the backend client and hands its replies back
 * unchanged. Each backend call goes through remote(), which makes sure there is a client; the
 * module's own SIM alerts get a separate transport instead.
 */
#include "net/commands/Notifications.h"

#include "core/util/AppError.h"
#include "net/notify/DirectNotifService.h"
#include "net/rpc/RPC_Remote_Service.h"

namespace halvo::commands {

// Called inside the coroutines, so a missing client reaches the caller as an exception when the
// task is awaited.
RPC_Remote_Service& Notifications::remote() const {
    if (!m_deps.remote) throw AppError(QStringLiteral("No backend client"), AppError::Kind::NotConnected);
    return *m_deps.remote;
}

QCoro::Task<Json> Notifications::notifGetAll(QString mid) { co_return co_await remote().v1_notif_getall(mid); }

QCoro::Task<Json> Notifications::notifSet(QString mid, QString type, QString method, bool value) {
    co_return co_await remote().v1_notif_set(mid, type, method, value);
}

QCoro::Task<std::optional<Json>> Notifications::creditGet(QString mid) { co_return co_await remote().credit_get(mid); }

QCoro::Task<Json> Notifications::moduleGet(QString mid) { co_return co_await remote().v1_module_get(mid); }

QCoro::Task<Json> Notifications::notifUserSet(QString mid, Json values) {
    co_return co_await remote().v1_module_notif_user_set(mid, std::move(values));
}

QCoro::Task<Json> Notifications::moduleEvents(QString mid) { co_return co_await remote().v1_module_get_events(mid); }

std::unique_ptr<DirectNotifTransport> Notifications::directTransport() const {
    HttpClient* http = m_deps.http ? m_deps.http() : nullptr;
    // Null means that no transport can be built now; callers must test for it before use.
    if (!m_deps.requests || !http) return nullptr;
    return std::make_unique<AppDirectNotifTransport>(*m_deps.requests, *http, m_deps.localAuth);
}

}  // namespace halvo::commands
