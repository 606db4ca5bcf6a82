#pragma once
// Cloud-signed local actor assertions: every local request that names a module carries an
// actor context ("_ac"), and while the signed-in user's account holds the module and a
// valid assertion is stored, the context carries that assertion too. Assertions are
// fetched over the cloud socket, kept per user and module in the secret store, renewed
// when they expire within a day, and dropped when the account loses the module.
//
// An assertion is a credential: it lives only in the secret store and no log line shows it.
#include "core/json/Json.h"
#include "core/time/Clock.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class IBackendRpc;
class IHubShell;
class ISecretStore;
class LocalActorAccessPolicy;

class LocalActorAssertions : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t kRenewBeforeSeconds = 86400;
    static constexpr int64_t kFetchDeadlineMs = 5000;
    static inline const QString kKeyPrefix = QStringLiteral("local_actor:");

    LocalActorAssertions(IHubShell& shell, std::shared_ptr<ISecretStore> secrets, LocalActorAccessPolicy& policy,
                         IBackendRpc& cloud, Clock* clock = nullptr, QObject* parent = nullptr);
    ~LocalActorAssertions() override;

    // {"a": "app", "p": "windows"}, plus "ar", "exp" and "sig" while a valid assertion may
    // be used for the module. Never waits.
    Json localActorContext(const QString& mid) const;

    // Fetches a new assertion when the stored one expires within a day (one fetch per
    // module at a time). Failures end in the policy's wait; it never throws.
    QCoro::Task<> refreshLocalActorToken(QString mid);

    // "local_actor:" + the signed-in user's id (trimmed) + ":" + the module id without its
    // first "velto-"; nullopt without a signed-in user.
    std::optional<QString> storageKey(const QString& mid) const;

    void removeLocalActorToken(const QString& mid);
    // The signed-in user's assertions of modules the account no longer holds.
    void removeStoredLocalActorTokensOutsideAccount();
    // Every user's assertions (the hub's reset).
    void removeAllLocalActorTokens();

    bool refreshRunning(const QString& mid) const;

private:
    Clock& clock() const { return *m_clock; }
    std::optional<Json> readStored(const QString& key) const;

    IHubShell& m_shell;
    std::shared_ptr<ISecretStore> m_secrets;
    LocalActorAccessPolicy& m_policy;
    IBackendRpc& m_cloud;
    Clock* m_clock;
    QSet<QString> m_inFlight;
};

}  // namespace halvo
