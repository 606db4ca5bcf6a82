#pragma once
// The secret-store key in the OS keyring (Secret Service through QtKeychain). Any keyring
// failure other than "no such entry" (no D-Bus session, no daemon, a locked keyring whose
// unlock prompt cannot be shown) counts as no keyring; a keyring that does not answer
// within the time limit counts the same.
#include "platform/ISecretKeyProvider.h"

#include <QString>
#include <chrono>

namespace halvo {

class KeyringKeyProvider final : public ISecretKeyProvider {
public:
    explicit KeyringKeyProvider(QString service = QStringLiteral("HALVO Desktop"),
                                QString entry = QStringLiteral("secret-store-key"),
                                std::chrono::milliseconds limit = std::chrono::seconds(5));
    QCoro::Task<Result> readKey() override;
    QCoro::Task<bool> storeKey(QByteArray key) override;

private:
    QString m_service;
    QString m_entry;
    std::chrono::milliseconds m_limit;
};

}  // namespace halvo
