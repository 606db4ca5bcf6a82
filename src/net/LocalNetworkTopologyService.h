#pragma once
// What the client knows of the local network's shape: the IPv4 subnets this computer sits
// in, so the hub can rank modules in them before others. The client does not inspect the
// network yet: the service answers an unknown topology without subnets.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

struct Ipv4Subnet {
    quint32 network = 0;
    int prefixLength = 0;  // 0 to 32

    bool contains(quint32 address) const;
    bool operator==(const Ipv4Subnet&) const = default;
};

struct LocalNetworkTopology {
    bool networkTopologyKnown = false;
    QList<Ipv4Subnet> subnets;

    // True when a subnet holds the address ("a.b.c.d", a ":port" after it is ignored);
    // always false without subnets.
    bool contains(const QString& address) const;
};

class LocalNetworkTopologyService {
public:
    static QCoro::Task<LocalNetworkTopology> current();
};

namespace ipv4 {
// A dotted quad of decimal numbers 0..255, nothing before or after it. Leading zeros are
// read as decimal ("010" is ten), never as octal.
std::optional<quint32> parse(const QString& text);
QString format(quint32 address);
// A module address as the user may type it: an IPv4 literal with an optional ":port"
// (1..65535). The canonical text ("192.168.1.10:8080"), or none for anything else (host
// names, IPv6, blanks, stray characters).
std::optional<QString> manualModuleAddress(const QString& text);
}  // namespace ipv4

}  // namespace halvo
