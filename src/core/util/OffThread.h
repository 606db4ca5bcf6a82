#pragma once
// Runs blocking work (disk, large parses) on a pool thread and awaits its result on the
// calling thread, so the UI thread never waits on the disk. An exception thrown by the work
// reaches the awaiting coroutine. When the awaiting side stops waiting (a time-out), the
// work still finishes on its thread and its result is dropped with the last reference.
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace halvo {

namespace detail {
template <typename T>
QCoro::Task<T> awaitOffThread(QFuture<T> future) {
    co_await future;
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();  // rethrows what the work threw
    } else {
        T result = future.result();  // rethrows what the work threw
        co_return result;
    }
}
}  // namespace detail

// Not a coroutine itself: GCC 12 copies a closure passed by value to a coroutine bit for bit
// in some forms, and the work's captures (a reply moved in) were then freed twice. The work
// goes to the pool here; only the future crosses into the awaiting coroutine.
template <typename Fn, typename T = std::invoke_result_t<Fn>>
QCoro::Task<T> runOffThread(Fn work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
            } else {
                promise->addResult(work());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return detail::awaitOffThread<T>(std::move(future));
}

}  // namespace halvo
