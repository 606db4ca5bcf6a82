#pragma once
// What every screen is given in its constructor: built once by the shell when start-up is
// done, from the services start-up made. A screen, a route or a coroutine never looks a
// service up anywhere else.
//
//   class ScenesV final : public ListPage<SceneM> {
//   public:
//       ScenesV(const ScreenContext& ctx, const ScreenArgs& args) : ListPage(ctx, args.mid, "scenesPage") {}
//   };
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace halvo {

class AppStateDao;
class Auth;
class Clock;
class Commands;
class ConfigDao;
class DashboardPrefsDao;
class DataDao;
class DemoModeService;
class DeviceManagerPort;
class Handlers;
class HomeLinks;
class HomeLocationsPrefsDao;
class HubCloudLink;
class ICommandUi;
class IDb;
class LatestChangesService;
class LocalAuthService;
class ModuleListModel;
class PacketFeed;
class RPC_Remote_Service;
class ShareService;
class SupportDesk;
class Navigator;
class StateDao;
class StoreChanges;
class ThemeController;
class WsHub;

struct ScreenContext {
    // The module feed: the shared list of module view models; ModuleWatch follows one module.
    ModuleListModel* modules = nullptr;
    // The commands by domain (outputs, collections, module settings, module access): every
    // save, delete and run returns its Outcome and closes nothing.
    Commands* commands = nullptr;
    // The signed-in account.
    Auth* account = nullptr;
    // The account's mode: a demo or offline account exists on this computer only (no
    // backend account to delete, no name to ask for, the special-mode dialog).
    DemoModeService* modes = nullptr;
    // The module authentication: its password questions are the app's own dialog.
    LocalAuthService* localAuth = nullptr;
    // The backend's account calls (deleting the account).
    std::shared_ptr<RPC_Remote_Service> remote;
    // Notices and questions (information, error notices, toasts, yes/no).
    ICommandUi* dialogs = nullptr;
    // Every timer and clock read of a screen.
    Clock* clock = nullptr;
    // Opens and closes pages.
    Navigator* navigator = nullptr;

    // Stored records a screen reads (re-read before each change, never a copy from opening).
    ConfigDao* configs = nullptr;
    DataDao* data = nullptr;
    StateDao* states = nullptr;
    // Typed change events of the module stores.
    StoreChanges* storeChanges = nullptr;
    // The local database, whose module stores are emptied when the user signs out.
    std::shared_ptr<IDb> db;
    std::shared_ptr<AppStateDao> appState;
    std::shared_ptr<DashboardPrefsDao> dashboard;
    std::shared_ptr<HomeLocationsPrefsDao> homeLocations;
    // The phone's links to each module and the cloud socket (link pills, information page).
    HomeLinks* links = nullptr;
    // The hub's pushed packets with their sources (learned RF and IR codes).
    PacketFeed* packets = nullptr;
    // The hub's device list and its operations (device manager).
    DeviceManagerPort* deviceManager = nullptr;
    // The hub and its cloud link, which the home screen starts and follows (its new-device
    // cards, the cloud icon's reconnect). Null without a hub.
    WsHub* hub = nullptr;
    HubCloudLink* cloud = nullptr;
    // The older command layer, for what the commands by domain do not offer: switching and
    // arming from cards with their notices, a scene's run with its notice, the status
    // request, the legacy rows' renames.
    Handlers* handlers = nullptr;
    // The theme and language choices (settings page, drawer toggle).
    ThemeController* theme = nullptr;
    // The support desk's calls, device options and reports; files handed to the desktop.
    std::shared_ptr<SupportDesk> support;
    std::shared_ptr<ShareService> share;
    // This computer's country (ISO code), the phone page's first choice; none when it cannot
    // tell.
    std::function<std::optional<QString>()> countryGuess;
    // The app's version and build joined by "+" (settings page, drawer).
    QString versionText;
    // The note about what changed since the previous run, checked when the home screen
    // opens; null without the app's preferences box.
    std::shared_ptr<LatestChangesService> whatsNew;
};

}  // namespace halvo
