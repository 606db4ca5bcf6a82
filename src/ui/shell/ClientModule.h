#pragma once
// The client behind the executable's first frame: everything past that frame (start-up
// stages, network, keyring, store, ICU, OpenSSL and the screens) sits in a module the
// executable loads while its first frame is painted, and reaches through these calls.
#include "platform/KeyringModule.h"

#include <exception>

class QWidget;

namespace halvo::client {

// Called on the UI thread with the event loop's first turns done or not; window is the
// shown (or about to be shown) top-level window. Names the application, then either hands a
// notification over to an already running window (false: this process ends now) or builds
// the start-up shell into window and starts it (true). earlyKey takes the key read the
// executable began (null when it began none).
using StartFn = bool (*)(QWidget* window, keyring::TakeFn earlyKey);
// After the event loop: saves what is pending and takes the shell and the services down,
// while the application object still exists.
using FinishFn = void (*)();
// What an error that escaped an event handler becomes.
using UncaughtFn = void (*)(std::exception_ptr);

inline constexpr const char* kStart = "halvo_client_start";
inline constexpr const char* kFinish = "halvo_client_finish";
inline constexpr const char* kUncaught = "halvo_client_uncaught";

}  // namespace halvo::client
