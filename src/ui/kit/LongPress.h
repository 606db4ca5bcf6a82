#pragma once
// The timer that tells a held press from a click, on the injected clock so tests move time
// instead of waiting.
#include "core/time/Clock.h"

#include <QObject>
#include <chrono>
#include <functional>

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

}  // namespace halvo
