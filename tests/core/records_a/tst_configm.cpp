/*
 * Reads module configuration maps into ConfigM and checks what is written back, which inputs
 * reject the record, and how copies, merges and comparisons behave. Strictness depends on the
 * field: the wrong kind in most plain fields throws AppError, while ss and ssc convert or default
 * what they can't use. Writing does not always restore the input, since the revision changes its
 * key and the siren index inside ssc is not written. Separate checks therefore read those two
 * values from the parsed record itself.
 */
#include "core/module/ConfigM.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

class TestConfigM : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("generation 0, written order")
            << R"({"mid":"velto-A1","type":5,"pn":"P-5","nodeName":"Tank","nivo_min":20,"nivo_max":180,"nivo_vol":1000,"nivo_type":2,"v":"3.10+07","hv":12,"network":1,"rc":2,"ic":1,"tz_off":12600,"relays":[{"n":"Pump","ac":1,"ic":30}],"inputs":[{"n":"Float","ic":88,"t":3}],"mac":"AA:BB","ss":0})"
            << R"({"mid":"velto-A1","type":5,"pn":"P-5","nodeName":"Tank","nivo_min":20,"nivo_max":180,"nivo_vol":1000,"nivo_type":2,"v":"3.10+07","hv":12,"network":1,"rc":2,"ic":1,"tz_off":12600,"relays":[{"n":"Pump","ac":1,"ic":30}],"inputs":[{"n":"Float","ic":88,"t":3}],"mac":"AA:BB","ss":0})";
        // The writer sets the key order, whatever the input order was. The revision 7 moves from
        // _c to v_c, and "is":3 disappears from ssc because it is read but not written.
        QTest::newRow("generation 1, keys shuffled, revision renamed")
            << R"({"ssc":{"is":3,"ad":30,"ae":1,"tc":60},"rfs":[{"c":123,"rid":7,"n":"Gate"}],"sss":[{"rid":1,"c":513,"n":"Door","z":2,"t":1}],"_c":7,"sc":1,"mqe":0,"rs":1,"ss":1,"cf":16416,"dp":3,"network":2,"v":"4.03+100","type":1,"mid":"m1","rc":4,"ic":4})"
            << R"({"mid":"m1","type":1,"v":"4.03+100","network":2,"rc":4,"ic":4,"cf":16416,"dp":3,"v_c":7,"sc":1,"mqe":0,"rs":1,"ss":1,"sss":[{"rid":1,"c":513,"n":"Door","z":2,"t":1}],"rfs":[{"c":123,"rid":7,"n":"Gate"}],"ssc":{"ad":30,"ae":1,"tc":60}})";
        // The two counts are written as 0 when absent; other absent fields are left out.
        QTest::newRow("counts default to 0") << R"({"mid":"m","type":1})"
                                             << R"({"mid":"m","type":1,"rc":0,"ic":0})";
        // Reals are cut toward zero, so -3.5 gives -3 and not -4.
        QTest::newRow("reals truncate in number fields") << R"({"cf":12.9,"tz_off":-3.5,"hv":10.0})"
                                                         << R"({"hv":10,"rc":0,"ic":0,"cf":12,"tz_off":-3})";
        QTest::newRow("ss true is 1") << R"({"ss":true})"
                                      << R"({"rc":0,"ic":0,"ss":1})";
        QTest::newRow("ss text with blanks") << R"({"ss":" 2 "})"
                                             << R"({"rc":0,"ic":0,"ss":2})";
        QTest::newRow("ss junk text is absent") << R"({"ss":"on"})"
                                                << R"({"rc":0,"ic":0})";
        // In the legacy form ss is a map holding the siren index. It turns the switch on as 1 and
        // creates an ssc with default values; the index 3 is kept in the record but does not show
        // in the output.
        QTest::newRow("legacy ss map gives switch and siren")
            << R"({"ss":{"is":3}})"
            << R"({"rc":0,"ic":0,"ss":1,"ssc":{"ad":0,"ae":0,"tc":120}})";
        QTest::newRow("empty ssc takes defaults") << R"({"ssc":{}})"
                                                  << R"({"rc":0,"ic":0,"ssc":{"ad":0,"ae":0,"tc":120}})";
        // "45" is converted to 45. The boolean is not taken as a number here, so ae gets its
        // default 0, although a top-level ss of true gives 1. The unreadable tc falls back to 120.
        QTest::newRow("lenient ssc values") << R"({"ssc":{"ad":"45","ae":true,"tc":"x"}})"
                                            << R"({"rc":0,"ic":0,"ssc":{"ad":45,"ae":0,"tc":120}})";
        QTest::newRow("ssc not a map is ignored") << R"({"ssc":5})"
                                                  << R"({"rc":0,"ic":0})";
        QTest::newRow("empty lists are kept") << R"({"relays":[],"sss":[]})"
                                              << R"({"rc":0,"ic":0,"relays":[],"sss":[]})";
        // Codes outside these two enums are dropped without an error.
        QTest::newRow("unknown tank shape and network dropped") << R"({"nivo_type":9,"network":3})"
                                                                << R"({"rc":0,"ic":0})";
        // The module type is treated differently: an unknown code such as 99 must survive reading
        // and writing.
        QTest::newRow("unknown module type kept") << R"({"mid":"m","type":99})"
                                                  << R"({"mid":"m","type":99,"rc":0,"ic":0})";
        QTest::newRow("nulls are absent") << R"({"mid":null,"cf":null,"sss":null})"
                                          << R"({"rc":0,"ic":0})";
    }
    void roundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Once: the revision is read from "_c" and written as "v_c".
        test::compareRewrite(test::rewritten<ConfigM>, in, out, test::Rewrites::Once);
    }

    // Wrong kinds fail the whole record; the caller skips just this one.
    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("mid number") << R"({"mid":5})";
        QTest::newRow("v number") << R"({"v":4.03})";
        // Whole-valued reals are still refused for type and rc, even though hv accepts 10.0 in the
        // round trip. Cutting reals applies field by field, not to all numbers.
        QTest::newRow("type real") << R"({"type":1.0})";
        QTest::newRow("type text") << R"({"type":"1"})";
        QTest::newRow("rc real") << R"({"rc":2.0})";
        QTest::newRow("sc bool") << R"({"sc":true})";
        QTest::newRow("network text") << R"({"network":"1"})";
        QTest::newRow("cf text") << R"({"cf":"12"})";
        QTest::newRow("_c bool") << R"({"_c":false})";
        QTest::newRow("relays map") << R"({"relays":{}})";
        // Lists are not filtered: one bad item, or a sensor kind that isn't known, rejects the
        // entire configuration.
        QTest::newRow("sss item not a map") << R"({"sss":[1]})";
        QTest::newRow("sss item of unknown kind") << R"({"sss":[{"t":2}]})";
        QTest::newRow("relay item with wrong kind") << R"({"relays":[{"n":1}]})";
        QTest::newRow("not a map") << R"("config")";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, ConfigM::fromMap(J(in)));
    }

    void revisionAndSecuritySettings() {
        const ConfigM c = ConfigM::fromMap(J(R"({"mid":"m","type":1,"_c":7})"));
        QCOMPARE(c.v_c, 7);
        // What this record writes reads back without a revision: "_c" is the module's key.
        QVERIFY(!ConfigM::fromMap(c.toMap()).v_c);

        // Reads the siren index straight from the record, since the written map does not carry it.
        // It dereferences ssc, so the input must be one that produces that part.
        auto siren = [](const char* map) { return ConfigM::fromMap(J(map)).ssc->alarm_pin_ind; };
        QCOMPARE(siren(R"({"ss":{"is":3}})"), 3);
        // The two sources are combined: ssc has no index of its own, so the legacy map supplies 3.
        QCOMPARE(siren(R"({"ss":{"is":3},"ssc":{"ad":30}})"), 3);
        // An index inside ssc takes precedence over the legacy one, 5 over 3.
        QCOMPARE(siren(R"({"ss":{"is":3},"ssc":{"is":5}})"), 5);
        // Filling in the legacy index must not reset the other settings, so ad stays 30.
        QCOMPARE(ConfigM::fromMap(J(R"({"ss":{"is":3},"ssc":{"ad":30}})")).ssc->ad, 30);
        QCOMPARE(ConfigM::fromMap(J(R"({"ssc":{}})")).ssc->tc, 120);
        // A default-constructed Json gives no record here instead of an exception.
        QVERIFY(!ConfigM::fromMap2(Json()));
        QVERIFY(ConfigM::fromMap(J(R"({"network":2})")).network == NetworkConnection_t::Local_Remote);
        QCOMPARE(toString(NetworkConnection_t::Local_Remote), QStringLiteral("NetworkConnection_t.Local_Remote"));

        const ConfigM tank = ConfigM::fromMap(J(R"({"type":5,"nivo_type":2})"));
        QVERIFY(tank.nivo_type == NivoType::CYL_VER);
        // The raw type code is translated on request; code 5 is the tank module.
        QVERIFY(tank.moduleType() == ModuleType::NIVO);
        // A model this client does not know keeps its code and prints it.
        const ConfigM unknown = ConfigM::fromMap(J(R"({"mid":"m","type":99})"));
        QVERIFY(!unknown.moduleType());
        QVERIFY(unknown.toString().startsWith(QStringLiteral("ConfigM(mid: m, type: 99, ")));
    }

    void copyAndEquality() {
        const ConfigM base = ConfigM::fromMap(
            J(R"({"mid":"m","type":1,"nodeName":"Hall","ssc":{"is":4,"ad":10},"sss":[{"t":1,"c":5,"n":"D"}]})"));
        // Only ssc is set in this argument. The merge takes that part from it and keeps the name
        // and sensors of base, so ad changes from 10 to 60.
        ConfigM settingsOnly;
        settingsOnly.ssc = SecuritySystemConfig{.alarm_pin_ind = 0, .ic = std::nullopt, .ad = 60, .ae = 1, .tc = 30};
        const ConfigM merged = base.copyWithM(settingsOnly);
        QCOMPARE(merged.nodeName, base.nodeName);
        QCOMPARE(merged.sssensors, base.sssensors);
        QCOMPARE(merged.ssc->ad, 60);
        QVERIFY(merged != base);
        QCOMPARE(base.copyWith(), base);
        QCOMPARE(base.ssc->copyWith(9).alarm_pin_ind, 9);
        // Calling copyWith without an index keeps the present 4; it does not clear it.
        QCOMPARE(base.ssc->copyWith().alarm_pin_ind, 4);

        // Part number and input count take no part in equality.
        ConfigM other = base;
        other.part_number = QStringLiteral("X");
        other.inputCount = 9;
        QCOMPARE(other, base);
        // In contrast to the two fields above, hv is compared, so setting it alone makes the
        // records differ.
        other.hv = 3;
        QVERIFY(other != base);

        // A known type prints its enum name, SIM for code 1, while unset fields print null.
        // Sensors and security settings are not part of this text.
        QCOMPARE(base.toString(),
                 QStringLiteral(
                     "ConfigM(mid: m, type: SIM, mac: null, nodeName: Hall, rc:0, ic:0, dp:null, v_c: null)"));
    }
};
HALVO_TEST(TestConfigM)
#include "tst_configm.moc"
