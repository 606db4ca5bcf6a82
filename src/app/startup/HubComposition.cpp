#include "app/startup/HubComposition.h"

#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/HubCloudLinkWiring.h"
#include "net/hub/IHubShell.h"
#include "net/hub/LocalActorAssertions.h"
#include "net/http/HttpClient.h"
#include "net/router/PacketRouter.h"
#include "net/router/PacketRouterBinding.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/IDb.h"
#include "store/StateDao.h"

namespace halvo::startup {

namespace {
HubCloudLink* link() { return ServiceRegistry::find<HubCloudLink>(); }
}  // namespace

WsHub::CloudSide lateCloudSide() {
    WsHub::CloudSide side;
    side.connect = []() -> QCoro::Task<> {
        if (HubCloudLink* l = link()) co_await cloudSideOf(*l).connect();
    };
    side.ensureConnected = []() -> QCoro::Task<> {
        if (HubCloudLink* l = link()) co_await cloudSideOf(*l).ensureConnected();
    };
    side.close = []() -> QCoro::Task<> {
        if (HubCloudLink* l = link()) co_await cloudSideOf(*l).close();
    };
    side.nudge = [] {
        if (HubCloudLink* l = link()) cloudSideOf(*l).nudge();
    };
    side.isConnected = [] {
        HubCloudLink* l = link();
        return l && cloudSideOf(*l).isConnected();
    };
    side.statusName = [] {
        HubCloudLink* l = link();
        return l ? cloudSideOf(*l).statusName() : QStringLiteral("disconnected");
    };
    side.clearAccountRefreshMark = [] {
        if (HubCloudLink* l = link()) cloudSideOf(*l).clearAccountRefreshMark();
    };
    return side;
}

void addLateCloudHooks(WsHub::Deps& deps) {
    deps.cloud = lateCloudSide();
    deps.clearAccessPolicy = [] {
        if (HubCloudLink* l = link()) l->policy().clear();
    };
    deps.onLocalConnected = [](const QString& mid) {
        if (HubCloudLink* l = link()) l->assertions().refreshLocalActorToken(mid);
    };
}

void composeHub() {
    WsHub* hub = WsHub::I();
    IHubShell* shell = ServiceRegistry::find<IHubShell>();
    if (!hub || !shell) throw AppError(QStringLiteral("The connection hub is not ready"));

    HubCloudLinkDeps linkDeps;
    linkDeps.shell = shell;
    linkDeps.secrets = ServiceRegistry::findShared<ISecretStore>();
    linkDeps.remoteRpc = [] { return ServiceRegistry::find<RPC_Remote_Service>(); };
    linkDeps.localClients = [] {
        WsHub* h = WsHub::I();
        return h ? h->localClients() : QList<HubLocalClient>();
    };
    auto cloud = std::make_shared<HubCloudLink>(std::move(linkDeps));
    ServiceRegistry::put<HubCloudLink>(cloud, true);

    CommunicationServiceDeps commDeps;
    commDeps.shell = shell;
    commDeps.cloud = cloud.get();
    commDeps.http = [] { return ServiceRegistry::find<HttpClient>(); };
    commDeps.localAuth = [] {
        LocalAuthService* auth = LocalAuthService::I();
        return auth ? auth->localClientHooks() : nullptr;
    };
    auto comm = std::make_shared<CommunicationService>(std::move(commDeps));
    ServiceRegistry::put<CommunicationService>(comm, true);
    hub->setModuleRequests(comm.get());

    auto configs = ServiceRegistry::findShared<ConfigDao>();
    auto states = ServiceRegistry::findShared<StateDao>();
    auto datas = ServiceRegistry::findShared<DataDao>();
    if (!configs || !states || !datas) throw AppError(QStringLiteral("The module stores are not open"));
    auto router = std::make_shared<PacketRouter>(PacketRouter::Dependencies{datas, states, configs, comm.get(), nullptr});
    ServiceRegistry::put<PacketRouter>(router, true);
    hub->setPacketHandler(packetHandlerFor(router.get(), hub));
    cloud->setPacketHandler(cloudPacketHandlerFor(router.get(), hub));

    // The hub is registered for the life of the process; the list reads it through a
    // non-owning handle.
    std::shared_ptr<const IHubLinkView> view(std::shared_ptr<WsHub>(), hub);
    auto source = std::make_shared<HomeModuleListService>(configs, states, datas, view);
    auto list = std::make_shared<ModuleListModel>(source);
    // Store writes name the modules they touched; only those are rebuilt.
    if (IDb* db = ServiceRegistry::find<IDb>()) list->subscribe(&db->changes());
    ServiceRegistry::put<ModuleListModel>(list, true);
}

}  // namespace halvo::startup
