#include "app/startup/StartupHooks.h"

#include "BuildConfig.h"
#include "app/account/AppHubShell.h"
#include "app/lock/AppLockService.h"
#include "app/startup/AppInfo.h"
#include "app/startup/HubComposition.h"
#include "app/update/AppUpdatePolicyService.h"
#include "app/account/Auth.h"
#include "app/account/AuthHttpInterceptor.h"
#include "app/account/BackendService.h"
#include "app/modes/DemoModeService.h"
#include "net/hub/WsHub.h"
#include "app/theme/ThemeController.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/hub/WsHub.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "store/AppStateDao.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/KeyValueBoxes.h"
#include "store/ServerUrl.h"
#include "store/StateDao.h"

#include <QLocale>

// Each body stays empty until the service it registers exists.
namespace halvo::startup::hooks {

using startup::addLateCloudHooks;
using startup::composeHub;

QCoro::Task<> openDocumentDatabase() {
    ServiceRegistry::put<IDb>(std::shared_ptr<IDb>(DocumentDb::init()), true);
    co_return;
}
void registerThemeController() {
    auto box = KeyValueBoxes::defaultBox();
    auto controller = std::make_shared<ThemeController>(box.get());
    controller->keepAlive(box);
    // The UI attaches itself as the host once it exists; the stored choices load now.
    ServiceRegistry::put<ThemeController>(controller, true);
}

QCoro::Task<> initAppLockService() {
    std::shared_ptr<ISecretStore> store = ServiceRegistry::findShared<ISecretStore>();
    if (!store) throw AppError(QStringLiteral("The secret store is not open"));
    auto lock = std::make_shared<AppLockService>(*store, Clock::defaultClock());
    lock->reload();
    ServiceRegistry::put<AppLockService>(lock, true);
    co_return;
}
// The shared HTTP client is registered in a later stage than the module authentication, so
// both services below look it up at each call.
namespace {
HttpClient* sharedHttpClient() { return ServiceRegistry::find<HttpClient>(); }
}  // namespace

void registerLocalAuthService() {
    std::shared_ptr<ISecretStore> store = ServiceRegistry::findShared<ISecretStore>();
    if (!store) throw AppError(QStringLiteral("The secret store is not open"));
    ServiceRegistry::put<LocalAuthService>(std::make_shared<LocalAuthService>(sharedHttpClient, store), true);
}
void registerWsHub() {
    WsHub::Deps deps;
    deps.localAuth = ServiceRegistry::find<LocalAuthService>();
    deps.db = ServiceRegistry::find<IDb>();
    deps.secrets = ServiceRegistry::findShared<ISecretStore>();
    auto appState = std::make_shared<AppStateDao>(KeyValueBoxes::defaultBox());
    deps.appState = [appState]() -> std::optional<AppState> { return appState->get(); };
    addLateCloudHooks(deps);
    ServiceRegistry::put<WsHub>(std::make_shared<WsHub>(std::move(deps)), true);
}

QCoro::Task<> initDemoModeService() {
    std::shared_ptr<IDb> db = ServiceRegistry::findShared<IDb>();
    if (!db) throw AppError(QStringLiteral("The local database is not open"));
    auto modes = std::make_shared<DemoModeService>(db);
    co_await modes->init();
    ServiceRegistry::put<DemoModeService>(modes, true);
}
namespace {
QCoro::Task<> resetHubForSignOut() {
    if (WsHub* hub = WsHub::I()) co_await hub->resetForSignOut();
}
BackendService* registeredBackend() { return ServiceRegistry::find<BackendService>(); }
}  // namespace
void registerAuth() {
    Auth::Deps deps;
    deps.secrets = ServiceRegistry::findShared<ISecretStore>();
    if (!deps.secrets) throw AppError(QStringLiteral("The secret store is not open"));
    deps.modes = ServiceRegistry::find<DemoModeService>();
    deps.backend = registeredBackend;  // built in "platform-info"
    deps.hubReset = resetHubForSignOut;
    auto auth = std::make_shared<Auth>(std::move(deps));
    ServiceRegistry::put<Auth>(auth, true);
    ServiceRegistry::put<IHubShell>(std::make_shared<AppHubShell>(AppHubShell::Deps{}), true);
}
void registerModuleDaos() {
    std::shared_ptr<IDb> db = ServiceRegistry::findShared<IDb>();
    if (!db) throw AppError(QStringLiteral("The local database is not open"));
    ServiceRegistry::put<ConfigDao>(std::make_shared<ConfigDao>(db), true);
    ServiceRegistry::put<StateDao>(std::make_shared<StateDao>(db), true);
    ServiceRegistry::put<DataDao>(std::make_shared<DataDao>(db), true);
    // The account's shell exists from here on: the hub gets its cloud link, request road,
    // packet router and module list.
    composeHub();
}
// Built in one stage and handed to the registry in a later one; held here in between.
namespace {
std::shared_ptr<HttpClient>& builtHttpClient() {
    static std::shared_ptr<HttpClient> client;
    return client;
}
}  // namespace

void buildHttpClient() {
    auto client = std::make_shared<HttpClient>();
    client->setInterceptor(std::make_shared<AuthHttpInterceptor>(Auth::I()));
    builtHttpClient() = std::move(client);
}

void registerHttpClient() {
    std::shared_ptr<HttpClient> client = std::exchange(builtHttpClient(), nullptr);
    if (!client) throw AppError(QStringLiteral("The HTTP client was not built"));
    ServiceRegistry::put<HttpClient>(std::move(client), true);
}
void registerBackendService() {
    ServiceRegistry::put<BackendService>(std::make_shared<BackendService>(sharedHttpClient), true);
}

QCoro::Task<> initAppUpdatePolicy() {
    AppUpdatePolicyService::Options options;
    options.environment = QString::fromUtf8(build::kEnvironment);
    options.channel = QString::fromUtf8(build::kUpdateChannel);
    options.localeTag = [] { return QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-')); };
    auto check = [](Json body) -> QCoro::Task<Json> {
        BackendService* backend = ServiceRegistry::find<BackendService>();
        if (!backend) throw AppError(QStringLiteral("No backend client"));
        co_return co_await backend->checkAppUpdatePolicy(std::move(body));
    };
    auto box = KeyValueBoxes::defaultBox();
    auto policy = std::make_shared<AppUpdatePolicyService>(check, readAppInfo(), *box, Clock::defaultClock(),
                                                            std::move(options));
    ServiceRegistry::put<AppUpdatePolicyService>(policy, true);
    // Its own 4 s bound is the stage's only wait; a failure leaves the app usable.
    co_await policy->initializeAndCheck();
}
void registerRemoteRpcService() {
    ServiceRegistry::put<RPC_Remote_Service>(std::make_shared<RPC_Remote_Service>(sharedHttpClient, server_url), true);
}

QCoro::Task<> restoreSignIn() {
    if (Auth* auth = Auth::I()) co_await auth->init();
}
void registerPreferenceDaos() {
    std::shared_ptr<IKeyValueBox> box = KeyValueBoxes::defaultBox();
    ServiceRegistry::put<AppStateDao>(std::make_shared<AppStateDao>(box), true);
    ServiceRegistry::put<DashboardPrefsDao>(std::make_shared<DashboardPrefsDao>(box), true);
    // The signed-in user's trimmed id at the moment of each read.
    ServiceRegistry::put<HomeLocationsPrefsDao>(std::make_shared<HomeLocationsPrefsDao>(box, [] {
        const Auth* auth = Auth::I();
        return auth ? auth->currentUserId() : std::optional<QString>();
    }), true);
}

QCoro::Task<> initHomeLocationsSync() { co_return; }

}  // namespace halvo::startup::hooks
