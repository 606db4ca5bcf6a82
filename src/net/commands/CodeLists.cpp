/*
 * Fetches the stored IR and raw RF code lists with a single request each and folds thrown errors,
 * missing replies and error replies into one Outcome. The two public reads differ only in the
 * request and the roads they permit; the shared coroutine does the rest.
 */
#include "net/commands/CodeLists.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/CommandRoad.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/ReplyError.h"

namespace halvo::commands {

namespace {

QCoro::Task<Outcome> readCodeList(IModuleRequests* requests, Json request, SendOptions o) {
    std::optional<Json> reply;
    try {
        if (!requests) throw AppError(QStringLiteral("No request road"));
        // Tested before o is moved into send_v2; with both roads closed no request goes out.
        if (!o.allowLocal && !o.allowCloud) co_return Outcome::failure(connectionErrorText());
        reply = co_await requests->send_v2(std::move(request), std::move(o));
    } catch (...) {
        LogA::w(QStringLiteral("code list read failed: ") + errorText(std::current_exception()));
        reply.reset();
    }
    if (!reply) co_return Outcome::failure(connectionErrorText());
    if (const std::optional<QString> error = replyErrorText(*reply)) co_return Outcome::failure(*error, reply);
    co_return Outcome::success(std::move(reply));
}

}  // namespace

QCoro::Task<Outcome> readIrCodes(IModuleRequests* requests, ModuleVM module) {
    co_return co_await readCodeList(requests, JRPC::ir_codes_get_all(), CommandRoad::sendOptionsFor(module));
}

QCoro::Task<Outcome> readRfCodes(IModuleRequests* requests, ModuleVM module) {
    SendOptions o = CommandRoad::sendOptionsFor(module);
    // For a module reachable only through the cloud this closes the last road, so readCodeList
    // ends with the connection error.
    o.allowCloud = false;
    co_return co_await readCodeList(requests, JRPC::rf_codes_get_all(), std::move(o));
}

}  // namespace halvo::commands
