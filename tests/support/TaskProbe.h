#pragma once
// Starts a coroutine and lets the test look at it while it runs, for tests that move a
// FakeClock or a peer in between (runSync would block until the end).
#include "core/util/AppError.h"

#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace halvo::test {

template <typename T>
struct TaskProbe {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    QString errorMessage() const { return errorText(error); }
    template <typename E>
    const E* errorAs() const {
        if (!error) return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            static thread_local std::optional<E> keep;
            keep.emplace(e);
            return &*keep;
        } catch (...) {
        }
        return nullptr;
    }
};

namespace detail {
template <typename T>
QCoro::Task<> probeRun(QCoro::Task<T> task, std::shared_ptr<TaskProbe<T>> probe) {
    try {
        probe->value.emplace(co_await std::move(task));
    } catch (...) {
        probe->error = std::current_exception();
    }
    probe->done = true;
}
}  // namespace detail

template <typename T>
std::shared_ptr<TaskProbe<T>> startTask(QCoro::Task<T> task) {
    static_assert(!std::is_void_v<T>, "probe a task with a result");
    auto probe = std::make_shared<TaskProbe<T>>();
    detail::probeRun<T>(std::move(task), probe);
    return probe;
}

}  // namespace halvo::test
