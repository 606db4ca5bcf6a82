#pragma once
// The pieces every tappable element of the home screen shares: a command awaited without
// its errors (the command layer reports its own), the long-press timer of the kit, and the
// timer that turns a pending spinner.
#include "ui/kit/LongPress.h"

#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace halvo {

inline QCoro::Task<> quietly(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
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
