/*
 * Checks what is typed into the network form and cleans Wi-Fi text. The address checks all rest on
 * parseIpv4Host, which takes text exactly as given, so optionalIpv4Host and gatewayIpv4Host trim
 * before they use it. The two Wi-Fi checks measure the text sanitizeWifiText leaves, so their
 * answer holds for the cleaned text and not for the raw input. No state is kept between calls.
 */
#include "ui/module/network/NetworkValidators.h"

#include <QStringList>

namespace halvo {

namespace {

// The cap of three characters keeps value at 999 or less before the range check. Leading zeros
// pass: "007" gives 7.
std::optional<int> octetOf(const QString& part) {
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        // Only ASCII digits: QChar::isDigit would take Persian or Arabic-Indic ones.
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > 255) return std::nullopt;
    return value;
}

QString trimmedOrEmpty(const std::optional<QString>& value) { return value ? value->trimmed() : QString(); }

}  // namespace

std::optional<std::array<int, 4>> NetworkValidators::parseIpv4Host(const QString& text) {
    // split keeps empty parts, so "10..0.5" has four parts and fails in octetOf, while "10.0.0.5."
    // has five and fails on the count.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    std::array<int, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> octet = octetOf(parts[i]);
        if (!octet) return std::nullopt;
        octets[static_cast<size_t>(i)] = *octet;
    }
    if (octets[0] < 1 || octets[0] > 223) return std::nullopt;
    if (octets[3] == 0 || octets[3] == 255) return std::nullopt;
    return octets;
}

std::optional<QString> NetworkValidators::optionalIpv4Host(const std::optional<QString>& value,
                                                           const std::optional<QString>& invalidText) {
    const QString text = trimmedOrEmpty(value);
    if (text.isEmpty()) return std::nullopt;
    // The meaning of an empty result turns round here: from parseIpv4Host it is a failure, from
    // this check it means the field is fine.
    if (!parseIpv4Host(text)) return invalidText.value_or(kInvalidIp);
    return std::nullopt;
}

bool NetworkValidators::isSameSubnet24(const QString& a, const QString& b) {
    const auto first = parseIpv4Host(a);
    const auto second = parseIpv4Host(b);
    if (!first || !second) return false;
    return (*first)[0] == (*second)[0] && (*first)[1] == (*second)[1] && (*first)[2] == (*second)[2];
}

std::optional<QString> NetworkValidators::gatewayIpv4Host(const std::optional<QString>& gateway,
                                                          const QString& requiredMessage,
                                                          const std::optional<QString>& staticAddress) {
    // The format is checked first; a malformed gateway would otherwise fail isSameSubnet24 and be
    // reported as lying in another subnet.
    if (auto invalid = optionalIpv4Host(gateway)) return invalid;
    const QString g = trimmedOrEmpty(gateway);
    const QString ip = trimmedOrEmpty(staticAddress);
    if (!g.isEmpty() && ip.isEmpty()) return requiredMessage;
    if (!g.isEmpty() && !isSameSubnet24(ip, g)) return kOtherSubnet;
    return std::nullopt;
}

QString NetworkValidators::defaultGatewayFor(const QString& address) {
    const QStringList parts = address.split(u'.');
    return parts.mid(0, 3).join(u'.') + QStringLiteral(".1");
}

QString NetworkValidators::sanitizeWifiText(const std::optional<QString>& value) {
    if (!value) return {};
    QString out;
    out.reserve(value->size());
    for (const QChar c : *value)
        if (c.unicode() > 0x1F && c.unicode() != 0x7F) out.append(c);
    // Trimming comes last, because removing a control character can leave a space at either end.
    return out.trimmed();
}

std::optional<QString> NetworkValidators::wifiSsid(const std::optional<QString>& value,
                                                   const QString& requiredMessage) {
    const QString text = sanitizeWifiText(value);
    if (text.isEmpty()) return requiredMessage;
    // Both limits are needed: 20 Persian letters are only 20 units but take 40 bytes in UTF-8,
    // more than kSsidBytes.
    if (text.size() > kMaxUnits || text.toUtf8().size() > kSsidBytes) return kTooLong;
    return std::nullopt;
}

std::optional<QString> NetworkValidators::wifiPassword(const std::optional<QString>& value, bool required,
                                                       const QString& shortMessage,
                                                       const std::optional<QString>& emptyMessage) {
    const QString text = sanitizeWifiText(value);
    if (text.isEmpty()) return emptyMessage;
    // Only a required passphrase has a minimum length; with required false, seven characters pass.
    if (required && text.size() < 8) return shortMessage;
    if (text.size() > kMaxUnits || text.toUtf8().size() > kPasswordBytes) return kTooLong;
    return std::nullopt;
}

}  // namespace halvo
