#pragma once
// Puts the connection hub together with the pieces it drives: the cloud link of the
// account, the module request road, the packet router and the module list. The hub is
// built early (its own stage); the pieces that need the signed-in user's shell are built
// once that shell exists and attached to the hub then.

namespace halvo::startup {

struct StartupContext;

// Builds and registers the cloud link, the request road, the packet router and the module
// list, and connects them to the run's hub.
void composeHub(StartupContext& ctx);

}  // namespace halvo::startup
