// The keyring module: the secret store's key read, begun by the executable as the process
// starts (see main.cpp and platform/EarlyKeyring.h).
#include "platform/EarlyKeyring.h"
#include "platform/KeyringKeyProvider.h"
#include "platform/KeyringModule.h"

#include <memory>
#include <type_traits>

using namespace halvo;

namespace {
// Longer than the provider's own limits can add up to: the bus questions and the direct
// read's three calls at 800 ms each, then a keychain job of 3 s.
constexpr std::chrono::seconds kTakeLimit(10);

std::unique_ptr<EarlyKeyringRead>& readSlot() {
    static std::unique_ptr<EarlyKeyringRead> read;
    return read;
}
}  // namespace

extern "C" {
Q_DECL_EXPORT void halvo_keyring_begin() {
    if (readSlot()) return;
    readSlot() = std::make_unique<EarlyKeyringRead>([](EarlyKeyringRead::Warn warn) {
        return std::make_shared<KeyringKeyProvider>(std::move(warn));
    });
}

Q_DECL_EXPORT bool halvo_keyring_take(keyring::Answer* out) {
    if (!readSlot() || !out) return false;
    std::optional<EarlyKeyringRead::Answer> answer = readSlot()->take(kTakeLimit);
    if (!answer) return false;
    static_cast<EarlyKeyringRead::Answer&>(*out) = std::move(*answer);
    return true;
}

Q_DECL_EXPORT void halvo_keyring_end() { readSlot().reset(); }
}

static_assert(std::is_same_v<decltype(&halvo_keyring_begin), keyring::BeginFn>);
static_assert(std::is_same_v<decltype(&halvo_keyring_take), keyring::TakeFn>);
static_assert(std::is_same_v<decltype(&halvo_keyring_end), keyring::EndFn>);
