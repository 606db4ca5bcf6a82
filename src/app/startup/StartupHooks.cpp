#include "app/startup/StartupHooks.h"

#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "store/AppStateDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/KeyValueBoxes.h"

// Each body stays empty until the service it registers exists.
namespace halvo::startup::hooks {

QCoro::Task<> openDocumentDatabase() {
    ServiceRegistry::put<IDb>(std::shared_ptr<IDb>(DocumentDb::init()), true);
    co_return;
}
void registerThemeController() {}

QCoro::Task<> initAppLockService() { co_return; }
void registerLocalAuthService() {}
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
void registerRemoteRpcService() {}

QCoro::Task<> restoreSignIn() { co_return; }
void registerPreferenceDaos() {
    std::shared_ptr<IKeyValueBox> box = KeyValueBoxes::defaultBox();
    ServiceRegistry::put<AppStateDao>(std::make_shared<AppStateDao>(box), true);
    ServiceRegistry::put<DashboardPrefsDao>(std::make_shared<DashboardPrefsDao>(box), true);
}

QCoro::Task<> initHomeLocationsSync() { co_return; }

}  // namespace halvo::startup::hooks
