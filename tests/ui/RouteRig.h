/*
 * Fills one module with records that refer to each other by id, and pairs screens with arguments
 * taken from that same data. The rig's constructor puts the module into the fake list, while
 * cases() builds its own copy to take records from, so the ids a page is opened with also exist in
 * the list it reads. open() and closeAll() go through the navigator and then run the event loop,
 * so a caller sees the page stack after queued work has been handled.
 */
#pragma once
// Every route's page, as the app's routes build it, in a window of a given size: one module
// "M1" whose lists are all filled (outputs, inputs, sensors, scenes, groups, schedules,
// rules, advanced controllers, zones and keyfobs, RF codes) and the arguments each screen
// is opened with. For tests that walk every page: keyboard reach, languages, pictures.
//
//   RouteRig rig({410, 720});
//   for (const RouteCase& c : RouteRig::cases()) {
//       QWidget* page = rig.open(c);   // on top of the first page, laid out
//       ...
//       rig.closeAll();
//   }
#include "ModuleScreenRig.h"
#include "core/rules/RuleEditing.h"

#include <QApplication>

namespace halvo::test {

struct RouteCase {
    QString name;  // the screen's key
    Screen screen;
    ScreenArgs args;
};

// The module every route shows: current generation, on its local link, every capability.
inline ModuleVM routeModule() {
    // The lists below are tied together by id: outputs are 0 to 7, inputs 10 to 15 and sensors 7
    // to 9. Scenes, groups, schedules, rules and controllers name these ids, and cases() opens
    // editors on 0, 10, 7 and 8, so a changed range has to be followed in all of those places.
    ModuleVM m = commandModule(1);
    m.name = QStringLiteral("Greenhouse");
    m.pn = QStringLiteral("HV-4R");
    m.type = *ModuleType::fromInt(7);
    m.v = QStringLiteral("4.50+130");
    m.configFlags = ConfigFlags(ConfigFlags::simModem | ConfigFlags::mqtt | ConfigFlags::modbusSlave |
                                ConfigFlags::securitySystem | ConfigFlags::ir | ConfigFlags::rfCodeLibrary |
                                ConfigFlags::irTransmit);
    QList<ModuleDOut> outs;
    for (int i = 0; i < 8; ++i) {
        ModuleDOut o;
        o.id = i;
        o.name = QStringLiteral("Output %1").arg(i + 1);
        outs << o;
    }
    m.douts = shareList(outs);
    QList<ModuleDIn> ins;
    for (int i = 0; i < 6; ++i) {
        ModuleDIn d;
        d.id = 10 + i;
        d.name = QStringLiteral("Input %1").arg(i + 1);
        ins << d;
    }
    m.dins = shareList(ins);
    QList<SensorVM1> sensors;
    for (int i = 0; i < 3; ++i) {
        SensorVM1 s;
        s.id = 7 + i;
        s.name = QStringLiteral("Sensor %1").arg(i + 1);
        // The order of the two values matters, because the controllers below pick one by its
        // position: "i2":0 is this one and "i2":1 the next. Readings rise with the sensor, 21.5,
        // 22.5, 23.5 here and 40, 41, 42 for the second value.
        SensorValue t;
        t.t = SensorType_t::fromInt(1);
        t.v = 21.5 + i;
        SensorValue h;
        h.t = SensorType_t::fromInt(2);
        h.v = 40.0 + i;
        s.values = {t, h};
        sensors << s;
    }
    m.sensors_v1 = shareList(sensors);
    // Turns a JSON array into a shared list. The element type is whatever the reader returns,
    // found by decltype without running it, so one lambda serves every record type below.
    const auto listOf = [](const char* json, auto read) {
        using T = decltype(read(Json()));
        QList<T> list;
        for (const Json& item : js(json)) list << read(item);
        return shareList(list);
    };
    // cases() opens the editors with the first record of these lists, so the first entry should
    // stay a well filled one; later entries add variety to the list pages, such as a disabled
    // scene without outputs.
    m.scenes = listOf(R"([{"i":1,"n":"Morning","e":1,"o":[{"i":0,"v":1},{"i":2,"v":0}]},
                          {"i":2,"n":"Night","e":1,"o":[{"i":1,"v":1}]},{"i":3,"n":"Away","e":0,"o":[]}])",
                      [](const Json& j) { return SceneM::fromMap(j); });
    m.groups = listOf(R"([{"i":1,"n":"Garden","items":[{"i":0,"t":1},{"i":1,"t":1},{"i":10,"t":2}]},
                          {"i":2,"n":"Climate","items":[{"i":7,"t":3,"i2":0}]}])",
                      [](const Json& j) { return GroupM::fromMap(j); });
    // The first schedule needs at least one zone: cases() hands zone 0 to the schedule output
    // editor under the title "Output 1", which is the name of output 0, the "sid" of that zone.
    m.scheds = listOf(R"([{"n":"Lawn","i":1,"e":true,"wd":85,"ss":[360,1080],"t":1,
                           "zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":900,"del":300,"cmd":1}]},
                          {"n":"Mist","i":2,"e":true,"t":2,"fe":1704067200,"per":5400,"ss":[360,720],"es":[420,780],
                           "zones":[{"sid":2,"dur":0,"del":0,"cmd":0}]},
                          {"n":"Holiday","i":3,"e":false,"t":1,"wd":0,"zones":[]}])",
                      [](const Json& j) { return ScheduleM::fromMap(j); });
    // The first rule carries two condition groups and two actions, and group 0 and action 0 become
    // arguments in cases(). The second rule has neither, which gives the list page an empty one to
    // show.
    m.ifts = listOf(R"([{"i":4,"n":"Night","e":1,"rp":60,"ifs":[[{"t":1,"i":10,"v":1},{"t":40,"v":1}],[{"t":2,"i":5,"v":0}]],
                         "thens":[{"t":1,"i":5,"s":1,"dur":30,"del":5},{"t":20,"del":5}]},
                        {"i":2,"n":"Too warm","e":1,"ifs":[],"thens":[]}])",
                    [](const Json& j) { return IFTTM::fromMap(j); });
    m.acs = listOf(R"([{"i":1,"n":"Heater","e":1,"t":1,"i1":7,"i2":0,"io":5,"oin":1,"s":22,"h":1.5,"st":90},
                       {"i":2,"n":"Dehumidifier","e":0,"t":1,"i1":7,"i2":1,"io":0,"oin":0,"s":60,"h":5,"st":1}])",
                   [](const Json& j) { return AutomaticControlM::fromMap(j); });
    m.sss = listOf(R"([{"t":1,"z":2,"c":123456,"n":"Front door"},{"t":0,"z":4,"c":0,"n":"Hall PIR"},
                       {"t":10,"a":5,"c":77,"n":"Keyfob"}])",
                   [](const Json& j) { return SSSensor::fromMap(j); });
    m.tz_off = 12600;
    return m;
}

struct RouteRig : ModuleScreenRig {
    // Requests sent by any page get this successful reply unless the test sets another one.
    explicit RouteRig(QSize size) : ModuleScreenRig(size, R"({"success":true,"__halvoTransport":"local"})") {
        ModuleVM m = routeModule();
        // The update time is taken from the fake clock, ten seconds back, so the module's age does
        // not depend on when the test runs. The module's own time is the same moment in whole
        // seconds since the epoch.
        m.uat = clock.now() - std::chrono::seconds(10);
        m.time = std::chrono::duration_cast<std::chrono::seconds>(m.uat->time_since_epoch()).count();
        put(m);
    }

    // Every screen the routes build a real page for, with its arguments.
    static QList<RouteCase> cases() {
        const QString mid = QStringLiteral("M1");
        const ModuleVM m = routeModule();
        const auto mod = [&](Screen s) { return RouteCase{screenKey(s), s, ScreenArgs::module(mid)}; };
        const auto rec = [&](Screen s, auto value) { return RouteCase{screenKey(s), s, ScreenArgs::record(mid, value)}; };
        QList<RouteCase> all;
        // The phone number is given by position as the third member of ScreenArgs, the same member
        // that carries "Output 1" for the schedule output editor below, so reordering that struct
        // changes both.
        all << RouteCase{screenKey(Screen::languageInit), Screen::languageInit, {}}
            << RouteCase{screenKey(Screen::loginPhone), Screen::loginPhone, {}}
            << RouteCase{screenKey(Screen::loginCode), Screen::loginCode, {{}, {}, QStringLiteral("+989121234567"), {}}}
            << RouteCase{screenKey(Screen::settings), Screen::settings, {}}
            << RouteCase{screenKey(Screen::homeLocations), Screen::homeLocations, {}};
        for (Screen s : {Screen::moduleDetails, Screen::moduleSettings, Screen::moduleInfo, Screen::moduleUpdate,
                         Screen::cloudSettings, Screen::shareWith, Screen::modbusSettings, Screen::simUsers,
                         Screen::inputList, Screen::scenes, Screen::groups, Screen::schedules, Screen::rules,
                         Screen::automaticControls, Screen::rfSensors, Screen::rfSignals, Screen::irRemotes,
                         Screen::events, Screen::notificationSettings, Screen::notificationSettingsLegacy})
            all << mod(s);
        // These screens need more than the module id: a whole record, or the id of one item in the
        // module. The zone is read with fallbacks, so a schedule without zones would give a
        // default ZoneM instead of reading past the end of a list.
        all << rec(Screen::moduleNetworkSettings, LConfigM{}) << rec(Screen::mqttSettings, LConfigM{})
            << RouteCase{screenKey(Screen::outputEditor), Screen::outputEditor, ScreenArgs::item(mid, 0)}
            << RouteCase{screenKey(Screen::inputEditor), Screen::inputEditor, ScreenArgs::item(mid, 10)}
            << RouteCase{screenKey(Screen::virtualSensorSettings), Screen::virtualSensorSettings, ScreenArgs::item(mid, 7)}
            << RouteCase{screenKey(Screen::waterLevelSettings), Screen::waterLevelSettings, ScreenArgs::item(mid, 8)}
            << rec(Screen::sceneEditor, m.scenes->first()) << rec(Screen::groupEditor, m.groups->first())
            << rec(Screen::scheduleEditor, m.scheds->first())
            << RouteCase{screenKey(Screen::scheduleOutputEditor), Screen::scheduleOutputEditor,
                         {mid, {}, QStringLiteral("Output 1"), std::any(m.scheds->first().zones.value_or(QList<ZoneM>{}).value(0))}}
            << rec(Screen::ruleDetails, m.ifts->first())
            << rec(Screen::ruleConditions, rules::RuleGroupArgs{m.ifts->first().ifs.value(0)})
            << mod(Screen::ruleActionType)
            << rec(Screen::ruleSwitchAction, rules::RuleActionArgs{m.ifts->first().thens.value(0)})
            << mod(Screen::ruleNotifyAction) << mod(Screen::ruleSmsAction) << mod(Screen::ruleCallAction)
            << rec(Screen::automaticControlEditor, m.acs->first()) << rec(Screen::rfSensorEditor, m.sss->first());
        return all;
    }

    // Opens the case's page on top of the first page and lets it lay itself out; null when
    // the route built none.
    QWidget* open(const RouteCase& c) {
        QWidget* page = navigator->open(c.screen, c.args);
        settle();
        return page;
    }
    void closeAll() {
        navigator->backToFirst();
        settle();
    }
    static void settle() {
        // One pass can post further events, such as a layout request after a show, so later passes
        // pick those up. Timers that are not yet due are not waited for.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

}  // namespace halvo::test
