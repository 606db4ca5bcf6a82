// What the module screens decide before drawing: sections, columns and menus of the
// current-generation screen, the legacy screen's rows per link and type, the editors' start
// values and the exact records a save sends.
#include "support/TestRegistry.h"
#include "ModuleFixture.h"
#include "ui/module/IoEditorRules.h"
#include "ui/module/ModuleLayoutRules.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test::modulefx;
namespace ml = halvo::modulelayout;
namespace io = halvo::ioeditor;

namespace {

// A compact text of a plan: "scenes groups:1,2 ungrouped:All sec sensors outputs".
QString planText(const ml::SectionPlan& p) {
    QStringList parts;
    if (p.scenes) parts << QStringLiteral("scenes");
    QStringList ids;
    // A group without an id prints as -9, so it shows up in a failing comparison instead of being
    // dropped.
    for (const GroupM* g : p.groups) ids << QString::number(g->id.value_or(-9));
    if (!ids.isEmpty()) parts << QStringLiteral("groups:") + ids.join(u',');
    // The words sec, sensors and outputs are written only inside an ungrouped section. A plan
    // without one is described by its scenes and groups alone.
    if (p.ungrouped) {
        parts << (p.ungroupedTitle == ml::UngroupedTitle::All ? QStringLiteral("ungrouped:All")
                                                              : QStringLiteral("ungrouped:NoGroup"));
        if (p.security) parts << QStringLiteral("sec");
        if (p.sensors) parts << QStringLiteral("sensors");
        if (p.outputs) parts << QStringLiteral("outputs");
    }
    // A plan with nothing to draw joins to an empty text, which the rows below expect as
    // QString().
    return parts.join(u' ');
}

// Outputs 0..3 (2 hidden), a sensor with two values, groups 1 {out 0, value 5/0} and 2 {out 1}.
ModuleVM grouped() {
    // Output 3 and the second value of sensor 5 are held by no group. They give the "No group"
    // filter something to show.
    ModuleVM vm = gen1();
    vm.douts = shareList<ModuleDOut>({out(0), out(1), out(2, {}, 0, 1), out(3)});
    vm.sensors_v1 = shareList<SensorVM1>({sensor(5, 2)});
    vm.groups = shareList<GroupM>({group(1, QStringLiteral("Lights"), {item(1, 0), item(3, 5, 0)}),
                                   group(2, QStringLiteral("Pumps"), {item(1, 1)})});
    return vm;
}

}  // namespace

// Qt Test runs each test function once for each row of its _data partner, and QFETCH reads the
// columns by name. A column's name and type must therefore agree in both functions.
class TestModuleRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected counts are the whole tiles that fit, held between 2 and 6. 419 / 210 is just
    // under 2, so one tile fits and the count is raised to 2; 1300 / 220 is about 5.9 and gives 5;
    // 2000 / 220 is about 9.1 and is lowered to 6.
    void cols_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("tile");
        QTest::addColumn<int>("cols");
        QTest::newRow("419 raised to 2") << 419.0 << 210.0 << 2;
        QTest::newRow("630 is 3") << 630.0 << 210.0 << 3;
        QTest::newRow("1300 of 220 is 5") << 1300.0 << 220.0 << 5;
        QTest::newRow("2000 lowered to 6") << 2000.0 << 220.0 << 6;
        QTest::newRow("no width") << 0.0 << 210.0 << 2;
    }
    void cols() {
        QFETCH(double, width);
        QFETCH(double, tile);
        QFETCH(int, cols);
        QCOMPARE(ml::_cols(width, tile), cols);
    }

    // Each limit is tried on both sides, since a slip between "less than" and "at most" shows only
    // there: 1199 and 1200 for the tile width, 899 and 900 for the wrapping of scenes.
    void widthRules() {
        QCOMPARE(ml::ungroupedTileWidth(1199), 210.0);
        QCOMPARE(ml::ungroupedTileWidth(1200), 220.0);
        QVERIFY(!ml::scenesWrap(899));
        QVERIFY(ml::scenesWrap(900));
        // Below the limit a card takes the full width. At 912 two cards share it with 12 between
        // them: (912 - 12) / 2 = 450.
        QCOMPARE(ml::sensorCardWidth(899), 899.0);
        QCOMPARE(ml::sensorCardWidth(912), 450.0);
        // 419: two columns, 8 between them.
        QCOMPARE(ml::memberBoxWidth(419), (419.0 - 8) / 2);
    }

    // The filter column has three meanings: an empty optional is no filter, ml::kNoGroup asks for
    // what no group holds, and another number is the id of one group.
    void sections_data() {
        QTest::addColumn<ModuleVM>("vm");
        QTest::addColumn<std::optional<int64_t>>("filter");
        QTest::addColumn<QString>("plan");
        // This module is the base of two rows. Later variants are copies of it, so changing them
        // leaves the row already added as it was.
        ModuleVM flat = gen1();
        flat.douts = shareList<ModuleDOut>({out(0), out(1)});
        flat.sensors_v1 = shareList<SensorVM1>({sensor(4, 1)});
        flat.security_system_enabled = 1;
        QTest::newRow("no groups: All over everything")
            << flat << std::optional<int64_t>() << QStringLiteral("ungrouped:All sec sensors outputs");
        // A hidden output does not count as content: with nothing else in the module, even the
        // "All" section is left out.
        ModuleVM onlyHidden = gen1();
        onlyHidden.douts = shareList<ModuleDOut>({out(0, {}, 0, 1)});
        QTest::newRow("only a hidden output: nothing") << onlyHidden << std::optional<int64_t>() << QString();
        ModuleVM withScenes = flat;
        withScenes.scenes = shareList<SceneM>({scene(1)});
        // Clearing the flag takes "sec" out of the expected plan, while the sensors and outputs
        // copied from the flat module stay.
        withScenes.security_system_enabled.reset();
        QTest::newRow("scenes first") << withScenes << std::optional<int64_t>()
                                      << QStringLiteral("scenes ungrouped:All sensors outputs");
        // As soon as groups exist, the unfiltered plan is made of the groups alone. Output 3
        // belongs to none of them and is not shown until "No group" is chosen.
        QTest::newRow("groups while no filter") << grouped() << std::optional<int64_t>() << QStringLiteral("groups:1,2");
        // Every sensor shows under "No group", also the one whose value a group holds.
        QTest::newRow("no group chosen") << grouped() << std::optional<int64_t>(ml::kNoGroup)
                                         << QStringLiteral("ungrouped:NoGroup sensors outputs");
        QTest::newRow("one group chosen") << grouped() << std::optional<int64_t>(2) << QStringLiteral("groups:2");
        // An id that no longer matches a group gives an empty plan. The rule does not fall back to
        // showing all groups.
        QTest::newRow("chosen group gone") << grouped() << std::optional<int64_t>(9) << QString();
        // With outputs 2 and 3 gone and sensor 5 cut to its first value, the two groups hold all
        // that is left. The "No group" plan is then empty, unlike the row above where the second
        // value was still free.
        ModuleVM allGrouped = grouped();
        allGrouped.douts = shareList<ModuleDOut>({out(0), out(1)});
        allGrouped.sensors_v1 = shareList<SensorVM1>({sensor(5, 1)});
        QTest::newRow("no group chosen, nothing ungrouped") << allGrouped << std::optional<int64_t>(ml::kNoGroup)
                                                            << QString();
    }
    void sections() {
        QFETCH(ModuleVM, vm);
        QFETCH(std::optional<int64_t>, filter);
        QFETCH(QString, plan);
        QCOMPARE(planText(ml::planSections(vm, filter)), plan);
    }

    // The arguments of item are the member's kind, the id it points to and, for sensors, the index
    // of the value. Both a hidden target and a missing one must give Empty, so that the caller
    // never draws a cell for something it cannot show.
    void memberCells_data() {
        QTest::addColumn<GroupItemM>("member");
        QTest::addColumn<int>("kind");
        using K = ml::MemberCell::Kind;
        QTest::newRow("output") << item(1, 0) << int(K::Output);
        QTest::newRow("hidden output") << item(1, 2) << int(K::Empty);
        QTest::newRow("missing output") << item(1, 7) << int(K::Empty);
        QTest::newRow("input") << item(2, 0) << int(K::Input);
        QTest::newRow("missing input") << item(2, 4) << int(K::Empty);
        QTest::newRow("sensor value") << item(3, 5, 1) << int(K::SensorValue);
        // Sensor 5 has two values, at indexes 0 and 1, so 2 is the first index past the end.
        QTest::newRow("missing value index") << item(3, 5, 2) << int(K::Empty);
        QTest::newRow("kind 4") << item(4, 5, 0) << int(K::SensorValue);
        QTest::newRow("unknown kind") << item(9, 0) << int(K::Empty);
    }
    void memberCells() {
        QFETCH(GroupItemM, member);
        QFETCH(int, kind);
        ModuleVM vm = grouped();
        // The grouped module has no inputs of its own. Adding input 0 lets the "input" row find
        // its target, while id 4 stays missing.
        vm.dins = shareList<ModuleDIn>({in(0)});
        QCOMPARE(int(ml::memberCell(vm, member).kind), kind);
    }

    void groupMenu() {
        // Turns the menu into one line of words, a group by its name and a divider as "-", so that
        // one comparison checks both the entries and their order.
        auto kinds = [](const ModuleVM& vm) {
            QStringList out;
            for (const ml::GroupMenuEntry& e : ml::groupMenu(vm)) {
                switch (e.kind) {
                case ml::GroupMenuEntry::Kind::All: out << QStringLiteral("all"); break;
                case ml::GroupMenuEntry::Kind::Divider: out << QStringLiteral("-"); break;
                case ml::GroupMenuEntry::Kind::Group: out << e.name; break;
                case ml::GroupMenuEntry::Kind::NoGroup: out << QStringLiteral("none"); break;
                case ml::GroupMenuEntry::Kind::Manage: out << QStringLiteral("edit"); break;
                }
            }
            return out.join(u' ');
        };
        // Without groups the divider that would follow them is left out as well, so two dividers
        // never stand side by side.
        QCOMPARE(kinds(gen1()), QStringLiteral("all - none - edit"));
        QCOMPARE(kinds(grouped()), QStringLiteral("all - Lights Pumps - none - edit"));
    }

    void actions() {
        ModuleVM vm = gen1();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // arguments of the QCOMPARE macro.
        QCOMPARE(ml::actionsFor(vm), (QList<ml::Action>{ml::Action::Settings, ml::Action::History, ml::Action::IfThen}));
        vm.sched_enabled = 1;
        // Schedules join the list only when the module has them enabled, and they come after the
        // three fixed actions.
        QCOMPARE(ml::actionsFor(vm).last(), ml::Action::Schedules);
    }

    // ---- legacy rows ----------------------------------------------------------------------

    void legacyRows_data() {
        QTest::addColumn<ModuleVM>("vm");
        QTest::addColumn<QString>("rows");
        using W = WSReconnectStatus;
        // Letters: General, Network, Internet, Time, Rf, Zones, Security, Notifications,
        // Sharing, Modbus, Info, Update; lower case = shown disabled.
        QTest::newRow("KORA linked") << gen0(ModuleType::KORA, W::connected) << QStringLiteral("GNISIU");
        QTest::newRow("KORA unlinked") << gen0(ModuleType::KORA, W::disconnected) << QStringLiteral("gniSIu");
        // A link that is still being made counts as no link: the expected rows are the same as for
        // the disconnected module.
        QTest::newRow("KORA connecting") << gen0(ModuleType::KORA, W::connecting) << QStringLiteral("gniSIu");
        QTest::newRow("DOVA linked") << gen0(ModuleType::DOVA, W::connected) << QStringLiteral("GNITSIU");
        QTest::newRow("BRAX linked") << gen0(ModuleType::BRAX, W::connected) << QStringLiteral("GNISIU");
        ModuleVM all = gen0(ModuleType::PELI, W::disconnected);
        all.configFlags = ConfigFlags(ConfigFlags::rfCodeLibrary | ConfigFlags::securitySystem | ConfigFlags::modbusSlave);
        QTest::newRow("PELI with everything, unlinked") << all << QStringLiteral("gnitrzYOSmIu");
    }
    void legacyRows() {
        QFETCH(ModuleVM, vm);
        QFETCH(QString, rows);
        static const char letters[] = "GNITRZYOSMIU";
        QString got;
        for (const ml::LegacyRowPlan& r : ml::legacySettingsRows(vm)) {
            const QChar c = QLatin1Char(letters[int(r.row)]);
            // Checks the rule behind the upper and lower case for each row: a row is off exactly
            // when it needs the local link and the module is not connected locally.
            QCOMPARE(r.enabled, !r.needsLocalLink || vm.localStatus == WSReconnectStatus::connected);
            got += r.enabled ? c : c.toLower();
        }
        QCOMPARE(got, rows);
    }

    void legacyTypeEntries_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ifThen");
        QTest::addColumn<bool>("setTime");
        QTest::newRow("KORA") << 2 << false << false;
        QTest::newRow("DOVA") << 7 << true << true;
        QTest::newRow("BRAX") << 6 << true << false;
        QTest::newRow("PELI") << 20 << true << true;
        QTest::newRow("NIVOPRO") << 51 << true << false;
    }
    void legacyTypeEntries() {
        QFETCH(int, code);
        QFETCH(bool, ifThen);
        QFETCH(bool, setTime);
        // The result is dereferenced here, so a new row must use a code that fromInt knows.
        const ModuleType t = *ModuleType::fromInt(code);
        QCOMPARE(ml::showsIfThen(t), ifThen);
        QCOMPARE(ml::showsSetTime(t), setTime);
    }

    // Temperature keeps one decimal and drops it for whole numbers, while humidity is rounded to a
    // whole number: 21.25 reads 21.3 and 21. The limit of -100 is itself still shown; only values
    // below it give an empty text. U+066A is the Arabic percent sign.
    void readings_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("humidity");
        QTest::newRow("one decimal") << 21.25 << QStringLiteral("21.3") << QStringLiteral("21\u066A");
        QTest::newRow("whole") << 40.0 << QStringLiteral("40") << QStringLiteral("40\u066A");
        QTest::newRow("-100 shown") << -100.0 << QStringLiteral("-100") << QStringLiteral("-100\u066A");
        QTest::newRow("-100.5 empty") << -100.5 << QString() << QString();
    }
    void readings() {
        QFETCH(double, value);
        QFETCH(QString, temperature);
        QFETCH(QString, humidity);
        QCOMPARE(ml::temperatureText(value), temperature);
        QCOMPARE(ml::humidityText(value), humidity);
    }

    // The prompt needs a reading to show and a tank not yet described. No sensor means no prompt,
    // a bare reading of 12.34 gives "12.3 cm", and with min, max and tank type filled in the
    // prompt goes away.
    void reservoirPrompt() {
        ModuleVM vm = gen0(ModuleType::NIVO, WSReconnectStatus::connected);
        QVERIFY(!ml::reservoirPrompt(vm));
        ModuleSensorV0 s;
        s.value = 12.34;
        vm.sensors_v0 = shareList<ModuleSensorV0>({s});
        QCOMPARE(ml::reservoirPrompt(vm), std::optional<QString>(QStringLiteral("12.3 cm")));
        s.min = 10;
        s.max = 100;
        s.tankType = NivoType::CUBIC;
        // The list holds its own copy of the sensor, so the changes above reach the module only
        // through a new list.
        vm.sensors_v0 = shareList<ModuleSensorV0>({s});
        QVERIFY(!ml::reservoirPrompt(vm));
    }

    // ---- editors --------------------------------------------------------------------------

    void inputStartOutput_data() {
        // Here o is the output the input is linked to, outputs is how many the module has, and
        // start is the output the editor should show first.
        QTest::addColumn<int64_t>("inputId");
        QTest::addColumn<std::optional<int64_t>>("o");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<std::optional<int64_t>>("start");
        QTest::newRow("own id 0") << int64_t(0) << std::optional<int64_t>() << 4 << std::optional<int64_t>(0);
        QTest::newRow("own id 2") << int64_t(2) << std::optional<int64_t>() << 4 << std::optional<int64_t>(2);
        QTest::newRow("own id 5 missing") << int64_t(5) << std::optional<int64_t>() << 4 << std::optional<int64_t>(0);
        QTest::newRow("linked 3") << int64_t(0) << std::optional<int64_t>(3) << 4 << std::optional<int64_t>(3);
        // A link to a missing output leads to output 0, not to the input's own id, although output
        // 1 exists here. The own id is used only when there is no link at all.
        QTest::newRow("linked 7 missing") << int64_t(1) << std::optional<int64_t>(7) << 4 << std::optional<int64_t>(0);
        QTest::newRow("no outputs") << int64_t(0) << std::optional<int64_t>(1) << 0 << std::optional<int64_t>();
    }
    void inputStartOutput() {
        QFETCH(int64_t, inputId);
        QFETCH(std::optional<int64_t>, o);
        QFETCH(int, outputs);
        QFETCH(std::optional<int64_t>, start);
        QList<ModuleDOut> outs;
        // The ids run from 0 to outputs - 1, so with four outputs the ids 5 and 7 in the rows
        // above are missing.
        for (int k = 0; k < outputs; ++k) outs << out(k);
        QCOMPARE(io::_normalizedOutputId(io::dinRecord(in(inputId, {}, o)), outs), start);
    }

    void dinParams_data() {
        QTest::addColumn<std::optional<int64_t>>("o");
        QTest::addColumn<bool>("hasField");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("params");
        // The field shows output 0 either way; the link is sent only when chosen or held.
        QTest::newRow("untouched, no link")
            << std::optional<int64_t>() << true << false << QStringLiteral(R"({"i":0,"n":"Door","t":3,"inv":1})");
        QTest::newRow("chosen") << std::optional<int64_t>() << true << true
                                << QStringLiteral(R"({"i":0,"n":"Door","t":3,"o":0,"inv":1})");
        QTest::newRow("held link to a missing output becomes the field's")
            << std::optional<int64_t>(7) << true << false << QStringLiteral(R"({"i":0,"n":"Door","t":3,"o":0,"inv":1})");
        // Without the output field nothing can stand for the link, so even the held link to output
        // 2 is left out of the record.
        QTest::newRow("no outputs drops the link")
            << std::optional<int64_t>(2) << false << false << QStringLiteral(R"({"i":0,"n":"Door","t":3,"inv":1})");
    }
    void dinParams() {
        QFETCH(std::optional<int64_t>, o);
        QFETCH(bool, hasField);
        QFETCH(bool, chosen);
        QFETCH(QString, params);
        ModuleDIn input = in(0, QStringLiteral("Old"), o);
        // Name and type differ from the form's values to prove that the form wins. The form has no
        // inv, so the 1 in the expected text must come from the record.
        input.switchType = ISwitchType::fromInt(1);
        input.inv = 1;
        io::DinFormValues form{QStringLiteral("Door"), 3, hasField ? std::optional<int64_t>(0) : std::nullopt, hasField,
                               chosen};
        // The records are compared as text, so the order of the keys counts as well as their
        // values.
        QCOMPARE(dumpJsonQ(io::dinToSave(io::dinRecord(input), form).toMap()), params);
    }

    void doutParams_data() {
        // hd and ul are sent only when the output already had them, with the values they had. A
        // missing ss and one out of range, such as 9, are both sent as 1.
        QTest::addColumn<std::optional<int64_t>>("ss");
        QTest::addColumn<std::optional<int64_t>>("hd");
        QTest::addColumn<std::optional<int64_t>>("ul");
        QTest::addColumn<QString>("params");
        // The fields start at "Turn Off" and off, and a save writes what they show.
        QTest::newRow("no ss, no flags") << std::optional<int64_t>() << std::optional<int64_t>()
                                         << std::optional<int64_t>() << QStringLiteral(R"({"i":3,"n":"Pump","ss":1,"inv":0})");
        QTest::newRow("ss out of range") << std::optional<int64_t>(9) << std::optional<int64_t>(0)
                                         << std::optional<int64_t>(1)
                                         << QStringLiteral(R"({"i":3,"n":"Pump","ss":1,"inv":0,"hd":0,"ul":1})");
        QTest::newRow("keep last") << std::optional<int64_t>(3) << std::optional<int64_t>() << std::optional<int64_t>()
                                   << QStringLiteral(R"({"i":3,"n":"Pump","ss":3,"inv":0})");
    }
    void doutParams() {
        QFETCH(std::optional<int64_t>, ss);
        QFETCH(std::optional<int64_t>, hd);
        QFETCH(std::optional<int64_t>, ul);
        QFETCH(QString, params);
        ModuleDOut o = out(3, QStringLiteral("Old"), 0, hd);
        o.ss = ss;
        o.ul = ul;
        // The form is filled just as an untouched editor would fill it: a new name, the startup
        // state brought into range, and inv on only for a stored 1.
        const DoutM1 record = io::doutRecord(o);
        const io::DoutFormValues form{QStringLiteral("Pump"), io::_normalizedStartupState(record.ss),
                                      record.inv.value_or(0) == 1};
        QCOMPARE(dumpJsonQ(io::doutToSave(record, form).toMap()), params);
    }

    void labels() {
        QCOMPARE(io::_startupLabel(0), QStringLiteral("No action"));
        QCOMPARE(io::_startupLabel(3), QStringLiteral("Keep last state"));
        // A number outside the known states gives the field's general title, not an empty text.
        QCOMPARE(io::_startupLabel(7), QStringLiteral("Startup state"));
        QCOMPARE(io::_getInputTypeName(2), QStringLiteral("Momentary"));
        // Names shown to the user count from 1, so id 3 becomes "Output 4". An empty name is
        // treated like a missing one.
        QCOMPARE(io::_outputName(out(3)), QStringLiteral("Output 4"));
        QCOMPARE(io::_outputName(out(3, QString())), QStringLiteral("Output 4"));
        QCOMPARE(io::_outputName(out(3, QStringLiteral("Pump"))), QStringLiteral("Pump"));
    }
};
// The class uses Q_OBJECT inside a .cpp file, so the .moc include below must stay at the end;
// without it the class has no meta object and the program does not link.
HALVO_TEST(TestModuleRules)

#include "tst_module_rules.moc"
