#pragma once
// The registrations of the start-up stages. Each hook is one row of the stage table, called
// at its exact spot; hooks that return a task are bounded by their stage's time-out.
//
// Every hook gets the run's StartupContext. What one stage builds for a later one is handed
// on there (never through static variables), and a service is given the services it uses
// when it is built, so no service looks anything up in the registry later. The context
// lives only as long as the run: a service never keeps the context itself.
//
// To add a service: add a field to StartupContext when a later stage needs it, then fill in
// the hook of its row in StartupHooks.cpp (the file is ordered by stage).
#include <memory>
#include <qcoro/qcorotask.h>

namespace halvo {
class IDb;
class ISecretStore;
class HttpClient;
class BackendService;
class RPC_Remote_Service;
class LocalAuthService;
class WsHub;
class DemoModeService;
class Auth;
class AppStateDao;
struct AppInfo;
}  // namespace halvo

namespace halvo::startup {

class EarlyStore;
class EarlyKey;

struct StartupContext {
    // The database's opening started by main() before the stages, if it did.
    std::shared_ptr<EarlyStore> early;
    // The keyring read started by main() before the stages, if it did.
    std::shared_ptr<EarlyKey> keys;
    std::shared_ptr<IDb> db;                      // "local-database"
    std::shared_ptr<ISecretStore> secrets;        // "secure-storage"
    std::shared_ptr<LocalAuthService> localAuth;  // "secure-storage"
    std::shared_ptr<WsHub> hub;                   // "secure-storage"
    std::shared_ptr<DemoModeService> modes;       // "app-services"
    std::shared_ptr<Auth> auth;                   // "app-services"
    std::shared_ptr<AppInfo> appInfo;             // "platform-info"

    // The shared HTTP client. The object exists from the first service that is given it
    // ("secure-storage"); "app-services" adds its interceptor and "platform-info"
    // registers it, as the stage table says.
    std::shared_ptr<HttpClient> httpClient();
    // The backend client over the shared HTTP client: given to the account service in
    // "app-services", registered in "platform-info".
    std::shared_ptr<BackendService> backend();
    // The backend's JSON-RPC client: given to the hub's cloud link in "app-services",
    // registered in "platform-info".
    std::shared_ptr<RPC_Remote_Service> remoteRpc();
    // The app-state record's access object: read by the hub from "secure-storage" on,
    // registered in "account".
    std::shared_ptr<AppStateDao> appState();

private:
    std::shared_ptr<HttpClient> m_httpClient;
    std::shared_ptr<BackendService> m_backend;
    std::shared_ptr<RPC_Remote_Service> m_remoteRpc;
    std::shared_ptr<AppStateDao> m_appState;
};
using Ctx = std::shared_ptr<StartupContext>;

}  // namespace halvo::startup

namespace halvo::startup::hooks {

// ---- "local-database" ----
// (15 s) Open the document database off the UI thread (DocumentDb.init), or await the
// opening main() started, and register it as the one IDb.
QCoro::Task<> openDocumentDatabase(Ctx ctx);
// Create the theme and locale controller and register ThemeController (its
// onRegistered() hook loads the stored theme mode and locale).
void registerThemeController(StartupContext& ctx);

// ---- "app-preferences" ----
// (10 s) Create and initialise StorageService and register it.
QCoro::Task<> initStorageService(Ctx ctx);

// ---- "secure-storage" ----
// (10 s) Open the secret store (its key from the keyring, asked on a thread of its own
// without waiting on a keyring that does not answer: the read main() started, or one started
// here) and register it as SecureStore and ISecretStore.
QCoro::Task<> openSecretStore(Ctx ctx);
// (10 s) Create and initialise AppLockService and register it.
QCoro::Task<> initAppLockService(Ctx ctx);
// Create LocalAuthService and register it by type.
void registerLocalAuthService(StartupContext& ctx);
// Create the module connection hub and register WsHub permanently.
void registerWsHub(StartupContext& ctx);

// ---- "app-services" ----
// (10 s) Create DemoModeService in normal mode, init() it (reads "app_mode" of box
// "demo_mode"), register it.
QCoro::Task<> initDemoModeService(Ctx ctx);
// Create the account service (not initialised yet), register Auth and the hub's shell.
void registerAuth(StartupContext& ctx);
// Create ConfigDao, StateDao, DataDao over the database and register them by type; then
// the hub's cloud side, request road, packet router and module list.
void registerModuleDaos(StartupContext& ctx);
// Build the shared HTTP client: add HttpInterceptor (not registered yet).
void buildHttpClient(StartupContext& ctx);

// ---- "platform-info" ----
// Register the shared HTTP client built in "app-services".
void registerHttpClient(StartupContext& ctx);
// (10 s) Read the application information and register it.
QCoro::Task<> registerAppInfo(Ctx ctx);
// Register BackendService (over the shared HTTP client).
void registerBackendService(StartupContext& ctx);

// ---- "app-update-policy" ----
// (no bound here) Create AppUpdatePolicyService with the backend's update-check call and
// the application information, register it permanently, then await initializeAndCheck().
QCoro::Task<> initAppUpdatePolicy(Ctx ctx);
// Create RPC_Remote_Service over the shared HTTP client, register it.
void registerRemoteRpcService(StartupContext& ctx);

// ---- "account" ----
// (10 s) Restore the stored sign-in (Auth.init).
QCoro::Task<> restoreSignIn(Ctx ctx);
// Register AppStateDao, create and register DashboardPrefsDao and HomeLocationsPrefsDao
// (the last with a source of the signed-in user's trimmed id).
void registerPreferenceDaos(StartupContext& ctx);

// ---- "settings-sync" ----
// (10 s) Create HomeLocationsSyncService with Auth, BackendService and
// HomeLocationsPrefsDao, init() it and register it.
QCoro::Task<> initHomeLocationsSync(Ctx ctx);

}  // namespace halvo::startup::hooks
