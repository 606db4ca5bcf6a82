/*
 * Checks the JSON requests built by JRPC as exact text, without sending anything. One table covers
 * builders that take plain arguments, the other those that take a model record and wrap its map in
 * a request. Both dump the request while the rows are being set up, so the test functions compare
 * two strings. Two separate tests cover the request that depends on a clock and the independence
 * of the returned maps.
 */
#include "net/jrpc/JRPC.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace std::chrono_literals;

// Every request form against its exact wire text: method name, keys, key order and
// integer/boolean kinds all show in the dump.
class TestJrpcBuilders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forms_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // Dumping to text is what makes the check strict: as text, 1, 1.0 and true all differ, and
        // so do two orders of the same keys. The expected text is read as UTF-8 because one row
        // contains Persian letters.
        auto row = [](const char* name, const Json& built, const char* expected) {
            QTest::newRow(name) << dumpJsonQ(built) << QString::fromUtf8(expected);
        };
        const std::optional<QString> none;
        const QString tv = QStringLiteral("TV");
        const QString power = QStringLiteral("Power");

        // Requests without arguments have no "params" key at all, not an empty map.
        row("sched_get_all", JRPC::sched_get_all(), R"({"method":"sched.get_all"})");
        row("ift_get_all", JRPC::ift_get_all(), R"({"method":"ift.get_all"})");
        row("acs_get_all", JRPC::acs_get_all(), R"({"method":"acs.get_all"})");
        row("scenes_get_all", JRPC::scenes_get_all(), R"({"method":"scenes.get_all"})");
        row("groups_get_all", JRPC::groups_get_all(), R"({"method":"groups.get_all"})");
        // The method name on the wire does not follow from the builder's name: this one and the
        // two after it use other words or another group.
        row("sensors_config_getAll", JRPC::sensors_config_getAll(), R"({"method":"sensors.config_get_all"})");
        row("douts_getAll", JRPC::douts_getAll(), R"({"method":"config.dout_get_all"})");
        row("dins_getAll", JRPC::dins_getAll(), R"({"method":"config.din_get_all"})");

        row("config_get", JRPC::config_get(), R"({"method":"config.get"})");
        row("status_get", JRPC::status_get(), R"({"method":"status.get"})");
        row("lconfig_get", JRPC::lconfig_get(), R"({"method":"lconfig.get"})");
        // Sends just these two settings, 3 as msi and 9600 as msb, under the same method name as
        // the full lconfig_set.
        row("lconfig_set_modbus", JRPC::lconfig_set_modbus(3, 9600),
            R"({"method":"lconfig.set","params":{"msi":3,"msb":9600}})");
        row("auth_pbkey_get", JRPC::auth_pbkey_get(), R"({"method":"auth.pbkey_get"})");
        row("wifi_scan_sync", JRPC::wifi_scan_sync(), R"({"method":"sys.wifi_scan_sync"})");

        row("sw_set on", JRPC::sw_set(2, 1), R"({"method":"sw.set","params":{"id":2,"state":1}})");
        // Durations go out in whole seconds with the fraction dropped: 90700000us is 90.7s and is
        // sent as 90.
        row("sw_set 90.7 s", JRPC::sw_set(2, 1, 90700000us),
            R"({"method":"sw.set","params":{"id":2,"state":1,"dur":90}})");
        // A duration of zero is not the same as none: the key is sent here but is absent from the
        // row without a duration.
        row("sw_set zero duration kept", JRPC::sw_set(0, 0, 0us),
            R"({"method":"sw.set","params":{"id":0,"state":0,"dur":0}})");
        // Just short of a second gives 0, so a fraction is not rounded up to 1.
        row("sw_set under a second", JRPC::sw_set(1, 1, 999999us),
            R"({"method":"sw.set","params":{"id":1,"state":1,"dur":0}})");
        // Checks the number sent for the state, 2 for away and 1 for off below. "reset" is sent as
        // false even though the caller did not give it.
        row("ss_state_set away", JRPC::ss_state_set(SSState::away),
            R"({"method":"sss.set","params":{"state":2,"reset":false}})");
        row("ss_state_set off", JRPC::ss_state_set(SSState::off),
            R"({"method":"sss.set","params":{"state":1,"reset":false}})");

        row("sched_del_by_id", JRPC::sched_del_by_id(7), R"({"method":"sched.del_by_id","params":{"i":7}})");
        // The v0 form differs in two places, the method name and the key "id" in place of "i".
        row("sched_del_v0", JRPC::sched_del_v0(7), R"({"method":"sched.del","params":{"id":7}})");
        row("sched_run", JRPC::sched_run(7), R"({"method":"sched.run","params":{"i":7}})");
        // Here the method name is the same in both forms and just the key differs, so mixing them
        // up would show nowhere but in the params.
        row("sched_run_v0", JRPC::sched_run_v0(7), R"({"method":"sched.run","params":{"id":7}})");
        row("ift_del_by_id", JRPC::ift_del_by_id(4), R"({"method":"ift.del_by_id","params":{"i":4}})");
        row("ift_run", JRPC::ift_run(4), R"({"method":"ift.run","params":{"i":4}})");
        row("acs_del_by_id", JRPC::acs_del_by_id(5), R"({"method":"acs.del_by_id","params":{"i":5}})");
        row("scene_del_by_id", JRPC::scene_del_by_id(6), R"({"method":"scenes.del_by_id","params":{"i":6}})");
        row("scenes_run", JRPC::scenes_run(6), R"({"method":"scenes.run","params":{"i":6}})");
        row("groups_del_by_id", JRPC::groups_del_by_id(8), R"({"method":"groups.del_by_id","params":{"i":8}})");
        row("sensors_del_by_id", JRPC::sensors_del_by_id(9), R"({"method":"sensors.del_by_id","params":{"i":9}})");
        // The map is passed on as given, so the order of its keys stays and 2.0 does not shrink to
        // 2.
        row("sensors_test_set", JRPC::sensors_test_set(*parseJson(std::string_view(R"({"i":1,"v":2.0,"a":"x"})"))),
            R"({"method":"sensors.test_set","params":{"i":1,"v":2.0,"a":"x"}})");

        row("ir_codes_get_all", JRPC::ir_codes_get_all(), R"({"method":"ir.codes_get_all"})");
        row("ir_code_get", JRPC::ir_code_get(3), R"({"method":"ir.code_get","params":{"id":3}})");
        // The repeat count is filled in by the builder when the caller leaves it out.
        row("ir_code_send", JRPC::ir_code_send(3), R"({"method":"ir.code_send","params":{"id":3,"rep":1}})");
        row("ir_code_delete", JRPC::ir_code_delete(3), R"({"method":"ir.code_delete","params":{"id":3}})");
        // Arguments come as device, then name, but the name is written first. As both are text,
        // swapped arguments would still compile, and this row would catch them.
        row("ir_code_rename both", JRPC::ir_code_rename(3, tv, power),
            R"({"method":"ir.code_rename","params":{"id":3,"n":"Power","dev":"TV"}})");
        // A missing device drops its key, so nothing in the request claims that the device is
        // empty.
        row("ir_code_rename name only", JRPC::ir_code_rename(3, none, power),
            R"({"method":"ir.code_rename","params":{"id":3,"n":"Power"}})");
        row("ir_code_save_last both", JRPC::ir_code_save_last(tv, power),
            R"({"method":"ir.code_save_last","params":{"n":"Power","dev":"TV"}})");
        // With both values missing the params stay as an empty map, unlike the requests that take
        // no arguments.
        row("ir_code_save_last none", JRPC::ir_code_save_last(none, none),
            R"({"method":"ir.code_save_last","params":{}})");
        row("ir_last_get", JRPC::ir_last_get(), R"({"method":"ir.last_get","params":{"raw":0}})");
        row("ir_last_send", JRPC::ir_last_send(), R"({"method":"ir.last_send","params":{"rep":1}})");
        row("ir_learn_start", JRPC::ir_learn_start(tv, power),
            R"({"method":"ir.learn_start","params":{"n":"Power","dev":"TV","auto":1}})");
        row("ir_learn_start device only", JRPC::ir_learn_start(tv, none),
            R"({"method":"ir.learn_start","params":{"dev":"TV","auto":1}})");
        row("ir_learn_cancel", JRPC::ir_learn_cancel(), R"({"method":"ir.learn_cancel"})");

        row("rf_codes_get_all", JRPC::rf_codes_get_all(), R"({"method":"rf.codes_get_all"})");
        row("rf_code_upsert", JRPC::rf_code_upsert(12345678, tv, power),
            R"({"method":"rf.code_upsert","params":{"c":12345678,"n":"Power","dev":"TV"}})");
        // When both are given, rid wins and the code 111 is not sent. The code is used just when
        // there is no rid, as in the next row.
        row("rf_code_rename by rid", JRPC::rf_code_rename(111, tv, 5, power),
            R"({"method":"rf.code_rename","params":{"rid":5,"n":"Power","dev":"TV"}})");
        row("rf_code_rename by code", JRPC::rf_code_rename(111, tv, std::nullopt, power),
            R"({"method":"rf.code_rename","params":{"c":111,"n":"Power","dev":"TV"}})");
        // With neither key the request is still built and names no code. Device and name are plain
        // strings here, not optional ones, so unset strings are sent as empty text and their keys
        // stay.
        row("rf_code_rename neither", JRPC::rf_code_rename(std::nullopt, QString(), std::nullopt, QString()),
            R"({"method":"rf.code_rename","params":{"n":"","dev":""}})");
        row("rf_code_delete by rid", JRPC::rf_code_delete(111, 5), R"({"method":"rf.code_delete","params":{"rid":5}})");
        row("rf_code_delete by code", JRPC::rf_code_delete(111, std::nullopt),
            R"({"method":"rf.code_delete","params":{"c":111}})");
        row("rf_code_delete neither", JRPC::rf_code_delete(std::nullopt, std::nullopt),
            R"({"method":"rf.code_delete","params":{}})");
        row("text kept raw", JRPC::ir_code_rename(1, QStringLiteral("تلویزیون"), QStringLiteral("a\"b")),
            "{\"method\":\"ir.code_rename\",\"params\":{\"id\":1,\"n\":\"a\\\"b\",\"dev\":\"تلویزیون\"}}");
    }
    void forms() {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // Record forms: the record's own serialised map is the params, untouched.
    void recordForms_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // Parsing is not checked before the dereference, so each text passed in has to be valid
        // JSON.
        auto J = [](const char* text) { return *parseJson(std::string_view(text)); };
        // Takes the expected text as a QString, because many rows put it together from the
        // record's own dump.
        auto row = [](const char* name, const Json& built, const QString& expected) {
            QTest::newRow(name) << dumpJsonQ(built) << expected;
        };
        const ScheduleM sched = ScheduleM::fromMap(J(
            R"({"n":"Lawn","i":2,"e":true,"wd":3,"ss":[450,600],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1}]})"));
        // Expected text made from toMap checks the method name and the wrapping, not how the
        // record is serialized. The added brace closes the request that the literal opened.
        row("sched_upsert", JRPC::sched_upsert(sched),
            QStringLiteral(R"({"method":"sched.upsert","params":)") + dumpJsonQ(sched.toMap()) + u'}');
        // Same method name as above, but the params come from the record's v0 map.
        row("sched_upsert_v0", JRPC::sched_upsert_v0(sched),
            QStringLiteral(R"({"method":"sched.upsert","params":)") + dumpJsonQ(sched.toMap_v0()) + u'}');
        const IFTTM r1 =
            IFTTM::fromMap(J(R"({"i":3,"n":"x","ifs":[[{"t":30,"i":3,"v":25}]],"thens":[{"t":11,"i":5}]})"));
        // Has no name and no rules, which shows below that a missing name gives no "n" key while
        // empty lists are still written.
        const IFTTM r2 = IFTTM::fromMap(J(R"({"i":4,"ifs":[],"thens":[]})"));
        // Written out in full, so the record's map is checked too: the absent i2 appears as null,
        // 25 becomes 25.0, and the name moves to the end.
        row("ift_upsert", JRPC::ift_upsert(r1),
            QStringLiteral(R"({"method":"ift.upsert","params":{"i":3,"ifs":[[{"t":30,"i":3,"i2":null,"v":25.0}]],)"
                           R"("thens":[{"t":11,"i":5}],"n":"x"}})"));
        // The v0 form sends all rules in one request, uses "id" where the newer form has "i", and
        // leaves out i2 altogether.
        row("iftt_set_v0", JRPC::iftt_set_v0({r1, r2}),
            QStringLiteral(R"({"method":"iftt.set","params":{"iftts":[{"id":3,"ifs":[[{"t":30,"id":3,"v":25.0}]],)"
                           R"("thens":[{"t":11,"id":5}],"n":"x"},{"id":4,"ifs":[],"thens":[]}]}})"));
        // An empty list still gives a complete request with an empty "iftts", not one without
        // params.
        row("iftt_set_v0 empty", JRPC::iftt_set_v0({}),
            QStringLiteral(R"({"method":"iftt.set","params":{"iftts":[]}})"));
        const AutomaticControlM ac = AutomaticControlM::fromMap(J(R"({"i":1,"n":"Heat","e":1,"t":1,"s":22})"));
        row("acs_upsert", JRPC::acs_upsert(ac),
            QStringLiteral(R"({"method":"acs.upsert","params":)") + dumpJsonQ(ac.toMap()) + u'}');
        const SceneM scene = SceneM::fromMap(J(R"({"i":1,"n":"Night"})"));
        row("scenes_upsert", JRPC::scenes_upsert(scene),
            QStringLiteral(R"({"method":"scenes.upsert","params":)") + dumpJsonQ(scene.toMap()) + u'}');
        const GroupM group = GroupM::fromMap(J(R"({"i":2,"n":"Hall"})"));
        row("groups_upsert", JRPC::groups_upsert(group),
            QStringLiteral(R"({"method":"groups.upsert","params":)") + dumpJsonQ(group.toMap()) + u'}');
        const SensorCM1 sensor = SensorCM1::fromMap(J(R"({"i":5,"n":"Tank"})"));
        row("sensors_upsert", JRPC::sensors_upsert(sensor),
            QStringLiteral(R"({"method":"sensors.upsert","params":)") + dumpJsonQ(sensor.toMap()) + u'}');
        const DoutM1 dout = DoutM1::fromMap(J(R"({"i":2,"n":"Pump","ss":3,"ic":121,"inv":1,"hd":1,"ul":0})"));
        row("dout_upsert", JRPC::dout_upsert(dout),
            QStringLiteral(
                R"({"method":"config.dout_upsert","params":{"i":2,"n":"Pump","ss":3,"ic":121,"inv":1,"hd":1,"ul":0}})"));
        const DinM1 din = DinM1::fromMap(J(R"({"i":1,"n":"Door"})"));
        row("din_upsert", JRPC::din_upsert(din),
            QStringLiteral(R"({"method":"config.din_upsert","params":)") + dumpJsonQ(din.toMap()) + u'}');
        const RelayM relay = RelayM::fromMap(J(R"({"n":"Lamp"})"));
        // The record goes one level deeper here, under "data" beside its index. Of the two closing
        // braces, the first ends the params and the second the request.
        row("dout_set", JRPC::dout_set(3, relay),
            QStringLiteral(R"({"method":"config.dout_set","params":{"i":3,"data":)") + dumpJsonQ(relay.toMap()) + u'}' +
                u'}');
        const ConfigM config =
            ConfigM::fromMap(J(R"({"mid":"A1","nodeName":"Hall","sc":1,"ssc":{"ad":30,"ae":1,"tc":120}})"));
        const QString configText = dumpJsonQ(config.toMap());
        // The reset rows cut off the last character to insert another key, which works just when
        // that character is the closing brace.
        QVERIFY(configText.endsWith(u'}'));
        // With no reset argument the key is absent, which is not the same request as reset false
        // in the next row.
        row("config_set without reset", JRPC::config_set(config),
            QStringLiteral(R"({"method":"config.set","params":)") + configText + u'}');
        // The flag is added after the record's own keys: the dump loses its closing brace, gets
        // ,"reset":false and is closed again, once for the params and once for the request.
        row("config_set reset false", JRPC::config_set(config, false),
            QStringLiteral(R"({"method":"config.set","params":)") + configText.chopped(1) +
                QStringLiteral(R"(,"reset":false}})"));
        const LConfigM lconfig = LConfigM::fromMap(J(R"({"ssid":"Home","msi":3,"msb":9600})"));
        const QString lconfigText = dumpJsonQ(lconfig.toMap());
        row("lconfig_set without reset", JRPC::lconfig_set(lconfig),
            QStringLiteral(R"({"method":"lconfig.set","params":)") + lconfigText + u'}');
        // The same joining with true, so both values of the flag are covered between the two
        // config builders.
        row("lconfig_set reset true", JRPC::lconfig_set(lconfig, true),
            QStringLiteral(R"({"method":"lconfig.set","params":)") + lconfigText.chopped(1) +
                QStringLiteral(R"(,"reset":true}})"));
        const InputM input = InputM::fromMap(J(R"({"n":"Door"})"));
        // Index 0 is a real input and has to be sent, not treated as missing.
        row("din_set", JRPC::din_set(0, input),
            QStringLiteral(R"({"method":"config.din_set","params":{"i":0,"data":)") + dumpJsonQ(input.toMap()) + u'}' +
                u'}');
    }
    void recordForms() {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void timeSetUsesWholeSecondsRoundedDown() {
        // One microsecond short of the next second still gives 1700000000.
        test::FakeClock clock(ts::fromEpochMicros(1700000000999999));
        QCOMPARE(dumpJsonQ(JRPC::time_set(clock)),
                 QStringLiteral(R"({"method":"time.set","params":{"unixtime":1700000000}})"));
        // Minus 1.5 seconds has to give -2. Plain integer division in C++ cuts towards zero and
        // would give -1, so the rounding down shows just before 1970.
        test::FakeClock before1970(ts::fromEpochMicros(-1500000));
        QCOMPARE(dumpJsonQ(JRPC::time_set(before1970)),
                 QStringLiteral(R"({"method":"time.set","params":{"unixtime":-2}})"));
    }

    void buildersReturnFreshMaps() {
        Json a = JRPC::config_get();
        a["params"] = Json::object();  // a road adding its context must not leak into the next request
        QCOMPARE(dumpJsonQ(JRPC::config_get()), QStringLiteral(R"({"method":"config.get"})"));
    }
};

HALVO_TEST(TestJrpcBuilders)
#include "tst_jrpc.moc"
