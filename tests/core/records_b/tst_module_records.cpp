/*
 * Checks scene, group and sensor records, the table of module types, the elements built from
 * legacy counts and masks, and the icon catalogue. The first class sends rows through the shared
 * rewrite and failure helpers, which choose a reader and writer by family name, then tests copies,
 * equality and the packed status word directly. The later classes call the lookup tables and
 * element builders with small inputs. Several checks compare icon or group addresses, since those
 * objects are shared rather than copied.
 */
#include "core/module/CIcon.h"
#include "core/module/Collection.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/ModuleDOut.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QFile>

using namespace halvo;
using halvo::test::J;

namespace {
const test::Families moduleFamilies{{"scene", test::rewritten<SceneM>},
                                    {"group", test::rewritten<GroupM>},
                                    {"sensor", test::rewritten<SensorCM1>},
                                    {"reading", test::rewritten<SensorSM1>},
                                    {"sensors", test::rewritten<Collection<SensorCM1>>}};
}  // namespace

class TestScenesGroupsSensors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        test::addFamilyColumns(true);
        QTest::newRow("scene") << "scene"
                               << R"({"o":[{"i":1,"t":1,"v":1},{"i":2,"v":0}],"e":1,"n":"Night","i":3})"
                               << R"({"i":3,"n":"Night","e":1,"o":[{"i":1,"t":1,"v":1},{"i":2,"v":0}]})";
        // An empty scene name is dropped on writing, while a missing e is written as null and
        // missing outputs as an empty list.
        QTest::newRow("scene empty name, no outputs") << "scene"
                                                      << R"({"i":1,"n":""})"
                                                      << R"({"i":1,"e":null,"o":[]})";
        QTest::newRow("group with sensor value member")
            << "group"
            << R"({"i":2,"n":"Garden","items":[{"i":0,"t":1,"i2":5},{"i":3,"t":3,"i2":1},{"i":4,"t":4}]})"
            << R"({"i":2,"n":"Garden","items":[{"i":0,"t":1,"i2":5},{"i":3,"t":3,"i2":1},{"i":4,"t":4}]})";
        // Unlike a scene, a group keeps its empty name.
        QTest::newRow("group without members") << "group"
                                               << R"({"i":1,"n":""})"
                                               << R"({"i":1,"n":"","items":[]})";
        // Shows the conversions together. p 50.9 and m 1.7 lose their fraction and become 50 and
        // 1. The null in lut.x is skipped, so 2.5 moves from index 2 to 1. The empty value name is
        // dropped, the three missing cd keys are written as null, and whole numbers in real fields
        // gain .0, as 21 becomes 21.0.
        QTest::newRow("sensor full")
            << "sensor"
            << R"({"nivo":{"te":2,"t":4,"max":1.2},"lut":{"x":[1,null,2.5],"y":[0,10]},"values":[{"t":5,"v":null,"n":""},)"
               R"({"n":"T","v":21,"t":2,"m":1.7,"lo":0,"hi":30}],"cd":{"imx":1},"pe":0,"cr":1,"cl":2,"s":1,"p":50.9,)"
               R"("st":41,"t":4,"n":"Tank","i":7})"
            << R"({"i":7,"n":"Tank","t":4,"st":41,"p":50,"s":1,"cl":2,"cr":1,"pe":0,)"
               R"("cd":{"imx":1,"imn":null,"omx":null,"omn":null},)"
               R"("values":[{"v":null,"t":5},{"n":"T","v":21.0,"t":2,"m":1,"lo":0.0,"hi":30.0}],)"
               R"("lut":{"x":[1.0,2.5],"y":[0.0,10.0]},"nivo":{"t":4,"max":1.2,"te":2.0}})";
        // 99 and 3 match no known code, so both fields read as absent and are not written. A
        // missing values list stays missing, where an empty one is written as [].
        QTest::newRow("sensor unknown codes, absent values") << "sensor"
                                                             << R"({"i":1,"t":99,"st":3})"
                                                             << R"({"i":1})";
        // A lut or nivo that is not a map is ignored as though absent, unlike cd, which fails the
        // record.
        QTest::newRow("sensor lut and nivo not maps") << "sensor"
                                                      << R"({"lut":[1],"nivo":"x","values":[]})"
                                                      << R"({"i":null,"values":[]})";
        QTest::newRow("value of unknown type") << "sensor"
                                               << R"({"i":1,"values":[{"t":8}]})"
                                               << R"({"i":1,"values":[{"v":null,"t":null}]})";
        // A null reading keeps its place, so later values do not shift to another index; compare
        // lut, where nulls are skipped.
        QTest::newRow("reading keeps nulls in place") << "reading"
                                                      << R"({"i":3,"values":[21.5,null],"s":1})"
                                                      << R"({"i":3,"values":[21.5,null],"s":1})";
        QTest::newRow("reading pulse bit") << "reading"
                                           << R"({"i":1,"values":[],"s":1025})"
                                           << R"({"i":1,"values":[],"s":1025})";
        // 66553 is 65536 + 1017. Bit 16 is dropped. The rest holds status 9 and quality 7 twice,
        // none of which is a known code, so each becomes 0.
        QTest::newRow("reading high bits dropped, bad codes NA") << "reading"
                                                                 << R"({"i":1,"values":[],"s":66553})"
                                                                 << R"({"i":1,"values":[],"s":0})";
        // 113 is 7 * 16 + 1: quality 7 in bits 4 to 6 becomes 0 and status 1 stays, so 1 is
        // written.
        QTest::newRow("reading quality 7 is NA") << "reading"
                                                 << R"({"i":1,"values":[],"s":113})"
                                                 << R"({"i":1,"values":[],"s":1})";
        QTest::newRow("reading without word") << "reading"
                                              << R"({"i":1,"values":[1]})"
                                              << R"({"i":1,"values":[1.0]})";
        QTest::newRow("sensor collection") << "sensors"
                                           << R"({"t":"sensors","_c":4,"mid":"m","items":[{"i":1,"n":"a"}]})"
                                           << R"({"t":"sensors","_v":null,"_c":4,"mid":"m","items":[{"i":1,"n":"a"}]})";
    }
    void roundTrip() { test::compareFamilyRewrite(moduleFamilies); }

    void wrongKindFails_data() {
        test::addFamilyColumns(false);
        QTest::newRow("scene output value text") << "scene"
                                                 << R"({"i":1,"o":[{"i":1,"v":"1"}]})";
        QTest::newRow("scene outputs not a list") << "scene"
                                                  << R"({"i":1,"o":{}})";
        QTest::newRow("group name number") << "group"
                                           << R"({"i":1,"n":3})";
        QTest::newRow("group member type real") << "group"
                                                << R"({"i":1,"n":"g","items":[{"i":1,"t":1.5}]})";
        QTest::newRow("sensor p text") << "sensor"
                                       << R"({"i":1,"p":"50"})";
        // 1e300 is a number, but no 64-bit integer can hold it, so it fails instead of overflowing
        // in the conversion.
        QTest::newRow("sensor p out of range") << "sensor"
                                               << R"({"i":1,"p":1e300})";
        QTest::newRow("sensor cd not a map") << "sensor"
                                             << R"({"i":1,"cd":[]})";
        QTest::newRow("lut element text") << "sensor"
                                          << R"({"i":1,"lut":{"x":["a"]}})";
        // A reading must carry its id; a sensor without one still reads, with i as null.
        QTest::newRow("reading without id") << "reading"
                                            << R"({"values":[]})";
        QTest::newRow("reading value text") << "reading"
                                            << R"({"i":1,"values":["1"]})";
    }
    void wrongKindFails() { test::expectFamilyFailure(moduleFamilies); }

    void sceneCopiesAreIndependent() {
        const SceneM s = SceneM::fromMap(J(R"({"i":1,"n":"a","e":1,"o":[{"i":0,"t":1,"v":1}]})"));
        SceneM c = s.copyWith(QStringLiteral("b"));
        QCOMPARE(c.name, QStringLiteral("b"));
        c.name = s.name;
        QVERIFY(c == s);
        // Writing through the copy must leave the source's list alone; a shared one would turn its
        // v to 0 as well.
        c.outputs[0].v = 0;
        QCOMPARE(s.outputs[0].v, 1);
        QCOMPARE(s.toString(),
                 QStringLiteral("SceneM{id: 1, name: a, enabled: 1, outputs: [O{id: 0, type: 1, value: 1}]}"));
    }

    void groupCopyKeepsSourceMembers() {
        const GroupM g = GroupM::fromMap(J(R"({"i":1,"n":"g","items":[{"i":0,"t":1}]})"));
        GroupM c = g.copyWith();
        c.items << GroupItemM::fromMap(J(R"({"i":2,"t":2})"));
        QCOMPARE(g.items.size(), 1);
        QCOMPARE(g.items[0].toString(), QStringLiteral("{id: 0, type: 1}"));
        QCOMPARE(GroupItemM::fromMap(J(R"({"i":3})")).t, 0);
    }

    // The word packs four fields: status in bits 0 to 3, local quality in bits 4 to 6, remote
    // quality in bits 7 to 9 and the pulse flag in bit 10. The text column is the full dump;
    // display is the short form, which is empty for a plain OK.
    void statusWord_data() {
        QTest::addColumn<qint64>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::newRow("ok") << 1LL
                            << "{status:OK, conLocal:sensorStateConnectionQualityNA, "
                               "conRemote:sensorStateConnectionQualityNA, wlPulseRec:0}"
                            << "";
        // 0x91 is 1001 0001: status 1, local quality 1 and remote quality 1. Code 1 is the entry
        // named Quality0, and for the remote link it replaces the empty OK text with Remote Err.
        QTest::newRow("remote error wins") << 0x91LL
                                           << "{status:OK, conLocal:sensorStateConnectionQuality0, "
                                              "conRemote:sensorStateConnectionQuality0, wlPulseRec:0}"
                                           << "Remote Err";
        QTest::newRow("pulse") << 0x401LL
                               << "{status:OK, conLocal:sensorStateConnectionQualityNA, "
                                  "conRemote:sensorStateConnectionQualityNA, wlPulseRec:1}"
                               << "";
        QTest::newRow("status 9 reads NA") << 9LL
                                           << "{status:NA, conLocal:sensorStateConnectionQualityNA, "
                                              "conRemote:sensorStateConnectionQualityNA, wlPulseRec:0}"
                                           << "Unknown";
        // 610 is 4 * 128 + 6 * 16 + 2: remote code 4 is Quality45, local code 6 is Quality75 and
        // status 2 is Error.
        QTest::newRow("error, good links") << 610LL
                                           << "{status:Error, conLocal:sensorStateConnectionQuality75, "
                                              "conRemote:sensorStateConnectionQuality45, wlPulseRec:0}"
                                           << "Error";
        QTest::newRow("not connected") << 3LL
                                       << "{status:Not Connected, conLocal:sensorStateConnectionQualityNA, "
                                          "conRemote:sensorStateConnectionQualityNA, wlPulseRec:0}"
                                       << "Disconnected";
        QTest::newRow("not found") << 4LL
                                   << "{status:Not Found, conLocal:sensorStateConnectionQualityNA, "
                                      "conRemote:sensorStateConnectionQualityNA, wlPulseRec:0}"
                                   << "Not Found";
    }
    void statusWord() {
        QFETCH(qint64, word);
        QFETCH(QString, text);
        QFETCH(QString, display);
        const auto s = SensorState2::fromInt(word);
        QCOMPARE(s->toString(), text);
        QCOMPARE(s->toStringFa(), display);
        QVERIFY(!SensorState2::fromInt(std::nullopt));
    }

    void tables() {
        // For a code without an entry the static text function returns a question mark and the
        // number, while fromInt returns nothing. Check the result of fromInt before dereferencing
        // it.
        QCOMPARE(SensorType_t::toStringFa(8), QStringLiteral("?8"));
        QCOMPARE(SensorType_t::toStringFa(1), QStringLiteral("Temperature & Humidity"));
        QCOMPARE(SensorType_t::fromInt(50)->toString(), QStringLiteral("{v:50, n:Test}"));
        QVERIFY(!SensorType_t::fromInt(8));
        QVERIFY(!SensorSubtype_t::fromInt(21));
        QCOMPARE(SensorState_ConnectionQuality::fromValue(3).label(), QStringLiteral("40%"));
        QCOMPARE(SensorState_ConnectionQuality::fromValue(0).label(), QStringLiteral("NA"));
        QCOMPARE(SensorState_Status::fromValue(2).toString(),
                 QStringLiteral("SensorState_Status.sensorStateStatusError"));
        QCOMPARE(SensorState_ConnectionQuality::fromValue(9).toString(),
                 QStringLiteral("SensorState_ConnectionQuality.sensorStateConnectionQualityNA"));
    }

    void readingEquality() {
        const auto a = SensorSM1::fromMap(J(R"({"i":1,"values":[1,null],"s":1})"));
        // 17 is 16 + 1: same status, but local quality code 1 instead of 0, so the readings
        // differ. 1 and 1.0 compare equal.
        QVERIFY(!(a == SensorSM1::fromMap(J(R"({"i":1,"values":[1.0,null],"s":17})"))));
        QVERIFY(a == SensorSM1::fromMap(J(R"({"i":1,"values":[1.0,null],"s":1})")));
        QVERIFY(!(a == SensorSM1::fromMap(J(R"({"i":1,"values":[1.0],"s":1})"))));
        QCOMPARE(a.toString(), QStringLiteral("SensorSM1{id: 1, value: 1.0}"));
    }
};
HALVO_TEST(TestScenesGroupsSensors)

class TestModuleTypesAndElements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void types() {
        QVERIFY(ModuleType::fromInt(51) == ModuleType::NIVOPRO);
        QVERIFY(!ModuleType::fromInt(3));
        QCOMPARE(ModuleType::values().size(), 8);
        QCOMPARE(ModuleType::fromInt(255)->toString(), QStringLiteral("ModuleType.END"));
        QVERIFY(!NivoType::fromInt(9));
        QCOMPARE(NivoType::fromInt(2)->toString(), QStringLiteral("CYL_VER"));
        QCOMPARE(qHash(ModuleType::DOVA), qHash(*ModuleType::fromInt(7)));
    }

    void legacyOutputs() {
        const QList<RelayM> relays{RelayM::fromMap(J(R"({"n":"A","ic":30,"inv":1})")),
                                   RelayM::fromMap(J(R"({"n":"B"})"))};
        // Three outputs, two relay records and mask 5, which is 101: outputs 0 and 2 are on, and
        // output 2 gets its state from the mask but has no relay to take a name, icon or inv from.
        const auto outs = legacy::douts(3, relays, 5);
        QCOMPARE(outs->size(), 3);
        QCOMPARE((*outs)[0].name, QStringLiteral("A"));
        QCOMPARE((*outs)[0].icon, &CIcon::fromInt(30));
        QCOMPARE((*outs)[0].inv, 1);
        QCOMPARE((*outs)[0].state, 1);
        QCOMPARE((*outs)[1].state, 0);
        QCOMPARE((*outs)[2].state, 1);
        QVERIFY(!(*outs)[2].name && !(*outs)[2].icon && !(*outs)[2].inv && !(*outs)[2].ss && !(*outs)[2].group);
        // An unnamed output shows as its id plus one: id 2 is shown as 3.
        QCOMPARE((*outs)[2].to_string_for_ui(), QStringLiteral("3"));
        QCOMPARE((*outs)[1].toString(), QStringLiteral("sw[1]=0)"));
        // A count of 0 or none gives no list, while a negative count, tested below, gives an empty
        // one.
        QVERIFY(!legacy::douts(0, relays, 5));
        QVERIFY(!legacy::douts(std::nullopt, relays, 5));
        QCOMPARE(legacy::douts(2, std::nullopt, std::nullopt)->size(), 2);
    }

    void highBitsAndHugeCounts() {
        QCOMPARE(legacy::bitOf(int64_t(-1), 63), 1);
        // Shifting a 64-bit value by 64 or more is undefined in C++, so bitOf must answer 0 for
        // such positions itself.
        QCOMPARE(legacy::bitOf(int64_t(-1), 64), 0);
        QCOMPARE(legacy::bitOf(int64_t(-1), 100), 0);
        // The count can come from a record, so it is capped at MaxElements instead of building a
        // billion entries.
        QCOMPARE(legacy::douts(1000000000, std::nullopt, -1)->size(), legacy::MaxElements);
        QVERIFY(legacy::douts(-3, std::nullopt, 0)->isEmpty());
        QVERIFY(legacy::dins(-3, std::nullopt, 0).isEmpty());
    }

    void legacyInputs() {
        // Without input records the elements get a placeholder name and the standard input icon;
        // mask 2 is 10, so input 1 is on.
        auto ins = legacy::dins(2, std::nullopt, 2);
        QCOMPARE(ins.size(), 2);
        QCOMPARE(ins[0].name, QStringLiteral("WTF"));
        QCOMPARE(ins[0].icon, &CIcon::input());
        QCOMPARE(ins[1].state, 1);
        QVERIFY(!ins[1].switchType);
        const QList<InputM> inputs{InputM::fromMap(J(R"({"n":"Door","t":3,"o":1,"it":4})"))};
        ins = legacy::dins(2, inputs, std::nullopt);
        QCOMPARE(ins[0].name, QStringLiteral("Door"));
        // An input with a record but no ic has no icon; the standard one goes to placeholders.
        QVERIFY(!ins[0].icon);
        QCOMPARE(ins[0].switchType->code, 3);
        QCOMPARE(ins[0].o, 1);
        QCOMPARE(ins[0].it, 4);
        QCOMPARE(ins[1].name, QStringLiteral("WTF"));
        QVERIFY(legacy::dins(std::nullopt, inputs, 1).isEmpty());
    }

    void legacySensor() {
        QVERIFY(!legacy::sensor(std::nullopt, 0.1, 2.0, 1, NivoDataFlag_t::Init));
        const auto s = legacy::sensor(1.5, 0.1, 2.0, 9, NivoDataFlag_t::Not_Connected);
        QCOMPARE(s->id, 1);
        QCOMPARE(s->value, 1.5);
        QCOMPARE(s->max, 2.0);
        // Tank type 9 has no entry, so the field stays empty, but the sensor is still built; a
        // missing value, as above, gives no sensor.
        QVERIFY(!s->tankType);
        QVERIFY(!s->name);
        QVERIFY(s->flag == NivoDataFlag_t::Not_Connected);
        QVERIFY(legacy::sensor(1, std::nullopt, std::nullopt, 3, std::nullopt)->tankType == NivoType::CYL_HOR);
    }

    void outputEqualityByIdentity() {
        const GroupM g1 = GroupM::fromMap(J(R"({"i":1,"n":"g"})"));
        const GroupM g2 = g1;
        ModuleDOut a;
        a.id = 1;
        a.icon = &CIcon::fromInt(30);
        a.group = &g1;
        ModuleDOut b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        // g2 is an equal copy at another address, and that is enough to make the outputs differ.
        // ModuleDOut merely points to the group, so the group must outlive it.
        b.group = &g2;
        QVERIFY(!(a == b));
        b.group = &g1;
        // A null string inside a set optional counts as no name, so the text falls back to id 1
        // plus one.
        b.name = QString();
        QCOMPARE(b.to_string_for_ui(), QStringLiteral("2"));
    }
};
HALVO_TEST(TestModuleTypesAndElements)

class TestIconCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogue() {
        const auto values = CIcon::values();
        QCOMPARE(values.size(), 51);
        QCOMPARE(values.first()->id, 0);
        // The list is not ordered by id: 201 sits at index 44 and 41 comes last.
        QCOMPARE(values.last()->id, 41);
        QCOMPARE(values[44]->id, 201);
        QCOMPARE(CIcon::douts().size(), 38);
        QCOMPARE(CIcon::dins().size(), 6);
        // Codes without an icon share the one unknown object, and its own id 202 leads there too.
        for (int id : {202, 1, 2, 7}) QCOMPARE(&CIcon::fromInt(id), &CIcon::unknown());
        const CIcon& dlamp = CIcon::fromInt(36);
        QCOMPARE(dlamp.name, QStringLiteral("dlamp"));
        QCOMPARE(*dlamp.asset, QStringLiteral("assets/icon/36_lamp_1.svg"));
        QCOMPARE(*CIcon::fromInt(122).asset2, QStringLiteral("assets/icon/122_pump_2.svg"));
        QCOMPARE(*CIcon::fromInt(91).asset2, QStringLiteral("assets/icon/91_motion_1.svg"));
        QVERIFY(CIcon::fromInt(0).hidden && CIcon::fromInt(201).hidden && !CIcon::fromInt(30).hidden);
        QCOMPARE(&CIcon::fromInt(30), &CIcon::fromInt(30));
    }

    void everyPictureIsShipped() {
        QList<const CIcon*> all = CIcon::values();
        all << &CIcon::toggle1() << &CIcon::input() << &CIcon::unknown();
        for (const CIcon* c : all) {
            for (bool first : {true, false}) {
                const QString r = c->plan(first).resource;
                QVERIFY2(QFile::exists(r), qPrintable(r));
            }
        }
    }

    void plan() {
        const CIcon& input = CIcon::input();
        auto p = input.plan(false);
        QVERIFY(p.kind == CIcon::Plan::Kind::Glyph);
        QCOMPARE(p.resource, CIcon::glyphResource(CIconGlyph::InputFilled));
        QCOMPARE(p.label, QStringLiteral("input"));
        // The last argument is a common size for both sides; a given width, as 26 below, replaces
        // it for that side alone, so 26 by 18 results. With no arguments the width is 24.
        p = CIcon::fromInt(30).plan(true, std::nullopt, std::nullopt, 18);
        QVERIFY(p.kind == CIcon::Plan::Kind::Vector);
        QCOMPARE(p.width, 18);
        QCOMPARE(p.height, 18);
        QCOMPARE(p.resource, QStringLiteral(":/icons/30_lamp_1.svg"));
        p = CIcon::fromInt(30).plan(true, 26, std::nullopt, 18);
        QCOMPARE(p.width, 26);
        QCOMPARE(p.height, 18);
        p = CIcon::fromInt(30).plan();
        QCOMPARE(p.width, 24);
        QCOMPARE(CIcon::resourcePath(QStringLiteral("assets/icon/X.SVG")), QStringLiteral(":/icons/X.SVG"));
    }

    void iconsInRecords() {
        QCOMPARE(DoutM1::fromMap(J(R"({"i":0,"ic":36})")).icon->name, QStringLiteral("dlamp"));
        // An absent code gives no icon, which differs from an unrecognised one, which gives the
        // unknown icon.
        QVERIFY(!DoutM1::fromMap(J(R"({"i":0})")).icon);
    }
};
HALVO_TEST(TestIconCatalogue)

#include "tst_module_records.moc"
