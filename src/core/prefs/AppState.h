#pragma once
// The app's own settings record, stored under "app_state" in the default key-value box.
// Nothing in the client writes it; readers take it anew when they need it.
#include "core/json/Json.h"

#include <QStringList>
#include <optional>

namespace halvo {

enum class HomeUiMode { classic, dashboardPreview };

namespace homeUiMode {
// An integer 0 or 1 gives the mode at that position, a text equal to a mode's name (exact
// case) that mode; anything else classic.
HomeUiMode fromStored(const Json* value);
QString name(HomeUiMode mode);
}  // namespace homeUiMode

struct AppState {
    std::optional<QString> serverUrl;   // "server_url": read, used nowhere
    std::optional<bool> disableRemote;  // "disable_remote": no cloud socket
    std::optional<bool> disableLocal;   // "disable_local": no discovery scan
    HomeUiMode homeUiMode = HomeUiMode::classic;
    bool moduleSectionRedesign = false;
    QStringList staticIpDevices;

    // Throws AppError when map is not an object or a key holds another JSON type.
    static AppState fromMap(const Json& map);
    Json toMap() const;
    std::string toJson() const { return dumpJson(toMap()); }

    bool operator==(const AppState&) const = default;
};

}  // namespace halvo
