/*
 * Deletes what the local stores hold for a module once the cloud link signals that it left the
 * account, then logs the ids that went. The wiring looks up the link, the list model and the
 * stores once, and its lambda passes them with the model's current modules to the forgetting
 * function. A store not registered by then stays null and is skipped at each removal.
 */
#include "app/startup/AccountModuleRemoval.h"

#include "core/log/LogA.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalActorAccessPolicy.h"
#include "net/hub/DeviceList.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/WsHub.h"
#include "net/vm/ModuleListModel.h"
#include "store/ConfigDao.h"
#include "store/DashboardPrefsDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/StateDao.h"

#include <QPointer>

namespace halvo {

QStringList forgetModuleLeftAccount(const QString& accountId, const ModuleVMList& modules, const DeviceList* devices,
                                    const AccountModuleStores& stores) {
    QStringList forgotten;
    // An empty id must stop here, or it would match a module whose own id normalises to nothing.
    if (!modules || accountId.isEmpty()) return forgotten;
    for (const ModuleVM& vm : *modules) {
        if (normalizeAccountModuleId(vm.mid) != accountId) continue;
        const WsListEntry* local = devices ? devices->find(hubNormalizeMid(vm.mid)) : nullptr;
        // Only an entry that is shown protects the module; one that is merely present does not.
        if (local && local->show == true) continue;
        if (stores.configs) stores.configs->delete_by_id(vm.mid);
        if (stores.states) stores.states->delete_by_id(vm.mid);
        if (stores.data) stores.data->delete_by_mid(vm.mid);
        if (stores.dashboard) stores.dashboard->removeDevice(vm.mid);
        // The account's own change: its locations drop the module on every computer.
        if (stores.homeLocations) stores.homeLocations->set(stores.homeLocations->get().removeModule(vm.mid));
        forgotten << vm.mid;
    }
    return forgotten;
}

namespace startup {

void wireAccountModuleRemoval() {
    auto* cloud = ServiceRegistry::find<HubCloudLink>();
    auto list = ServiceRegistry::findShared<ModuleListModel>();
    // Needs the link and the list that composeHub() registers; run before it, this connects
    // nothing.
    if (!cloud || !list) return;
    QPointer<WsHub> hub(WsHub::I());
    AccountModuleStores stores;
    stores.configs = ServiceRegistry::find<ConfigDao>();
    stores.states = ServiceRegistry::find<StateDao>();
    stores.data = ServiceRegistry::find<DataDao>();
    stores.dashboard = ServiceRegistry::find<DashboardPrefsDao>();
    stores.homeLocations = ServiceRegistry::find<HomeLocationsPrefsDao>();
    // The model is the connection's context, so destroying it ends the connection. Capturing the
    // shared pointer instead would let the connection keep the model alive.
    ModuleListModel* model = list.get();
    QObject::connect(cloud, &HubCloudLink::moduleLeftAccount, model, [model, hub, stores](const QString& accountId) {
        const QStringList gone =
            forgetModuleLeftAccount(accountId, model->modules(), hub ? &hub->devices() : nullptr, stores);
        if (!gone.isEmpty()) LogA::i(QStringLiteral("Left the account: ") + gone.join(QStringLiteral(", ")));
    });
}

}  // namespace startup

}  // namespace halvo
