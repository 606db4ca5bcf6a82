#pragma once
// The client's key provider when the executable began the key read (EarlyKeyring.h): the
// first read is the early read's answer, with its warnings logged here; every later read and
// every store goes to the provider behind it. Without an early read (take answers false) the
// first read goes there too.
#include "platform/ISecretKeyProvider.h"
#include "platform/KeyringModule.h"

#include <memory>

namespace halvo {

class HandedOverKeyProvider final : public ISecretKeyProvider {
public:
    HandedOverKeyProvider(keyring::TakeFn take, std::shared_ptr<ISecretKeyProvider> rest);
    QCoro::Task<Result> readKey() override;
    QCoro::Task<bool> storeKey(QByteArray key) override;

private:
    keyring::TakeFn m_take;
    std::shared_ptr<ISecretKeyProvider> m_rest;
};

}  // namespace halvo
