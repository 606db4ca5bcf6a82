/*
 * Puts the account's Authorization header on requests to the backend and picks up a replacement
 * token from its replies. Both hooks first ask isBackendRequest, which compares the URL with the
 * server URL read at that moment. They reach the account object through a QPointer: once it is
 * gone, backend requests go out without the header and a new token is dropped.
 */
#include "app/account/AuthHttpInterceptor.h"

#include "app/account/Auth.h"
#include "core/log/LogA.h"
#include "store/ServerUrl.h"

namespace halvo {

namespace {
int effectivePort(const QUrl& u) {
    const QString scheme = u.scheme().toLower();
    return u.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}
}  // namespace

AuthHttpInterceptor::AuthHttpInterceptor(QPointer<Auth> auth, std::function<QString()> serverUrl)
    : m_auth(std::move(auth)), m_serverUrl(std::move(serverUrl)) {
    if (!m_serverUrl) m_serverUrl = [] { return server_url(); };
}

bool AuthHttpInterceptor::isBackendRequest(const QUrl& url) const {
    const QUrl base(m_serverUrl());
    if (!base.isValid() || base.host().isEmpty() || !url.isValid()) return false;
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && effectivePort(url) == effectivePort(base);
}

QByteArray AuthHttpInterceptor::authorizationValue(const QString& trimmedToken) {
    if (trimmedToken.startsWith(QLatin1String("bearer "), Qt::CaseInsensitive)) return trimmedToken.toUtf8();
    return QByteArrayLiteral("Bearer ") + trimmedToken.toUtf8();
}

void AuthHttpInterceptor::onRequest(HttpRequest& request) {
    if (isBackendRequest(request.url)) {
        const std::optional<QString> token = m_auth ? m_auth->backendToken() : std::nullopt;
        // Without a token, a header that was set earlier is taken off too, so demo and offline
        // mode send none to the backend.
        if (token) request.setHeader("Authorization", authorizationValue(*token));
        else request.removeHeader("Authorization");
    }
    HttpInterceptor::onRequest(request);
}

void AuthHttpInterceptor::onResponse(const HttpRequest& request, const HttpResponse& response) {
    if (isBackendRequest(request.url)) {
        if (const std::optional<QByteArray> fresh = response.header("newToken")) {
            const QString token = QString::fromUtf8(*fresh).trimmed();
            // A blank header would sign the user out of every later request.
            if (!token.isEmpty() && m_auth) {
                m_auth->updateToken(token);
                LogA::i(QStringLiteral("[HTTP] updating auth token"));
            }
        }
    }
    HttpInterceptor::onResponse(request, response);
}

}  // namespace halvo
