#pragma once
// A module's alerts and history at the backend: the alert channels it keeps per event type,
// the account's credit, the older per-user alarm alerts, the event history; and the road to
// the module's own SIM alerts. Each backend call fails as the backend client does (its
// error message, or the HTTP client's failure).
#include "net/commands/CommandRoad.h"
#include "net/notify/AlertRulesController.h"

#include <memory>

namespace halvo {
class DirectNotifTransport;
}

namespace halvo::commands {

class Notifications final : public CommandRoad, public IAlertBackend {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // "notif.getall": the whole reply.
    QCoro::Task<Json> notifGetAll(QString mid) override;
    // "notif.set" of one channel of one event type.
    QCoro::Task<Json> notifSet(QString mid, QString type, QString method, bool value) override;
    // "credit.get": the reply's credit value (none without "params").
    QCoro::Task<std::optional<Json>> creditGet(QString mid) override;
    // The transport of a module's direct SIM alerts: the central request path and the
    // module's local HTTP client.
    std::unique_ptr<DirectNotifTransport> directTransport() const override;

    // "module.get": the reply's "params".
    QCoro::Task<Json> moduleGet(QString mid);
    // "module.notif_user_set" with the module's whole list of per-user entries.
    QCoro::Task<Json> notifUserSet(QString mid, Json values);
    // "module.get_events": the whole reply.
    QCoro::Task<Json> moduleEvents(QString mid);

private:
    RPC_Remote_Service& remote() const;
};

}  // namespace halvo::commands
