#include "platform/KeyringHandover.h"

#include "core/log/LogA.h"
#include "platform/EarlyKeyring.h"
#include "platform/KeyringKeyProvider.h"

#include <utility>

namespace halvo {

// Here, not beside the provider: the keyring module builds the provider with a sink of its
// own and so carries no copy of the client's log.
KeyringKeyProvider::Warn KeyringKeyProvider::logWarnings() {
    return [](const QString& message, const QString& error) { LogA::w(message, error); };
}

HandedOverKeyProvider::HandedOverKeyProvider(keyring::TakeFn take, std::shared_ptr<ISecretKeyProvider> rest)
    : m_take(take), m_rest(std::move(rest)) {}

QCoro::Task<ISecretKeyProvider::Result> HandedOverKeyProvider::readKey() {
    if (const keyring::TakeFn take = std::exchange(m_take, nullptr)) {
        keyring::Answer answer;
        if (take(&answer)) {
            for (const auto& [message, error] : std::as_const(answer.warnings)) LogA::w(message, error);
            co_return std::move(answer.result);
        }
    }
    if (!m_rest) co_return Result{Status::Unavailable, {}};
    // A named task, not a temporary inside co_await (GCC 12 ends its lifetime too early).
    QCoro::Task<Result> reading = m_rest->readKey();
    co_return co_await std::move(reading);
}

QCoro::Task<bool> HandedOverKeyProvider::storeKey(QByteArray key) {
    if (!m_rest) co_return false;
    QCoro::Task<bool> storing = m_rest->storeKey(std::move(key));
    co_return co_await std::move(storing);
}

}  // namespace halvo
