#pragma once
// Runs a coroutine to completion from a test, with an event loop and a guard time.
// QCoro::waitFor hangs when the task throws; this one rethrows instead.
#include "core/util/AppError.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace halvo::test {

namespace detail {
template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* err, bool* done,
                    QEventLoop* loop) {
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        *err = std::current_exception();
    }
    *done = true;
    loop->quit();
}
inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr* err, bool* done, QEventLoop* loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        *err = std::current_exception();
    }
    *done = true;
    loop->quit();
}
}  // namespace detail

template <typename T>
T runSync(QCoro::Task<T> task, int guardMs = 10000) {
    QEventLoop loop;
    std::exception_ptr err;
    bool done = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    if constexpr (std::is_void_v<T>) {
        detail::driveVoid(std::move(task), &err, &done, &loop);
        if (!done) {
            guard.start(guardMs);
            loop.exec();
        }
        if (!done) throw AppError(QStringLiteral("runSync: task did not finish in time"));
        if (err) std::rethrow_exception(err);
    } else {
        std::optional<T> out;
        detail::drive<T>(std::move(task), &out, &err, &done, &loop);
        if (!done) {
            guard.start(guardMs);
            loop.exec();
        }
        if (!done) throw AppError(QStringLiteral("runSync: task did not finish in time"));
        if (err) std::rethrow_exception(err);
        return std::move(*out);
    }
}

}  // namespace halvo::test
