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
