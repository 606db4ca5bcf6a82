#include "app/startup/StartupHooks.h"

// Each body stays empty until the service it registers exists.
namespace halvo::startup::hooks {

QCoro::Task<> openDocumentDatabase() { co_return; }
void registerThemeController() {}

QCoro::Task<> initAppLockService() { co_return; }
void registerLocalAuthService() {}
void registerWsHub() {}

QCoro::Task<> initDemoModeService() { co_return; }
void registerAuth() {}
void registerModuleDaos() {}
void buildHttpClient() {}

void registerHttpClient() {}
void registerBackendService() {}

QCoro::Task<> initAppUpdatePolicy() { co_return; }
void registerRemoteRpcService() {}

QCoro::Task<> restoreSignIn() { co_return; }
void registerPreferenceDaos() {}

QCoro::Task<> initHomeLocationsSync() { co_return; }

}  // namespace halvo::startup::hooks
