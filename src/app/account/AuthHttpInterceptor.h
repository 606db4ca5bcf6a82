#pragma once
// The shared HTTP client's interceptor with the account's part: the signed-in user's bearer
// token goes on backend requests only, and a refreshed token is taken only from backend
// responses. A backend request has the scheme, host and port of the backend base URL of
// the moment; the path does not matter.
#include "net/http/HttpClient.h"

#include <QPointer>
#include <functional>

namespace halvo {

class Auth;

class AuthHttpInterceptor final : public HttpInterceptor {
public:
    explicit AuthHttpInterceptor(QPointer<Auth> auth, std::function<QString()> serverUrl = {});

    void onRequest(HttpRequest& request) override;
    void onResponse(const HttpRequest& request, const HttpResponse& response) override;

    bool isBackendRequest(const QUrl& url) const;
    // "Bearer " and the token, or the token as it is when it already starts with "bearer "
    // in any letter case.
    static QByteArray authorizationValue(const QString& trimmedToken);

private:
    QPointer<Auth> m_auth;
    std::function<QString()> m_serverUrl;
};

}  // namespace halvo
