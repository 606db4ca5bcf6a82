/*
 * Lists the network interfaces that are up, with one IPv4 address each; the second function
 * filters loopback out of the first one's list.
 */
#include "platform/NetworkInterfaces.h"

#include <QNetworkInterface>

namespace halvo::platform {

QList<NetworkInterfaceAddress> ipv4Interfaces() {
    QList<NetworkInterfaceAddress> out;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        // A down interface cannot carry a query, and joining a group on it may fail.
        if (!iface.flags().testFlag(QNetworkInterface::IsUp)) continue;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry& e : entries) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            out.append({iface.name(), iface.index(), e.ip(), iface.flags().testFlag(QNetworkInterface::IsLoopBack)});
            break;
        }
    }
    return out;
}

QList<NetworkInterfaceAddress> thisComputerIPv4Interfaces() {
    QList<NetworkInterfaceAddress> out = ipv4Interfaces();
    // Either sign is enough, so a 127.x.x.x address on an ordinary interface goes too.
    out.removeIf([](const NetworkInterfaceAddress& i) { return i.loopback || i.address.isLoopback(); });
    return out;
}

}  // namespace halvo::platform
