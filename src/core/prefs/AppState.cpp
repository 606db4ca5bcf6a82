/*
 * Reads the stored JSON object into an AppState and writes one back. fromMap first insists on an
 * object, then reads each key by itself, and toMap writes the same keys, so a record can go
 * through both. The home screen mode passes through the homeUiMode helpers, which accept two
 * stored forms and write one.
 */
#include "core/prefs/AppState.h"

#include "core/json/JsonWrite.h"

namespace halvo {

namespace homeUiMode {
HomeUiMode fromStored(const Json* value) {
    if (!value) return HomeUiMode::classic;
    if (value->is_number_integer()) {
        const auto i = json::lenientInt(value);
        // lenientInt may give nothing here; an empty result never equals 1, so it ends as classic
        // too.
        if (i == 1) return HomeUiMode::dashboardPreview;
        return HomeUiMode::classic;
    }
    if (value->is_string() && value->get<std::string>() == "dashboardPreview") return HomeUiMode::dashboardPreview;
    return HomeUiMode::classic;
}

QString name(HomeUiMode mode) {
    return mode == HomeUiMode::dashboardPreview ? QStringLiteral("dashboardPreview") : QStringLiteral("classic");
}
}  // namespace homeUiMode

AppState AppState::fromMap(const Json& map) {
    json::requireObject(map, "app_state");
    AppState s;
    s.serverUrl = json::optText(map, "server_url");
    s.disableRemote = json::optBool(map, "disable_remote");
    s.disableLocal = json::optBool(map, "disable_local");
    s.homeUiMode = homeUiMode::fromStored(json::find(map, "home_ui_mode"));
    s.moduleSectionRedesign = json::optBool(map, "module_section_redesign").value_or(false);
    if (const Json* list = json::optList(map, "static_ip_devices")) s.staticIpDevices = json::textList(*list);
    return s;
}

Json AppState::toMap() const {
    Json m = Json::object();
    json::putOpt(m, "server_url", serverUrl);
    json::putOpt(m, "disable_remote", disableRemote);
    json::putOpt(m, "disable_local", disableLocal);
    // Written as the mode's name, which the text branch of fromStored matches again.
    m["home_ui_mode"] = toStd(homeUiMode::name(homeUiMode));
    m["module_section_redesign"] = moduleSectionRedesign;
    // An empty list leaves the key out, and fromMap then keeps its empty default.
    if (!staticIpDevices.isEmpty()) {
        Json list = Json::array();
        for (const QString& s : staticIpDevices) list.push_back(toStd(s));
        m["static_ip_devices"] = std::move(list);
    }
    return m;
}

}  // namespace halvo
