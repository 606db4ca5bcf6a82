#pragma once
// What the module list needs to know of the connection hub: the device list (which modules
// the user hid) and the state of each module's local socket. The hub implements it; the
// view-model builder and the screens read it, and tests pass a fake.
#include "core/module/ConfigM.h"
#include "core/module/WSReconnectStatus.h"
#include "core/support/CoredumpWarning.h"
#include "core/time/Timestamp.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace halvo {

enum class Detection { mdns, manualIp };
// "Detection.mdns", "Detection.manualIp"
QString toString(Detection d);

struct WsListEntry;

// What a copy of an entry changes; an unset member keeps the old value. `show` replaces
// the old value whenever it is set, an explicit unset (std::optional<bool>{}) included.
struct WsListEntryChanges {
    std::optional<QString> ip = std::nullopt;
    std::optional<Detection> detection = std::nullopt;
    std::optional<std::optional<bool>> show = std::nullopt;
    std::optional<Micros> lastMdnsSeen = std::nullopt;
    std::optional<ConfigM> config = std::nullopt;
    std::optional<Micros> configUpdatedAt = std::nullopt;
};

// One module of the hub's device list, keyed by its normalised module id.
struct WsListEntry {
    QString mid;
    QString ip;
    Detection detection = Detection::manualIp;
    std::optional<bool> show;  // unset: found by discovery, not yet decided
    std::optional<Micros> lastMdnsSeen;
    Micros firstSeen{};
    Micros lastUpdated{};
    std::optional<ConfigM> config;
    std::optional<Micros> configUpdatedAt;
    std::optional<CoredumpWarning> coredumpWarning;
    std::optional<Micros> coredumpCheckedAt;

    // The stored form: every key in its fixed order, absent values as null, times as UTC
    // ISO-8601 text.
    Json toJson() const;
    // Throws AppError when the map cannot be an entry (see the stored form).
    static WsListEntry fromJson(const Json& map);
    // "{mid: …, ip: …, …}" with every field in order.
    QString toString() const;
    // lastUpdated is always set; mid, firstSeen and the crash-dump fields are always kept.
    WsListEntry copyWith(Micros lastUpdated, const WsListEntryChanges& changes) const;
};

// One local socket of the hub.
struct HubLocalClient {
    QString id;       // the module id as the socket was opened for it
    QString address;  // host or host:port
    WSReconnectStatus status = WSReconnectStatus::disconnected;
};

class IHubLinkView {
public:
    virtual ~IHubLinkView() = default;
    // The device list in insertion order.
    virtual QList<WsListEntry> deviceEntries() const = 0;
    // The local sockets in the hub's order.
    virtual QList<HubLocalClient> localClients() const = 0;
};

// Removes the first "velto-" (exact case), nothing else: the hub's key for a module.
inline QString hubNormalizeMid(const QString& mid) {
    QString out = mid;
    const int at = out.indexOf(QStringLiteral("velto-"));
    if (at >= 0) out.remove(at, 6);
    return out;
}

}  // namespace halvo
