/*
 * Builds the device id from the system's machine id or host name, reduced to a small set of ASCII
 * characters.
 */
#include "app/account/DeviceId.h"

#include <QSysInfo>

namespace halvo {

QString deviceIdFrom(const QString& machineId, const QString& hostName) {
    QString id = machineId.trimmed().isEmpty() ? hostName : machineId;
    id = id.trimmed();
    QString out;
    out.reserve(id.size());
    for (QChar ch : id) {
        const bool ok = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                        (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
                        (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.') ||
                        ch == QLatin1Char('_') || ch == QLatin1Char('-');
        // Characters are replaced one for one, not dropped, so the length stays: "PC Büro" gives
        // "wPC_B_ro".
        out += ok ? ch : QLatin1Char('_');
    }
    // Checked before the prefix is added; two blank inputs give "wunknown".
    if (out.isEmpty()) out = QStringLiteral("unknown");
    return QLatin1Char('w') + out;
}

QString currentDeviceId() {
    return deviceIdFrom(QString::fromLatin1(QSysInfo::machineUniqueId()), QSysInfo::machineHostName());
}

}  // namespace halvo
