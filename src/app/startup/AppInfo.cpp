/*
 * Combines the name QCoreApplication holds at the time of the call with a fixed package name and
 * the build's constants.
 */
#include "app/startup/AppInfo.h"

#include "BuildConfig.h"

#include <QCoreApplication>

namespace halvo {

AppInfo readAppInfo() {
    return AppInfo{QCoreApplication::applicationName(), QStringLiteral("halvo-desktop"),
                   QString::fromUtf8(build::kVersion), QString::fromUtf8(build::kBuildNumber)};
}

QCoro::Task<AppInfo> canonicalizePackageInfo(AppInfo info) { co_return info; }

}  // namespace halvo
