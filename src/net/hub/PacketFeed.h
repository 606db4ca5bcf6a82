#pragma once
// The hub's pushed packets as screens hear them: each with the socket it came on. The shell
// forwards the hub's stream here; tests publish their own packets.
#include "net/hub/HubPacket.h"

#include <QObject>

namespace halvo {

class PacketFeed final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void publish(const halvo::HubPacket& p) { Q_EMIT packet(p); }

Q_SIGNALS:
    void packet(const halvo::HubPacket& packet);
};

}  // namespace halvo
