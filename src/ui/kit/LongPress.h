#pragma once
// The timer that tells a held press from a click, on the injected clock so tests move time
// instead of waiting; and the desktop's ways to ask for what a long press opens.
#include "core/time/Clock.h"

#include <QObject>
#include <QPoint>
#include <chrono>
#include <functional>

class QWidget;

namespace halvo {

inline constexpr std::chrono::milliseconds kLongPressDelay{500};

// A single-shot timer of owner on the clock (the default clock when none) that runs fired
// once a press has been held long enough: start(kLongPressDelay) on the press, stop() on
// the release.
inline Timer* longPressTimer(QObject* owner, std::function<void()> fired, Clock* clock = nullptr) {
    Timer* t = (clock ? clock : &Clock::defaultClock())->createTimer(owner);
    t->setSingleShot(true);
    QObject::connect(t, &Timer::timeout, owner, std::move(fired));
    return t;
}

// What a long press on w opens also opens on a right-click, the context-menu key and
// Shift+F10 while w has the keys, at the pointer or at w's centre (global position). The
// long press itself stays w's own.
void onContextRequest(QWidget* w, std::function<void(QPoint at)> open);

}  // namespace halvo
