#pragma once
// The pieces every tappable element of the home screen shares: a command awaited without
// its errors (the command layer reports its own), the timer that tells a long press from a
// click (on the injected clock, so tests move time instead of waiting), and the timer that
// turns a pending spinner.
#include "core/time/Clock.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace halvo {

inline constexpr std::chrono::milliseconds kLongPressDelay{500};

inline QCoro::Task<> quietly(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// A single-shot timer of owner on the clock (the default clock when none) that runs fired
// once a press has been held long enough: start(kLongPressDelay) on the press.
inline Timer* longPressTimer(QObject* owner, std::function<void()> fired, Clock* clock = nullptr) {
    Timer* t = (clock ? clock : &Clock::defaultClock())->createTimer(owner);
    t->setSingleShot(true);
    QObject::connect(t, &Timer::timeout, owner, std::move(fired));
    return t;
}

// A timer of w that advances *angle and repaints w while it runs.
inline QTimer* spinTimer(QWidget* w, int* angle) {
    auto* t = new QTimer(w);
    t->setInterval(40);
    QObject::connect(t, &QTimer::timeout, w, [w, angle] {
        *angle = (*angle + 24) % 360;
        w->update();
    });
    return t;
}

}  // namespace halvo
