#pragma once
// A clock that moves only when the test says so. Timers created on it fire during
// advance() in due order, each at its own due time.
#include "core/time/Clock.h"

#include <QPointer>
#include <vector>

namespace halvo::test {

class FakeClock;

class FakeTimer final : public Timer {
    Q_OBJECT
public:
    FakeTimer(FakeClock* clock, QObject* parent);
    ~FakeTimer() override;
    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int64_t dueMs() const { return m_dueMs; }
    int64_t intervalMs() const { return m_intervalMs; }

private:
    friend class FakeClock;
    FakeClock* m_clock;
    bool m_active = false;
    int64_t m_dueMs = 0;
    int64_t m_intervalMs = 0;
    uint64_t m_order = 0;
};

class FakeClock final : public Clock {
public:
    // Starts at 2024-01-01T00:00:00Z unless told otherwise.
    explicit FakeClock(Micros start = ts::fromEpochMillis(1704067200000));
    ~FakeClock() override;

    Micros now() const override { return m_now; }
    int64_t monotonicMs() const override { return m_mono; }
    Timer* createTimer(QObject* parent) override;

    // Moves time forward, firing due timers one by one (and processing posted events so
    // coroutines resumed by a timer run before the next one fires).
    void advance(std::chrono::milliseconds by);
    void setNow(Micros t) { m_now = t; }
    // Due times (ms from now) of the active timers, earliest first.
    std::vector<int64_t> pendingTimers() const;
    int activeTimerCount() const;

    // Installs this clock as Clock::defaultClock() for its lifetime.
    void makeDefault();

private:
    friend class FakeTimer;
    Micros m_now;
    int64_t m_mono = 0;
    uint64_t m_seq = 0;
    bool m_isDefault = false;
    std::vector<FakeTimer*> m_timers;
};

}  // namespace halvo::test
