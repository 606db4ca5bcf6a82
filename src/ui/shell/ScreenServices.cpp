#include "ui/shell/ScreenServices.h"

#include "app/account/Auth.h"
#include "app/startup/AppInfo.h"
#include "app/support/SupportDesk.h"
#include "app/theme/ThemeController.h"
#include "core/time/Clock.h"
#include "core/util/ServiceRegistry.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/PacketFeed.h"
#include "net/hub/WsHub.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/support/SupportApi.h"
#include "net/support/SupportDeviceService.h"
#include "net/vm/ModuleListModel.h"
#include "platform/ShareService.h"
#include "store/AppStateDao.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IDb.h"
#include "store/StateDao.h"
#include "ui/commands/CommandUi.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/home/HomeLinks.h"
#include "ui/nav/Navigator.h"
#include "ui/shell/SignedInHome.h"

#include <QDesktopServices>
#include <QUrl>

namespace halvo {

std::shared_ptr<ScreenContext> buildScreenContext(Navigator* navigator) {
    auto ctx = std::make_shared<ScreenContext>();
    ctx->navigator = navigator;
    ctx->modules = ServiceRegistry::find<ModuleListModel>();
    if (Handlers* handlers = commandHandlers()) ctx->commands = &handlers->commands();
    auto ui = ServiceRegistry::findShared<CommandUi>();
    if (!ui) {
        ui = std::make_shared<CommandUi>();
        ServiceRegistry::put<CommandUi>(ui, true);
    }
    ctx->dialogs = ui.get();
    ctx->account = ServiceRegistry::find<Auth>();
    ctx->clock = &Clock::defaultClock();
    ctx->configs = ServiceRegistry::find<ConfigDao>();
    ctx->data = ServiceRegistry::find<DataDao>();
    ctx->states = ServiceRegistry::find<StateDao>();
    if (IDb* db = ServiceRegistry::find<IDb>()) ctx->storeChanges = &db->changes();
    ctx->appState = ServiceRegistry::findShared<AppStateDao>();
    ctx->dashboard = ServiceRegistry::findShared<DashboardPrefsDao>();
    ctx->homeLocations = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
    ctx->handlers = commandHandlers();
    ctx->theme = ServiceRegistry::find<ThemeController>();
    ctx->versionText = ServiceRegistry::value(QStringLiteral("version")).toString();
    WsHub* hub = WsHub::I();
    auto* cloud = ServiceRegistry::find<HubCloudLink>();
    ctx->hub = hub;
    ctx->cloud = cloud;
    const IHubShell* shell = ServiceRegistry::find<IHubShell>();
    if (hub || shell) ctx->links = new HubHomeLinks(hub ? &hub->local() : nullptr, cloud, shell, navigator);
    ctx->packets = new PacketFeed(navigator);
    if (auto rpc = ServiceRegistry::findShared<RPC_Remote_Service>()) {
        SupportDeskParts parts;
        // The desk keeps the backend client alive for as long as a page holds it.
        parts.api = std::shared_ptr<SupportApi>(new SupportApi(*rpc), [rpc](SupportApi* api) { delete api; });
        if (ctx->configs && ctx->data) {
            std::weak_ptr<RPC_Remote_Service> weakRpc = rpc;
            parts.devices = std::make_shared<SupportDeviceService>(
                *ctx->configs, *ctx->data,
                [weakRpc]() -> QCoro::Task<QList<SupportDeviceOption>> {
                    auto r = weakRpc.lock();
                    if (!r) co_return QList<SupportDeviceOption>{};
                    co_return co_await r->v1_module_list_for_user();
                },
                hub);
        }
        parts.db = ServiceRegistry::find<IDb>();
        parts.clock = ctx->clock;
        if (const AppInfo* info = ServiceRegistry::find<AppInfo>()) {
            parts.version = info->version;
            parts.build = info->buildNumber;
        }
        QPointer<Auth> account(ctx->account);
        parts.signedIn = [account] {
            return account && account->currentUser() && account->currentUser()->hasValidSession();
        };
        ctx->support = makeSupportDesk(std::move(parts));
    }
    ctx->share = std::make_shared<DesktopShareService>(
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    if (hub) QObject::connect(hub, &WsHub::wsStream, ctx->packets, &PacketFeed::publish);
    if (hub) ctx->deviceManager = new HubDeviceManager(hub, ctx->handlers, navigator);
    return ctx;
}

}  // namespace halvo
