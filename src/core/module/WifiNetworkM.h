#pragma once
// One Wi-Fi network found by a module's scan ("sys.wifi_scan_sync", local link only).
#include "core/json/Json.h"

#include <QList>
#include <optional>

namespace halvo {

struct WifiNetworkM {
    QString ssid;  // never empty
    int64_t rssi = -100;
    std::optional<int64_t> encryption;

    // An unknown encryption counts as needing a password.
    bool requiresPassword() const { return encryption != 0; }

    // Networks of a scan reply, one per SSID (the strongest, the first on a tie), strongest
    // first. Throws AppError "Wi-Fi scan failed", "Invalid Wi-Fi scan response" or
    // "Invalid Wi-Fi scan items".
    static QList<WifiNetworkM> fromRpcResponse(const Json& reply);

    bool operator==(const WifiNetworkM&) const = default;
};

}  // namespace halvo
