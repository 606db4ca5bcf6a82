#pragma once
// The computer's IPv4 network interfaces, in the order the operating system lists them.
#include <QHostAddress>
#include <QList>
#include <QString>

namespace halvo::platform {

struct NetworkInterfaceAddress {
    QString name;
    int index = 0;
    QHostAddress address;  // the interface's first IPv4 address
    bool loopback = false;
};

// Every interface that is up and has an IPv4 address, loopback and link-local ones included:
// multicast DNS has to ask on each of them.
QList<NetworkInterfaceAddress> ipv4Interfaces();

// The addresses under which other devices on the network can reach this computer: like
// ipv4Interfaces() without loopback. Rules that pick "this computer's address" start here,
// since the operating system lists loopback first.
QList<NetworkInterfaceAddress> thisComputerIPv4Interfaces();

}  // namespace halvo::platform
