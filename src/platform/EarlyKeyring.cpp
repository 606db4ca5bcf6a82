/*
 * Runs a single key read on a thread of its own and hands the answer to one taker. The constructor
 * posts the read to the thread's event loop, the coroutine leaves its answer in a state shared
 * with the object, and take waits there for it. One mutex guards that state; whichever of take and
 * the destructor comes first closes it to later answers.
 */
#include "platform/EarlyKeyring.h"

#include "core/util/AppError.h"
#include "core/util/StartTimeline.h"

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace halvo {

// Shared by the object and the coroutine, so a read that ends late still finds the mutex and the
// flag.
struct EarlyKeyringRead::State {
    std::mutex lock;
    std::condition_variable answered;
    std::optional<Answer> answer;
    bool taken = false;
};

namespace {
// Runs on the read's thread; whatever happens, the state gets an answer.
QCoro::Task<> readOnce(std::shared_ptr<EarlyKeyringRead::State> state, EarlyKeyringRead::Factory factory) {
    auto warnings = std::make_shared<QList<std::pair<QString, QString>>>();
    EarlyKeyringRead::Answer answer;
    try {
        std::shared_ptr<ISecretKeyProvider> provider =
            factory([warnings](const QString& message, const QString& error) {
                warnings->append({message, error});
            });
        if (!provider) throw AppError(QStringLiteral("No key provider"));
        QCoro::Task<ISecretKeyProvider::Result> reading = provider->readKey();
        // Awaited inside the try, so a failing factory, a null provider and a failing read all end
        // as Unavailable.
        answer.result = co_await std::move(reading);
    } catch (...) {
        answer.result = {ISecretKeyProvider::Status::Unavailable, {}};
        warnings->append({QStringLiteral("System keyring failed"), errorText(std::current_exception())});
    }
    answer.warnings = std::move(*warnings);
    // The flag is tested and the answer stored under one lock, so a taker cannot give up between
    // the two.
    const std::lock_guard<std::mutex> held(state->lock);
    if (state->taken) {
        answer.result.key.fill('\0');  // gave up on: nobody will take it
        co_return;
    }
    state->answer = std::move(answer);
    startMark("key-answered");
    state->answered.notify_all();
}
}  // namespace

EarlyKeyringRead::EarlyKeyringRead(Factory factory) : m_state(std::make_shared<State>()) {
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("keyring"));
    // Has no parent, because an object with one cannot be moved to another thread.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(
        m_context, [state = m_state, factory = std::move(factory)] { (void)readOnce(state, factory); },
        Qt::QueuedConnection);
}

EarlyKeyringRead::~EarlyKeyringRead() {
    {
        const std::lock_guard<std::mutex> held(m_state->lock);
        m_state->taken = true;
        if (m_state->answer) m_state->answer->result.key.fill('\0');
        m_state->answer.reset();
    }
    m_thread->quit();
    // The context lives on that thread, so it is deleted only once the thread has ended.
    m_thread->wait();
    delete m_context;
}

std::optional<EarlyKeyringRead::Answer> EarlyKeyringRead::take(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> held(m_state->lock);
    if (m_state->taken) return std::nullopt;
    // The predicate makes an answer that is already there return at once and ignores spurious
    // wake-ups.
    m_state->answered.wait_for(held, limit, [this] { return m_state->answer.has_value(); });
    // Set after a time-out too, which makes readOnce drop a late answer.
    m_state->taken = true;
    std::optional<Answer> answer = std::exchange(m_state->answer, std::nullopt);
    held.unlock();
    // An answered read has ended: nothing more runs there (the thread is joined when the
    // read is destroyed). A read given up on still runs to its own limits, and its answer is
    // dropped.
    if (answer) {
        m_thread->quit();
        return answer;
    }
    return Answer{{ISecretKeyProvider::Status::Unavailable, {}},
                  {{QStringLiteral("System keyring did not answer"), QString()}}};
}

}  // namespace halvo
