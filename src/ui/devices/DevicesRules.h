#pragma once
// The device manager's rules, apart from its widgets: the title, state and age of an entry,
// and which entries the page lists for a search and a filter.
#include "core/time/Timestamp.h"
#include "net/hub/IHubLinkView.h"
#include "platform/NetworkInterfaces.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>

namespace halvo::devices {

enum class Filter { all, approved, discovered, hidden };
enum class StateKind { connected, connecting, reachable, offline, discovered, hidden };

// Colour roles of a state, resolved against the theme by the widgets.
enum class StateColor { muted, primary, tertiary, error, secondary, outline };

struct DeviceState {
    StateKind kind = StateKind::offline;
    QString label;
    std::optional<QString> detail;
    StateColor color = StateColor::outline;
};

// Discovery's freshness window: a sighting at most this old counts as fresh.
inline constexpr int64_t kFreshWindowMs = 20000;

// The first non-empty of node name, part number, model code and module id.
QString deviceTitle(const WsListEntry& e);
// "now", "5m", "3h", "2d" (in the language's own units), from the last sighting or else
// the last update.
QString agoText(const WsListEntry& e, Micros now);
// The age in the details: "59s ago" under a minute, then as agoText.
QString absoluteAgo(Micros seen, Micros now);
DeviceState resolveState(const WsListEntry& e, bool connected, std::optional<WSReconnectStatus> status, Micros now);

struct Listing {
    QList<WsListEntry> listed;  // what the page shows, in order
    // After the search.
    int approved = 0, discovered = 0, hidden = 0;
    // Over the whole list.
    int allApproved = 0, allApprovedConnected = 0, allDiscovered = 0;
};
// Connected first, then the latest update; the search (trimmed, any letter case) looks at
// id, address, title and part number; the filter picks a group (all: approved, then
// discovered, then hidden).
Listing computeListing(QList<WsListEntry> entries, const std::function<bool(const QString& mid)>& connected,
                       const QString& search, Filter filter);

// This computer's address as the page shows it: the first interface named like a wireless
// one, else the first interface; loopback never (the caller's list has none).
QString pickThisComputerIp(const QList<platform::NetworkInterfaceAddress>& interfaces);

}  // namespace halvo::devices
