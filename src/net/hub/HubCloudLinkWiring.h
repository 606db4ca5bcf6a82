#pragma once
// How the hub drives its cloud socket: the cloud link's operations in the form the hub
// takes them, so the hub and the cloud link stay apart.
#include "net/hub/HubCloudLink.h"
#include "net/hub/WsHub.h"

namespace halvo {

// Every operation checks that the link still exists; a gone link does nothing.
WsHub::CloudSide cloudSideOf(HubCloudLink& link);

}  // namespace halvo
