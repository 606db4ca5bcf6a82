#pragma once
// Tests of reply maps. Two rules that look alike and differ on purpose:
// - rpcResultOk: a module command's reply as the central request path returns it. Any
//   "error" key fails it, even a null one.
// - cloudReplyError: the backend's JSON-RPC reply. A null "error" is how the backend says
//   "no error", so only a non-null one fails it.
#include "core/json/Json.h"

#include <QString>
#include <optional>

namespace halvo {

// Fails on no reply, "success" false, "status" "error" or an "error" key, at the top or
// inside a "payload" map; everything else passes.
bool rpcResultOk(const Json* reply);
inline bool rpcResultOk(const std::optional<Json>& reply) { return rpcResultOk(reply ? &*reply : nullptr); }

// The failure message of a backend reply, or nullopt when the reply is good. Fails on a
// non-null "error", "success" false or "status" "error", at the top or inside "payload".
// The message is the error's "message" (or the error itself when it is text), else the
// reply's own "message", else a generic text.
std::optional<QString> cloudReplyError(const Json& reply);

}  // namespace halvo
