#pragma once
// Puts the connection hub together with the pieces it drives: the cloud link of the
// account, the module request road, the packet router and the module list. The hub is
// built early (its own stage); the pieces that need the signed-in user's shell are added
// once that shell exists, and the hub reaches them only through late-bound hooks.
#include "net/hub/WsHub.h"

namespace halvo::startup {

// The hub's view of the cloud link, resolved at each call (the link is built later).
WsHub::CloudSide lateCloudSide();
// Hooks of the hub that reach the cloud link once it exists.
void addLateCloudHooks(WsHub::Deps& deps);
// Builds and registers the cloud link, the request road, the packet router and the module
// list, and connects them to the registered hub.
void composeHub();

}  // namespace halvo::startup
