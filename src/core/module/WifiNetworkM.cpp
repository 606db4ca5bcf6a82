/*
 * Turns the JSON reply of a Wi-Fi scan into one record per network name, strongest first. The
 * reply is checked from the outside in: an error or a container of the wrong kind throws, an
 * absent container gives an empty list, and an unusable item is only skipped.
 */
#include "core/module/WifiNetworkM.h"

#include "core/util/AppError.h"

#include <algorithm>

namespace halvo {

namespace {

// Accepts a number sent as a number or as text; a value of another kind counts as absent.
std::optional<int64_t> numberOrText(const Json* v) {
    if (!v) return std::nullopt;
    if (v->is_number()) return json::lenientInt(v);
    if (v->is_string()) return json::parseIntText(toQ(v->get_ref<const std::string&>()));
    return std::nullopt;
}

// Control characters go before the trim, so a name made only of them ends up empty and its network
// is skipped.
QString cleanSsid(const Json* v) {
    if (!v) return {};
    QString raw = v->is_string() ? toQ(v->get_ref<const std::string&>()) : dumpJsonQ(*v);
    QString out;
    for (QChar c : raw)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out += c;
    return out.trimmed();
}

}  // namespace

QList<WifiNetworkM> WifiNetworkM::fromRpcResponse(const Json& reply) {
    const Json* status = json::find(reply, "status");
    if ((status && status->is_string() && status->get_ref<const std::string&>() == "error") ||
        json::has(reply, "error"))
        throw AppError(QStringLiteral("Wi-Fi scan failed"));
    const Json* params = json::find(reply, "params");
    if (!params) return {};
    if (!params->is_object()) throw AppError(QStringLiteral("Invalid Wi-Fi scan response"), AppError::Kind::Format);
    const Json* items = json::find(*params, "items");
    if (!items) return {};
    if (!items->is_array()) throw AppError(QStringLiteral("Invalid Wi-Fi scan items"), AppError::Kind::Format);

    QList<WifiNetworkM> out;
    for (const Json& item : *items) {
        if (!item.is_object()) continue;
        WifiNetworkM n;
        n.ssid = cleanSsid(json::find(item, "ssid"));
        if (n.ssid.isEmpty()) continue;
        n.rssi = numberOrText(json::find(item, "rssi")).value_or(-100);
        n.encryption = numberOrText(json::find(item, "encryption"));
        // Names are compared after cleaning, so "Home" and "Home " are one network; readings of
        // -70 and then -55 leave the -55 record in the first one's place.
        auto same = std::find_if(out.begin(), out.end(), [&](const WifiNetworkM& k) { return k.ssid == n.ssid; });
        if (same == out.end()) out << n;
        else if (n.rssi > same->rssi) *same = n;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const WifiNetworkM& a, const WifiNetworkM& b) { return a.rssi > b.rssi; });
    return out;
}

}  // namespace halvo
