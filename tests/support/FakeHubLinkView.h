#pragma once
// The hub as the module list and the screens see it: a device list and local sockets that
// the test sets. Empty, it is a hub that knows no module.
#include "net/hub/IHubLinkView.h"

namespace halvo::test {

class FakeHubLinkView final : public IHubLinkView {
public:
    QList<WsListEntry> entries;
    QList<HubLocalClient> clients;

    QList<WsListEntry> deviceEntries() const override { return entries; }
    QList<HubLocalClient> localClients() const override { return clients; }

    // An entry for the module, shown, hidden or undecided.
    void show(const QString& mid, std::optional<bool> show) {
        WsListEntry e;
        e.mid = mid;
        e.show = show;
        entries << e;
    }
    // A local socket of the module in that state.
    void client(const QString& id, WSReconnectStatus status) {
        clients << HubLocalClient{id, QStringLiteral("127.0.0.1:8080"), status};
    }
};

}  // namespace halvo::test
