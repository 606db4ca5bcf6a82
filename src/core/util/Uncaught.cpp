/*
 * Lets a task run with nobody awaiting it: guarded() awaits it inside a try block and hands
 * whatever it throws to the logging handler.
 */
#include "core/util/Uncaught.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"

namespace halvo {

void uncaughtErrorHandler(std::exception_ptr error) {
    LogA::e(QStringLiteral("Uncaught zone error"), errorText(error));
}

namespace {
QCoro::Task<> guarded(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        uncaughtErrorHandler(std::current_exception());
    }
}
}  // namespace

void runGuarded(QCoro::Task<> task) { guarded(std::move(task)); }

}  // namespace halvo
