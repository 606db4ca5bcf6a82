/*
 * Adapts two socket callbacks to one router call. Each returned handler checks that router and hub
 * still exist, fills a Delivery from its own arguments and passes it to route(), which adds the
 * after-packet and broadcast callbacks and starts the handling without waiting for it. Those
 * callbacks hold the hub through a QPointer, so they do nothing if they run after it is gone.
 */
#include "net/router/PacketRouterBinding.h"

#include "core/util/Uncaught.h"

#include <QPointer>

namespace halvo {

namespace {

QCoro::Task<> runHubAfterPacket(QPointer<WsHub> hub) {
    if (hub && hub->afterPacket()) hub->afterPacket()();
    co_return;
}

void route(PacketRouter* router, QPointer<WsHub> hub, WsMessage message, PacketRouter::Delivery d) {
    d.afterPacket = [hub] { return runHubAfterPacket(hub); };
    // The packet is built here, before message and d are moved from below. The stream gets the
    // frame as it arrived, so the decoded WSData argument goes unused.
    d.broadcast = [hub, packet = HubPacket{message, PacketSource{d.isLocal, d.localMid, d.sourceUrl}}](const WSData&) {
        if (hub) hub->addToStream(packet);
    };
    runGuarded(router->handle(std::move(message), std::move(d)));
}

}  // namespace

WsHub::PacketHandler packetHandlerFor(PacketRouter* router, WsHub* hub) {
    return [router = QPointer<PacketRouter>(router), hub = QPointer<WsHub>(hub)](const WsMessage& message, bool isLocal,
                                                                                 const QString& sourceUrl,
                                                                                 const std::optional<QString>& mid) {
        if (!router || !hub) return;
        PacketRouter::Delivery d;
        d.isLocal = isLocal;
        d.sourceUrl = sourceUrl;
        d.localMid = isLocal ? mid.value_or(QString()) : QString();
        route(router, hub, message, std::move(d));
    };
}

HubPacketHandler cloudPacketHandlerFor(PacketRouter* router, WsHub* hub) {
    return [router = QPointer<PacketRouter>(router), hub = QPointer<WsHub>(hub)](const HubInboundFrame& frame) {
        if (!router || !hub) return;
        PacketRouter::Delivery d;
        d.isLocal = frame.isLocal;
        d.sourceUrl = frame.sourceUrl;
        d.localMid = frame.isLocal ? frame.localMid.value_or(QString()) : QString();
        if (!frame.isLocal) d.onAccountDeviceListChanged = frame.onAccountDeviceListChanged;
        route(router, hub, frame.message, std::move(d));
    };
}

}  // namespace halvo
