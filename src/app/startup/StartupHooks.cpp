#include "app/startup/StartupHooks.h"

#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "store/AppStateDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/KeyValueBoxes.h"
#include "store/ServerUrl.h"

// Each body stays empty until the service it registers exists.
namespace halvo::startup::hooks {

QCoro::Task<> openDocumentDatabase() {
    ServiceRegistry::put<IDb>(std::shared_ptr<IDb>(DocumentDb::init()), true);
    co_return;
}
void registerThemeController() {}

QCoro::Task<> initAppLockService() { co_return; }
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
void registerWsHub() {}

QCoro::Task<> initDemoModeService() { co_return; }
void registerAuth() {}
void registerModuleDaos() {
    std::shared_ptr<IDb> db = ServiceRegistry::findShared<IDb>();
    if (!db) throw AppError(QStringLiteral("The local database is not open"));
    ServiceRegistry::put<DataDao>(std::make_shared<DataDao>(db), true);
}
void buildHttpClient() {}

void registerHttpClient() {}
void registerBackendService() {}

QCoro::Task<> initAppUpdatePolicy() { co_return; }
void registerRemoteRpcService() {
    ServiceRegistry::put<RPC_Remote_Service>(std::make_shared<RPC_Remote_Service>(sharedHttpClient, server_url), true);
}

QCoro::Task<> restoreSignIn() { co_return; }
void registerPreferenceDaos() {
    std::shared_ptr<IKeyValueBox> box = KeyValueBoxes::defaultBox();
    ServiceRegistry::put<AppStateDao>(std::make_shared<AppStateDao>(box), true);
    ServiceRegistry::put<DashboardPrefsDao>(std::make_shared<DashboardPrefsDao>(box), true);
}

QCoro::Task<> initHomeLocationsSync() { co_return; }

}  // namespace halvo::startup::hooks
