/*
 * Checks how a module's state is read from JSON, written back and compared. Round trip rows fix
 * the output text, including converted numbers and times, while failure rows fix which bad values
 * reject the whole state. The last test covers which fields equality looks at and how nested
 * sensor readings take part. Together they draw the line between a value that is dropped and one
 * that throws.
 */
#include "core/module/StateM.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

class TestStateM : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Besides the full key set, this row shows that microseconds in uat survive, that 40.0
        // stays a real number and that null is allowed among a reading's values.
        QTest::newRow("generation 1, full")
            << R"({"t":"state","mid":"m1","rssi":-61,"simStrength":20,"sim_status":3,"s":4194304,"douts":5,"dins":1,"tmpr":24.5,"hmdt":40.0,"ip":"192.168.1.20","eip":"10.0.0.2","mac":"AA:BB","time":1704067200,"name":"Hall","v_c":7,"timedOut":false,"uptime":360,"uat":"2024-01-01T00:00:00.123456Z","updateCount":9,"offline":true,"sss":3,"ssr":7,"sensors":[{"i":1,"values":[21.5,null],"s":145},{"i":2,"values":[]}],"v_s":1,"v_i":2,"v_douts":3,"v_dins":4,"v_sensors":5,"v_scenes":6,"v_groups":7,"v_acs":8})"
            << R"({"t":"state","mid":"m1","rssi":-61,"simStrength":20,"sim_status":3,"s":4194304,"douts":5,"dins":1,"tmpr":24.5,"hmdt":40.0,"ip":"192.168.1.20","eip":"10.0.0.2","mac":"AA:BB","time":1704067200,"name":"Hall","v_c":7,"timedOut":false,"uptime":360,"uat":"2024-01-01T00:00:00.123456Z","updateCount":9,"offline":true,"sss":3,"ssr":7,"sensors":[{"i":1,"values":[21.5,null],"s":145},{"i":2,"values":[]}],"v_s":1,"v_i":2,"v_douts":3,"v_dins":4,"v_sensors":5,"v_scenes":6,"v_groups":7,"v_acs":8})";
        // Numbers take the field's own kind: douts 5.0 becomes 5 and sensor0 120 becomes 120.0.
        // The time is converted to UTC, so 03:30 at +03:30 is written as 00:00Z with three
        // decimals.
        QTest::newRow("generation 0, water level, keys shuffled")
            << R"({"sensor0_flag":6,"sensor0":120,"douts":5.0,"mid":"m0","t":"state","sensor0_pwr":3,"uat":"2024-01-01T03:30:00+03:30"})"
            << R"({"t":"state","mid":"m0","douts":5,"sensor0":120.0,"sensor0_pwr":3,"sensor0_flag":6,"uat":"2024-01-01T00:00:00.000Z"})";
        // A missing t is written as null, while other missing fields leave no key.
        QTest::newRow("no t writes null") << R"({"mid":"m"})"
                                          << R"({"t":null,"mid":"m"})";
        // A code without a member or a text that is no date is dropped. The same fields throw when
        // the JSON kind is wrong, as with sss 1.0 or uat 17 in the failure rows.
        QTest::newRow("unknown codes and bad uat are absent")
            << R"({"mid":"m","sss":5,"ssr":3,"sensor0_flag":9,"uat":"soon"})"
            << R"({"t":null,"mid":"m"})";
    }
    void roundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        test::compareRewrite(test::rewritten<StateM>, in, out);
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("message");  // start of the message, when it matters
        // An empty mid is as bad as a missing one, and the message must quote the whole state.
        QTest::newRow("empty mid") << R"({"mid":"","s":1})"
                                   << R"(invalid state {"mid":"","s":1})";
        QTest::newRow("no mid") << R"({"s":1})"
                                << "";
        QTest::newRow("mid number") << R"({"mid":1})"
                                    << "";
        QTest::newRow("ip number") << R"({"mid":"m","ip":1})"
                                   << "";
        QTest::newRow("douts text") << R"({"mid":"m","douts":"5"})"
                                    << "";
        QTest::newRow("tmpr text") << R"({"mid":"m","tmpr":"20"})"
                                   << "";
        // Status codes must be integers, unlike douts, which accepts a whole real number.
        QTest::newRow("sss real") << R"({"mid":"m","sss":1.0})"
                                  << "";
        QTest::newRow("sensor0_flag real") << R"({"mid":"m","sensor0_flag":6.0})"
                                           << "";
        QTest::newRow("offline int") << R"({"mid":"m","offline":1})"
                                     << "";
        QTest::newRow("uat number") << R"({"mid":"m","uat":17})"
                                    << "";
        QTest::newRow("sensors item not a map") << R"({"mid":"m","sensors":[1]})"
                                                << "";
        // The first reading is valid, yet the second fails the whole state: bad readings are not
        // skipped.
        QTest::newRow("sensor reading without id") << R"({"mid":"m","sensors":[{"i":1,"values":[]},{"values":[1]}]})"
                                                   << "";
        QTest::newRow("sensor value text") << R"({"mid":"m","sensors":[{"i":1,"values":["21"]}]})"
                                           << "";
        QTest::newRow("sensor status real") << R"({"mid":"m","sensors":[{"i":1,"values":[],"s":1.0}]})"
                                            << "";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QFETCH(QString, message);
        try {
            StateM::fromMap(J(in));
            // QFAIL records the failure and returns from the method, so it does not reach the
            // handler below.
            QFAIL("read did not fail");
        } catch (const AppError& e) {
            if (!message.isEmpty()) QCOMPARE(e.message(), message);
        }
    }

    void equalityIgnoresSomeRevisions() {
        const StateM a = StateM::fromMap(J(R"({"mid":"m","v_s":1,"v_groups":1,"t":"state"})"));
        // Three fields are changed at once and the states must still be equal, so v_s, t and
        // sensor0_flag take no part in the comparison. Changing v_groups then breaks equality.
        StateM b = a;
        b.v_s = 2;
        b.t = QStringLiteral("other");
        b.sensor0_flag = NivoDataFlag_t::OK_near;
        QVERIFY(a == b);
        b.v_groups = 2;
        QVERIFY(!(a == b));
        QVERIFY(StateM::fromMap(J(R"({"mid":"m","sss":3})")).sss == SSState::stay);

        // Readings take part item by item.
        const Json withSensors = J(R"({"mid":"m","sensors":[{"i":1,"values":[21.5],"s":1}]})");
        b = StateM::fromMap(withSensors);
        QVERIFY(b.sensors->at(0).state->status == SensorState_Status::fromValue(1));
        // The copy needs its own readings: if both shared them, the change would show in both and
        // they would still compare equal.
        StateM c = b;
        (*c.sensors)[0].values[0] = 22.0;
        QVERIFY(!(b == c));
        QCOMPARE(toString(NivoDataFlag_t::OK_near), QStringLiteral("NivoDataFlag_t.OK_near"));
        // A null value gives an empty result here instead of an exception.
        QVERIFY(!StateM::fromMap2(Json()));
    }
};
HALVO_TEST(TestStateM)
#include "tst_statem.moc"
