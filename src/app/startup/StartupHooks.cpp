/*
 * Builds the client's services one start-up stage at a time and publishes them in the service
 * registry, while the shared StartupContext carries what later stages still need. The context's
 * accessors create their object on first call, so a service can be handed the HTTP client or
 * backend stages before that object is registered. Hook order matters: the database and the secret
 * store come first, then the hub and the account service built on them, then the DAOs and sync.
 * Callbacks given to long-lived services capture their own shared or weak pointers, because the
 * context ends with the run.
 */
#include "app/startup/StartupHooks.h"

#include "BuildConfig.h"
#include "app/account/AppHubShell.h"
#include "app/account/Auth.h"
#include "app/account/AuthHttpInterceptor.h"
#include "app/account/BackendService.h"
#include "app/locations/HomeLocationsSyncService.h"
#include "app/lock/AppLockService.h"
#include "app/modes/AppLifecycle.h"
#include "app/modes/DemoModeService.h"
#include "app/modes/NoticeSink.h"
#include "app/startup/AccountModuleRemoval.h"
#include "app/startup/AppInfo.h"
#include "app/startup/EarlyKey.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/HubComposition.h"
#include "app/theme/ThemeController.h"
#include "app/update/AppUpdatePolicyService.h"
#include "core/util/AppError.h"
#include "core/util/OffThread.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/http/HttpClientSource.h"
#include "net/hub/WsHub.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "store/AppStateDao.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/KeyValueBoxes.h"
#include "store/ObservedBox.h"
#include "store/SecureStore.h"
#include "store/ServerUrl.h"
#include "store/StateDao.h"
#include "store/StorageService.h"

#include <QLocale>

namespace halvo::startup {

// Later calls return the same object, which lets buildHttpClient add the interceptor to the very
// client that registerLocalAuthService handed out a stage earlier.
std::shared_ptr<HttpClient> StartupContext::httpClient() {
    if (!m_httpClient) m_httpClient = std::make_shared<HttpClient>();
    return m_httpClient;
}

std::shared_ptr<BackendService> StartupContext::backend() {
    if (!m_backend) m_backend = std::make_shared<BackendService>(fixedHttpClient(*httpClient()));
    return m_backend;
}

// server_url is passed only on the first call; later calls return the existing client and do not
// look at it again.
std::shared_ptr<RPC_Remote_Service> StartupContext::remoteRpc() {
    if (!m_remoteRpc) m_remoteRpc = std::make_shared<RPC_Remote_Service>(fixedHttpClient(*httpClient()), server_url);
    return m_remoteRpc;
}

std::shared_ptr<AppStateDao> StartupContext::appState() {
    if (!m_appState) m_appState = std::make_shared<AppStateDao>(KeyValueBoxes::defaultBox());
    return m_appState;
}

}  // namespace halvo::startup

namespace halvo::startup::hooks {

using startup::composeHub;

namespace {
// Turns a missing dependency into an AppError with a readable text while the service is being
// built, instead of a null pointer met later. Some hooks call it only for this check and drop the
// result. The reference borrows from the caller's shared pointer.
template <typename T>
T& required(const std::shared_ptr<T>& service, const char* missing) {
    if (!service) throw AppError(QString::fromUtf8(missing));
    return *service;
}
constexpr const char* kNoDb = "The local database is not open";
constexpr const char* kNoSecrets = "The secret store is not open";
}  // namespace

// ---- "local-database" ----

QCoro::Task<> openDocumentDatabase(Ctx ctx) {
    // Reading a large file must not hold up the window; the database is used on the UI
    // thread once open.
    if (ctx->early) {
        // An opening that is already under way is awaited here, so the file is not opened a second
        // time.
        std::shared_ptr<DocumentDb> db = co_await ctx->early->database();
        ctx->db = db;
    } else {
        // The lambda captures nothing, so the worker thread does not touch the context; ctx->db is
        // assigned only after the await. It returns the interface type that ctx->db holds.
        auto opening = runOffThread([] { return std::shared_ptr<IDb>(DocumentDb::init()); });
        ctx->db = co_await std::move(opening);
    }
    ServiceRegistry::put<IDb>(ctx->db, true);
}

void registerThemeController(StartupContext&) {
    auto box = KeyValueBoxes::defaultBox();
    auto controller = std::make_shared<ThemeController>(box.get());
    // The controller itself stores only the raw pointer it was constructed with; this second,
    // owning pointer ties the box's life to it.
    controller->keepAlive(box);
    // The UI attaches itself as the host once it exists; the stored choices load now.
    ServiceRegistry::put<ThemeController>(controller, true);
}

// ---- "app-preferences" ----

QCoro::Task<> initStorageService(Ctx) {
    auto service = std::make_shared<StorageService>();
    // Registration follows a completed init(), so a lookup cannot find a half-initialised service,
    // and a failure here registers nothing.
    co_await service->init();
    ServiceRegistry::put<StorageService>(service);
}

// ---- "secure-storage" ----

QCoro::Task<> openSecretStore(Ctx ctx) {
    std::shared_ptr<EarlyKey> keys = ctx->keys ? ctx->keys : EarlyKey::start();
    auto store = std::make_shared<SecureStore>(SecureStore::defaultPath(), std::move(keys));
    co_await store->init();
    // Set only after init() succeeded. If it throws, ctx->secrets stays empty and a later hook
    // that needs it stops in required() with kNoSecrets.
    ctx->secrets = store;
    ServiceRegistry::put<SecureStore>(store);
    // The same object goes in under both its concrete type and its interface, so both lookups
    // reach one store.
    ServiceRegistry::put<ISecretStore>(store);
}

QCoro::Task<> initAppLockService(Ctx ctx) {
    auto lock = std::make_shared<AppLockService>(required(ctx->secrets, kNoSecrets), Clock::defaultClock());
    lock->reload();
    ServiceRegistry::put<AppLockService>(lock, true);
    // Nothing in this hook suspends; the co_return makes it a coroutine, so it has the same task
    // form as the other bounded hooks.
    co_return;
}

void registerLocalAuthService(StartupContext& ctx) {
    required(ctx.secrets, kNoSecrets);
    ctx.localAuth = std::make_shared<LocalAuthService>(fixedHttpClient(*ctx.httpClient()), ctx.secrets);
    ServiceRegistry::put<LocalAuthService>(ctx.localAuth, true);
}

void registerWsHub(StartupContext& ctx) {
    WsHub::Deps deps;
    // Both are raw pointers that give the hub no ownership. registerLocalAuthService and
    // openDocumentDatabase must have filled the context before this, or the hub would be given
    // null.
    deps.localAuth = ctx.localAuth.get();
    deps.db = ctx.db.get();
    deps.secrets = ctx.secrets;
    // The lambda owns the DAO, so the hub can still read the record after the context is gone, and
    // each call fetches the current value.
    deps.appState = [appState = ctx.appState()]() -> std::optional<AppState> { return appState->get(); };
    // Adding, re-addressing or refreshing a module says here why the module was not taken.
    deps.errorNotice = [](const QString& text, std::chrono::milliseconds duration) {
        showServiceNotice(text, ServiceNoticeKind::error, duration);
    };
    ctx.hub = std::make_shared<WsHub>(std::move(deps));
    ServiceRegistry::put<WsHub>(ctx.hub, true);
}

// ---- "app-services" ----

QCoro::Task<> initDemoModeService(Ctx ctx) {
    required(ctx->db, kNoDb);
    auto modes = std::make_shared<DemoModeService>(ctx->db);
    co_await modes->init();
    // Handed on only once init() has finished; registerAuth takes its mode source from here.
    ctx->modes = modes;
    ServiceRegistry::put<DemoModeService>(modes, true);
}

namespace {
// The weak pointer is a by-value parameter and so lives in the coroutine's frame. The locked copy
// keeps the hub alive until the reset ends; if the hub is already gone, the task completes without
// doing anything.
QCoro::Task<> resetHubForSignOut(std::weak_ptr<WsHub> hub) {
    if (std::shared_ptr<WsHub> h = hub.lock()) co_await h->resetForSignOut();
}
}  // namespace

void registerAuth(StartupContext& ctx) {
    Auth::Deps deps;
    deps.secrets = ctx.secrets;
    required(deps.secrets, kNoSecrets);
    deps.modes = ctx.modes.get();
    // Built now, registered in "platform-info".
    deps.backend = [backend = std::weak_ptr<BackendService>(ctx.backend())] { return backend.lock().get(); };
    // Weak, so the account service does not keep the hub alive.
    deps.hubReset = [hub = std::weak_ptr<WsHub>(ctx.hub)] { return resetHubForSignOut(hub); };
    ctx.auth = std::make_shared<Auth>(std::move(deps));
    ServiceRegistry::put<Auth>(ctx.auth, true);
    AppHubShell::Deps shell;
    shell.auth = ctx.auth.get();
    shell.modes = ctx.modes.get();
    shell.appState = [appState = ctx.appState()]() -> std::optional<AppState> { return appState->get(); };
    ServiceRegistry::put<IHubShell>(std::make_shared<AppHubShell>(std::move(shell)), true);
}

void registerModuleDaos(StartupContext& ctx) {
    required(ctx.db, kNoDb);
    ServiceRegistry::put<ConfigDao>(std::make_shared<ConfigDao>(ctx.db), true);
    ServiceRegistry::put<StateDao>(std::make_shared<StateDao>(ctx.db), true);
    ServiceRegistry::put<DataDao>(std::make_shared<DataDao>(ctx.db), true);
    // The account's shell exists from here on: the hub gets its cloud link, request road,
    // packet router and module list.
    composeHub(ctx);
}

// Must follow registerAuth, since the interceptor is given the raw pointer held in ctx.auth.
void buildHttpClient(StartupContext& ctx) {
    ctx.httpClient()->setInterceptor(std::make_shared<AuthHttpInterceptor>(ctx.auth.get()));
}

// ---- "platform-info" ----

void registerHttpClient(StartupContext& ctx) { ServiceRegistry::put<HttpClient>(ctx.httpClient(), true); }

QCoro::Task<> registerAppInfo(Ctx ctx) {
    AppInfo info = co_await canonicalizePackageInfo(readAppInfo());
    // Kept in the context as well, because initAppUpdatePolicy builds its requests from it.
    ctx->appInfo = std::make_shared<AppInfo>(std::move(info));
    ServiceRegistry::put<AppInfo>(ctx->appInfo);
}

void registerBackendService(StartupContext& ctx) { ServiceRegistry::put<BackendService>(ctx.backend(), true); }

// ---- "app-update-policy" ----

QCoro::Task<> initAppUpdatePolicy(Ctx ctx) {
    AppUpdatePolicyService::Options options;
    options.environment = QString::fromUtf8(build::kEnvironment);
    options.channel = QString::fromUtf8(build::kUpdateChannel);
    // Evaluated at each call, so a language changed later is picked up. A locale name such as
    // "de_DE" becomes the tag "de-DE".
    options.localeTag = [] { return QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-')); };
    // The callback shares ownership of the backend, which therefore lives at least as long as the
    // policy service holding it.
    auto check = [backend = ctx->backend()](Json body) { return backend->checkAppUpdatePolicy(std::move(body)); };
    // Without the result of registerAppInfo the information is read directly, which skips the
    // canonicalizing step.
    const AppInfo info = ctx->appInfo ? *ctx->appInfo : readAppInfo();
    auto box = KeyValueBoxes::defaultBox();
    auto policy =
        std::make_shared<AppUpdatePolicyService>(check, info, *box, Clock::defaultClock(), std::move(options));
    // Registered before the check is awaited, so the service can be found while the request is
    // still running.
    ServiceRegistry::put<AppUpdatePolicyService>(policy, true);
    // Its own 4 s bound is the stage's only wait; a failure leaves the app usable.
    co_await policy->initializeAndCheck();
}

void registerRemoteRpcService(StartupContext& ctx) { ServiceRegistry::put<RPC_Remote_Service>(ctx.remoteRpc(), true); }

// ---- "account" ----

QCoro::Task<> restoreSignIn(Ctx ctx) {
    if (ctx->auth) co_await ctx->auth->init();
}

void registerPreferenceDaos(StartupContext& ctx) {
    // Preference views follow the typed change events of their own records.
    std::shared_ptr<IKeyValueBox> box = KeyValueBoxes::defaultBox();
    // With a database, the box is wrapped so that its DAOs follow the database's change events;
    // without one they get the plain box. The wrapper holds a raw pointer into the database.
    // AppStateDao below is not affected: it uses the box chosen in appState().
    if (box && ctx.db) box = std::make_shared<ObservedBox>(box, &ctx.db->changes());
    ServiceRegistry::put<AppStateDao>(ctx.appState(), true);
    ServiceRegistry::put<DashboardPrefsDao>(std::make_shared<DashboardPrefsDao>(box), true);
    // The signed-in user's trimmed id at the moment of each read.
    auto userId = [auth = std::weak_ptr<Auth>(ctx.auth)] {
        const std::shared_ptr<Auth> a = auth.lock();
        return a ? a->currentUserId() : std::optional<QString>();
    };
    ServiceRegistry::put<HomeLocationsPrefsDao>(std::make_shared<HomeLocationsPrefsDao>(box, userId), true);
    wireAccountModuleRemoval();
}

// ---- "settings-sync" ----

QCoro::Task<> initHomeLocationsSync(Ctx ctx) {
    HomeLocationsSyncService::Deps deps;
    deps.auth = ctx->auth.get();
    deps.backend = [backend = std::weak_ptr<BackendService>(ctx->backend())] { return backend.lock().get(); };
    // The context has no field for this DAO, so it comes from the registry, and
    // registerPreferenceDaos must have run before this hook.
    deps.dao = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
    deps.modes = ctx->modes.get();
    auto sync = std::make_shared<HomeLocationsSyncService>(std::move(deps));
    sync->init();
    ServiceRegistry::put<HomeLocationsSyncService>(sync, true);
    // Back in the foreground the locations are fetched again (another installation may
    // have changed them) and a pending change gets another push.
    AppLifecycle::instance().addResumeStep(QStringLiteral("home-location sync"),
                                           [weak = std::weak_ptr<HomeLocationsSyncService>(sync)]() -> QCoro::Task<> {
                                               // The resume step holds the service only weakly; the
                                               // locked copy keeps it alive for the length of one
                                               // sync.
                                               if (std::shared_ptr<HomeLocationsSyncService> s = weak.lock())
                                                   co_await s->syncNow();
                                           });
    co_return;
}

}  // namespace halvo::startup::hooks
