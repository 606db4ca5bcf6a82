#pragma once
// The pieces every tappable element of the home screen shares: a command awaited without
// its errors (the command layer reports its own), the timer that tells a long press from a
// click, and the timer that turns a pending spinner.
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

// A single-shot timer of owner that runs fired once a press has been held long enough.
inline QTimer* longPressTimer(QObject* owner, std::function<void()> fired) {
    auto* t = new QTimer(owner);
    t->setSingleShot(true);
    t->setInterval(kLongPressDelay);
    QObject::connect(t, &QTimer::timeout, owner, std::move(fired));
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
