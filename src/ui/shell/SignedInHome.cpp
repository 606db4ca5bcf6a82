#include "ui/shell/SignedInHome.h"

#include "app/modes/DemoModeService.h"
#include "app/startup/Startup.h"
#include "app/update/LatestChangesService.h"
#include "core/time/Clock.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/Uncaught.h"
#include "net/auth/LocalAuthService.h"
#include "net/commands/Handlers.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/WsHub.h"
#include "net/local/RestService.h"
#include "net/router/PacketRouter.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/vm/ModuleListModel.h"
#include "store/AppStateDao.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/KeyValueBoxes.h"
#include "store/StateDao.h"
#include "ui/commands/CommandUi.h"
#include "ui/home/HomeView.h"
#include "ui/kit/Dialogs.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/login/LoginDialogs.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"

#include <QPointer>
#include <QTimer>

namespace halvo {

namespace {

QCoro::Task<> rebuildAll(QPointer<ModuleListModel> model) {
    if (model) co_await model->refresh();
}

// Socket and device-list changes are not store writes, so the list hears of them here;
// a burst of them costs one rebuild.
void rebuildOnLinkChanges(WsHub* hub, ModuleListModel* model, QWidget* page) {
    auto* timer = new QTimer(page);
    timer->setSingleShot(true);
    timer->setInterval(0);
    QPointer<ModuleListModel> m(model);
    QObject::connect(timer, &QTimer::timeout, page, [m] { runGuarded(rebuildAll(m)); });
    auto kick = [timer] { timer->start(); };
    QObject::connect(&hub->local(), &LocalConnections::localClientsChanged, timer, kick);
    QObject::connect(&hub->devices(), &DeviceList::changed, timer, kick);
}

QCoro::Task<> startHub(QPointer<WsHub> hub) {
    if (!hub) co_return;
    // Screens follow the typed store events of what a packet wrote: nothing more to tell.
    std::function<void()> nothingToTell;
    co_await hub->init(std::move(nothingToTell));
}

QCoro::Task<> hideModule(QPointer<Handlers> cmd, ModuleVM vm) {
    if (cmd) co_await cmd->onHideModuleLocal(std::move(vm));
}

QCoro::Task<> forgetModule(QPointer<Handlers> cmd, ModuleVM vm) {
    if (cmd) co_await cmd->onForgetModuleLocal(std::move(vm));
}

QCoro::Task<> ensureCloud(QPointer<HubCloudLink> cloud) {
    if (cloud) co_await cloud->ensureBackendConnected();
}

// The note about the new version, checked each time a home screen is built; it outlives
// the page since its check runs two seconds later.
struct WhatsNew {
    std::shared_ptr<KeyValueBox> box;
    LatestChangesService service;
};

QCoro::Task<> showNote(QString title, QString text) {
    InfoOptions options;
    options.title = std::move(title);
    co_await dInfo(std::move(text), options);
}

void showWhatsNew(QWidget* page) {
    auto notes = ServiceRegistry::findShared<WhatsNew>();
    if (!notes) {
        std::shared_ptr<KeyValueBox> box = KeyValueBoxes::find(KeyValueBoxes::kDefaultBox);
        if (!box) return;
        IKeyValueBox& stored = *box;
        notes = std::shared_ptr<WhatsNew>(
            new WhatsNew{box, LatestChangesService(stored, startup::versionText(), Clock::system(), showNote)});
        ServiceRegistry::put<WhatsNew>(notes, true);
    }
    // A timer on the page rather than a sleeping task: a page closed within the delay
    // leaves nothing waiting.
    Clock::system().singleShot(LatestChangesService::kDelay, page, [notes] { runGuarded(notes->service.check()); });
}

}  // namespace

Handlers* commandHandlers() {
    if (auto* h = ServiceRegistry::find<Handlers>()) return h;
    auto states = ServiceRegistry::findShared<StateDao>();
    auto* model = ServiceRegistry::find<ModuleListModel>();
    if (!states || !model) return nullptr;
    auto ui = ServiceRegistry::findShared<CommandUi>();
    if (!ui) {
        ui = std::make_shared<CommandUi>();
        ServiceRegistry::put<CommandUi>(ui, true);
    }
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
    deps.localPost = [http, hooks](QString address, Json request) -> QCoro::Task<Json> {
        if (!http) throw AppError(QStringLiteral("The connection hub is not ready"));
        RestService rest(*http, address, std::nullopt, std::nullopt, hooks);
        co_return co_await rest.jrpc_post(std::move(request));
    };
    deps.router = ServiceRegistry::find<PacketRouter>();
    deps.states = states.get();
    deps.ui = ui.get();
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
    ServiceRegistry::put<Handlers>(handlers, true);
    return handlers.get();
}

QWidget* createSignedInHome(const ScreenContext& ctx, QWidget* drawer, QWidget* parent) {
    ModuleListModel* model = ctx.modules;
    if (!model) return nullptr;
    WsHub* hub = ctx.hub;

    HomeViewDeps deps;
    deps.modules = model;
    deps.commands = moduleCardCommands(ctx);
    deps.sensorPages = sensorCardContext(ctx);
    deps.devices = hub ? &hub->devices() : nullptr;
    QPointer<Handlers> cmd(ctx.handlers);
    QPointer<Navigator> nav(ctx.navigator);
    deps.openDevices = [nav] {
        if (nav) nav->open(Screen::devices);
    };
    deps.openModule = [nav](const ModuleVM& vm) {
        if (nav) nav->open(Screen::moduleDetails, ScreenArgs::module(vm.mid));
    };
    deps.openUpdate = [nav](const ModuleVM& vm) {
        if (nav) nav->open(Screen::moduleUpdate, ScreenArgs::module(vm.mid));
    };
    deps.menu.settings = [nav](const ModuleVM& vm) {
        if (nav) nav->open(Screen::deviceSettings, ScreenArgs::module(vm.mid));
    };
    // The block that asks may be gone before these end (hiding removes it): the tasks keep
    // nothing of the lambda.
    deps.menu.hide = [cmd](ModuleVM vm) { return hideModule(cmd, std::move(vm)); };
    deps.menu.remove = [cmd](ModuleVM vm) { return forgetModule(cmd, std::move(vm)); };
    std::shared_ptr<AppStateDao> appState = ctx.appState;
    if (appState) {
        deps.moduleSectionRedesign = [appState] { return appState->get().moduleSectionRedesign; };
        deps.homeUiMode = [appState] { return appState->get().homeUiMode; };
    }
    deps.dashboardPrefs = ctx.dashboard.get();
    deps.runScene = [cmd](const ModuleVM& vm, int64_t id) {
        if (cmd) runGuarded(cmd->scene_run(vm, id));
    };
    deps.runSchedule = [cmd](const ModuleVM& vm, int64_t id) {
        if (cmd) runGuarded(cmd->sched_run(vm, id));
    };
    std::shared_ptr<HomeLocationsPrefsDao> prefs = ctx.homeLocations;
    if (prefs) {
        deps.locationPrefs = [prefs] { return prefs->get(); };
        deps.menu.locations = [prefs](ModuleVM vm) { return showHomeLocationAssignment(prefs, std::move(vm)); };
    }
    deps.changes = ctx.storeChanges;
    deps.storedStateChanged = [prefs, appState](const QList<StoreChange>& batch) {
        return (prefs && prefs->concerns(batch)) || (appState && appState->concerns(batch));
    };
    deps.drawer = drawer;
    deps.clock = &Clock::system();
    QPointer<WsHub> h(hub);
    deps.startHub = [h]() { return startHub(h); };
    deps.hasDeviceEntries = [h] { return h && !h->devices().entries().isEmpty(); };
    deps.onSpecialModeTap = [](HomeAppMode) {
        if (DemoModeService* modes = DemoModeService::I(); modes && modes->isSpecialMode())
            runGuarded(showSpecialModeDialog(modes->isDemoMode()));
    };
    QPointer<HubCloudLink> c(ctx.cloud);
    deps.onCloudIconTap = [c](WSReconnectStatus status) {
        onCloudIconTap(status, [c] { runGuarded(ensureCloud(c)); });
    };
    deps.links = ctx.links;
    QWidget* page = createHomeView(std::move(deps), parent);
    if (hub) rebuildOnLinkChanges(hub, model, page);
    showWhatsNew(page);
    // The name prompt waits for the page to be on screen.
    QPointer<QWidget> p(page);
    QTimer::singleShot(0, page, [p] {
        if (p) runGuarded(promptForMissingUserName(p));
    });
    return page;
}

}  // namespace halvo
