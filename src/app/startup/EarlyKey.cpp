/*
 * Runs the key reads and writes on one dedicated thread and lets callers await them through
 * futures. post() queues a job to an object living on that thread, answer() runs the provider's
 * coroutine there and fulfils the promise, and the awaiting side takes the result. Only these jobs
 * touch the provider, so it needs no lock.
 */
#include "app/startup/EarlyKey.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "platform/KeyringKeyProvider.h"

#include <QObject>
#include <QPromise>
#include <QThread>
#include <qcoro/qcorofuture.h>

namespace halvo::startup {

// What the thread owns: the provider, made there on first use.
struct EarlyKey::Worker {
    Factory factory;
    std::shared_ptr<ISecretKeyProvider> provider;

    // When making the provider fails, the pointer stays null and the next job tries again.
    ISecretKeyProvider& keys() {
        if (!provider) provider = factory ? factory() : std::make_shared<KeyringKeyProvider>();
        if (!provider) throw AppError(QStringLiteral("No key provider"));
        return *provider;
    }
};

namespace {
using Result = ISecretKeyProvider::Result;

// Runs on the thread. A failing provider is answered with fallback, so the awaiting side
// always hears back.
template <typename T>
QCoro::Task<> answer(std::shared_ptr<EarlyKey::Worker> worker, std::function<QCoro::Task<T>(ISecretKeyProvider&)> op,
                     std::shared_ptr<QPromise<T>> promise, T fallback) {
    // Set before the try, so a failure while making the provider also leaves a value to deliver.
    T value = fallback;
    try {
        QCoro::Task<T> running = op(worker->keys());
        value = co_await std::move(running);
    } catch (...) {
        LogA::w(QStringLiteral("System keyring failed"), errorText(std::current_exception()));
    }
    promise->addResult(value);
    promise->finish();
}

template <typename T>
QFuture<T> post(QObject* context, std::shared_ptr<EarlyKey::Worker> worker,
                std::function<QCoro::Task<T>(ISecretKeyProvider&)> op, T fallback) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    // Queued, so a job posted before the thread's event loop runs waits for it. A later job can
    // start while an earlier one is suspended.
    QMetaObject::invokeMethod(
        context,
        [worker = std::move(worker), op = std::move(op), promise, fallback]() mutable {
            (void)answer<T>(std::move(worker), std::move(op), std::move(promise), std::move(fallback));
        },
        Qt::QueuedConnection);
    return future;
}
}  // namespace

std::shared_ptr<EarlyKey> EarlyKey::start(Factory factory) {
    std::shared_ptr<EarlyKey> early(new EarlyKey);
    early->m_worker = std::make_shared<Worker>();
    early->m_worker->factory = std::move(factory);
    early->m_thread = std::make_unique<QThread>();
    early->m_thread->setObjectName(QStringLiteral("keyring"));
    early->m_context = new QObject;
    // Must come before the first read: jobs run on whichever thread this object belongs to.
    early->m_context->moveToThread(early->m_thread.get());
    early->m_thread->start();
    early->m_firstRead = early->read();
    return early;
}

EarlyKey::~EarlyKey() {
    // A keyring job still running is given up with the thread; everything it would
    // answer has no one left to hear it.
    m_thread->quit();
    // Once wait() returns, no event can be running on the context, so it may be deleted from here.
    m_thread->wait();
    delete m_context;
}

QFuture<EarlyKey::Result> EarlyKey::read() {
    return post<Result>(
        m_context, m_worker, [](ISecretKeyProvider& keys) { return keys.readKey(); }, Result{Status::Unavailable, {}});
}

QCoro::Task<EarlyKey::Result> EarlyKey::readKey() {
    // Taken before the first suspension: a second call, even an overlapping one, finds an invalid
    // future and posts its own read.
    QFuture<Result> reading = std::exchange(m_firstRead, QFuture<Result>());
    if (!reading.isValid()) reading = read();
    co_await reading;
    Result result = reading.result();
    co_return result;
}

QCoro::Task<bool> EarlyKey::storeKey(QByteArray key) {
    QFuture<bool> storing = post<bool>(
        m_context, m_worker, [key](ISecretKeyProvider& keys) { return keys.storeKey(key); }, false);
    co_await storing;
    const bool stored = storing.result();
    co_return stored;
}

}  // namespace halvo::startup
