/*
 * Gathers the services registered at start-up into one ScreenContext, from which the screens then
 * take what they need. A service that is not registered mostly leaves its field null, and the
 * routes test for that. The order of the steps matters: the dialogs come before the command
 * handlers that use them, the handlers before the commands and the device manager, and the packet
 * feed before the hub signal that fills it. CommandUi and Handlers are put back into the registry,
 * so a later call shares them instead of making a second set.
 */
#include "ui/shell/ScreenServices.h"

#include "app/account/Auth.h"
#include "app/account/CountryDetectorService.h"
#include "app/modes/DemoModeService.h"
#include "app/startup/AppInfo.h"
#include "app/startup/Startup.h"
#include "app/support/SupportDesk.h"
#include "app/theme/ThemeController.h"
#include "app/update/LatestChangesService.h"
#include "core/time/Clock.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/PacketFeed.h"
#include "net/hub/WsHub.h"
#include "net/local/RestService.h"
#include "net/router/PacketRouter.h"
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
#include "store/KeyValueBoxes.h"
#include "store/StateDao.h"
#include "ui/commands/CommandUi.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/LocalPasswordDialog.h"
#include "ui/nav/Navigator.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace halvo {

namespace {

// The command layer of the window, from the registered request road, router and stores;
// registered for the process's lifetime. Null when the module stores are not open.
Handlers* buildCommandHandlers(ICommandUi* ui) {
    // A later call gets the handlers of the first one, and the ui passed to it is then not used.
    if (auto* h = ServiceRegistry::find<Handlers>()) return h;
    auto states = ServiceRegistry::findShared<StateDao>();
    auto* model = ServiceRegistry::find<ModuleListModel>();
    // Checked before anything is built, so a later call can still succeed once the stores are
    // open: nothing has been registered yet.
    if (!states || !model) return nullptr;
    QPointer<CommunicationService> comm(ServiceRegistry::find<CommunicationService>());
    HttpClient* http = ServiceRegistry::find<HttpClient>();
    LocalAuthService* localAuth = LocalAuthService::I();
    LocalAuthHooks* hooks = localAuth ? localAuth->localClientHooks() : nullptr;
    const IHubShell* shell = ServiceRegistry::find<IHubShell>();

    HandlersDeps deps;
    deps.requests = comm.data();
    deps.sendOld = [comm](Json request, LegacyModuleTarget module) -> QCoro::Task<> {
        if (!comm) throw AppError(QStringLiteral("The connection hub is not ready"));
        co_await comm->send_old(std::move(request), std::move(module));
    };
    // rest is a local of the coroutine, so it lives until the answer has come. http and hooks are
    // captures and are read before the first suspension.
    deps.localPost = [http, hooks](QString address, Json request) -> QCoro::Task<Json> {
        if (!http) throw AppError(QStringLiteral("The connection hub is not ready"));
        RestService rest(*http, address, std::nullopt, std::nullopt, hooks);
        co_return co_await rest.jrpc_post(std::move(request));
    };
    deps.router = ServiceRegistry::find<PacketRouter>();
    // A raw pointer: the local shared pointer ends with this function, so the registry has to go
    // on holding the StateDao.
    deps.states = states.get();
    deps.ui = ui;
    // With no shell registered the answer is false, which means normal mode.
    deps.isDemoMode = [shell] { return shell && shell->isDemoMode(); };
    QPointer<ModuleListModel> m(model);
    deps.data = ServiceRegistry::find<DataDao>();
    deps.configs = ServiceRegistry::find<ConfigDao>();
    deps.dashboard = ServiceRegistry::find<DashboardPrefsDao>();
    deps.homeLocations = ServiceRegistry::find<HomeLocationsPrefsDao>();
    deps.http = [http] { return http; };
    deps.localAuth = hooks;
    deps.remote = ServiceRegistry::find<RPC_Remote_Service>();
    deps.setRemoteAccessFlag = [m](const QString& mid, bool on) {
        if (m) m->setRemoteAccessFlag(mid, on);
    };
    QPointer<WsHub> hub(WsHub::I());
    // A missing hub, client or socket is an error here, so the caller learns that the frame was
    // not sent. hideDevice, removeDevice and refreshConfigFor instead finish quietly when the hub
    // is gone.
    deps.sendLocalFrame = [hub](const QString& mid, const Json& frame) {
        LocalClient* client = hub ? hub->local()._localClientFor(mid) : nullptr;
        if (!client || !client->socket) throw AppError(QStringLiteral("WebSocket is not connected"));
        client->socket->add(dumpJsonQ(frame));
    };
    deps.hideDevice = [hub](QString mid, std::optional<ConfigM> config, std::optional<QString> ip) -> QCoro::Task<> {
        if (hub) co_await hub->devices().hideDevice(std::move(mid), std::move(config), std::move(ip));
    };
    deps.removeDevice = [hub](QString mid) -> QCoro::Task<> {
        if (hub) co_await hub->devices().removeDevice(std::move(mid));
    };
    QPointer<LocalAuthService> auth(localAuth);
    deps.setLocalPassword = [auth](QString address, QString password, QString mid, QString label) -> QCoro::Task<> {
        if (!auth) throw AppError(QStringLiteral("No local authentication"));
        co_await auth->setPassword(std::move(address), std::move(password), std::move(mid), std::move(label));
    };
    deps.refreshConfigFor = [hub](QString mid) -> QCoro::Task<> {
        if (hub) co_await hub->devices().refreshConfigFor(std::move(mid));
    };
    auto handlers = std::make_shared<Handlers>(std::move(deps));
    // The registry's shared pointer keeps the handlers alive after the local one ends, which is
    // what makes the raw pointer returned below valid.
    ServiceRegistry::put<Handlers>(handlers, true);
    return handlers.get();
}

// Both texts are taken by value, so they belong to the coroutine and not to a caller that may have
// moved on.
QCoro::Task<> showWhatsNewNote(QString title, QString text) {
    InfoOptions options;
    options.title = std::move(title);
    co_await dInfo(std::move(text), options);
}

// The note reads and writes the app's preferences box, which it keeps open.
std::shared_ptr<LatestChangesService> buildWhatsNew() {
    std::shared_ptr<KeyValueBox> box = KeyValueBoxes::find(KeyValueBoxes::kDefaultBox);
    // With no preferences box there is no note. The home screen accepts a null service and skips
    // the check.
    if (!box) return nullptr;
    // The order of the members matters: they are destroyed in reverse, so the service goes before
    // the box it was given by reference.
    struct Note {
        std::shared_ptr<KeyValueBox> box;
        LatestChangesService service;
    };
    IKeyValueBox& stored = *box;
    auto note = std::shared_ptr<Note>(
        new Note{box, LatestChangesService(stored, startup::versionText(), Clock::system(), showWhatsNewNote)});
    // The result points at the service but shares ownership of the whole Note, so holding it also
    // keeps the box.
    return std::shared_ptr<LatestChangesService>(note, &note->service);
}

}  // namespace

// Call it after start-up has registered its services: each lookup is made once, and a service
// registered later does not appear in a context already built.
std::shared_ptr<ScreenContext> buildScreenContext(Navigator* navigator) {
    auto ctx = std::make_shared<ScreenContext>();
    ctx->navigator = navigator;
    // Start-up has registered the module authentication by now: it asks in the app's dialog.
    ctx->localAuth = LocalAuthService::I();
    LocalPasswordPrompt::install(ctx->localAuth);
    ctx->modules = ServiceRegistry::find<ModuleListModel>();
    auto ui = ServiceRegistry::findShared<CommandUi>();
    if (!ui) {
        ui = std::make_shared<CommandUi>();
        ServiceRegistry::put<CommandUi>(ui, true);
    }
    // A plain pointer, valid for as long as the registry holds the CommandUi. The same object is
    // given to the handlers on the next line.
    ctx->dialogs = ui.get();
    ctx->handlers = buildCommandHandlers(ui.get());
    // commands is part of the handlers object. Without handlers it stays null, and routes such as
    // events and alertRules then open nothing.
    if (ctx->handlers) ctx->commands = &ctx->handlers->commands();
    ctx->account = ServiceRegistry::find<Auth>();
    ctx->modes = ServiceRegistry::find<DemoModeService>();
    ctx->remote = ServiceRegistry::findShared<RPC_Remote_Service>();
    ctx->clock = &Clock::defaultClock();
    ctx->configs = ServiceRegistry::find<ConfigDao>();
    ctx->data = ServiceRegistry::find<DataDao>();
    ctx->states = ServiceRegistry::find<StateDao>();
    ctx->db = ServiceRegistry::findShared<IDb>();
    // storeChanges points into the database object, which the context, and any copy of it, keeps
    // alive through db.
    if (ctx->db) ctx->storeChanges = &ctx->db->changes();
    ctx->appState = ServiceRegistry::findShared<AppStateDao>();
    ctx->dashboard = ServiceRegistry::findShared<DashboardPrefsDao>();
    ctx->homeLocations = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
    ctx->theme = ServiceRegistry::find<ThemeController>();
    ctx->versionText = ServiceRegistry::value(QStringLiteral("version")).toString();
    ctx->whatsNew = buildWhatsNew();
    // A registered "country" value stands in for the computer's own guess (tests, whose
    // machines differ in locale and time zone).
    const QString fixedCountry = ServiceRegistry::value(QStringLiteral("country")).toString();
    // On both branches the field is a function, so the country is worked out when a page asks and
    // not while the context is built.
    if (!fixedCountry.isEmpty()) ctx->countryGuess = [fixedCountry] { return std::optional<QString>(fixedCountry); };
    else ctx->countryGuess = [] { return CountryDetectorService::detectCountryCode(); };
    WsHub* hub = WsHub::I();
    auto* cloud = ServiceRegistry::find<HubCloudLink>();
    ctx->hub = hub;
    ctx->cloud = cloud;
    const IHubShell* shell = ServiceRegistry::find<IHubShell>();
    // Either of the two is enough: with only a shell the links are made with a null for the local
    // connections, and cloud may be null as well.
    if (hub || shell) ctx->links = new HubHomeLinks(hub ? &hub->local() : nullptr, cloud, shell, navigator);
    ctx->packets = new PacketFeed(navigator);
    if (std::shared_ptr<RPC_Remote_Service> rpc = ctx->remote) {
        SupportDeskParts parts;
        // The desk keeps the backend client alive for as long as a page holds it.
        parts.api = std::shared_ptr<SupportApi>(new SupportApi(*rpc), [rpc](SupportApi* api) { delete api; });
        if (ctx->configs && ctx->data) {
            // The device list holds the backend client weakly, so it does not lengthen the
            // client's life by itself.
            std::weak_ptr<RPC_Remote_Service> weakRpc = rpc;
            parts.devices = std::make_shared<SupportDeviceService>(
                *ctx->configs, *ctx->data,
                [weakRpc]() -> QCoro::Task<QList<SupportDeviceOption>> {
                    // The locked pointer is a local of the coroutine and keeps the client alive
                    // until the list has arrived. If the client is already gone the list is empty.
                    auto r = weakRpc.lock();
                    if (!r) co_return QList<SupportDeviceOption>{};
                    co_return co_await r->v1_module_list_for_user();
                },
                hub);
        }
        parts.db = ctx->db.get();
        parts.clock = ctx->clock;
        // Without an AppInfo the version and build keep their default values.
        if (const AppInfo* info = ServiceRegistry::find<AppInfo>()) {
            parts.version = info->version;
            parts.build = info->buildNumber;
        }
        QPointer<Auth> account(ctx->account);
        // Asked anew at each call. It is true only when the account object still exists, has a
        // current user and that user's session is valid.
        parts.signedIn = [account] {
            return account && account->currentUser() && account->currentUser()->hasValidSession();
        };
        ctx->support = makeSupportDesk(std::move(parts));
    }
    ctx->share = std::make_shared<DesktopShareService>(
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    // The feed has to exist before it is connected. Qt drops the connection by itself when either
    // the hub or the feed is destroyed.
    if (hub) QObject::connect(hub, &WsHub::wsStream, ctx->packets, &PacketFeed::publish);
    // Made last because it needs the handlers as well as the hub. Without a hub the field stays
    // null.
    if (hub) ctx->deviceManager = new HubDeviceManager(hub, ctx->handlers, navigator);
    return ctx;
}

}  // namespace halvo
