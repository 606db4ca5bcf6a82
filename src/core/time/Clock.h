#pragma once
// Every clock read and every timer of the client goes through a Clock, so tests can run
// 60 s reconnect windows and back-offs without sleeping (see FakeClock in the tests).
#include "core/time/Timestamp.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace halvo {

class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

protected:
    bool m_singleShot = false;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Micros now() const = 0;
    // Milliseconds of a monotonic source, for deadlines and elapsed times.
    virtual int64_t monotonicMs() const = 0;
    // A stopped timer owned by parent.
    virtual Timer* createTimer(QObject* parent) = 0;

    // Completes after the given time on this clock.
    QCoro::Task<> sleep(std::chrono::milliseconds duration);
    // Calls fn once after the given time unless context is gone first.
    void singleShot(std::chrono::milliseconds duration, QObject* context, std::function<void()> fn);

    int64_t nowMs() const { return ts::toEpochMillis(now()); }

    // The wall clock with precise (not coarse) timers.
    static Clock& system();
    // The clock services use when none is injected; tests may replace it.
    static Clock& defaultClock();
    static void setDefaultClock(Clock* clock);  // nullptr restores the system clock
};

}  // namespace halvo
