// Firmware comparison and gates, capability tests, cloud access, telemetry trust,
// dashboard purposes and the security summary of a module view model.
#include "core/module/ModuleVM.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

namespace {

// One fixed instant serves as the current time and as the base for observation times, so the age
// of a presence does not depend on when the test runs.
const Micros kCapabilitiesNow = ts::fromEpochMillis(1704067200000);

// An invalid QVariant stands for an absent value. QVariant("") is valid and stays an empty text,
// so rows can tell absent from empty.
std::optional<QString> optText(const QVariant& v) {
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}
// Zero stays a value here: QVariant(0) gives 0, while QVariant() gives nullopt. The cloud access
// rows rely on this to tell a status word with no bits set from no status word.
std::optional<int64_t> optInt(const QVariant& v) {
    return v.isValid() ? std::optional<int64_t>(v.toLongLong()) : std::nullopt;
}

// Generation 1 is the default because supportsLocalEnrollment refuses generation 0 whatever the
// firmware, which would fail that gate's row at its own version.
ModuleVM withFirmware(const QVariant& v, int generation = 1) {
    ModuleVM vm;
    vm.mid = QStringLiteral("m");
    vm.v = optText(v);
    vm.protocolGeneration = generation;
    return vm;
}

// A null name leaves the field as ModuleDOut builds it. The output counts as visible unless hd is
// given; the hidden case passes 1.
ModuleDOut output(int64_t id, const char* name, std::optional<int64_t> hd = std::nullopt) {
    ModuleDOut d;
    d.id = id;
    if (name) d.name = QString::fromUtf8(name);
    d.hd = hd;
    return d;
}

}  // namespace

// Tests the answers a ModuleVM derives from its raw fields. Qt Test calls a slot once per row of
// the slot with the same name plus _data, and a slot without one runs once. Columns are QVariant
// where absence is a case of its own, and optText or optInt turns them into optionals. Where a
// module is needed it is built afresh, so no module state passes from one row to the next.
class TestModuleCapabilities : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The result is that of comparing a with b. Versions are read as runs of digits and compared
    // number by number from the left, a missing part counting as 0: 4.41+124 against 4.41 is 124
    // against 0, hence 1.
    void compareVersions_data() {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("missing third part counts as 0") << QVariant("4.41+124") << QVariant("4.41") << 1;
        QTest::newRow("trailing zero part") << QVariant("4.41") << QVariant("4.41+0") << 0;
        QTest::newRow("empty below any version") << QVariant("") << QVariant("4.00+63") << -1;
        QTest::newRow("any version above empty") << QVariant("4.00+63") << QVariant() << 1;
        QTest::newRow("two empty texts") << QVariant("") << QVariant("") << 0;
        QTest::newRow("absent and digitless are alike") << QVariant() << QVariant("beta") << 0;
        // Filling up with zeros applies only when both sides have a number. A text without digits
        // has no parts at all and ranks below even version 0, so treating it as 0 would break this
        // row.
        QTest::newRow("no digits is empty") << QVariant("v.x+y") << QVariant("0") << -1;
        QTest::newRow("leading zeros vanish") << QVariant("4.3+100") << QVariant("4.03+100") << 0;
        QTest::newRow("separators only separate") << QVariant("V4-3-100") << QVariant("4.03+100") << 0;
        QTest::newRow("numbers, not text: 10 above 9") << QVariant("4.10") << QVariant("4.9") << 1;
        QTest::newRow("build number decides") << QVariant("4.03+99") << QVariant("4.03+100") << -1;
        QTest::newRow("blanks trimmed") << QVariant("  4.46+129 ") << QVariant("4.46+129") << 0;
        // Both second parts are larger than a 64-bit integer can hold and differ only in the last
        // digit. Clamping them to the largest value would make them equal and give 0 instead of 1.
        QTest::newRow("runs beyond 64 bits still compare")
            << QVariant("4.99999999999999999999999") << QVariant("4.99999999999999999999998") << 1;
        // The Arabic four does not count as a digit here, so the left side is just 41. Converting
        // it to ASCII first would give 4 and 41, which is below 41.
        QTest::newRow("non-ASCII digits are separators") << QVariant("٤.41") << QVariant("41") << 0;
    }
    void compareVersions() {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, result);
        QCOMPARE(ModuleVM::compareFirmwareVersions(optText(a), optText(b)), result);
        // Swapping the sides must give the exact negative. As the rows expect -1, 0 or 1, a
        // comparison that returned some other positive or negative number would fail.
        QCOMPARE(ModuleVM::compareFirmwareVersions(optText(b), optText(a)), -result);
    }

    // Leading zeros are lost in the parts, so 4.03 gives 4 and 3. Blank text gives an empty list
    // and not a single 0, which is what lets it rank below version 0.
    void versionParts() {
        QCOMPARE(ModuleVM::_firmwareVersionParts(QStringLiteral("4.41+124")), (QList<uint64_t>{4, 41, 124}));
        QCOMPARE(ModuleVM::_firmwareVersionParts(QStringLiteral("4.03+100")), (QList<uint64_t>{4, 3, 100}));
        QVERIFY(ModuleVM::_firmwareVersionParts(QStringLiteral("   ")).isEmpty());
    }

    // Each gate at its own version, one build below it, and without firmware.
    void firmwareGates_data() {
        QTest::addColumn<QString>("gate");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("below");
        // The two versions of a row differ only in the build number. A gate that looked at 4.00
        // alone would wrongly open at 4.00+62, so the third part has to be compared too.
        QTest::newRow("wifi scan") << "supportsWifiNetworkScan"
                                   << "4.00+63"
                                   << "4.00+62";
        QTest::newRow("local enrollment") << "supportsLocalEnrollment"
                                          << "4.03+101"
                                          << "4.03+100";
        QTest::newRow("rule repeat period") << "supportsIfttRepeatPeriod"
                                            << "4.34+118"
                                            << "4.34+117";
        QTest::newRow("rule security state") << "supportsIfttSecurityState"
                                             << "4.35+119"
                                             << "4.35+118";
        QTest::newRow("local auth") << "supportsLocalAuth"
                                    << "4.41+124"
                                    << "4.41+123";
        QTest::newRow("gprs data health") << "supportsGprsDataHealth"
                                          << "4.67+153"
                                          << "4.67+152";
    }
    void firmwareGates() {
        QFETCH(QString, gate);
        QFETCH(QString, at);
        QFETCH(QString, below);
        // The last return has no name check, so a row for a new gate needs its own line here;
        // without one it would ask supportsGprsDataHealth.
        const auto ask = [&](const ModuleVM& vm) {
            if (gate == u"supportsWifiNetworkScan") return vm.supportsWifiNetworkScan();
            if (gate == u"supportsLocalEnrollment") return vm.supportsLocalEnrollment();
            if (gate == u"supportsIfttRepeatPeriod") return vm.supportsIfttRepeatPeriod();
            if (gate == u"supportsIfttSecurityState") return vm.supportsIfttSecurityState();
            if (gate == u"supportsLocalAuth") return vm.supportsLocalAuth();
            return vm.supportsGprsDataHealth();
        };
        // The lower bound is inclusive: the gate's own version already opens it.
        QVERIFY(ask(withFirmware(at)));
        // 9.0 has no build number, yet it must open each gate, since 9 against 4 decides before
        // the later parts are reached.
        QVERIFY(ask(withFirmware(QStringLiteral("9.0"))));
        QVERIFY(!ask(withFirmware(below)));
        QVERIFY(!ask(withFirmware(QVariant())));
        QVERIFY(!ask(withFirmware(QStringLiteral(""))));
    }

    // The firmware is well above the 4.03+101 gate in both calls, so only the protocol generation
    // can explain the different answers.
    void localEnrollmentNeedsCurrentGeneration() {
        QVERIFY(!withFirmware(QStringLiteral("4.67+153"), 0).supportsLocalEnrollment());
        QVERIFY(withFirmware(QStringLiteral("4.67+153"), 1).supportsLocalEnrollment());
    }

    // This check orders versions as text, unlike compareFirmwareVersions. For type 20, 10.0+01
    // needs an update and 3.9+05 does not, because the character 1 sorts before 3. Switching to
    // the numeric comparison would change these results.
    void needsUpdate_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<bool>("needs");
        QTest::newRow("PELI without firmware") << 20 << QVariant() << true;
        QTest::newRow("DOVA 3.11+99 below by text") << 7 << QVariant("3.11+99") << true;
        QTest::newRow("10.0+01 below by text") << 20 << QVariant("10.0+01") << true;
        QTest::newRow("3.9+05 is not below by text") << 20 << QVariant("3.9+05") << false;
        QTest::newRow("equal is not below") << 7 << QVariant("3.12+00") << false;
        // A text that is a prefix of another sorts before it, so 3.12 is below 3.12+00. By numbers
        // the two would be equal, the missing part counting as 0.
        QTest::newRow("prefix is below") << 7 << QVariant("3.12") << true;
        QTest::newRow("empty text is below") << 7 << QVariant("") << true;
        // For types 2 and 5 neither absent firmware nor 1.0 asks for an update, whereas absent
        // firmware does for type 20. The type therefore has to be looked at before the version.
        QTest::newRow("KORA never") << 2 << QVariant() << false;
        QTest::newRow("NIVO never") << 5 << QVariant("1.0") << false;
    }
    void needsUpdate() {
        QFETCH(int, type);
        QFETCH(QVariant, v);
        QFETCH(bool, needs);
        ModuleVM vm = withFirmware(v);
        // The result of fromInt is dereferenced unchecked, so rows may use only type numbers that
        // it knows.
        vm.type = *ModuleType::fromInt(type);
        QCOMPARE(vm.needs_update(), needs);
    }

    // cf bits, status bits and enable values; enable values count only when exactly 1.
    void capabilities_data() {
        QTest::addColumn<QString>("test");
        QTest::addColumn<qint64>("cf");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QVariant>("enabled");  // the test's enable value
        QTest::addColumn<bool>("result");
        QTest::newRow("sim by cf") << "sim" << 1LL << 0LL << QVariant() << true;
        QTest::newRow("sim by status") << "sim" << 0LL << 0x100000LL << QVariant() << true;
        // The bits next to the right ones are set: 2 beside 1 in cf, and 0x200000 beside 0x100000
        // in the status. A mask that is off by one bit would turn this row true.
        QTest::newRow("sim neither") << "sim" << 2LL << 0x200000LL << QVariant() << false;
        QTest::newRow("sched by cf") << "sched" << 4LL << 0LL << QVariant() << true;
        QTest::newRow("sched enabled 1") << "sched" << 0LL << 0LL << QVariant(1) << true;
        QTest::newRow("sched enabled 2 is not on") << "sched" << 0LL << 0LL << QVariant(2) << false;
        QTest::newRow("mqtt by cf") << "mqtt" << 8LL << 0LL << QVariant() << true;
        QTest::newRow("mqtt enabled 1") << "mqtt" << 0LL << 0LL << QVariant(1) << true;
        QTest::newRow("mqtt enabled 0") << "mqtt" << 0LL << 0LL << QVariant(0) << false;
        QTest::newRow("modbus by cf") << "modbus" << 16LL << 0LL << QVariant() << true;
        QTest::newRow("modbus enabled 1") << "modbus" << 0LL << 0LL << QVariant(1) << true;
        // -1 is nonzero and has all its bits set, so both a plain truth test and a bit mask would
        // accept it. Only a comparison with 1 gives false.
        QTest::newRow("modbus enabled -1") << "modbus" << 0LL << 0LL << QVariant(-1) << false;
        QTest::newRow("security by cf") << "security" << 32LL << 0LL << QVariant() << true;
        QTest::newRow("security enabled 1") << "security" << 0LL << 0LL << QVariant(1) << true;
        QTest::newRow("security enabled 3") << "security" << 0LL << 0LL << QVariant(3) << false;
        QTest::newRow("ethernet") << "ethernet" << 512LL << 0LL << QVariant() << true;
        // The status word is no second source for ethernet, in contrast to the sim test, where
        // either word is enough.
        QTest::newRow("ethernet not by status 0x800") << "ethernet" << 0LL << 0x800LL << QVariant() << false;
        QTest::newRow("ir") << "ir" << 1024LL << 0LL << QVariant() << true;
        // Bit 1024 alone implies receiving, but no longer does once 4096 is set as well, while
        // 2048 states it outright. So 1024 + 4096 gives false and 2048 + 4096 gives true.
        QTest::newRow("ir receive by 1024 alone") << "irRx" << 1024LL << 0LL << QVariant() << true;
        QTest::newRow("ir receive not with 1024 and 4096") << "irRx" << 1024LL + 4096 << 0LL << QVariant() << false;
        QTest::newRow("ir receive by 2048 whatever else") << "irRx" << 2048LL + 4096 << 0LL << QVariant() << true;
        QTest::newRow("ir receive not by 4096") << "irRx" << 4096LL << 0LL << QVariant() << false;
        QTest::newRow("ir transmit") << "irTx" << 4096LL << 0LL << QVariant() << true;
        // Transmitting has no such fallback: the general bit 1024 implies receiving, not sending.
        QTest::newRow("ir transmit not by 1024") << "irTx" << 1024LL << 0LL << QVariant() << false;
        QTest::newRow("rf library") << "rf" << 0x4000LL << 0LL << QVariant() << true;
        QTest::newRow("direct notifications") << "notif" << 0x10000LL << 0LL << QVariant() << true;
        QTest::newRow("direct notifications not by 0x8000") << "notif" << 0x8000LL << 0LL << QVariant() << false;
    }
    void capabilities() {
        QFETCH(QString, test);
        QFETCH(qint64, cf);
        QFETCH(qint64, status);
        QFETCH(QVariant, enabled);
        QFETCH(bool, result);
        ModuleVM vm;
        vm.configFlags = ConfigFlags(cf);
        vm.statusFlags = StatusFlags(status);
        // The enable value goes only into the field of the capability under test, and the other
        // three stay absent. A method that read a neighbour's field would then miss the value and
        // fail the rows that expect true.
        const auto en = optInt(enabled);
        vm.sched_enabled = test == u"sched" ? en : std::nullopt;
        vm.mqtt_enabled = test == u"mqtt" ? en : std::nullopt;
        vm.modbus_slave_enabled = test == u"modbus" ? en : std::nullopt;
        vm.security_system_enabled = test == u"security" ? en : std::nullopt;
        bool got = false;
        if (test == u"sim") got = vm.hasSimHardware();
        else if (test == u"sched") got = vm.hasSchedCapability();
        else if (test == u"mqtt") got = vm.hasMqttCapability();
        else if (test == u"modbus") got = vm.hasModbusSlaveCapability();
        else if (test == u"security") got = vm.hasSecuritySystemCapability();
        else if (test == u"ethernet") got = vm.hasEthernetCapability();
        else if (test == u"ir") got = vm.hasIrCapability();
        else if (test == u"irRx") got = vm.hasIrReceiveCapability();
        else if (test == u"irTx") got = vm.hasIrTransmitCapability();
        else if (test == u"rf") got = vm.hasRfCodeLibraryCapability();
        else if (test == u"notif") got = vm.supportsRemoteDirectNotifications();
        else QFAIL("unknown test");
        QCOMPARE(got, result);
    }

    // Cloud access: a fresh connected presence first; then the status bit for firmware that
    // reports it (a status word present and "4.03+100" or later); then the network setting.
    void cloudAccess_data() {
        // Status and network can be absent as well as 0, and the difference matters. With a status
        // word of 0, firmware 4.03+100 is judged by its clear bit; without a status word even
        // 4.50+130 falls back to the network setting.
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QVariant>("network");
        QTest::addColumn<int>("presence");  // 0 fresh connected, 1 fresh disconnected, 2 none, 3 stale connected
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("configured");
        QTest::newRow("old firmware, NotSet, no presence")
            << QVariant("4.02+99") << QVariant(0) << QVariant(0) << 2 << false << false;
        QTest::newRow("old firmware, NotSet, fresh connected")
            << QVariant("4.02+99") << QVariant(0) << QVariant(0) << 0 << true << true;
        // Enabled and configured part ways here. A fresh connection proves that access is enabled,
        // but network 1 is an explicit local setting, so it is not configured. With network 0 or
        // none, the same connection counts for both.
        QTest::newRow("old firmware, Local, fresh connected")
            << QVariant("4.02+99") << QVariant(0) << QVariant(1) << 0 << true << false;
        QTest::newRow("network absent, fresh connected")
            << QVariant("4.02+99") << QVariant() << QVariant() << 0 << true << true;
        QTest::newRow("old firmware, Local_Remote, offline")
            << QVariant("4.02+99") << QVariant(0) << QVariant(2) << 1 << true << true;
        QTest::newRow("stale connected presence counts for nothing")
            << QVariant("4.02+99") << QVariant(0) << QVariant(0) << 3 << false << false;
        // The status bit outranks the network setting in both directions: set, it overrules
        // network 1, and in the next row, clear, it overrules network 2.
        QTest::newRow("reporting firmware, bit set, network Local")
            << QVariant("4.03+100") << QVariant(0x400000) << QVariant(1) << 2 << true << true;
        QTest::newRow("reporting firmware, bit clear, network Local_Remote")
            << QVariant("4.03+100") << QVariant(0) << QVariant(2) << 2 << false << false;
        // The connection overrules the clear bit for enabled only; configured keeps to the bit.
        QTest::newRow("reporting firmware, bit clear, fresh connected")
            << QVariant("4.03+100") << QVariant(0) << QVariant(2) << 0 << true << false;
        QTest::newRow("no status word: network decides")
            << QVariant("4.50+130") << QVariant() << QVariant(2) << 2 << true << true;
        // The bit is set but must be ignored, because without a version the firmware is not known
        // to report it. Network 1 then gives false.
        QTest::newRow("no firmware: network decides")
            << QVariant() << QVariant(0x400000) << QVariant(1) << 2 << false << false;
    }
    void cloudAccess() {
        QFETCH(QVariant, v);
        QFETCH(QVariant, status);
        QFETCH(QVariant, network);
        QFETCH(int, presence);
        QFETCH(bool, enabled);
        QFETCH(bool, configured);
        ModuleVM vm = withFirmware(v);
        vm.statusFlags = StatusFlags(optInt(status));
        if (network.isValid()) vm.network = static_cast<NetworkConnection_t>(network.toInt());
        if (presence == 0 || presence == 3) vm.reportedPresence = CloudPresence::connected;
        if (presence == 1) vm.reportedPresence = CloudPresence::disconnected;
        // Four minutes must lie beyond the freshness limit; raising the limit above that would
        // make the stale row count as connected. Code 2 sets neither the presence nor its time.
        if (presence != 2)
            vm.presenceObservedAt = presence == 3 ? kCapabilitiesNow - std::chrono::minutes(4) : kCapabilitiesNow;
        QCOMPARE(vm.isCloudAccessEnabled(kCapabilitiesNow), enabled);
        QCOMPARE(vm.isCloudAccessConfigured(kCapabilitiesNow), configured);
        // Without an explicit time the default clock decides.
        test::FakeClock clock(kCapabilitiesNow);
        // This has to come before the call without a time. A clock showing the real time would
        // make the fresh presences look long outdated and change the result of rows that depend on
        // them.
        clock.makeDefault();
        QCOMPARE(vm.isCloudAccessEnabled(), enabled);
    }

    void wifiTelemetryConflict_data() {
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("conflict");
        // The conflict needs every condition at once: direct access, a known version below
        // 4.46+129, status bit 0x100 set, and 0x200 and 0x400 clear. Each later row breaks one of
        // them; 0x300, for example, is 0x100 plus 0x200.
        QTest::newRow("old firmware, configured, not connected, direct")
            << QVariant("4.46+128") << 0x100LL << true << true;
        QTest::newRow("not reached directly") << QVariant("4.46+128") << 0x100LL << false << false;
        QTest::newRow("firmware at the fix") << QVariant("4.46+129") << 0x100LL << true << false;
        // compareFirmwareVersions ranks a blank version below any other, so asking only for a
        // version below 4.46+129 would report a conflict here. Blank and absent versions have to
        // be ruled out separately.
        QTest::newRow("blank firmware is not legacy") << QVariant("  ") << 0x100LL << true << false;
        QTest::newRow("no firmware is not legacy") << QVariant() << 0x100LL << true << false;
        QTest::newRow("station connected") << QVariant("4.10") << 0x300LL << true << false;
        QTest::newRow("access point on") << QVariant("4.10") << 0x500LL << true << false;
        QTest::newRow("station not configured") << QVariant("4.10") << 0LL << true << false;
    }
    void wifiTelemetryConflict() {
        QFETCH(QVariant, v);
        QFETCH(qint64, status);
        QFETCH(bool, local);
        QFETCH(bool, conflict);
        ModuleVM vm = withFirmware(v);
        vm.statusFlags = StatusFlags(status);
        QCOMPARE(vm.hasLegacyWifiStaTelemetryConflict(local), conflict);
    }

    // The four dashboard purposes on one table: purpose bits, capability, type, names.
    void purposes_data() {
        // The bits of dp are 1 for security, 2 for water, 4 for watering and 8 for home control,
        // so 15 gives all four.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("dp");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("schedules");
        QTest::addColumn<bool>("schedCapable");
        QTest::addColumn<QString>("expected");  // letters: S security, W water, G watering, H home control
        QTest::newRow("NIVO without dp: water") << 5 << QVariant() << "Tank" << 0 << false << "W";
        // Bit 8 adds home control without taking away the water purpose that comes from the type.
        // In the row before, the type alone gives water and no home control, although the module
        // has an output.
        QTest::newRow("NIVO with dp 8: water and home control") << 5 << QVariant(8) << "Tank" << 0 << false << "WH";
        QTest::newRow("NIVOPRO: water") << 51 << QVariant() << "" << 0 << false << "W";
        // The name suggests watering, but it counts only together with the scheduler capability
        // and at least one schedule. This row lacks the schedule and the third of the group lacks
        // the capability, so both fall back to home control.
        QTest::newRow("Garden pump, scheduler, no schedules") << 2 << QVariant() << "Garden pump" << 0 << true << "H";
        QTest::newRow("Garden pump, scheduler, one schedule") << 2 << QVariant() << "Garden pump" << 1 << true << "G";
        QTest::newRow("Garden pump, one schedule, no scheduler")
            << 2 << QVariant() << "Garden pump" << 1 << false << "H";
        QTest::newRow("DOVA: watering") << 7 << QVariant() << "" << 0 << false << "G";
        QTest::newRow("PELI: watering") << 20 << QVariant() << "" << 0 << false << "G";
        // The letters pir inside Spirit match whatever their case and position in the word. The
        // security purpose found this way also displaces the home control fallback.
        QTest::newRow("name with PIR inside a word") << 2 << QVariant() << "Hall Spirit" << 0 << false << "S";
        QTest::newRow("dp 1") << 2 << QVariant(1) << "" << 0 << false << "S";
        QTest::newRow("dp 2") << 2 << QVariant(2) << "" << 0 << false << "W";
        QTest::newRow("dp 4") << 2 << QVariant(4) << "" << 0 << false << "G";
        QTest::newRow("dp 15: all") << 2 << QVariant(15) << "" << 0 << false << "SWGH";
        // Home control is what remains when a module has something to control and no other purpose
        // applies.
        QTest::newRow("plain module with outputs") << 2 << QVariant() << "Kitchen" << 0 << false << "H";
    }
    void purposes() {
        QFETCH(int, type);
        QFETCH(QVariant, dp);
        QFETCH(QString, name);
        QFETCH(int, schedules);
        QFETCH(bool, schedCapable);
        QFETCH(QString, expected);
        ModuleVM vm;
        vm.type = *ModuleType::fromInt(type);
        vm.dashboard_purpose = optInt(dp);
        vm.name = name;
        // One visible output in every row gives the home control fallback something to control, so
        // a missing H comes from another purpose and not from an empty module.
        vm.douts = shareList(QList<ModuleDOut>{output(0, "Light")});
        if (schedCapable) vm.configFlags = ConfigFlags(ConfigFlags::scheduler);
        QList<ScheduleM> scheds;
        for (int i = 0; i < schedules; ++i) scheds << ScheduleM();
        vm.scheds = shareList(scheds);
        QString got;
        // The letters are appended in this fixed order, so the expected texts must keep it: SWGH,
        // not SWHG.
        if (vm.hasDashboardSecurityPurpose()) got += u'S';
        if (vm.hasDashboardWaterPurpose()) got += u'W';
        if (vm.hasDashboardWateringPurpose()) got += u'G';
        if (vm.hasDashboardHomeControlPurpose()) got += u'H';
        QCOMPARE(got, expected);
    }

    // Fallbacks that read the module's elements rather than its own fields.
    void purposeFallbacksFromElements() {
        // The cases below copy this bare module and add to the copy, so each answer can be traced
        // to what was added.
        ModuleVM vm;
        vm.type = ModuleType::KORA;
        QVERIFY(!vm.hasDashboardHomeControlPurpose());  // nothing to control

        // The module itself has no name or purpose bits, so the security purpose can come only
        // from its input.
        ModuleVM siren = vm;
        ModuleDIn in;
        in.name = QStringLiteral("Front ZONE");
        siren.dins = shareList(QList<ModuleDIn>{in});
        QVERIFY(siren.hasDashboardSecurityPurpose());

        ModuleVM security = vm;
        security.security_system_enabled = 1;
        QVERIFY(security.hasDashboardSecurityPurpose());
        QVERIFY(!security.hasDashboardHomeControlPurpose());

        // One default-built sensor of the old kind is enough for water, with no value or type
        // filled in.
        ModuleVM legacyTank = vm;
        legacyTank.sensors_v0 = shareList(QList<ModuleSensorV0>{ModuleSensorV0()});
        QVERIFY(legacyTank.hasDashboardWaterPurpose());

        ModuleVM level = vm;
        // For the newer sensors the type of a value decides: type 6 gives water, and the same
        // sensor with its value changed to type 2 does not. The mere presence of a sensor is not
        // enough, unlike with sensors_v0.
        SensorVM1 s;
        SensorValue value;
        value.t = SensorType_t::fromInt(6);
        s.values << value;
        level.sensors_v1 = shareList(QList<SensorVM1>{s});
        QVERIFY(level.hasDashboardWaterPurpose());
        s.values[0].t = SensorType_t::fromInt(2);  // temperature only
        level.sensors_v1 = shareList(QList<SensorVM1>{s});
        QVERIFY(!level.hasDashboardWaterPurpose());

        // An output with hd set to 1 does not count as something to control. A scene or the ir
        // flag does, even without any output, as the next two cases show.
        ModuleVM hiddenOnly = vm;
        hiddenOnly.douts = shareList(QList<ModuleDOut>{output(0, "x", 1)});
        QVERIFY(!hiddenOnly.hasDashboardHomeControlPurpose());
        ModuleVM withScene = vm;
        withScene.scenes = shareList(QList<SceneM>{SceneM()});
        QVERIFY(withScene.hasDashboardHomeControlPurpose());
        ModuleVM withIr = vm;
        withIr.configFlags = ConfigFlags(ConfigFlags::ir);
        QVERIFY(withIr.hasDashboardHomeControlPurpose());

        // The enable value 1 stands in for the scheduler flag, and the watering word comes from
        // the schedule's name, since the module has none.
        ModuleVM wateringBySchedule = vm;
        wateringBySchedule.sched_enabled = 1;
        ScheduleM sched;
        sched.name = QStringLiteral("Morning Irrigation");
        wateringBySchedule.scheds = shareList(QList<ScheduleM>{sched});
        QVERIFY(wateringBySchedule.hasDashboardWateringPurpose());
    }

    // The runtime is looked at first: 7, 8 and 3 give their own label whatever the state. With
    // runtime 0 or absent the state decides, where 0 or absent reads Ready and an unlisted number
    // such as 5 reads Unknown.
    void securityLabel_data() {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QVariant>("runtime");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing known") << QVariant() << QVariant() << "Ready";
        QTest::newRow("undefined, idle") << QVariant(0) << QVariant(0) << "Ready";
        QTest::newRow("off") << QVariant(1) << QVariant() << "Off";
        QTest::newRow("away") << QVariant(2) << QVariant(0) << "Away";
        QTest::newRow("stay") << QVariant(3) << QVariant(0) << "Stay";
        QTest::newRow("night") << QVariant(4) << QVariant(0) << "Night";
        QTest::newRow("state 5, idle") << QVariant(5) << QVariant(0) << "Unknown";
        QTest::newRow("alarm wins over away") << QVariant(2) << QVariant(7) << "Alarm";
        QTest::newRow("trouble") << QVariant(1) << QVariant(8) << "Trouble";
        QTest::newRow("runtime 3") << QVariant(2) << QVariant(3) << "Idle";
    }
    void securityLabel() {
        QFETCH(QVariant, state);
        QFETCH(QVariant, runtime);
        QFETCH(QString, label);
        QCOMPARE(ModuleVM::securityStatusLabelOf(optInt(state), optInt(runtime)), label);
        // The member reads the same table from the typed states, where they exist.
        const auto s = SSState::fromValue(optInt(state));
        const auto r = SSRuntimeState::fromValue(optInt(runtime));
        // A number that fromValue does not accept would reach the member as absent. A state of 5
        // would then read Ready instead of Unknown, so such a row ends after the static check.
        if (state.isValid() != s.has_value() || runtime.isValid() != r.has_value()) return;
        ModuleVM vm;
        vm.securityState = s;
        vm.securityRuntimeState = r;
        QCOMPARE(vm.securityStatusLabel(), label);
    }

    // States 2, 3 and 4 are active by themselves. Runtime 7 makes even state 1 active, but runtime
    // 8 does not, so not every nonzero runtime counts.
    void securityActive_data() {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QVariant>("runtime");
        QTest::addColumn<bool>("active");
        QTest::newRow("off, idle") << QVariant(1) << QVariant(0) << false;
        QTest::newRow("undefined") << QVariant(0) << QVariant() << false;
        QTest::newRow("away") << QVariant(2) << QVariant() << true;
        QTest::newRow("stay") << QVariant(3) << QVariant() << true;
        QTest::newRow("night") << QVariant(4) << QVariant() << true;
        QTest::newRow("off but alarm") << QVariant(1) << QVariant(7) << true;
        QTest::newRow("off, trouble") << QVariant(1) << QVariant(8) << false;
    }
    void securityActive() {
        QFETCH(QVariant, state);
        QFETCH(QVariant, runtime);
        QFETCH(bool, active);
        ModuleVM vm;
        vm.securityState = SSState::fromValue(optInt(state));
        vm.securityRuntimeState = SSRuntimeState::fromValue(optInt(runtime));
        QCOMPARE(vm.isSecurityActiveOrPending(), active);
    }

    void sirenOutput() {
        ModuleVM vm;
        // The pin is matched against the output's id, not its place in the list: id 3 sits at
        // index 0, and the list has no index 3.
        vm.douts = shareList(QList<ModuleDOut>{output(3, "Siren"), output(255, "Last")});
        QVERIFY(!vm.securitySirenOutput());  // no settings
        SecuritySystemConfig ssc;
        ssc.alarm_pin_ind = 3;
        vm.ssc = ssc;
        QCOMPARE(vm.securitySirenOutput()->name, QStringLiteral("Siren"));
        vm.ssc->alarm_pin_ind = 255;  // no siren, although output 255 exists
        QVERIFY(!vm.securitySirenOutput());
        vm.ssc->alarm_pin_ind = 4;  // no such output
        QVERIFY(!vm.securitySirenOutput());
        vm.douts = nullptr;
        // Pin 3 found the siren before, so an empty result now can come only from the null list,
        // which must be handled like a list without a match.
        vm.ssc->alarm_pin_ind = 3;
        QVERIFY(!vm.securitySirenOutput());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
HALVO_TEST(TestModuleCapabilities)
#include "tst_module_capabilities.moc"
