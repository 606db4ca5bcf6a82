#pragma once
// The account service: the signed-in user (kept under "user" in the secret store), the
// sign-in steps the sign-in pages drive, sign-out, token refresh and the missing-name
// prompt decision.
#include "app/account/UserModel.h"
#include "core/time/Clock.h"
#include "store/ISecretStore.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class BackendService;
class DemoModeService;

// The prompt rule: never in a special mode or with a name; always when forced; otherwise
// unless the user dismissed it ("1").
bool shouldPromptForMissingUserName(const std::optional<QString>& displayName, bool forceCheck, bool specialMode,
                                    const std::optional<QString>& dismissedVersion);
// "user_name_prompt_v1-" and the unpadded base64url of the trimmed id's UTF-8 bytes.
QString userNamePromptDismissalKey(const QString& userId);

class Auth : public QObject {
    Q_OBJECT
public:
    static inline const QString kUserKey = QStringLiteral("user");
    static inline const QString kDemoUid = QStringLiteral("demo-user-001");
    static inline const QString kOfflineUid = QStringLiteral("offline-user-001");

    using BackendSource = std::function<BackendService*()>;
    // Resets the connection hub at sign-out (clears the device list and module stores,
    // closes sockets).
    using HubReset = std::function<QCoro::Task<>()>;

    struct Deps {
        std::shared_ptr<ISecretStore> secrets;
        QPointer<DemoModeService> modes;
        BackendSource backend;  // looked up per call: the backend client is built later
        HubReset hubReset;
        Clock* clock = nullptr;
        std::chrono::milliseconds profileTimeout{3000};
    };
    explicit Auth(Deps deps, QObject* parent = nullptr);

    // The registered service, or nullptr.
    static Auth* I();

    QCoro::Task<> init();
    const std::optional<UserModel>& currentUser() const { return m_user; }
    // The trimmed id of the signed-in user, if any.
    std::optional<QString> currentUserId() const;
    // The bearer token for backend requests: the trimmed token of the signed-in user, none
    // in demo and offline mode (their placeholder tokens must never reach a server).
    std::optional<QString> backendToken() const;

    QCoro::Task<Json> reqSmsCode(QString phone);
    QCoro::Task<SmsSignInResult> signinWithSmsCode(QString phone, int64_t code);
    QCoro::Task<UserModel> finalizePasswordLogin(QString password, QString tempToken);
    QCoro::Task<UserModel> signinOfflineMode();
    QCoro::Task<> signOut();
    // Replaces the session token of the current user and stores it (observers not told).
    void updateToken(const QString& token);
    QCoro::Task<> updateDisplayName(QString name);

    bool takeNamePromptRequest();
    bool namePromptRequested() const { return m_namePrompt; }
    void dismissNamePrompt();

    void setHubReset(HubReset reset) { m_deps.hubReset = std::move(reset); }

Q_SIGNALS:
    // Every change of the current user (sign-in, sign-out, name change).
    void userChanged();

private:
    QCoro::Task<> signinSpecialMode(QString phone);
    QCoro::Task<UserModel> completeSignIn(Json userMap, QString label);
    UserModel requireLoginUser(const Json& map, const QString& label) const;
    QCoro::Task<> prepareNamePrompt(UserModel user, bool forceCheck);
    QCoro::Task<bool> refreshMissingDisplayName(UserModel user);
    void setUser(std::optional<UserModel> user);
    void save();
    bool specialMode() const;
    BackendService& backend() const;
    Clock& clock() const;

    Deps m_deps;
    std::optional<UserModel> m_user;
    bool m_namePrompt = false;
};

}  // namespace halvo
