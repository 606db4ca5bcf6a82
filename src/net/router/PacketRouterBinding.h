#pragma once
// Connects the hub's sockets to the packet router. Every frame starts its own handling,
// which the sockets do not wait for (frames of one socket still start in arrival order);
// the frame goes on the hub's stream and the handling ends with the hub's after-packet
// callback. Neither object has to outlive the other: a frame arriving after either is gone
// is dropped.
#include "net/hub/HubCloudLink.h"
#include "net/hub/WsHub.h"
#include "net/router/PacketRouter.h"

namespace halvo {

// For WsHub::setPacketHandler: the frames of the modules' local sockets.
WsHub::PacketHandler packetHandlerFor(PacketRouter* router, WsHub* hub);
// For HubCloudLink::setPacketHandler: the frames of the account's cloud socket.
HubPacketHandler cloudPacketHandlerFor(PacketRouter* router, WsHub* hub);

}  // namespace halvo
