#pragma once
// The keyring module's entry points (lib/halvo beside the client module): the executable
// loads it and begins the key read first thing, ends it after the event loop, and hands
// take to the client, which calls it once on its key thread.
namespace halvo::keyring {

struct Answer;  // EarlyKeyringRead::Answer

// Starts the read on a thread of its own. Called once, with the application object made.
using BeginFn = void (*)();
// Fills out with the read's answer, waiting for it if need be; false when no read was begun
// or it was taken already. Blocks: never on the UI thread.
using TakeFn = bool (*)(Answer* out);
// Joins the read's thread (a read still running is given up). After the event loop.
using EndFn = void (*)();

inline constexpr const char* kBegin = "halvo_keyring_begin";
inline constexpr const char* kTake = "halvo_keyring_take";
inline constexpr const char* kEnd = "halvo_keyring_end";

}  // namespace halvo::keyring
