#pragma once
// The requests a module screen sends straight to a module's local address: reading its
// local configuration within a time limit, and setting its clock to this computer's.
#include "core/module/LConfigM.h"
#include "core/module/ModuleVM.h"
#include "net/http/HttpClientSource.h"

#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class LocalAuthHooks;

class ModuleLocalCalls {
public:
    ModuleLocalCalls(HttpClientSource http, LocalAuthHooks* auth) : m_http(std::move(http)), m_auth(auth) {}

    // "lconfig.get" at the module's local address; none on any failure or after the limit.
    QCoro::Task<std::optional<LConfigM>> readLocalConfig(ModuleVM module, std::chrono::milliseconds limit) const;
    // "time.set" with the current time; throws when the module has no local address, does
    // not answer, or refuses.
    QCoro::Task<> setTime(ModuleVM module) const;

private:
    HttpClientSource m_http;
    LocalAuthHooks* m_auth;
};

}  // namespace halvo
