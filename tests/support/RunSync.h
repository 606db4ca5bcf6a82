#pragma once
// Runs a coroutine to completion from a test, with an event loop and a guard time.
// QCoro::waitFor hangs when the task throws; this one rethrows instead.
//
// When the guard time runs out, the task goes on after runSync has returned, so everything
// it writes to lives in a shared state it co-owns, never on runSync's stack.
#include "core/util/AppError.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace halvo::test {

namespace detail {
template <typename T>
struct RunState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> out{};
    std::exception_ptr err;
    bool done = false;
    QPointer<QEventLoop> loop;  // cleared when runSync has returned
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->out.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->err = std::current_exception();
    }
    state->done = true;
    if (state->loop) state->loop->quit();
}
}  // namespace detail

template <typename T>
T runSync(QCoro::Task<T> task, int guardMs = 10000) {
    auto state = std::make_shared<detail::RunState<T>>();
    QEventLoop loop;
    state->loop = &loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    detail::drive<T>(std::move(task), state);
    if (!state->done) {
        guard.start(guardMs);
        loop.exec();
    }
    state->loop = nullptr;
    if (!state->done) throw AppError(QStringLiteral("runSync: task did not finish in time"));
    if (state->err) std::rethrow_exception(state->err);
    if constexpr (!std::is_void_v<T>) return std::move(*state->out);
}

}  // namespace halvo::test
