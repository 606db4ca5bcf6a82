#pragma once
// The UDP sockets of the multicast DNS querier, behind an interface so tests can replace
// the network (multicast may only be sent inside a private network namespace).
#include "net/mdns/MdnsPacket.h"
#include "platform/NetworkInterfaces.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace halvo::mdns {

class DatagramSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QHostAddress localAddress() const = 0;
    // Sends this socket's multicast through the interface (throws AppError on failure).
    virtual void setMulticastInterface(const platform::NetworkInterfaceAddress& iface) = 0;
    // Receives the group's traffic arriving on the interface (throws AppError on failure).
    virtual void joinMulticastGroup(const QHostAddress& group, const platform::NetworkInterfaceAddress& iface) = 0;
    virtual bool send(const QByteArray& data, const QHostAddress& to, quint16 port) = 0;
    // The next waiting datagram, if any.
    virtual std::optional<ReceivedDatagram> receive() = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void readyRead();
};

// (host, port, reuse address, reuse port, multicast time-to-live) to a bound socket; throws
// AppError when the socket cannot be bound.
using DatagramSocketFactory =
    std::function<std::unique_ptr<DatagramSocket>(const QHostAddress& host, quint16 port, bool reuseAddress,
                                                  bool reusePort, int multicastTtl)>;

// A real UDP socket bound as asked.
std::unique_ptr<DatagramSocket> bindUdpSocket(const QHostAddress& host, quint16 port, bool reuseAddress, bool reusePort,
                                              int multicastTtl);

}  // namespace halvo::mdns
