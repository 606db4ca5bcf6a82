#pragma once
// What the platform says about the running application; registered by type at start-up.
#include <QString>
#include <qcoro/qcorotask.h>

namespace halvo {

struct AppInfo {
    QString appName;
    QString packageName;
    QString version;      // e.g. "3.10.0"
    QString buildNumber;  // e.g. "36"
};

// The application information of this build.
AppInfo readAppInfo();
// Hands the information on unchanged (a seam kept for platforms that need to adjust it).
QCoro::Task<AppInfo> canonicalizePackageInfo(AppInfo info);

}  // namespace halvo
