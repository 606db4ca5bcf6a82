#pragma once
// The secret-store key in the OS keyring (Secret Service through QtKeychain). Any keyring
// failure other than "no such entry" (no D-Bus session, no daemon, a locked keyring whose
// unlock prompt cannot be shown) counts as no keyring; a keyring that does not answer
// within the time limit counts the same.
//
// A keychain job waits out its whole (long) limit when the service is registered but
// does not answer, so before any job the session bus is asked whether a secret service
// is there or can be started, and the service is asked one cheap question with a short
// limit. Only a service that answers gets a keychain job.
//
// A read first asks the service directly (see SecretServiceRead.h), opening its session as
// that question; only what the direct read leaves to it goes to the keychain job.
#include "platform/ISecretKeyProvider.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QDBusConnection;

namespace halvo {

class KeyringKeyProvider final : public ISecretKeyProvider {
public:
    // Where the provider's warnings (message, error) go. The client's log by default; the
    // early read in the keyring module, which has no log of its own, hands them over with
    // its answer.
    using Warn = std::function<void(const QString& message, const QString& error)>;
    static Warn logWarnings();
    // The read the direct one falls back to; the keychain job unless given (tests count it).
    using KeychainRead = std::function<QCoro::Task<Result>()>;

    explicit KeyringKeyProvider(Warn warn = logWarnings(), QString service = QStringLiteral("HALVO Desktop"),
                                QString entry = QStringLiteral("secret-store-key"),
                                std::chrono::milliseconds probeLimit = std::chrono::milliseconds(800),
                                std::chrono::milliseconds jobLimit = std::chrono::seconds(3),
                                KeychainRead keychainRead = {});
    QCoro::Task<Result> readKey() override;
    QCoro::Task<bool> storeKey(QByteArray key) override;

    // Whether "org.freedesktop.secrets" is owned on the session bus or can be started by
    // it, and then answers a property read within limit. False without a session bus.
    static QCoro::Task<bool> secretServiceAnswers(std::chrono::milliseconds limit);

private:
    // Whether the service is owned on bus or can be started by it.
    static QCoro::Task<bool> secretServiceOnBus(QDBusConnection bus, std::chrono::milliseconds limit);
    // Asks the bus once per provider; later calls reuse the answer.
    QCoro::Task<bool> serviceUsable();
    // Told once; the provider then counts as having no keyring.
    void noSecretService();
    QCoro::Task<Result> readWithKeychainJob();

    QString m_service;
    QString m_entry;
    std::chrono::milliseconds m_probeLimit;
    std::chrono::milliseconds m_jobLimit;
    Warn m_warn;
    KeychainRead m_keychainRead;
    std::optional<bool> m_usable;
};

}  // namespace halvo
