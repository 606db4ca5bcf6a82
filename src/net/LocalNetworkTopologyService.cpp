/*
 * Turns IPv4 text into 32-bit numbers and back, and tests whether an address lies in a known
 * subnet. The strict parser underlies both the check of a typed module address and the topology
 * lookup, so the two accept the same dotted quads. The topology answered here is default-made, so
 * its lookup finds nothing.
 */
#include "net/LocalNetworkTopologyService.h"

#include <QStringList>

namespace halvo {

namespace {
std::optional<int> decimal(const QString& part, int maxDigits, int maxValue) {
    // The digit limit also keeps the sum within int: five digits reach 99999 at most.
    if (part.isEmpty() || part.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > maxValue) return std::nullopt;
    return v;
}
}  // namespace

namespace ipv4 {

std::optional<quint32> parse(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    quint32 out = 0;
    for (const QString& p : parts) {
        const auto v = decimal(p, 3, 255);
        if (!v) return std::nullopt;
        out = (out << 8) | static_cast<quint32>(*v);
    }
    return out;
}

QString format(quint32 a) {
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xff).arg((a >> 8) & 0xff).arg(a & 0xff);
}

std::optional<QString> manualModuleAddress(const QString& text) {
    const int colon = text.indexOf(u':');
    const QString host = colon < 0 ? text : text.left(colon);
    const auto address = parse(host);
    if (!address) return std::nullopt;
    if (colon < 0) return format(*address);
    const auto port = decimal(text.mid(colon + 1), 5, 65535);
    if (!port || *port == 0) return std::nullopt;
    return format(*address) + u':' + QString::number(*port);
}

}  // namespace ipv4

bool Ipv4Subnet::contains(quint32 address) const {
    if (prefixLength <= 0) return true;
    const int len = prefixLength > 32 ? 32 : prefixLength;
    // Shifting a 32-bit value by 32 is undefined, so a full prefix has its own mask. For 24 the
    // shift leaves 0xff, and its complement is 0xffffff00.
    const quint32 mask = len == 32 ? 0xffffffffu : ~(0xffffffffu >> len);
    return (address & mask) == (network & mask);
}

bool LocalNetworkTopology::contains(const QString& address) const {
    if (subnets.isEmpty()) return false;
    const int colon = address.indexOf(u':');
    const auto parsed = ipv4::parse((colon < 0 ? address : address.left(colon)).trimmed());
    if (!parsed) return false;
    for (const Ipv4Subnet& s : subnets)
        if (s.contains(*parsed)) return true;
    return false;
}

QCoro::Task<LocalNetworkTopology> LocalNetworkTopologyService::current() { co_return LocalNetworkTopology{}; }

}  // namespace halvo
