#pragma once
// A module is reached at an IPv4 literal with an optional port, never by a host name: a
// name would be resolved by whatever DNS the network offers and could send a module's
// settings (and its local token) elsewhere.
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo::address {

struct Ipv4WithPort {
    QString host;                 // four dotted decimal parts, 0..255, no leading zeros
    std::optional<uint16_t> port;  // 1..65535 when given
    // "host" or "host:port".
    QString text() const { return port ? host + u':' + QString::number(*port) : host; }
};

// The address when text is exactly "a.b.c.d" or "a.b.c.d:port" (ASCII digits only); none
// for host names, IPv6, blanks, signs or anything around it.
std::optional<Ipv4WithPort> parseIpv4WithPort(const QString& text);

inline bool isIpv4WithPort(const QString& text) { return parseIpv4WithPort(text).has_value(); }

}  // namespace halvo::address
