#pragma once
// A module the user can name in a support request. The account's module list gives the
// first options; stored configurations and the device list add more (merged elsewhere).
#include "core/json/Json.h"

#include <QString>
#include <optional>

namespace halvo {

struct SupportDeviceOption {
    QString mid;                  // trimmed, letter case as received
    std::optional<QString> name;  // trimmed, never blank
    bool accountDevice = false;

    // The name, unless it is missing or just the module's own id in another letter case.
    std::optional<QString> displayName() const;

    // One row of the backend's "module.list_for_user" answer.
    static SupportDeviceOption fromAccountJson(const Json& row);

    bool operator==(const SupportDeviceOption&) const = default;
};

}  // namespace halvo
