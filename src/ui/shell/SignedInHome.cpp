#include "ui/shell/SignedInHome.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "app/update/LatestChangesService.h"
#include "core/time/Clock.h"
#include "core/util/Uncaught.h"
#include "net/commands/Handlers.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/WsHub.h"
#include "net/vm/ModuleListModel.h"
#include "store/AppStateDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "ui/home/HomeView.h"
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

// The note about the new version, checked each time a home screen is built. A timer on the
// page rather than a sleeping task: a page closed within the delay leaves nothing waiting;
// the note itself outlives the page.
void showWhatsNew(const std::shared_ptr<LatestChangesService>& note, QWidget* page) {
    if (!note) return;
    Clock::system().singleShot(LatestChangesService::kDelay, page, [note] { runGuarded(note->check()); });
}

}  // namespace

QWidget* createSignedInHome(const ScreenContext& ctx, std::function<QWidget*(QWidget* parent)> makeDrawer,
                            QWidget* parent) {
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
    deps.makeDrawer = std::move(makeDrawer);
    deps.clock = &Clock::system();
    QPointer<WsHub> h(hub);
    deps.startHub = [h]() { return startHub(h); };
    deps.hasDeviceEntries = [h] { return h && !h->devices().entries().isEmpty(); };
    QPointer<Auth> account(ctx.account);
    QPointer<DemoModeService> modes(ctx.modes);
    deps.onSpecialModeTap = [account, modes](HomeAppMode) {
        if (modes && modes->isSpecialMode()) runGuarded(showSpecialModeDialog(account, modes->isDemoMode()));
    };
    QPointer<HubCloudLink> c(ctx.cloud);
    deps.onCloudIconTap = [c](WSReconnectStatus status) {
        onCloudIconTap(status, [c] { runGuarded(ensureCloud(c)); });
    };
    deps.links = ctx.links;
    QWidget* page = createHomeView(std::move(deps), parent);
    if (hub) rebuildOnLinkChanges(hub, model, page);
    showWhatsNew(ctx.whatsNew, page);
    // The name prompt waits for the page to be on screen.
    QPointer<QWidget> p(page);
    QTimer::singleShot(0, page, [p, account, modes] {
        if (p) runGuarded(promptForMissingUserName(p, account, modes));
    });
    return page;
}

}  // namespace halvo
