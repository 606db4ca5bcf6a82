#pragma once
// Runs a coroutine held in a std::function with a copy of the function in the call's own
// frame. A lambda coroutine reads its captures from its closure object, so the closure must
// live until the coroutine ends, even when the page that held the function closes (or a
// time limit gives up on the call) first.
#include <functional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace halvo::netsetup {

template <typename R, typename... P, typename... A>
QCoro::Task<R> keptCall(std::function<QCoro::Task<R>(P...)> fn, A... args) {
    if constexpr (std::is_void_v<R>) {
        co_await fn(std::move(args)...);
    } else {
        co_return co_await fn(std::move(args)...);
    }
}

}  // namespace halvo::netsetup
