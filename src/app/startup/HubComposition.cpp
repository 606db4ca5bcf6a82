/*
 * Builds the pieces around the existing hub in the order they need each other: cloud link, request
 * service, packet router, module list. Each is registered by type, and the hub is given its
 * connections to the first three. Packets from the hub and from the cloud link reach the same
 * router. Many of these connections are raw pointers or views, so the pieces must outlive their
 * use by one another.
 */
#include "app/startup/HubComposition.h"

#include "app/startup/EarlyStore.h"
#include "app/startup/StartupHooks.h"

#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/http/HttpClientSource.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/HubCloudLinkWiring.h"
#include "net/hub/IHubShell.h"
#include "net/hub/LocalActorAssertions.h"
#include "net/router/PacketRouter.h"
#include "net/router/PacketRouterBinding.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "net/vm/PrebuiltModuleList.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/IDb.h"
#include "store/StateDao.h"

namespace halvo::startup {

void composeHub(StartupContext& ctx) {
    std::shared_ptr<WsHub> hub = ctx.hub;
    IHubShell* shell = ServiceRegistry::find<IHubShell>();
    if (!hub || !shell) throw AppError(QStringLiteral("The connection hub is not ready"));

    HubCloudLinkDeps linkDeps;
    linkDeps.shell = shell;
    linkDeps.secrets = ctx.secrets;
    // remoteRpc() is evaluated once, here; the lambda keeps its result and hands out that same
    // pointer on each call.
    linkDeps.remoteRpc = [rpc = ctx.remoteRpc()] { return rpc.get(); };
    // The hub lives for the whole process, as the link does.
    linkDeps.localClients = [h = hub.get()] { return h->localClients(); };
    auto cloud = std::make_shared<HubCloudLink>(std::move(linkDeps));
    ServiceRegistry::put<HubCloudLink>(cloud, true);
    HubCloudLink* link = cloud.get();
    hub->attachCloud(
        cloudSideOf(*link), [link] { link->policy().clear(); },
        [link](const QString& mid) { link->assertions().refreshLocalActorToken(mid); });

    CommunicationServiceDeps commDeps;
    commDeps.shell = shell;
    commDeps.cloud = link;
    commDeps.http = fixedHttpClient(*ctx.httpClient());
    // The service pointer is fixed now, but its hooks are asked for at each call; with no service
    // the answer is null.
    commDeps.localAuth = [auth = ctx.localAuth.get()] { return auth ? auth->localClientHooks() : nullptr; };
    auto comm = std::make_shared<CommunicationService>(std::move(commDeps));
    ServiceRegistry::put<CommunicationService>(comm, true);
    hub->setModuleRequests(comm.get());

    auto configs = ServiceRegistry::findShared<ConfigDao>();
    auto states = ServiceRegistry::findShared<StateDao>();
    auto datas = ServiceRegistry::findShared<DataDao>();
    // Checked before the router and the list take the stores. The link and the request service
    // stay registered when this throws.
    if (!configs || !states || !datas) throw AppError(QStringLiteral("The module stores are not open"));
    auto router =
        std::make_shared<PacketRouter>(PacketRouter::Dependencies{datas, states, configs, comm.get(), nullptr});
    ServiceRegistry::put<PacketRouter>(router, true);
    hub->setPacketHandler(packetHandlerFor(router.get(), hub.get()));
    cloud->setPacketHandler(cloudPacketHandlerFor(router.get(), hub.get()));

    std::shared_ptr<const IHubLinkView> view = hub;
    auto builder = std::make_shared<HomeModuleListService>(configs, states, datas, view);
    // The plain builder remains the source when the store is not a DocumentDb, when no early
    // opening was started, or when prebuiltList() returns null because the open failed or the list
    // was already taken.
    std::shared_ptr<IModuleListSource> source = builder;
    // The list built while the database opened stands in for the first build.
    if (auto* db = dynamic_cast<DocumentDb*>(ctx.db.get()); db && ctx.early)
        if (std::shared_ptr<PrebuiltModuleList> first = ctx.early->prebuiltList(*db))
            source = std::make_shared<PrebuiltFirstSource>(builder, view, std::move(first));
    auto list = std::make_shared<ModuleListModel>(source);
    // Store writes name the modules they touched; only those are rebuilt.
    if (ctx.db) list->subscribe(&ctx.db->changes());
    // Registered after subscribing, so a lookup by type finds a list that already follows the
    // store's changes.
    ServiceRegistry::put<ModuleListModel>(list, true);
}

}  // namespace halvo::startup
