#pragma once
// Bounds an awaited task by a time on a Clock. The late work is not cancelled (tasks have
// no cancellation); its result is dropped, so it must find its own objects alive.
#include "core/time/Clock.h"
#include "core/util/AppError.h"

#include <QObject>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <type_traits>

namespace halvo {

namespace detail {
class RaceState : public QObject {
    Q_OBJECT
public:
    bool settled = false;
    bool timedOut = false;
    std::exception_ptr error;
    void settle() {
        if (settled) return;
        settled = true;
        Q_EMIT done();
    }
Q_SIGNALS:
    void done();
};

template <typename T>
struct RaceBox {
    std::optional<T> value;
};
template <>
struct RaceBox<void> {};

template <typename T>
QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<RaceState> state, std::shared_ptr<RaceBox<T>> box) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            box->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->settle();
}
}  // namespace detail

// Throws AppError(Kind::Timeout) with "<what> timed out after N ms" when the task has not
// finished in time; otherwise returns its result or rethrows its exception.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, QString what,
                           Clock& clock = Clock::defaultClock()) {
    auto state = std::make_shared<detail::RaceState>();
    auto box = std::make_shared<detail::RaceBox<T>>();
    std::unique_ptr<Timer> timer(clock.createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, state.get(), [s = state.get()] {
        if (!s->settled) s->timedOut = true;
        s->settle();
    });
    timer->start(limit);
    detail::runInto<T>(std::move(task), state, box);
    if (!state->settled) co_await qCoro(state.get(), &detail::RaceState::done);
    timer->stop();
    if (state->timedOut)
        throw AppError(QStringLiteral("%1 timed out after %2 ms").arg(what).arg(limit.count()),
                       AppError::Kind::Timeout);
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) co_return std::move(*box->value);
}

// True when sender emits signal within limit on clock; false on time-out or when sender is
// destroyed first. Listening starts before the first suspension, so a caller creates the
// task before the call that can emit and awaits it after. A signal or time-out arriving
// after the wait ended finds nothing of it: unlike qCoro(obj, signal, limit), no queued
// delivery can reach an awaiter that is gone.
template <typename Sender, typename Signal>
QCoro::Task<bool> signalWithin(Sender* sender, Signal signal, std::chrono::milliseconds limit,
                               Clock& clock = Clock::defaultClock()) {
    if (!sender) co_return false;
    auto state = std::make_shared<detail::RaceState>();
    QObject::connect(sender, signal, state.get(), [s = state.get()] { s->settle(); });
    QObject::connect(sender, &QObject::destroyed, state.get(), [s = state.get()] {
        if (!s->settled) s->timedOut = true;
        s->settle();
    });
    std::unique_ptr<Timer> timer(clock.createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, state.get(), [s = state.get()] {
        if (!s->settled) s->timedOut = true;
        s->settle();
    });
    timer->start(limit);
    if (!state->settled) co_await qCoro(state.get(), &detail::RaceState::done);
    timer->stop();
    co_return !state->timedOut;
}

}  // namespace halvo
