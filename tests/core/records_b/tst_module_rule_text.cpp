/*
 * Builds a module view model with named and unnamed entries, wraps it in ModuleRuleText and puts
 * the same questions to it and to FakeRuleModule. Answers about inputs, outputs, scenes, schedules
 * and sensor values are compared with the fake's, while security labels and RF codes are checked
 * against the state tables or fixed text. Ids and names in the two modules have to stay in step,
 * or the comparisons fail.
 */
#include "FakeRuleModule.h"
#include "core/module/ModuleRuleText.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

namespace {

// The module FakeRuleModule describes, as a view model.
ModuleVM ruleTextModule() {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.protocolGeneration = 1;
    ModuleDIn door;
    door.id = 2;
    door.name = QStringLiteral("Door");
    ModuleDIn unnamedIn;
    unnamedIn.id = 6;
    ModuleDIn numbered;
    // The name repeats the element's own number, id 9 plus one, so it looks like a default label
    // rather than a chosen name.
    numbered.id = 9;
    numbered.name = QStringLiteral("Input 10");
    m.dins = shareList<ModuleDIn>({door, unnamedIn, numbered});
    ModuleDOut kitchen;
    kitchen.id = 3;
    kitchen.name = QStringLiteral("Kitchen");
    ModuleDOut blank;
    blank.id = 4;
    // A set but null name, unlike unnamedIn, whose name is left unset.
    blank.name = QString();
    ModuleDOut lowerCase, joined;
    lowerCase.id = 7;
    lowerCase.name = QStringLiteral("output 8");
    joined.id = 8;
    joined.name = QStringLiteral("Outputfan");
    m.douts = shareList<ModuleDOut>({kitchen, blank, lowerCase, joined});
    SensorVM1 tank;
    tank.id = 3;
    tank.name = QStringLiteral("Tank");
    SensorValue combined, temperature;
    combined.t = SensorType_t::fromInt(1);
    temperature.t = SensorType_t::fromInt(2);
    tank.values = {combined, temperature};
    SensorVM1 bare;
    bare.id = 8;
    // One value without a type, so sensor 8 exists and has an index 0.
    bare.values = {SensorValue{}};
    m.sensors_v1 = shareList<SensorVM1>({tank, bare});
    ScheduleM morning;
    morning.id = 1;
    morning.name = QStringLiteral("Morning");
    ScheduleM third;
    third.id = 2;
    third.name = QStringLiteral("Schedule 3");
    m.scheds = shareList<ScheduleM>({morning, third});
    SceneM night, unnamedScene;
    night.id = 5;
    night.name = QStringLiteral("Night");
    unnamedScene.id = 6;
    SceneM ninth;
    ninth.id = 8;
    ninth.name = QStringLiteral("Scenario 9");
    m.scenes = shareList<SceneM>({night, unnamedScene, ninth});
    RFCodeM gate, plain;
    gate.rid = 7;
    gate.code = 111;
    gate.name = QStringLiteral("Gate");
    // No rid and no name here, which leads to the RF 222 label and the empty rid checked below.
    plain.code = 222;
    m.rfs = shareList<RFCodeM>({gate, plain});
    SSSensor window, anonymous;
    window.code = 333;
    window.name = QStringLiteral("Window");
    anonymous.code = 444;
    m.sss = shareList<SSSensor>({window, anonymous});
    return m;
}

// Turns a lookup result into text so that QCOMPARE can print and compare it. A missing entry, an
// entry without a name and a named one stay three different answers; the quotes keep an entry
// called none apart from a missing one.
QString named(const std::optional<RuleTextContext::Named>& n) {
    if (!n) return QStringLiteral("none");
    return n->name ? QStringLiteral("'%1'").arg(*n->name) : QStringLiteral("unnamed");
}

}  // namespace

// A module view model answers the rule texts' questions as the hand-made fake does.
class ModuleRuleTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("id");
        // Some ids exist for one kind and not for another: 3 is an output but not an input, so the
        // rows cover found and missing entries. Six ids by six kinds give 36 rows, and two more
        // follow.
        for (int id : {2, 3, 4, 5, 6, 9}) {
            for (const char* what : {"input", "output", "scene", "schedule", "armLabel", "runtimeLabel"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(id)))
                    << QString::fromLatin1(what) << id;
        }
        QTest::newRow("schedule 1") << "schedule" << 1;
        QTest::newRow("arm 1") << "armLabel" << 1;
    }
    void lookups() {
        QFETCH(QString, what);
        QFETCH(int, id);
        const test::FakeRuleModule fake;
        const ModuleRuleText real(ruleTextModule());
        if (what == u"input") QCOMPARE(named(real.input(id)), named(fake.input(id)));
        else if (what == u"output") QCOMPARE(named(real.output(id)), named(fake.output(id)));
        else if (what == u"scene") QCOMPARE(named(real.scene(id)), named(fake.scene(id)));
        else if (what == u"schedule") QCOMPARE(real.scheduleNameForUi(id), fake.scheduleNameForUi(id));
        // The fake has English labels for state 1 and runtime 2 only; the real ones come
        // from the state tables.
        else if (what == u"armLabel")
            QCOMPARE(real.securityStateLabel(id).has_value(), SSState::fromValue(id).has_value());
        else if (what == u"runtimeLabel")
            QCOMPARE(real.securityRuntimeLabel(id).has_value(), SSRuntimeState::fromValue(id).has_value());
    }

    void sensorsCodesAndSecurity() {
        const test::FakeRuleModule fake;
        const ModuleRuleText real(ruleTextModule());
        // The pairs cover the second value, an untyped one, the first value, an index past the end
        // of sensor 3's two values, and a sensor that does not exist.
        for (const auto& [sensor, index] : QList<QPair<int, int>>{{3, 1}, {8, 0}, {3, 0}, {3, 2}, {9, 0}}) {
            const auto r = real.sensorValue(sensor, index);
            const auto f = fake.sensorValue(sensor, index);
            if (sensor == 3 && index == 0) {
                QVERIFY(r);  // the fake leaves this one out
                continue;
            }
            // Presence is compared first, because both results are dereferenced below and r alone
            // is tested.
            QCOMPARE(r.has_value(), f.has_value());
            if (!r) continue;
            QCOMPARE(r->sensorId, f->sensorId);
            QCOMPARE(r->sensorName, f->sensorName);
            QCOMPARE(r->typeName, f->typeName);
        }
        const auto codes = real.rfCodes();
        QVERIFY(codes);
        QCOMPARE(codes->size(), 2);
        QCOMPARE((*codes)[0].displayName, QStringLiteral("Gate"));
        QCOMPARE((*codes)[1].displayName, QStringLiteral("RF 222"));
        QCOMPARE((*codes)[1].rid, std::optional<int64_t>());
        QCOMPARE(real.securitySensors().size(), 2);
        QCOMPARE(real.securitySensors()[0].name, std::optional<QString>(QStringLiteral("Window")));
        QCOMPARE(real.securityStateLabel(1), std::optional<QString>(QStringLiteral("Off")));
        QVERIFY(!real.securityStateLabel(99));
        // A module without an RF list has no codes to name (not an empty list).
        ModuleVM bare;
        QVERIFY(!ModuleRuleText(bare).rfCodes());
    }
};

HALVO_TEST(ModuleRuleTextTest)
#include "tst_module_rule_text.moc"
