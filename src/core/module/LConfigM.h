#pragma once
// A module's local configuration ("lconfig.get" / "lconfig.set", local link only): Wi-Fi or
// hotspot, static address, cloud switch and tokens, Modbus, MQTT, SIM users and the legacy
// direct-alert rules. A record holding only some fields changes only those on the module,
// because absent fields are not written.
#include "core/json/Json.h"
#include "core/module/DirectNotifRuleM.h"

#include <QList>
#include <optional>

namespace halvo {

// The cloud connection switch ("rc"); on the wire its number.
enum class RemoteConnection { undefined = 0, disabled = 1, enabled = 2 };
QString toString(RemoteConnection r);

struct SimUserM {
    std::optional<QString> ph;  // phone; written as digits only
    std::optional<QString> n;   // name

    // Nothing when the phone has no digit.
    std::optional<Json> toMap() const;
    SimUserM copyWith(const QString& phone, std::optional<QString> name = std::nullopt) const;

    bool operator==(const SimUserM&) const = default;
};

struct LConfigM {
    std::optional<QString> ssid;
    std::optional<QString> password;
    std::optional<QString> baseIp;
    std::optional<QString> ips;  // static address
    std::optional<QString> ipg;  // gateway
    std::optional<int64_t> isAp;
    std::optional<RemoteConnection> rc;  // a read always sets it (undefined for other numbers)
    std::optional<QString> token;
    std::optional<QString> tokenm;
    std::optional<int64_t> msb;
    std::optional<int64_t> msi;
    std::optional<int64_t> mqe;
    std::optional<QString> mqs;
    std::optional<int64_t> mqo;
    std::optional<QString> mqu;
    std::optional<QString> mqp;
    std::optional<QString> wp;
    std::optional<int64_t> nm;
    std::optional<int64_t> rt;
    std::optional<QList<SimUserM>> susers;
    std::optional<QList<DirectNotifRuleM>> dnotifs;

    // Throws AppError when a text or integer field, or a SIM user's "ph"/"n", has the wrong
    // kind. Items of the two lists that are not maps are skipped.
    static LConfigM fromMap(const Json& map);
    Json toMap() const;
    LConfigM copyWith(std::optional<QList<SimUserM>> susers = std::nullopt) const;

    // Network name, addresses and the hotspot flag only: never a password or token.
    QString toString() const;

    // "token" and "wp" take no part.
    bool operator==(const LConfigM& o) const;
};

}  // namespace halvo
