#pragma once
// A module taken off the account (the cloud's "DeviceListChanged" "removed", from this or
// another computer) leaves what this computer keeps of it for the account: its stored
// configuration, state and collections, its favourites and its home locations. The module
// list rebuilds without it, so every open page of it follows its leave policy. A module the
// user approved on this computer's local network stays: it is reached without the account.
#include "net/vm/HomeModuleListService.h"

#include <QString>

namespace halvo {

class ConfigDao;
class DashboardPrefsDao;
class DataDao;
class DeviceList;
class HomeLocationsPrefsDao;
class StateDao;

struct AccountModuleStores {
    ConfigDao* configs = nullptr;
    StateDao* states = nullptr;
    DataDao* data = nullptr;
    DashboardPrefsDao* dashboard = nullptr;
    HomeLocationsPrefsDao* homeLocations = nullptr;
};

// accountId: the module id as the account names it (normalised). Returns the module ids
// whose data went.
QStringList forgetModuleLeftAccount(const QString& accountId, const ModuleVMList& modules, const DeviceList* devices,
                                    const AccountModuleStores& stores);

namespace startup {
// Connects the registered cloud link to the registered stores and module list.
void wireAccountModuleRemoval();
}  // namespace startup

}  // namespace halvo
