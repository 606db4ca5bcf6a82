#pragma once
// The secret store's key, read from the OS keyring on a thread of its own that main() starts
// beside the database's opening. Connecting to the session bus, probing the secret service
// and the keyring job then never run on the UI thread, and by the time "secure-storage" asks
// for the key the answer is usually there.
//
// It is the secret store's key provider: the first readKey() takes the read started with the
// thread (later calls read again), storeKey() stores on the same thread. The provider doing
// the work is made on that thread and used only there.
#include "platform/ISecretKeyProvider.h"

#include <QFuture>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace halvo::startup {

class EarlyKey final : public ISecretKeyProvider {
public:
    using Factory = std::function<std::shared_ptr<ISecretKeyProvider>()>;
    // Starts the thread and the first read. factory makes the provider on that thread; empty
    // means the OS keyring.
    static std::shared_ptr<EarlyKey> start(Factory factory = {});
    ~EarlyKey() override;
    EarlyKey(const EarlyKey&) = delete;
    EarlyKey& operator=(const EarlyKey&) = delete;

    // A provider that fails or throws counts as no keyring.
    QCoro::Task<Result> readKey() override;
    QCoro::Task<bool> storeKey(QByteArray key) override;

    struct Worker;

private:
    EarlyKey() = default;
    QFuture<Result> read();

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;  // lives on the thread; the work is posted to it
    std::shared_ptr<Worker> m_worker;
    QFuture<Result> m_firstRead;
};

}  // namespace halvo::startup
