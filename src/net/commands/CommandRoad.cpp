#include "net/commands/CommandRoad.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/hub/IModuleRequests.h"
#include "net/rpc/ReplyError.h"
#include "net/rpc/RpcReply.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

SendOptions CommandRoad::sendOptionsFor(const ModuleVM& module) {
    SendOptions o;
    o.allowLocal = module.localStatus == WSReconnectStatus::connected;
    o.allowCloud = module.isCloudAccessEnabled();
    if (o.allowLocal) o.localIp = module.localIp;
    o.mid = module.mid;
    o.localAuthLabel = module.name.value_or(module.mid);
    return o;
}

QString CommandRoad::errorSendingText() { return QCoreApplication::translate("Handlers", "Error sending data"); }

QCoro::Task<Outcome> CommandRoad::send(ModuleVM module, Json request) {
    QPointer<CommandRoad> self(this);
    std::optional<Json> reply;
    try {
        if (!m_deps.requests) throw AppError(QStringLiteral("No request road"));
        reply = co_await m_deps.requests->send_v2(std::move(request), sendOptionsFor(module));
    } catch (...) {
        LogA::e(QStringLiteral("module request failed"), errorText(std::current_exception()));
        reply.reset();
    }
    // No reply at all is "Error sending data" here: the request road has already said why
    // it could not send ("Connection error"). An error reply, the local time-out answer and
    // the offline answer are failures too, with the module's own text when it gives one.
    if (!reply || reply->is_null()) co_return Outcome::failure(errorSendingText(), reply);
    if (!rpcResultOk(reply)) co_return Outcome::failure(replyFailureText(reply, errorSendingText()), reply);
    co_return Outcome::success(std::move(reply));
}

QCoro::Task<Outcome> CommandRoad::sendAndPatch(ModuleVM module, Json request, std::function<bool()> patch) {
    QPointer<CommandRoad> self(this);
    const QString mid = module.mid;
    Outcome delivered = co_await send(std::move(module), std::move(request));
    if (!self) co_return delivered;
    co_return patchStore(mid, std::move(delivered), patch);
}

Outcome CommandRoad::patchStore(const QString& mid, Outcome delivered, const std::function<bool()>& patch) {
    if (!delivered.ok || !patch) return delivered;
    try {
        if (!m_deps.data) throw AppError(QStringLiteral("No module store"));
        // Whatever it wrote reaches the screens through the store's change events.
        (void)patch();
    } catch (...) {
        LogA::e(QStringLiteral("stored collection not updated for ") + mid, errorText(std::current_exception()));
        return Outcome::failure(errorSendingText(), std::move(delivered.reply));
    }
    return delivered;
}

}  // namespace halvo
