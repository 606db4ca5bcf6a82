#pragma once
// What the domain command classes work with: the request road, the store and the few hooks
// that reach the device list. Built once by the shell (today inside Handlers). Commands
// only write the store; its typed change events rebuild the module list.
#include "core/json/Json.h"
#include "core/module/ConfigM.h"
#include "net/http/HttpClientSource.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class ConfigDao;
class DashboardPrefsDao;
class DataDao;
class HomeLocationsPrefsDao;
class IModuleRequests;
class LocalAuthHooks;
class PacketRouter;
class RPC_Remote_Service;
class StateDao;
struct LegacyModuleTarget;

struct CommandDeps {
    IModuleRequests* requests = nullptr;  // the central request path
    // The legacy send of a generation-0 module (local post ignoring the reply, else one
    // cloud frame).
    std::function<QCoro::Task<>(Json request, LegacyModuleTarget module)> sendOld;
    // A local post to a generation-0 module by its address alone; the reply is not read.
    std::function<QCoro::Task<Json>(QString address, Json request)> localPost;
    PacketRouter* router = nullptr;  // optimistic output marks
    StateDao* states = nullptr;
    std::function<bool()> isDemoMode;

    // Stored collections and legacy configurations.
    DataDao* data = nullptr;
    ConfigDao* configs = nullptr;
    // Preferences that name modules; a deleted module leaves them.
    DashboardPrefsDao* dashboard = nullptr;
    HomeLocationsPrefsDao* homeLocations = nullptr;

    // The module's local HTTP client and the backend, for the cloud-access switch.
    HttpClientSource http;
    LocalAuthHooks* localAuth = nullptr;
    RPC_Remote_Service* remote = nullptr;
    // Shows a sent remote-access setting on the module before its state confirms it.
    std::function<void(const QString& mid, bool enabled)> setRemoteAccessFlag;
    // The device list: hide keeps an entry with the registry configuration and address;
    // remove drops it.
    std::function<QCoro::Task<>(QString mid, std::optional<ConfigM> config, std::optional<QString> ip)> hideDevice;
    std::function<QCoro::Task<>(QString mid)> removeDevice;
    // A one-way frame on the module's local socket; throws when it cannot be sent.
    std::function<void(const QString& mid, const Json& frame)> sendLocalFrame;
    // Sets or clears a module's local password and keeps or forgets its credentials; throws
    // when the module refuses. Then the device list reads the module's configuration again.
    std::function<QCoro::Task<>(QString address, QString password, QString mid, QString label)> setLocalPassword;
    std::function<QCoro::Task<>(QString mid)> refreshConfigFor;
    // The user's text of a failure (an HTTP client failure reads its answer); the plain
    // failure text when none is given.
    std::function<QString(std::exception_ptr)> failureText;
};

}  // namespace halvo
