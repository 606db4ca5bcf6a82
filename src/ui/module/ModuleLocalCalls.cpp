/*
 * Sends single JSON-RPC requests to one module through a RestService that lives only as long as
 * the call. Both calls take the module by value, so the coroutine frame keeps its data across the
 * wait. The read turns a failure into nullopt and logs it, while setting the clock lets the
 * exception reach the caller.
 */
#include "ui/module/ModuleLocalCalls.h"

#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/jrpc/JRPC.h"
#include "net/local/RestService.h"

namespace halvo {

namespace {
// The module's local address, or a failure that says there is none.
QString localAddressOf(const ModuleVM& module) {
    if (!module.hasLocalIp()) throw AppError(QStringLiteral("The module has no local address"));
    return *module.localIp;
}
}  // namespace

QCoro::Task<std::optional<LConfigM>> ModuleLocalCalls::readLocalConfig(ModuleVM module,
                                                                      std::chrono::milliseconds limit) const {
    try {
        HttpClient* http = m_http ? m_http() : nullptr;
        if (!http) co_return std::nullopt;
        // localAddressOf() throws inside the try block, so a module without an address also ends
        // as nullopt here.
        RestService rest(*http, localAddressOf(module), module.mid, module.name.value_or(module.mid), m_auth);
        const Json reply = co_await rest.jrpc_post(JRPC::lconfig_get(), true, limit);
        // A reply without a "params" object counts as no configuration.
        const Json* params = json::find(reply, "params");
        if (!params || !params->is_object()) co_return std::nullopt;
        co_return LConfigM::fromMap(*params);
    } catch (...) {
        LogA::w(QStringLiteral("local configuration not read"), errorText(std::current_exception()));
        co_return std::nullopt;
    }
}

QCoro::Task<> ModuleLocalCalls::setTime(ModuleVM module) const {
    HttpClient* http = m_http ? m_http() : nullptr;
    if (!http) throw AppError(QStringLiteral("No HTTP client"));
    RestService rest(*http, localAddressOf(module), module.mid, module.name.value_or(module.mid), m_auth);
    co_await rest.jrpc_time_set();
}

}  // namespace halvo
