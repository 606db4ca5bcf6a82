#pragma once
// The modules a support request can name: the account's modules merged with every module
// whose configuration is stored or that the device list shows, one option per module key
// (id trimmed and upper-cased), account devices first, then by name.
#include "core/module/ConfigM.h"
#include "core/support/SupportDeviceOption.h"

#include <QList>

namespace halvo {

// Pure. The first name found wins, account names first; a nameless option takes the name
// of a later configuration of the same module.
QList<SupportDeviceOption> mergeSupportDeviceOptions(const QList<SupportDeviceOption>& accountOptions,
                                                     const QList<ConfigM>& storedConfigurations);

}  // namespace halvo
