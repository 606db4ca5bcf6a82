// The dashboard's resolution of stored references, its alerts and the references it offers,
// over hand-made view models and a reachability test.
#include "core/dashboard/DashboardItems.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

// Needed before these enums can be columns of a data table. The macro has to stand at global
// scope, outside the namespace below.
Q_DECLARE_METATYPE(DashboardIcon)
Q_DECLARE_METATYPE(DashboardAction)

namespace {

// Builds an output. Setting hd to 1 hides it and ul to 1 locks it, as the rows for Lamp and Gate
// show. The name is optional so that a missing name and an empty one can be told apart.
ModuleDOut dout(int64_t id, std::optional<QString> name, int state, std::optional<int64_t> hd = {},
                std::optional<int64_t> ul = {}) {
    ModuleDOut d;
    d.id = id;
    d.name = std::move(name);
    d.state = state;
    d.hd = hd;
    d.ul = ul;
    return d;
}

ModuleDIn din(int64_t id, std::optional<QString> name, int state) {
    ModuleDIn d;
    d.id = id;
    d.name = std::move(name);
    d.state = state;
    return d;
}

// Adds one value of 21.5 for each entry in types, so the length of that list sets how many value
// indexes are valid. An empty entry gives a value without a type.
SensorVM1 sensor(int64_t id, std::optional<QString> name, QList<std::optional<int>> types,
                 std::optional<int64_t> stateWord = {}) {
    SensorVM1 s;
    s.id = id;
    s.name = std::move(name);
    for (const auto& t : types) {
        SensorValue v;
        v.v = 21.5;
        if (t) v.t = SensorType_t::fromInt(*t);
        s.values << v;
    }
    s.state = SensorState2::fromInt(stateWord);
    return s;
}

// Without a flag the sensor reports no condition at all, which must not raise an alert.
ModuleSensorV0 legacySensor(double value, std::optional<NivoDataFlag_t> flag = {}) {
    ModuleSensorV0 s;
    s.value = value;
    s.flag = flag;
    return s;
}

// "Villa": a current module with an unnamed output that is on, a hidden and a locked one,
// an input, two sensors, an unnamed scene 3 and an unnamed, enabled schedule 7.
ModuleVM villa() {
    ModuleVM vm;
    vm.mid = QStringLiteral("m1");
    vm.name = QStringLiteral("Villa");
    vm.pn = QStringLiteral("PELI-X");
    vm.protocolGeneration = 1;
    // Output 0 is on and unnamed, 1 is hidden and 2 is both on and locked. The tests for
    // references and for offered items depend on these ids.
    vm.douts = shareList<ModuleDOut>({dout(0, {}, 1), dout(1, QStringLiteral("Lamp"), 0, 1),
                                      dout(2, QStringLiteral("Gate"), 1, {}, 1)});
    // The name is present but empty, unlike the missing name of output 0. Both must lead to a
    // numbered title.
    vm.dins = shareList<ModuleDIn>({din(0, QString(), 1)});
    // Type 2 makes the first value a temperature. The second sensor has neither name nor type, to
    // reach the general title and icon.
    vm.sensors_v1 = shareList<SensorVM1>({sensor(3, QStringLiteral("Kitchen"), {2}), sensor(4, {}, {std::nullopt})});
    SceneM scene;
    scene.id = 3;
    vm.scenes = shareList<SceneM>({scene});
    ScheduleM sched;
    sched.id = 7;
    sched.enabled = true;
    vm.scheds = shareList<ScheduleM>({sched});
    return vm;
}

// "m2": a legacy module without name or product name, with a water sensor and one output;
// the tests treat it as unreachable.
ModuleVM tank() {
    // The protocol generation is left at its default, so the readings come from sensors_v0 and not
    // from sensors_v1.
    ModuleVM vm;
    vm.mid = QStringLiteral("m2");
    vm.douts = shareList<ModuleDOut>({dout(0, QStringLiteral("Pump"), 0)});
    vm.sensors_v0 = shareList<ModuleSensorV0>({legacySensor(120)});
    return vm;
}

// Has no outputs, sensors or security settings, so the only alert it can raise by itself is that
// of being unreachable.
ModuleVM plain(const QString& mid, std::optional<QString> name = {}) {
    ModuleVM vm;
    vm.mid = mid;
    vm.name = std::move(name);
    return vm;
}

// The reachability test for the reference table: every module except m2 can be reached.
bool notTank(const ModuleVM& vm) { return vm.mid != QLatin1String("m2"); }

DashboardItemRef ref(const QString& type, const QString& mid, std::optional<int64_t> id = {},
                     std::optional<int64_t> id2 = {}) {
    return {type, mid, id, id2};
}

QStringList titles(const QList<DashboardAlert>& alerts) {
    QStringList out;
    for (const auto& a : alerts) out << a.title;
    return out;
}

// The key joins type, module and both ids with bars and leaves absent ids blank, so one list
// comparison checks content and order together.
QStringList keys(const QList<DashboardItemRef>& refs) {
    QStringList out;
    for (const auto& r : refs) out << r.key();
    return out;
}

}  // namespace

// The functions under test take their modules and the reachability test as arguments, so the cases
// share no state and can run in any order. Slots ending in _data fill the table for the slot of
// the same name.
class TestDashboardItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolveRef_data() {
        QTest::addColumn<DashboardItemRef>("reference");
        QTest::addColumn<bool>("resolves");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<DashboardIcon>("icon");
        QTest::addColumn<bool>("active");
        QTest::addColumn<DashboardAction>("action");
        QTest::addColumn<bool>("tapRuns");

        using I = DashboardIcon;
        using A = DashboardAction;
        const QString m1 = QStringLiteral("m1"), m2 = QStringLiteral("m2");
        auto row = [](const char* name, DashboardItemRef r, const char* title, const char* subtitle,
                      const char* state, I icon, bool active, A action, bool tap) {
            QTest::newRow(name) << r << true << QString::fromUtf8(title) << QString::fromUtf8(subtitle)
                                << QString::fromUtf8(state) << icon << active << action << tap;
        };
        // The values after false are only there to fill the columns. The test returns before it
        // reads them.
        auto none = [](const char* name, DashboardItemRef r) {
            QTest::newRow(name) << r << false << QString() << QString() << QString() << I::board << false << A::none
                                << false;
        };
        // An unnamed output is counted from one, so id 0 becomes "Output 1". Scenes and schedules
        // show their id unchanged: scene 3 is "Scene 3".
        row("unnamed output 0", ref("output", m1, 0), "Output 1", "Villa", "On", I::power, true, A::switchOutput,
            true);
        none("hidden output", ref("output", m1, 1));
        // Being locked changes the text and icon and takes away the action, but active still
        // follows the output's state of 1.
        row("locked output keeps its highlight", ref("output", m1, 2), "Gate", "Villa", "Locked", I::lock, true,
            A::none, false);
        none("missing output", ref("output", m1, 9));
        // The action stays switchOutput, yet a tap does nothing. Action tells what the item is
        // for, and tapRuns whether it can be done now.
        row("output of an unreachable module", ref("output", m2, 0), "Pump", "m2", "Off", I::power, false,
            A::switchOutput, false);
        row("unnamed input 0", ref("input", m1, 0), "Input 1", "Villa", "On", I::input, true, A::none, false);
        none("input without id", ref("input", m1));
        // The second id is the index into the sensor's values, so index 1 fails below for a sensor
        // with a single value.
        row("named sensor value", ref("sensor", m1, 3, 0), "Kitchen", "Villa", "21.5°", I::thermometer, true, A::none,
            false);
        row("unnamed value without type", ref("sensor", m1, 4, 0), "Sensor", "Villa", "21.5", I::sensor, true,
            A::none, false);
        none("sensor value index out of range", ref("sensor", m1, 3, 1));
        // Id 1 stands for the water reading on legacy modules only. A current module looks it up
        // among its own sensors, here 3 and 4.
        none("sensor id 1 on a current module without one", ref("sensor", m1, 1));
        // The legacy reading has no id of its own and is addressed as id 1. The value 120 is shown
        // with one decimal.
        row("legacy water sensor", ref("sensor", m2, 1), "Water level", "m2", "120.0 cm", I::waterDrop, true, A::none,
            false);
        none("legacy sensor needs id 1", ref("sensor", m2, 2));
        row("unnamed scene 3", ref("scene", m1, 3), "Scene 3", "Villa", "Run", I::scenes, true, A::runScene, true);
        none("missing scene", ref("scene", m1, 4));
        row("unnamed schedule 7", ref("schedule", m1, 7), "Schedule 7", "Villa", "Enabled", I::repeat, true,
            A::runSchedule, true);
        // Schedule 7 exists, but on m1. The lookup must not go beyond the module named in the
        // reference.
        none("missing schedule", ref("schedule", m2, 7));
        // This module has no security settings, and the reference still resolves, as ready and
        // inactive.
        row("security", ref("security", m1), "Security", "Villa", "Ready", I::shield, false, A::openModule, true);
        row("module with product name", ref("module", m1), "Villa", "PELI-X", "Online", I::board, true, A::openModule,
            true);
        // Opening a module does not need a connection, so the tap works here, unlike for the
        // output above. With no name the id is the title, and with no product name the subtitle is
        // SIM.
        row("unreachable module still opens", ref("module", m2), "m2", "SIM", "Unreachable", I::board, false,
            A::openModule, true);
        none("unknown type", ref("light", m1, 0));
        none("module not in scope", ref("module", QStringLiteral("m9")));
        // A prefixed id is not reduced to m1, so stored references have to use the module's exact
        // id.
        none("ids compared exactly", ref("module", QStringLiteral("velto-m1")));
    }
    void resolveRef() {
        QFETCH(DashboardItemRef, reference);
        QFETCH(bool, resolves);
        const QList<ModuleVM> modules{villa(), tank()};
        const auto item = dashboard::resolveRef(reference, modules, notTank);
        QCOMPARE(item.has_value(), resolves);
        // Unresolved rows end here, since there is no item to read.
        if (!item) return;
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, stateText);
        QFETCH(DashboardIcon, icon);
        QFETCH(bool, active);
        QFETCH(DashboardAction, action);
        QFETCH(bool, tapRuns);
        QCOMPARE(item->title, title);
        QCOMPARE(item->subtitle, subtitle);
        // Readings are compared by their beginning only, so what follows "21.5°" in the text is
        // left open. All other states have to match in full.
        if (icon == DashboardIcon::thermometer || icon == DashboardIcon::sensor)
            QVERIFY2(item->stateText.startsWith(stateText), qPrintable(item->stateText));
        else
            QCOMPARE(item->stateText, stateText);
        QCOMPARE(item->icon, icon);
        QCOMPARE(item->active, active);
        QCOMPARE(item->action, action);
        QCOMPARE(item->tapRuns(), tapRuns);
        // The item has to carry the module it was found in and the reference it was asked for, so
        // that a later tap acts on the right target.
        QCOMPARE(item->module.mid, reference.mid);
        QCOMPARE(item->ref, reference);
    }

    void withoutReachabilityNothingIsReachable() {
        // An empty function is allowed and counts every module as unreachable. The item still
        // resolves but cannot be run, and villa's single alert is the one for the lost connection.
        const auto item = dashboard::resolveRef(ref("output", QStringLiteral("m1"), 0), {villa()}, {});
        QVERIFY(item && !item->reachable && !item->tapRuns());
        QCOMPARE(dashboard::collectAlerts({villa()}, {}).size(), 1);
    }

    void moduleLabel_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("pn");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << std::optional<QString>(QStringLiteral("Villa"))
                              << std::optional<QString>(QStringLiteral("P")) << QStringLiteral("Villa");
        // An empty name is passed over like a missing one.
        QTest::newRow("empty name, product name") << std::optional<QString>(QString())
                                                  << std::optional<QString>(QStringLiteral("P")) << QStringLiteral("P");
        // An empty product name is not passed over: the label stays empty, and the id is used only
        // when the product name is absent.
        QTest::newRow("empty product name kept") << std::optional<QString>() << std::optional<QString>(QString())
                                                 << QString();
        QTest::newRow("id") << std::optional<QString>() << std::optional<QString>() << QStringLiteral("m1");
    }
    void moduleLabel() {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, pn);
        ModuleVM vm = plain(QStringLiteral("m1"), name);
        vm.pn = pn;
        QTEST(dashboard::moduleLabel(vm), "label");
    }

    void alertsCappedInModuleOrder() {
        QList<ModuleVM> modules;
        // Seven modules raise one alert each, but six are expected: M7 falls to the cap, as alerts
        // are kept in module order.
        for (int i = 1; i <= 7; ++i) modules << plain(QStringLiteral("m%1").arg(i), QStringLiteral("M%1").arg(i));
        const auto alerts = dashboard::collectAlerts(modules, [](const ModuleVM&) { return false; });
        QCOMPARE(titles(alerts), (QStringList{"M1 is unreachable", "M2 is unreachable", "M3 is unreachable",
                                              "M4 is unreachable", "M5 is unreachable", "M6 is unreachable"}));
        QCOMPARE(alerts[0].detail, QStringLiteral("Local and remote connections are not available."));
        QCOMPARE(alerts[0].severity, DashboardAlertSeverity::warning);
        QVERIFY(dashboard::collectAlerts(modules, [](const ModuleVM&) { return true; }).isEmpty());
    }

    void securityAlerts_data() {
        QTest::addColumn<int64_t>("sirenIndex");
        QTest::addColumn<int>("sirenState");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QStringList>("expected");
        const QString siren = QStringLiteral("S siren is active"), alarm = QStringLiteral("S security Alarm");
        // A sounding siren replaces the alarm alert, so the same event is not reported twice.
        QTest::newRow("siren on and alarm: siren only") << int64_t(0) << 1 << true << QStringList{siren};
        QTest::newRow("siren off and alarm") << int64_t(0) << 0 << true << QStringList{alarm};
        // The only output has id 0, so its state of 1 does not count as a siren here and the alarm
        // itself is reported.
        QTest::newRow("index 255 never sounds") << int64_t(255) << 1 << true << QStringList{alarm};
        QTest::newRow("index 255, no alarm") << int64_t(255) << 1 << false << QStringList{};
        // The siren's output is enough for an alert, even when no alarm state is known.
        QTest::newRow("siren on, no alarm") << int64_t(0) << 1 << false << QStringList{siren};
    }
    void securityAlerts() {
        QFETCH(int64_t, sirenIndex);
        QFETCH(int, sirenState);
        QFETCH(bool, alarm);
        ModuleVM vm = plain(QStringLiteral("m"), QStringLiteral("S"));
        vm.douts = shareList<ModuleDOut>({dout(0, {}, sirenState)});
        SecuritySystemConfig ssc;
        ssc.alarm_pin_ind = sirenIndex;
        vm.ssc = ssc;
        // Left unset in the rows without an alarm, so these also cover a module that has not
        // reported a security state.
        if (alarm) vm.securityRuntimeState = SSRuntimeState(SSRuntimeState::alarm);
        const auto alerts = dashboard::collectAlerts({vm}, [](const ModuleVM&) { return true; });
        QTEST(titles(alerts), "expected");
        for (const auto& a : alerts) QCOMPARE(a.severity, DashboardAlertSeverity::critical);
    }

    void sensorAndWaterAlerts() {
        ModuleVM current = plain(QStringLiteral("c"), QStringLiteral("C"));
        current.protocolGeneration = 1;
        // Only state words 3 and 2 raise alerts. The words 1 and 0 and a missing state stay
        // silent, so five sensors give two alerts.
        current.sensors_v1 = shareList<SensorVM1>({
            sensor(1, QStringLiteral("Soil"), {2}, 3),  // not connected
            sensor(2, {}, {2}, 2),                      // error, unnamed: the module's label
            sensor(3, QStringLiteral("Ok"), {2}, 1),
            sensor(4, QStringLiteral("Na"), {2}, 0),
            sensor(5, QStringLiteral("NoState"), {2}),
        });
        ModuleVM old = plain(QStringLiteral("o"), QStringLiteral("O"));
        // Of four readings only Bad_Sensor counts. OK_near, OK_normal and a missing flag are all
        // quiet.
        old.sensors_v0 = shareList<ModuleSensorV0>({legacySensor(1, NivoDataFlag_t::OK_near), legacySensor(1),
                                                    legacySensor(1, NivoDataFlag_t::Bad_Sensor),
                                                    legacySensor(1, NivoDataFlag_t::OK_normal)});
        // Makes the legacy module unreachable to show that its water alert is still reported,
        // after the one for the connection.
        const auto alerts = dashboard::collectAlerts({current, old}, [](const ModuleVM& vm) {
            return vm.mid != QLatin1String("o");
        });
        QCOMPARE(titles(alerts), (QStringList{"Soil needs attention", "C needs attention", "O is unreachable",
                                              "O water sensor"}));
        QCOMPARE(alerts[0].detail, QStringLiteral("sensorStateStatusNotConnected"));
        QCOMPARE(alerts[1].detail, QStringLiteral("sensorStateStatusError"));
        // For a legacy sensor the detail is the name of the flag.
        QCOMPARE(alerts[3].detail, QStringLiteral("Bad_Sensor"));
        QCOMPARE(alerts[3].icon, DashboardIcon::waterDrop);
    }

    void availableRefsInOrderOnce() {
        ModuleVM vm = villa();
        // This purpose is what brings in the security reference. The legacy module does not set it
        // and is offered none.
        vm.dashboard_purpose = ModuleVM::PurposeSecurity;
        ModuleVM twoTanks = tank();
        // Two legacy readings still give the single reference sensor|m2|1|, as legacy water is
        // addressed by the fixed id 1.
        twoTanks.sensors_v0 = shareList<ModuleSensorV0>({legacySensor(1), legacySensor(2)});
        // The first module is passed twice, and its references must appear only once, at their
        // first position.
        const auto refs = dashboard::availableRefs({vm, twoTanks, vm});
        // Hidden output 1 is left out, while locked output 2 is offered. Within a module the order
        // is module, security, outputs, inputs, sensors, scenes, schedules. Current sensors carry
        // a value index, so sensor 3 gives sensor|m1|3|0, whereas the legacy one ends in a blank.
        QCOMPARE(keys(refs), (QStringList{
                                 "module|m1||",
                                 "security|m1||",
                                 "output|m1|0|",
                                 "output|m1|2|",
                                 "input|m1|0|",
                                 "sensor|m1|3|0",
                                 "sensor|m1|4|0",
                                 "scene|m1|3|",
                                 "schedule|m1|7|",
                                 "module|m2||",
                                 "output|m2|0|",
                                 "sensor|m2|1|",
                             }));
    }
};

HALVO_TEST(TestDashboardItems)
#include "tst_dashboard_items.moc"
