#pragma once
// The last-resort handler for errors that escape asynchronous work nobody awaits (a
// packet's handling, a fire-and-forget refresh): they are logged as "Uncaught zone error"
// and the process goes on.
#include <exception>
#include <qcoro/qcorotask.h>

namespace halvo {

void uncaughtErrorHandler(std::exception_ptr error);

// Runs a task without awaiting it; an exception it throws goes to uncaughtErrorHandler
// instead of being lost.
void runGuarded(QCoro::Task<> task);

}  // namespace halvo
