#pragma once
// The identifier of this computer that sign-in requests carry.
#include <QString>

namespace halvo {

// "w" and the machine id (the host name when that is blank), trimmed, every character
// outside A-Z, a-z, 0-9, ".", "_" and "-" replaced by "_"; "unknown" when nothing is left.
QString deviceIdFrom(const QString& machineId, const QString& hostName);
QString currentDeviceId();

}  // namespace halvo
