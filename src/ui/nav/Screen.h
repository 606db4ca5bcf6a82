#pragma once
// The screens of the app as ids, and the small value a screen is opened with. A screen is
// opened by handing its id and arguments to the Navigator; Routes.cpp maps each id to the
// class that builds it. Screens never include or create each other.
//
//   ctx.navigator->open(Screen::moduleSettings, ScreenArgs::module(vm.mid));
//   auto edited = co_await ctx.navigator->openForResult<DoutM1>(Screen::outputEditor,
//                                                               ScreenArgs::record(vm.mid, output));
#include <QList>
#include <QString>
#include <any>
#include <cstdint>
#include <optional>

namespace halvo {

enum class Screen {
    // sign-in and the shell
    languageInit,
    loginPhone,
    loginCode,
    home,
    settings,
    // home and its drawer
    homeLocations,
    homeLocationManualOrder,
    devices,
    // one module
    moduleDetails,      // the module screen of either generation
    moduleSettings,     // the module settings hub ("Device settings")
    deviceSettings,     // name settings ("Module settings")
    moduleInfo,
    moduleUpdate,
    moduleNetworkSettings,
    cloudSettings,
    shareWith,
    modbusSettings,
    mqttSettings,
    simUsers,
    outputEditor,
    inputList,
    inputEditor,
    virtualSensorSettings,
    waterLevelSettings,
    scenes,
    sceneEditor,
    groups,
    groupEditor,
    // schedules
    schedules,
    scheduleEditor,
    scheduleOutputEditor,
    // rules and automatic controls
    rules,
    ruleDetails,
    ruleConditions,
    ruleActionType,
    ruleSwitchAction,
    ruleNotifyAction,
    ruleSmsAction,
    ruleCallAction,
    automaticControls,
    automaticControlEditor,
    // RF, IR and security
    securitySettings,
    rfSensors,
    rfSensorEditor,
    rfSignals,
    irRemotes,
    // notifications and events
    events,
    notificationSettings,
    notificationSettingsLegacy,
    // support
    supportHub,
    supportTicket,
    newSupportTicket,
};

// Every id, in declaration order.
const QList<Screen>& allScreens();
// The screen's stable key, e.g. "moduleSettings": route names, stand-in page names, logs.
QString screenKey(Screen screen);
// The screen's title for a page standing in for it (translated).
QString screenTitle(Screen screen);

struct ScreenArgs {
    QString mid;                // the module the screen is about
    std::optional<int64_t> id;  // an item of that module (output, sensor, schedule …)
    QString text;               // a scope id, a label, an address
    std::any value;             // a record to edit (the screen edits a copy) or other input

    static ScreenArgs module(QString mid) { return {std::move(mid), std::nullopt, {}, {}}; }
    static ScreenArgs item(QString mid, int64_t id) { return {std::move(mid), id, {}, {}}; }
    template <typename T>
    static ScreenArgs record(QString mid, T value) {
        return {std::move(mid), std::nullopt, {}, std::any(std::move(value))};
    }
    // The value when it holds a T, else none.
    template <typename T>
    std::optional<T> valueAs() const {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return std::nullopt;
    }
};

}  // namespace halvo
