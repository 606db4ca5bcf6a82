/*
 * Wraps one cloud link in the callbacks the hub calls. Each callback holds a QPointer, so the
 * returned struct may outlive the link; it then gives a finished task, false or the disconnected
 * name.
 */
#include "net/hub/HubCloudLinkWiring.h"

#include "net/ws/ConnectionTransitionJournal.h"

#include <QPointer>

namespace halvo {

namespace {
// Both branches of the conditionals below need a task to return.
QCoro::Task<> nothing() { co_return; }
}  // namespace

WsHub::CloudSide cloudSideOf(HubCloudLink& link) {
    QPointer<HubCloudLink> p(&link);
    WsHub::CloudSide side;
    side.connect = [p] { return p ? p->connectBackend() : nothing(); };
    side.ensureConnected = [p] { return p ? p->ensureBackendConnected() : nothing(); };
    side.close = [p] {
        if (p) p->closeBackend();
        return nothing();
    };
    // Passing true also resets the reconnect backoff.
    side.nudge = [p] {
        if (p) p->nudge(true);
    };
    side.isConnected = [p] { return p && p->isBackendConnected(); };
    side.statusName = [p]() -> QString {
        return QStringLiteral("WSReconnectStatus.") +
               statusName(p ? p->backendStatus() : WSReconnectStatus::disconnected);
    };
    side.clearAccountRefreshMark = [p] {
        if (p) p->clearAccountRefreshMark();
    };
    return side;
}

}  // namespace halvo
