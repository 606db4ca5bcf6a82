/*
 * Lists the screen ids and gives each one a fixed key and an English title. Both lookups go
 * through namesOf, a single switch, so a screen's key and title stand side by side and cannot come
 * from different tables. The id list is kept separately by hand, so a new Screen value needs an
 * entry in both places. Navigator writes the key to the log when no page could be built.
 */
#include "ui/nav/Screen.h"

namespace halvo {

// The list is built on the first call and the same object is returned afterwards, so the reference
// stays good for callers to keep. The compiler does not compare it with the enum: an id left out
// here still opens and has its names, but a loop over allScreens passes it by. Keep the enum's
// declaration order, which the header promises.
const QList<Screen>& allScreens() {
    static const QList<Screen> all{
        Screen::languageInit,
        Screen::loginPhone,
        Screen::loginCode,
        Screen::home,
        Screen::settings,
        Screen::homeLocations,
        Screen::homeLocationManualOrder,
        Screen::devices,
        Screen::moduleDetails,
        Screen::moduleSettings,
        Screen::deviceSettings,
        Screen::moduleInfo,
        Screen::moduleUpdate,
        Screen::moduleNetworkSettings,
        Screen::cloudSettings,
        Screen::shareWith,
        Screen::modbusSettings,
        Screen::mqttSettings,
        Screen::simUsers,
        Screen::outputEditor,
        Screen::inputList,
        Screen::inputEditor,
        Screen::virtualSensorSettings,
        Screen::waterLevelSettings,
        Screen::scenes,
        Screen::sceneEditor,
        Screen::groups,
        Screen::groupEditor,
        Screen::schedules,
        Screen::scheduleEditor,
        Screen::scheduleOutputEditor,
        Screen::rules,
        Screen::ruleDetails,
        Screen::ruleConditions,
        Screen::ruleActionType,
        Screen::ruleSwitchAction,
        Screen::ruleNotifyAction,
        Screen::ruleSmsAction,
        Screen::ruleCallAction,
        Screen::automaticControls,
        Screen::automaticControlEditor,
        Screen::securitySettings,
        Screen::rfSensors,
        Screen::rfSensorEditor,
        Screen::rfSignals,
        Screen::irRemotes,
        Screen::events,
        Screen::notificationSettings,
        Screen::notificationSettingsLegacy,
        Screen::supportHub,
        Screen::supportTicket,
        Screen::newSupportTicket,
    };
    return all;
}

namespace {
// Both pointers refer to string literals, which last as long as the program, so the struct can be
// returned by value and nobody frees anything.
struct ScreenNames {
    const char* key;
    const char* title;
};

// Each key repeats the enumerator's spelling, while the title is free wording: rfSensors gives the
// key "rfSensors" and the title "Security Zones & Keyfobs". Rewording a title leaves keys alone,
// but changing a key changes what route names and logs show. There is no default case, so a
// compiler that warns about unhandled enum values can point out an id without names.
ScreenNames namesOf(Screen screen) {
    switch (screen) {
    case Screen::languageInit: return {"languageInit", "Language"};
    case Screen::loginPhone: return {"loginPhone", "Sign in"};
    case Screen::loginCode: return {"loginCode", "Verification code"};
    case Screen::home: return {"home", "Home"};
    case Screen::settings: return {"settings", "Settings"};
    case Screen::homeLocations: return {"homeLocations", "Locations"};
    case Screen::homeLocationManualOrder: return {"homeLocationManualOrder", "Manual order"};
    case Screen::devices: return {"devices", "Devices"};
    case Screen::moduleDetails: return {"moduleDetails", "Module"};
    // This title and the next look crossed but agree with the enum's own notes: moduleSettings is
    // the hub shown as "Device settings", and deviceSettings holds the name settings shown as
    // "Module settings".
    case Screen::moduleSettings: return {"moduleSettings", "Device settings"};
    case Screen::deviceSettings: return {"deviceSettings", "Module settings"};
    case Screen::moduleInfo: return {"moduleInfo", "Module information"};
    case Screen::moduleUpdate: return {"moduleUpdate", "Firmware update"};
    case Screen::moduleNetworkSettings: return {"moduleNetworkSettings", "Network set-up"};
    case Screen::cloudSettings: return {"cloudSettings", "Internet connection"};
    case Screen::shareWith: return {"shareWith", "Share"};
    case Screen::modbusSettings: return {"modbusSettings", "Modbus"};
    case Screen::mqttSettings: return {"mqttSettings", "MQTT"};
    case Screen::simUsers: return {"simUsers", "SIM users"};
    case Screen::outputEditor: return {"outputEditor", "Output settings"};
    case Screen::inputList: return {"inputList", "Inputs"};
    case Screen::inputEditor: return {"inputEditor", "Input settings"};
    case Screen::virtualSensorSettings: return {"virtualSensorSettings", "Virtual sensor"};
    case Screen::waterLevelSettings: return {"waterLevelSettings", "Water level sensor"};
    // The wording shown can differ from the id: scenes appear as "Scenarios", and rules further
    // down as "Automations". Look for the key, not the title, when following a log line back to a
    // screen.
    case Screen::scenes: return {"scenes", "Scenarios"};
    case Screen::sceneEditor: return {"sceneEditor", "Scenario"};
    case Screen::groups: return {"groups", "Groups"};
    case Screen::groupEditor: return {"groupEditor", "Group"};
    case Screen::schedules: return {"schedules", "Schedules"};
    case Screen::scheduleEditor: return {"scheduleEditor", "Schedule"};
    case Screen::scheduleOutputEditor: return {"scheduleOutputEditor", "Schedule output"};
    case Screen::rules: return {"rules", "Automations"};
    case Screen::ruleDetails: return {"ruleDetails", "Automation"};
    case Screen::ruleConditions: return {"ruleConditions", "Conditions"};
    case Screen::ruleActionType: return {"ruleActionType", "Action type"};
    case Screen::ruleSwitchAction: return {"ruleSwitchAction", "Switch action"};
    case Screen::ruleNotifyAction: return {"ruleNotifyAction", "Notification action"};
    case Screen::ruleSmsAction: return {"ruleSmsAction", "SMS action"};
    case Screen::ruleCallAction: return {"ruleCallAction", "Call action"};
    case Screen::automaticControls: return {"automaticControls", "Advanced controllers"};
    case Screen::automaticControlEditor: return {"automaticControlEditor", "Advanced controller"};
    case Screen::securitySettings: return {"securitySettings", "Security settings"};
    case Screen::rfSensors: return {"rfSensors", "Security Zones & Keyfobs"};
    case Screen::rfSensorEditor: return {"rfSensorEditor", "Zone or keyfob"};
    case Screen::rfSignals: return {"rfSignals", "RF Signals"};
    case Screen::irRemotes: return {"irRemotes", "IR codes"};
    case Screen::events: return {"events", "History"};
    case Screen::notificationSettings: return {"notificationSettings", "Notifications"};
    // Shares its title with notificationSettings, so a title does not identify a screen; the key
    // does.
    case Screen::notificationSettingsLegacy: return {"notificationSettingsLegacy", "Notifications"};
    case Screen::supportHub: return {"supportHub", "Support"};
    case Screen::supportTicket: return {"supportTicket", "Support ticket"};
    case Screen::newSupportTicket: return {"newSupportTicket", "New support ticket"};
    }
    // Every declared id returns inside the switch, so this is reached just for a value outside the
    // enum's list, such as a bad integer cast to Screen. Callers still get two valid strings and
    // need no null check.
    return {"unknown", "Unknown"};
}
}  // namespace

// fromLatin1 turns each byte into one character, so the names in the table must stay within
// Latin-1, and plain ASCII is simplest. An "é" saved as UTF-8 is two bytes and would come out as
// two wrong characters. The same holds for the titles below.
QString screenKey(Screen screen) { return QString::fromLatin1(namesOf(screen).key); }

// Titles of screens not built yet stay English: each screen brings its own translated title.
QString screenTitle(Screen screen) { return QString::fromLatin1(namesOf(screen).title); }

}  // namespace halvo
