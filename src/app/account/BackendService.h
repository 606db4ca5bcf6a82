#pragma once
// The backend's REST calls: sign-in, the user profile, the home-location settings and the
// app-update check. Every URL is the backend base URL of the moment plus the path.
#include "core/json/Json.h"
#include "net/http/HttpClientSource.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

struct SmsLoginResult {
    std::optional<Json> user;  // a completed sign-in
    std::optional<QString> tempToken;
    std::optional<QString> phone;
    bool requiresPassword() const { return tempToken && !tempToken->isEmpty(); }
};

struct UserLocationsSettingsResponse {
    Json settings;
    // A body whose "settings" is absent or no map gives the default settings; a body that
    // is no map (or no JSON) fails.
    static UserLocationsSettingsResponse fromBody(const Json& body);
    static Json defaultSettings();
};

class BackendService {
public:
    struct Options {
        std::function<QString()> serverUrl;  // default: server_url()
        std::function<QString()> deviceId;   // default: this computer's id
        QByteArray smsPass;                  // default: the build's setting
    };
    explicit BackendService(HttpClientSource http, Options options = {});

    QCoro::Task<Json> req_sms_code(QString phone, QString signature);
    QCoro::Task<SmsLoginResult> login_with_sms(QString phone, int64_t code);
    // A copy of the answer's "data" map.
    QCoro::Task<Json> finalize_password_login(QString password, QString tempToken);
    // A copy of the answer's "user" map.
    QCoro::Task<Json> getCurrentUserProfile();
    QCoro::Task<Json> updateProfileName(QString name);
    QCoro::Task<UserLocationsSettingsResponse> getUserLocationSettings();
    QCoro::Task<UserLocationsSettingsResponse> putUserLocationSettings(Json settings);
    QCoro::Task<Json> checkAppUpdatePolicy(Json request);

    // The sign-in answer's reading; sentPhone stands in for a missing "phone".
    static SmsLoginResult parseLoginResponse(const Json& body, const QString& sentPhone);

private:
    QUrl url(const char* path) const;
    HttpClient& client() const;
    // The reply body as a map; a body that is no map fails with invalidText, the call's own
    // message for an answer of the wrong shape.
    QCoro::Task<Json> sendForMap(HttpRequest request, const char* invalidText);

    HttpClientSource m_http;
    Options m_options;
};

}  // namespace halvo
