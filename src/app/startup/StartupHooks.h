#pragma once
// The registrations of the start-up stages that belong to other parts of the client. Each
// hook is one row of the stage table, called at its exact spot; fill in the body where the
// service is built. Hooks that return a task are bounded by the stage's time-out.
#include <qcoro/qcorotask.h>

namespace halvo::startup::hooks {

// "local-database" (bounded by 15 s): open the document database (DocumentDb.init) and
// register it by type as the one IDb.
QCoro::Task<> openDocumentDatabase();
// "local-database": create the theme and locale controller and register ThemeController
// (its onRegistered() hook loads the stored theme mode and locale).
void registerThemeController();

// "secure-storage" (10 s): create and initialise AppLockService and register it.
QCoro::Task<> initAppLockService();
// "secure-storage": create LocalAuthService and register it by type.
void registerLocalAuthService();
// "secure-storage": create the module connection hub and register WsHub permanently.
void registerWsHub();

// "app-services" (10 s): create DemoModeService in normal mode, init() it (reads
// "app_mode" of box "demo_mode"), register it.
QCoro::Task<> initDemoModeService();
// "app-services": create the account service (not initialised yet), register Auth.
void registerAuth();
// "app-services": create ConfigDao, StateDao, DataDao over the registered IDb and
// register them by type.
void registerModuleDaos();
// "app-services": build the shared HTTP client with HttpInterceptor (not registered yet).
void buildHttpClient();

// "platform-info": register the shared HTTP client built in "app-services".
void registerHttpClient();
// "platform-info": create BackendService over the shared HTTP client and register it.
void registerBackendService();

// "app-update-policy" (no bound here): create AppUpdatePolicyService with the backend's
// update-check call and the application information, register it permanently, then await
// its initializeAndCheck().
QCoro::Task<> initAppUpdatePolicy();
// "app-update-policy": create RPC_Remote_Service over the shared HTTP client, register it.
void registerRemoteRpcService();

// "account" (10 s): restore the stored sign-in (Auth.init).
QCoro::Task<> restoreSignIn();
// "account": create AppStateDao, DashboardPrefsDao and HomeLocationsPrefsDao (the last with
// a source of the signed-in user's trimmed id) and register them.
void registerPreferenceDaos();

// "settings-sync" (10 s): create HomeLocationsSyncService with Auth, BackendService and
// HomeLocationsPrefsDao, init() it and register it.
QCoro::Task<> initHomeLocationsSync();

}  // namespace halvo::startup::hooks
