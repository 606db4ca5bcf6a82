#pragma once
// The client of a module's local HTTP JSON-RPC endpoint ("/api/rpc"). One short-lived
// object per use, bound to one module address: it posts a request with the module's
// local token and, on a 401, unlocks the module once and repeats the request.
//
// Module request bodies carry passwords, tokens and assertions, so every one is kept out
// of the log. Only the headers named here reach a module; the backend's token never does.
#include "core/json/Json.h"
#include "core/module/ConfigM.h"
#include "core/module/LConfigM.h"
#include "core/module/WifiNetworkM.h"
#include "net/http/HttpClient.h"

#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

// What the local HTTP client needs of module authentication (local tokens and the
// password prompt), implemented by the local authentication service.
class LocalAuthHooks {
public:
    virtual ~LocalAuthHooks() = default;
    // The headers a request to this module carries at this moment (the local token).
    virtual QList<HttpHeader> headersForHost(const QString& address, const std::optional<QString>& authId) = 0;
    // Forgets the stored token, tries saved passwords, else asks the user; true when the
    // module was unlocked.
    virtual QCoro::Task<bool> unlock(QString address, std::optional<QString> authId,
                                     std::optional<QString> authLabel) = 0;
};

struct DeviceEnrollmentCredentials {
    QString claim;  // exactly 10 characters
};

class RestService {
public:
    static inline const QString kUnsetAddress = QStringLiteral("(IP unset)");
    static inline const QString kHotspotAddress = QStringLiteral("192.168.4.1");

    RestService(HttpClient& http, QString address, std::optional<QString> authId = std::nullopt,
                std::optional<QString> authLabel = std::nullopt, LocalAuthHooks* auth = nullptr);

    const QString& address() const { return m_address; }
    // "http://" + address + "/api/rpc"; an address may carry ":port". Invalid when the
    // address cannot be a host.
    QUrl rpcUrl() const { return rpcUrlFor(m_address); }
    static QUrl rpcUrlFor(const QString& address);

    // Posts the request and returns the reply body as the module sent it (a JSON object).
    // HTTP errors reach the caller after at most one unlock and retry. A timeout bounds
    // both the connect and the receive phase of each attempt.
    QCoro::Task<Json> jrpc_post(Json request, bool promptOnUnauthorized = true,
                                std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<DeviceEnrollmentCredentials> jrpc_enrollment_get();

    // Requests that only ever go over the local link, all with the password prompt
    // allowed. The two setters fail when the module's reply reports a failure, so a
    // refused change never looks saved.
    QCoro::Task<> jrpc_time_set();
    QCoro::Task<LConfigM> jrpc_lconfig_get();
    QCoro::Task<> jrpc_lconfig_set(LConfigM config, std::optional<bool> reset = std::nullopt);
    // nullopt when the reply has no "params".
    QCoro::Task<std::optional<ConfigM>> jrpc_config_get();
    QCoro::Task<QList<WifiNetworkM>> jrpc_wifi_scan_sync();

private:
    HttpClient* m_http;
    QString m_address;
    std::optional<QString> m_authId;
    std::optional<QString> m_authLabel;
    LocalAuthHooks* m_auth;
};

}  // namespace halvo
