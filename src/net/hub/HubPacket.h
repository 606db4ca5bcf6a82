#pragma once
// A packet as the hub hands it to listeners: the message and where it came from.
#include "net/ws/WsMessage.h"

#include <QString>
#include <QUrl>

namespace halvo {

struct PacketSource {
    bool isLocal = false;  // a module's local socket, else the cloud socket
    QString mid;           // the local socket's module id; empty for the cloud
    QString url;           // the socket's URL, query redacted
    // The host and port of the socket ("192.168.1.20:80"; the cloud's host for the cloud).
    QString address() const {
        const QUrl u(url);
        if (u.host().isEmpty()) return {};
        return u.port() > 0 ? u.host() + u':' + QString::number(u.port()) : u.host();
    }
};

struct HubPacket {
    WsMessage message;
    PacketSource source;
};

}  // namespace halvo
