#pragma once
// Local passwords of modules: the token a protected module issues for its password, kept
// per module in the secret store, and the unlock path a refused request (HTTP 401) takes:
// forget the token, try the saved passwords, and only then ask the user.
#include "net/http/HttpClientSource.h"
#include "net/local/RestService.h"
#include "store/ISecretStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

// What a module's local socket needs to open.
struct LocalWebSocketAuth {
    QUrl url;
    QList<HttpHeader> headers;
};

// What the password dialog is given. submit checks one entered password (true when the
// module accepted it) and may fail when the module cannot be reached.
struct LocalPasswordRequest {
    QString address;
    QString mid;
    QString label;    // the module as the user knows it
    QString details;  // "ID: … | IP: …"
    std::function<QCoro::Task<bool>(QString)> submit;
};

// The modal password dialog, implemented by the UI. Completes with true only when the
// dialog closed after an accepted password; false when it was cancelled.
class ILocalPasswordPrompt {
public:
    virtual ~ILocalPasswordPrompt() = default;
    virtual QCoro::Task<bool> askLocalPassword(LocalPasswordRequest request) = 0;
};

class LocalAuthService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPasswordLength = 31;
    static inline const QByteArray kTokenHeader = QByteArrayLiteral("X-HALVO-Local-Token");

    LocalAuthService(HttpClient& http, ISecretStore& store, QObject* parent = nullptr);
    // Start-up's form: the store is kept alive by the service, the client found per call.
    LocalAuthService(HttpClientSource http, std::shared_ptr<ISecretStore> store, QObject* parent = nullptr);
    ~LocalAuthService() override;

    // The registered instance, or nullptr before start-up registered one.
    static LocalAuthService* I();

    // What a module's local HTTP client is given to add the token and unlock on a 401.
    LocalAuthHooks* localClientHooks() { return m_clientHooks.get(); }

    // No prompt (no window yet): unlock gives false instead of asking.
    void setPasswordPrompt(ILocalPasswordPrompt* prompt) { m_prompt = prompt; }

    QList<HttpHeader> headersForHost(const QString& address, const QString& mid = {}) const;
    std::optional<QString> tokenForHost(const QString& address, const QString& mid = {}) const;
    LocalWebSocketAuth prepareWebSocketAuth(const QUrl& url, const QString& address, const QString& mid = {}) const;

    QCoro::Task<bool> login(QString address, QString password, QString mid = {});
    QCoro::Task<bool> refreshTokenFromSavedPassword(QString address, QString mid = {});
    QCoro::Task<bool> unlock(QString address, QString mid = {}, QString label = {});

    void clearTokenForHost(const QString& address, const QString& mid = {});
    void clearCredentialsForHost(const QString& address, const QString& mid = {});

    QCoro::Task<> setPassword(QString address, QString newPassword, QString mid = {}, QString label = {});

    // Secret-store keys, id key first. The id is the module id trimmed, the first "velto-"
    // removed; without one only the address key exists.
    static QString localAuthKeyId(const QString& mid);
    static QStringList tokenKeys(const QString& address, const QString& mid);
    static QStringList passwordKeys(const QString& address, const QString& mid);

    // Texts of the password dialog.
    static QString passwordDialogLabel(const QString& label, const QString& mid, const QString& address);
    static QString passwordDialogDetails(const QString& mid, const QString& address);

private:
    // Keys credentials are read from: by module id only when the id is known, so a new
    // module at an address another module used never receives that module's secrets.
    static QStringList readKeys(const QStringList& writeKeys, const QString& mid);
    QStringList savedPasswords(const QString& address, const QString& mid) const;
    void removeKeys(const QStringList& keys);
    QCoro::Task<HttpResponse> postRpc(QString address, Json body, QList<HttpHeader> headers);
    QCoro::Task<bool> askUser(QString address, QString mid, QString label);
    QCoro::Task<bool> submitFromDialog(QString address, QString password, QString mid);
    QCoro::Task<> sendSetPassword(QString address, QString newPassword, QString mid);

    class ClientHooks;

    HttpClientSource m_http;
    std::unique_ptr<LocalAuthHooks> m_clientHooks;
    std::shared_ptr<ISecretStore> m_storeOwner;
    ISecretStore& m_store;
    ILocalPasswordPrompt* m_prompt = nullptr;
};

}  // namespace halvo
