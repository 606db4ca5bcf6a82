/*
 * Checks the code tables for security zones, actions, states and sensor types, and then the sensor
 * record that stores those codes. A lookup returns an optional, since the codes have gaps and some
 * members are reached by two codes. The sensor tests build on this: they read JSON, write it back
 * and compare exact text, which shows where a code is replaced, a default left out or a value
 * dropped.
 */
#include "core/security/SSSensor.h"
#include "core/security/SSState.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

class TestSecurityCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // code -> member name, or "-" for none; the lookups that differ from a plain table.
    void lookups_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("member");
        // Codes 3 and 10 lead to the same member, so the original number cannot be recovered from
        // it. The sensor rows below show that 10 is the one written.
        QTest::newRow("zone 3 is tamper") << "zone" << 3 << "SSSensorZone.tamper24h";
        QTest::newRow("zone 10") << "zone" << 10 << "SSSensorZone.tamper24h";
        QTest::newRow("zone 5 none") << "zone" << 5 << "-";
        QTest::newRow("zone 6 none") << "zone" << 6 << "-";
        QTest::newRow("zone 0") << "zone" << 0 << "SSSensorZone.undefined";
        // Another shared member: a sensor read with action 1 is written back with 5.
        QTest::newRow("action 1 is arm away") << "action" << 1 << "SSRemoteAction.ArmAway";
        QTest::newRow("action 3 none") << "action" << 3 << "-";
        QTest::newRow("action 4") << "action" << 4 << "SSRemoteAction.ArmHome";
        QTest::newRow("state 3") << "state" << 3 << "SSState.stay";
        QTest::newRow("state 5 none") << "state" << 5 << "-";
        QTest::newRow("runtime 7") << "runtime" << 7 << "SSRuntimeState.alarm";
        QTest::newRow("runtime 3 none") << "runtime" << 3 << "-";
        QTest::newRow("type 10") << "type" << 10 << "SSSensorType.RF_Remote";
        QTest::newRow("type 2 none") << "type" << 2 << "-";
    }
    void lookups() {
        QFETCH(QString, table);
        QFETCH(int, code);
        QFETCH(QString, member);
        auto text = [](const auto& v) { return v ? v->toString() : QStringLiteral("-"); };
        QString got;
        // A misspelt table name matches none of these lines and leaves got empty, which fails the
        // comparison because no row expects an empty member.
        if (table == "zone") got = text(SSSensorZone::fromValue(code));
        if (table == "action") got = text(SSRemoteAction::fromValue(code));
        if (table == "state") got = text(SSState::fromValue(code));
        if (table == "runtime") got = text(SSRuntimeState::fromValue(code));
        if (table == "type") got = text(SSSensorType::fromValue(code));
        QCOMPARE(got, member);
    }

    void tablesAndLabels() {
        QCOMPARE(SSState::values().size(), 5);
        QCOMPARE(SSState::values().at(4).value(), 4);
        QVERIFY(!SSState::fromValue(std::nullopt));
        // The fallback labels differ: a missing state reads "Unknown", while runtime code 9, which
        // has no member, reads "Idle".
        QCOMPARE(SSState::labelOf(std::nullopt), QStringLiteral("Unknown"));
        QCOMPARE(SSRuntimeState::labelOf(SSRuntimeState::fromValue(9)), QStringLiteral("Idle"));
        QCOMPARE(SSRuntimeState(SSRuntimeState::trouble).localizedLabel(), QStringLiteral("Trouble"));
        QCOMPARE(SSSensorZone(SSSensorZone::water24h).toLocalized(), QStringLiteral("Water/Flood 24h"));
        QCOMPARE(SSRemoteAction(SSRemoteAction::ArmHome).toLocalized(), QStringLiteral("Arm Stay"));
        QCOMPARE(SSSensorType(SSSensorType::RF).toStringFa(), QStringLiteral("Wireless"));
        QCOMPARE(SSSensorType(SSSensorType::RF).description(), QStringLiteral("RF wireless sensor (433MHz)"));
        // Offered zones: everything but undefined, whatever the current zone.
        const QList<SSSensorZone> seven = SSSensorZone::selectableValues();
        QCOMPARE(seven.size(), 7);
        QCOMPARE(seven.first(), SSSensorZone(SSSensorZone::off));
        QCOMPARE(SSSensorZone::selectableValues(SSSensorZone::undefined), seven);
        QCOMPARE(SSSensorZone::selectableValues(SSSensorZone::interior), seven);
    }
};
HALVO_TEST(TestSecurityCodes)

class TestSSSensor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty text column means the debug text is not compared for that row.
    void roundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("text");
        QTest::newRow("rf sensor") << R"({"t":1,"c":513,"n":"Door","z":2})"
                                   << R"({"c":513,"n":"Door","z":2,"t":1})"
                                   << "SSSensor(name: Door, zone: SSSensorZone.perimeter, type: SSSensorType.RF, "
                                      "remote_action: null, night_active: 0, siren_enabled: 1, chime_enabled: 0)";
        // A code given as text is turned into a number, and a missing t is taken as 1 and then
        // written.
        QTest::newRow("no type, code as text") << R"({"c":"513","n":"Door"})"
                                               << R"({"c":513,"n":"Door","t":1})"
                                               << "";
        // The siren default depends on the zone: 0 for a panic zone, 1 in the other rows. A flag
        // equal to its default is not written, so si is missing from the output here.
        QTest::newRow("wired panic zone is silent by default")
            << R"({"t":0,"c":2,"z":8,"n":"P"})"
            << R"({"c":2,"n":"P","z":8,"t":0})"
            << "SSSensor(name: P, zone: SSSensorZone.panic24h, type: SSSensorType.Wired, remote_action: null, "
               "night_active: 0, siren_enabled: 0, chime_enabled: 0)";
        // Here si differs from the panic default of 0, so it has to be written or the next read
        // would switch the siren off.
        QTest::newRow("panic with siren on keeps si") << R"({"t":0,"c":2,"z":8,"n":"P","si":1})"
                                                      << R"({"c":2,"n":"P","z":8,"t":0,"si":1})"
                                                      << "";
        QTest::newRow("zone 3 written as 10") << R"({"t":1,"z":3,"n":"T"})"
                                              << R"({"n":"T","z":10,"t":1})"
                                              << "";
        QTest::newRow("keyfob action 1 written as 5")
            << R"({"rid":4,"t":10,"a":1,"n":"K","c":99})"
            << R"({"rid":4,"c":99,"n":"K","a":5,"t":10})"
            << "SSSensor(name: K, zone: null, type: SSSensorType.RF_Remote, remote_action: SSRemoteAction.ArmAway, "
               "night_active: 0, siren_enabled: 1, chime_enabled: 0)";
        QTest::newRow("keyfob unknown action dropped") << R"({"t":10,"a":3,"n":"K"})"
                                                       << R"({"n":"K","t":10})"
                                                       << "";
        QTest::newRow("unknown zone dropped") << R"({"t":1,"z":5,"n":"X"})"
                                              << R"({"n":"X","t":1})"
                                              << "";
        // The night flag survives in memory for zone 4, as the text shows, but is not written, so
        // a record read back from its own output has 0.
        QTest::newRow("night kept for interior only, never written")
            << R"({"t":1,"z":4,"na":1,"n":"I"})"
            << R"({"n":"I","z":4,"t":1})"
            << "SSSensor(name: I, zone: SSSensorZone.interior, type: SSSensorType.RF, remote_action: null, "
               "night_active: 1, siren_enabled: 1, chime_enabled: 0)";
        QTest::newRow("night dropped for perimeter")
            << R"({"t":1,"z":2,"na":1,"n":"I"})"
            << R"({"n":"I","z":2,"t":1})"
            << "SSSensor(name: I, zone: SSSensorZone.perimeter, type: SSSensorType.RF, remote_action: null, "
               "night_active: 0, siren_enabled: 1, chime_enabled: 0)";
        // "yes" is not a usable flag, so si falls back to its default of 1 and is left out. A ch
        // of 2 is kept as 2, not reduced to 1.
        QTest::newRow("lenient flags: si yes, ch 2") << R"({"t":1,"si":"yes","ch":2,"n":"F"})"
                                                     << R"({"n":"F","t":1,"ch":2})"
                                                     << "";
        // A real 0.0 becomes the integer 0, which differs from the default of 1 and is therefore
        // written.
        QTest::newRow("si real 0.0") << R"({"t":1,"si":0.0,"n":"F"})"
                                     << R"({"n":"F","t":1,"si":0})"
                                     << "";
        // An unreadable rid or code is dropped and the rest of the sensor survives, in contrast to
        // t, z, a and n, which throw on a wrong kind.
        QTest::newRow("unparsable rid and code") << R"({"t":1,"rid":"x","c":[1],"n":"F"})"
                                                 << R"({"n":"F","t":1})"
                                                 << "";
        QTest::newRow("no name gets fallback") << R"({"t":1})"
                                               << R"({"n":"Unnamed","t":1})"
                                               << "";
    }
    void roundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, text);
        const SSSensor s = SSSensor::fromMap(J(in));
        QCOMPARE(dumpJsonQ(s.toMap()), out);
        // Reading the expected output and writing it again must change nothing. This proves that
        // replaced codes and omitted defaults settle after one pass.
        QCOMPARE(dumpJsonQ(SSSensor::fromMap(J(out)).toMap()), out);
        if (!text.isEmpty()) QCOMPARE(s.toString(), text);
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        // An unknown type fails the read, although an unknown zone or action is merely dropped.
        QTest::newRow("t 2") << R"({"t":2})";
        QTest::newRow("t text") << R"({"t":"1"})";
        QTest::newRow("t real") << R"({"t":1.0})";
        QTest::newRow("z text") << R"({"t":1,"z":"2"})";
        QTest::newRow("a real") << R"({"t":10,"a":5.0})";
        QTest::newRow("n number") << R"({"t":1,"n":5})";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, SSSensor::fromMap(J(in)));
    }

    void copyWith() {
        const SSSensor panic = SSSensor::fromMap(J(R"({"rid":1,"c":7,"t":1,"z":8,"n":"P","si":1})"));
        const SSSensor keep = panic.copyWith({.name = QStringLiteral("Q")});
        QCOMPARE(keep.zone, panic.zone);
        QCOMPARE(keep.rid, panic.rid);
        QCOMPARE(*keep.name, QStringLiteral("Q"));
        // Siren 0 is the default for a panic zone, so the si key of the original disappears
        // instead of being written as 0.
        QCOMPARE(dumpJsonQ(panic.copyWith({.siren_enabled = 0}).toMap()),
                 QStringLiteral(R"({"rid":1,"c":7,"n":"P","z":8,"t":1})"));
        QCOMPARE(panic.copyWith(), panic);
        // The debug text never carries the raw code or the module's id.
        QVERIFY(!panic.toString().contains(QLatin1String("7")));
    }
};
HALVO_TEST(TestSSSensor)
#include "tst_security.moc"
