#pragma once
// The secret store's key read as the process starts. The executable loads a small module of
// its own (the key read and its D-Bus and keyring libraries, nothing of the client) and starts
// this read from it first thing, so that the session bus, the secret service's session and
// its key exchange run while the much larger client module is still being loaded. The client
// takes the answer once, on its key thread, and reads and stores through its own provider
// afterwards.
//
// The key is handed over in memory only, once: the read keeps no copy after the hand-over, and
// its warnings travel with the answer to the client's log (the module has none).
#include "platform/ISecretKeyProvider.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;
class QThread;

namespace halvo {

class EarlyKeyringRead {
public:
    using Warn = std::function<void(const QString& message, const QString& error)>;
    // Makes the provider on the read's thread; it reports its warnings through warn.
    using Factory = std::function<std::shared_ptr<ISecretKeyProvider>(Warn warn)>;

    struct Answer {
        ISecretKeyProvider::Result result;
        QList<std::pair<QString, QString>> warnings;  // (message, error), in order
    };

    // Starts the thread and the read on it.
    explicit EarlyKeyringRead(Factory factory);
    // Gives up a read still running along with the thread.
    ~EarlyKeyringRead();
    EarlyKeyringRead(const EarlyKeyringRead&) = delete;
    EarlyKeyringRead& operator=(const EarlyKeyringRead&) = delete;

    // The answer, waited for at most limit (the provider's own limits end a read long before
    // that; past it the keyring counts as unavailable). Once: later calls get nothing. Any
    // thread may call it; it blocks that thread, so not the UI thread.
    std::optional<Answer> take(std::chrono::milliseconds limit);

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;  // lives on the thread; the read is posted to it
};

namespace keyring {
// What the keyring module's take fills in (see KeyringModule.h).
struct Answer : EarlyKeyringRead::Answer {};
}  // namespace keyring

}  // namespace halvo
