/*
 * Implements Clock with Qt timers and the system time. sleep and singleShot are built on
 * createTimer alone, so they follow whichever clock they are called on, a replaced default
 * included.
 */
#include "core/time/Clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace halvo {

namespace {

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(QObject* parent) : Timer(parent) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Q_EMIT timeout(); });
    }
    void start(std::chrono::milliseconds interval) override {
        // The base class only stores the flag, so it reaches the QTimer here; a change made while
        // the timer runs waits for the next start.
        m_timer.setSingleShot(m_singleShot);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    Micros now() const override {
        return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    }
    int64_t monotonicMs() const override { return m_elapsed.elapsed(); }
    Timer* createTimer(QObject* parent) override { return new SystemTimer(parent); }

private:
    QElapsedTimer m_elapsed;
};

Clock* g_default = nullptr;

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

Clock& Clock::defaultClock() { return g_default ? *g_default : system(); }

// Ownership stays with the caller, who must keep the clock alive until another or nullptr is set.
void Clock::setDefaultClock(Clock* clock) { g_default = clock; }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds duration) {
    // The timer lives on the coroutine frame's side: deleted when the sleep ends.
    std::unique_ptr<Timer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(duration);
    co_await qCoro(timer.get(), &Timer::timeout);
}

void Clock::singleShot(std::chrono::milliseconds duration, QObject* context, std::function<void()> fn) {
    Timer* timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, context, [timer, fn = std::move(fn)] {
        // deleteLater, because the timer is still emitting its signal. It comes before fn, which
        // may delete context and with it the timer, its child.
        timer->deleteLater();
        fn();
    });
    timer->start(duration);
}

}  // namespace halvo
