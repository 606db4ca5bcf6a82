#pragma once
// The one road by which a current-generation module request reaches a module: local HTTP
// first, the cloud second. The command layer, the collection sync, the address probe and
// the screens depend on this interface; the hub's communication service implements it and
// tests use fakes.
#include "core/json/Json.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

struct SendOptions {
    bool allowLocal = false;                         // the module's local socket is connected
    bool allowCloud = false;                         // the module's cloud access is enabled (or the screen says so)
    std::optional<QString> localIp;                  // the module's local address while its socket is connected
    std::optional<QString> mid;                      // needed for the cloud leg and the local actor context
    QString localAuthLabel;                          // the module's display name, for the password prompt
    std::function<void(const Json&)> onDeviceError;  // called with the module's error map
    bool promptConnectionErrors = true;
    bool promptDeviceErrors = true;
    bool promptLocalAuth = true;
};

class IModuleRequests {
public:
    virtual ~IModuleRequests() = default;
    // The reply map tagged with "__halvoTransport", a fixed demo/offline answer, or nullopt
    // when no reply was obtained. Never throws for transport failures.
    virtual QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions options) = 0;
};

}  // namespace halvo
