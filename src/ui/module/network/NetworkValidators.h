#pragma once
// The checks of the network set-up form: IPv4 host addresses, a gateway in the address's
// /24, the default gateway of an address, and the cleaning and length checks of Wi-Fi
// names and passwords. Pure functions: each check answers nothing when the value is fine,
// otherwise the message to show under the field. Messages that depend on the field come
// from the caller, already translated; the three fixed ones are English only.
//
// Lengths count UTF-16 units. The module keeps the network name in 32 bytes and the
// passphrase in 63 bytes of UTF-8, so a text within the unit limit that would not fit
// there is refused with the same message.
#include <QString>
#include <array>
#include <optional>

namespace halvo {

class NetworkValidators {
public:
    static inline const QString kInvalidIp = QStringLiteral("Invalid IP address");
    static inline const QString kOtherSubnet = QStringLiteral("Gateway must be in the same subnet");
    static inline const QString kTooLong = QStringLiteral("Maximum 31 characters");
    static constexpr int kMaxUnits = 31;
    static constexpr int kSsidBytes = 32;
    static constexpr int kPasswordBytes = 63;

    // The four octets of a host address: exactly four parts of one to three ASCII digits,
    // each 0..255, the first 1..223 and the last neither 0 nor 255. Nothing is trimmed.
    static std::optional<std::array<int, 4>> parseIpv4Host(const QString& text);
    // Trims first; an empty field is fine. invalidText replaces "Invalid IP address".
    static std::optional<QString> optionalIpv4Host(const std::optional<QString>& value,
                                                   const std::optional<QString>& invalidText = std::nullopt);
    // A gateway needs a static address (requiredMessage) in its /24. An empty gateway is fine.
    static std::optional<QString> gatewayIpv4Host(const std::optional<QString>& gateway,
                                                  const QString& requiredMessage,
                                                  const std::optional<QString>& staticAddress);
    // Both parse and their first three octets are equal as numbers.
    static bool isSameSubnet24(const QString& a, const QString& b);
    // The first three parts as written, then ".1" (leading zeros stay).
    static QString defaultGatewayFor(const QString& address);
    // Control characters (U+0000..U+001F, U+007F) removed anywhere, then trimmed.
    static QString sanitizeWifiText(const std::optional<QString>& value);
    static std::optional<QString> wifiSsid(const std::optional<QString>& value, const QString& requiredMessage);
    // required: the hotspot's own passphrase, at least 8 long. An empty value gives
    // emptyMessage, or passes when there is none.
    static std::optional<QString> wifiPassword(const std::optional<QString>& value, bool required,
                                               const QString& shortMessage,
                                               const std::optional<QString>& emptyMessage);
};

}  // namespace halvo
