/*
 * Parses an IPv4 literal with an optional port: it splits at the first colon, then at the dots,
 * and checks each piece with plainNumber.
 */
#include "core/util/HostAddress.h"

#include <QStringList>

namespace halvo::address {

namespace {
// A decimal number of ASCII digits without a leading zero (a lone "0" is fine), at most max.
std::optional<uint32_t> plainNumber(QStringView s, uint32_t max) {
    // Five digits keep v at 99999 or less, so it cannot overflow; 65536 passes the loop and fails
    // against max.
    if (s.isEmpty() || s.size() > 5) return std::nullopt;
    if (s.size() > 1 && s.front() == u'0') return std::nullopt;
    uint32_t v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + uint32_t(c.unicode() - u'0');
    }
    if (v > max) return std::nullopt;
    return v;
}
}  // namespace

std::optional<Ipv4WithPort> parseIpv4WithPort(const QString& text) {
    QStringView host(text);
    std::optional<uint16_t> port;
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        host = QStringView(text).left(colon);
        // A second colon ends up in this piece and fails as a non-digit.
        const auto p = plainNumber(QStringView(text).mid(colon + 1), 65535);
        if (!p || *p == 0) return std::nullopt;
        port = uint16_t(*p);
    }
    const auto parts = host.split(u'.');
    // Empty parts are kept by split, so "1..2.3" has four and fails in plainNumber.
    if (parts.size() != 4) return std::nullopt;
    for (QStringView part : parts)
        if (part.size() > 3 || !plainNumber(part, 255)) return std::nullopt;
    return Ipv4WithPort{host.toString(), port};
}

}  // namespace halvo::address
