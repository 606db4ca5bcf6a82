#include "ui/shell/ScreenServices.h"

#include "app/account/Auth.h"
#include "core/time/Clock.h"
#include "core/util/ServiceRegistry.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "store/AppStateDao.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IDb.h"
#include "store/StateDao.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/PacketFeed.h"
#include "net/hub/WsHub.h"
#include "ui/commands/CommandUi.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/home/HomeLinks.h"
#include "ui/nav/Navigator.h"
#include "app/theme/ThemeController.h"
#include "ui/shell/SignedInHome.h"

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
    const IHubShell* shell = ServiceRegistry::find<IHubShell>();
    if (hub || shell) ctx->links = new HubHomeLinks(hub ? &hub->local() : nullptr, cloud, shell, navigator);
    ctx->packets = new PacketFeed(navigator);
    if (hub) QObject::connect(hub, &WsHub::wsStream, ctx->packets, &PacketFeed::publish);
    if (hub) ctx->deviceManager = new HubDeviceManager(hub, ctx->handlers, navigator);
    return ctx;
}

}  // namespace halvo
