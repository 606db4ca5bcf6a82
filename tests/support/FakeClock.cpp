/*
 * Runs timers on virtual time. A FakeTimer registers with its FakeClock when built, and advance()
 * steps from one due time to the next, moving the wall and monotonic clocks by the same amount.
 * Either side may be destroyed first, because each destructor unlinks itself from the other.
 */
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <algorithm>

namespace halvo::test {

FakeTimer::FakeTimer(FakeClock* clock, QObject* parent) : Timer(parent), m_clock(clock) {
    m_clock->m_timers.push_back(this);
}

FakeTimer::~FakeTimer() {
    if (m_clock) std::erase(m_clock->m_timers, this);
}

void FakeTimer::start(std::chrono::milliseconds interval) {
    m_intervalMs = interval.count();
    m_dueMs = m_clock->m_mono + m_intervalMs;
    // Starting again takes a new order number, so among timers due at the same millisecond the
    // restarted one fires last.
    m_order = ++m_clock->m_seq;
    m_active = true;
}

void FakeTimer::stop() { m_active = false; }

FakeClock::FakeClock(Micros start) : m_now(start) {}

FakeClock::~FakeClock() {
    for (auto* t : m_timers) t->m_clock = nullptr;
    if (m_isDefault) Clock::setDefaultClock(nullptr);
}

Timer* FakeClock::createTimer(QObject* parent) { return new FakeTimer(this, parent); }

void FakeClock::makeDefault() {
    Clock::setDefaultClock(this);
    m_isDefault = true;
}

void FakeClock::advance(std::chrono::milliseconds by) {
    const int64_t target = m_mono + by.count();
    // Work already posted runs before time moves, so timers it starts count from the present.
    QCoreApplication::processEvents();
    for (;;) {
        FakeTimer* next = nullptr;
        for (auto* t : m_timers) {
            if (!t->m_active || t->m_dueMs > target) continue;
            if (!next || t->m_dueMs < next->m_dueMs || (t->m_dueMs == next->m_dueMs && t->m_order < next->m_order))
                next = t;
        }
        if (!next) break;
        const int64_t step = next->m_dueMs - m_mono;
        m_mono = next->m_dueMs;
        m_now += std::chrono::milliseconds(step);
        if (next->isSingleShot()) {
            next->m_active = false;
        } else {
            // Counted from the due time: a 100 ms timer fires at 100, 200 and 300 within
            // advance(350). The minimum of 1 keeps a zero interval from looping forever.
            next->m_dueMs = m_mono + std::max<int64_t>(1, next->m_intervalMs);
            next->m_order = ++m_seq;
        }
        QPointer<FakeTimer> guard(next);
        Q_EMIT next->timeout();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    m_now += std::chrono::milliseconds(target - m_mono);
    m_mono = target;
    QCoreApplication::processEvents();
}

std::vector<int64_t> FakeClock::pendingTimers() const {
    std::vector<int64_t> out;
    for (auto* t : m_timers)
        if (t->m_active) out.push_back(t->m_dueMs - m_mono);
    std::sort(out.begin(), out.end());
    return out;
}

int FakeClock::activeTimerCount() const {
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](FakeTimer* t) { return t->m_active; }));
}

}  // namespace halvo::test
