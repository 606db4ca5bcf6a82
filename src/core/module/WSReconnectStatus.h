#pragma once
// The state of one self-reconnecting socket. Lives in core because module view models carry
// the state of their module's local socket.
#include <QString>

namespace halvo {

enum class WSReconnectStatus { disconnected, connecting, connected, closed, disposed };

}  // namespace halvo
