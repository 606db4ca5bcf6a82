// What the module information page says: uptime, versions and clock texts, the alerts in
// their order, the identity chip per reachability, the Wi-Fi and cellular pills, the
// address rows and the shared report.
#include "support/TestRegistry.h"
#include "ModuleFixture.h"
#include "ui/module/ModuleInfoRules.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test::modulefx;
namespace mi = halvo::moduleinfo;

namespace {

// A fixed instant in microseconds, passed as the third field of Links. Times are offsets from it,
// so no result depends on the real clock.
const Micros kSince{std::chrono::microseconds(1'700'000'000'000'000)};

// A module whose cloud presence was reported while the current cloud link was up.
ModuleVM reported(CloudPresence p) {
    // The report arrives one second after kSince, so it belongs to the current cloud link. Callers
    // then ask at kSince plus two seconds, when the report is one second old.
    ModuleVM vm = gen1();
    vm.reportedPresence = p;
    vm.presenceReceivedAt = kSince + std::chrono::seconds(1);
    return vm;
}

}  // namespace

// Calls the text and look functions of ModuleInfoRules directly, with no page or widget. Each test
// fills only the module fields its rule reads, mostly on a module from gen1(), and compares the
// returned text, labels or keys. Time and link state are passed in as arguments, which keeps the
// results repeatable.
class TestModuleInfoRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uptime_data() {
        QTest::addColumn<std::optional<int64_t>>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<int64_t>() << QStringLiteral("N/A");
        // Zero seconds reads the same as no uptime at all, not "0s".
        QTest::newRow("0") << std::optional<int64_t>(0) << QStringLiteral("N/A");
        QTest::newRow("59") << std::optional<int64_t>(59) << QStringLiteral("59s");
        QTest::newRow("60") << std::optional<int64_t>(60) << QStringLiteral("1m 0s");
        // From one hour up the seconds are dropped, and from one day up the days lead. So 90061 =
        // 86400 + 3600 + 60 + 1 shows "1d 1h 1m" and loses its last second.
        QTest::newRow("3600") << std::optional<int64_t>(3600) << QStringLiteral("1h 0m");
        QTest::newRow("86399") << std::optional<int64_t>(86399) << QStringLiteral("23h 59m");
        QTest::newRow("86400") << std::optional<int64_t>(86400) << QStringLiteral("1d 0h 0m");
        QTest::newRow("1d 1h 1m 1s") << std::optional<int64_t>(90061) << QStringLiteral("1d 1h 1m");
    }
    void uptime() {
        QFETCH(std::optional<int64_t>, seconds);
        QFETCH(QString, text);
        QCOMPARE(mi::formatUptime(seconds), text);
    }

    void hardwareVersion_data() {
        QTest::addColumn<std::optional<int64_t>>("hv");
        QTest::addColumn<QString>("text");
        // The last decimal digit goes after the dot and all before it stays in front: 12 gives
        // "1.2" and 123 gives "12.3".
        QTest::newRow("10") << std::optional<int64_t>(10) << QStringLiteral("1.0");
        QTest::newRow("12") << std::optional<int64_t>(12) << QStringLiteral("1.2");
        QTest::newRow("123") << std::optional<int64_t>(123) << QStringLiteral("12.3");
        QTest::newRow("none") << std::optional<int64_t>() << QStringLiteral("N/A");
    }
    void hardwareVersion() {
        QFETCH(std::optional<int64_t>, hv);
        QFETCH(QString, text);
        QCOMPARE(mi::hardwareVersionText(hv), text);
    }

    void deviceTime() {
        QCOMPARE(mi::deviceTimeText(std::nullopt), QStringLiteral("N/A"));
        // Single-digit parts pin the zero padding of month, day, hour, minute and second.
        const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(mi::deviceTimeText(t), QStringLiteral("2026-03-04 05:06:07"));
    }

    void alerts_data() {
        QTest::addColumn<int64_t>("status");
        QTest::addColumn<QStringList>("texts");
        // 0x300 has bits set that raise no alert; it is the same value as the 768 in the connected
        // Wi-Fi rows.
        QTest::newRow("none") << int64_t(0x300) << QStringList();
        QTest::newRow("fatal first, low memory last")
            << int64_t(0x80000000LL | 0x1000000) << QStringList{"Fatal error reported", "Low memory"};
        // The expected list is compared in order, so a change in the order of the alerts fails
        // here even if the same ones are raised.
        QTest::newRow("all") << int64_t(0x80000000LL | 0x1000000 | 0x2000000 | 0x4000000)
                             << QStringList{"Fatal error reported", "Storage error", "Firmware update error",
                                            "Low memory"};
    }
    void alerts() {
        QFETCH(int64_t, status);
        QFETCH(QStringList, texts);
        QStringList got;
        for (const mi::Alert& a : mi::collectAlerts(StatusFlags(status))) got << a.text;
        QCOMPARE(got, texts);
    }

    void badge_data() {
        QTest::addColumn<ModuleVM>("vm");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("backend");
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("role");
        using B = mi::Badge;
        using R = mi::Role;
        QTest::newRow("both") << reported(CloudPresence::connected) << true << true << int(B::connected)
                              << int(R::primary);
        // Both links are up, yet the module's own reported presence decides: the cloud says it is
        // disconnected, so the badge is localOnly.
        QTest::newRow("local, cloud says disconnected")
            << reported(CloudPresence::disconnected) << true << true << int(B::localOnly) << int(R::tertiary);
        // gen1() carries no presence report, so with the cloud link down the badge says only that
        // the local connection works, and keeps the primary role.
        QTest::newRow("local, cloud unknown") << gen1() << true << false << int(B::localConnected) << int(R::primary);
        QTest::newRow("remote") << reported(CloudPresence::connected) << false << true << int(B::online)
                                << int(R::primary);
        QTest::newRow("unreachable") << gen1() << false << false << int(B::unreachable) << int(R::muted);
    }
    void badge() {
        QFETCH(ModuleVM, vm);
        QFETCH(bool, direct);
        QFETCH(bool, backend);
        QFETCH(int, badge);
        QFETCH(int, role);
        // Badge and role travel through the table as int, which spares registering the two enums
        // as column types.
        const mi::Links links{direct, backend, kSince};
        const mi::BadgeLook look = mi::connectionBadge(vm, links, kSince + std::chrono::seconds(2));
        QCOMPARE(int(look.badge), badge);
        QCOMPARE(int(look.role), role);
    }

    void wifiPill_data() {
        QTest::addColumn<int64_t>("status");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<std::optional<int64_t>>("rssi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("active");
        // The label has a non-breaking hyphen (U+2011) and a middle dot (U+00B7), while the
        // "Wi-Fi" later in the sentence has a plain hyphen. The comparison is exact, so the two
        // must not be mixed up.
        const QString legacy =
            QStringLiteral("Wi\u2011Fi \u00B7 Local connection active; this older firmware may report Wi-Fi incorrectly");
        // This row and the next share status 256 and have no signal reading; only the firmware
        // differs. At 4.45+128 a status of "not connected" is not believed while the local link is
        // up, and from the 4.46+129 row on it is.
        QTest::newRow("old firmware, linked") << int64_t(256) << "4.45+128" << std::optional<int64_t>() << legacy << false;
        QTest::newRow("fixed firmware") << int64_t(256) << "4.46+129" << std::optional<int64_t>()
                                        << QStringLiteral("Wi\u2011Fi \u00B7 Not connected") << true;
        // 768 is 256 + 512, so the added 512 turns "Not connected" into "Connected" and brings in
        // the percentage.
        QTest::newRow("-60 is 50%") << int64_t(768) << "4.50+1" << std::optional<int64_t>(-60)
                                    << QStringLiteral("Wi\u2011Fi \u00B7 Connected \u00B7 50%") << true;
        QTest::newRow("-30 is 100%") << int64_t(768) << "4.50+1" << std::optional<int64_t>(-30)
                                     << QStringLiteral("Wi\u2011Fi \u00B7 Connected \u00B7 100%") << true;
        // A signal below the scale stops at 0% and does not go negative.
        QTest::newRow("-95 is 0%") << int64_t(768) << "4.50+1" << std::optional<int64_t>(-95)
                                   << QStringLiteral("Wi\u2011Fi \u00B7 Connected \u00B7 0%") << true;
        QTest::newRow("not configured") << int64_t(0) << "4.50+1" << std::optional<int64_t>()
                                        << QStringLiteral("Wi\u2011Fi \u00B7 Not configured") << false;
    }
    void wifiPill() {
        QFETCH(int64_t, status);
        QFETCH(QString, firmware);
        QFETCH(std::optional<int64_t>, rssi);
        QFETCH(QString, text);
        QFETCH(bool, active);
        ModuleVM vm = gen1();
        vm.statusFlags = StatusFlags(status);
        vm.v = firmware;
        vm.rssi = rssi;
        // The direct link is up in each row, which the old-firmware text relies on. The cloud is
        // down, so its start time is left empty.
        const mi::Pill p = mi::wifiPill(vm, mi::Links{true, false, {}});
        QCOMPARE(mi::pillText(p), text);
        QCOMPARE(p.active, active);
    }

    void cellular_data() {
        QTest::addColumn<int64_t>("sim");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("plain") << int64_t(64 | 9) << "4.70+1" << QStringList{"Network", "Mobile data"};
        // The flags match the next row and only the build after the plus differs: 153 adds the
        // "GPRS internet" pill, 152 does not.
        QTest::newRow("data failing, new firmware")
            << int64_t(0x4000 | 128) << "4.67+153" << QStringList{"Network", "Mobile data", "GPRS internet"};
        QTest::newRow("data failing, older firmware") << int64_t(0x4000 | 128) << "4.67+152"
                                                      << QStringList{"Network", "Mobile data"};
        // Neither 64 nor 128 is set here, yet "Network" and "Mobile data" still lead the list. The
        // extra pills follow them in a fixed order.
        QTest::newRow("roaming, sms, ringing") << int64_t(2048 | 256 | 512) << "4.70+1"
                                               << QStringList{"Network", "Mobile data", "Roaming", "SMS pending",
                                                              "Ringing"};
    }
    void cellular() {
        QFETCH(int64_t, sim);
        QFETCH(QString, firmware);
        QFETCH(QStringList, labels);
        ModuleVM vm = gen1();
        vm.simStatusFlags = SimStatusFlags(sim);
        vm.v = firmware;
        QStringList got;
        for (const mi::Pill& p : mi::cellularPills(vm)) got << p.label;
        QCOMPARE(got, labels);
    }

    void csq() {
        // The pairs sit on the edges of each step: 0 has no bar, 1 to 3 one, 4 to 7 two, 8 to 11
        // three and 12 to 15 four.
        const QList<QPair<int, int>> bars{{0, 0}, {1, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {11, 3}, {12, 4}, {15, 4}};
        for (const auto& [q, b] : bars) QCOMPARE(mi::csqBars(q), b);
        // Zero means an unknown signal and is not shown as 0%. Other values are a share of 15, so
        // 9 gives 60%.
        QCOMPARE(SimStatusFlags(0).csqLabel(), QStringLiteral("0/15 (Unknown)"));
        QCOMPARE(SimStatusFlags(15).csqLabel(), QStringLiteral("15/15 (100%)"));
        QCOMPARE(SimStatusFlags(9).csqLabel(), QStringLiteral("9/15 (60%)"));
    }

    void identityAndAddresses() {
        ModuleVM vm = gen1();
        // A name of spaces counts as blank, so the title falls back to pn, and once that is gone
        // to the name of the module type.
        vm.name = QStringLiteral("   ");
        vm.pn = QStringLiteral("K-200");
        QCOMPARE(mi::title(vm), QStringLiteral("K-200"));
        vm.pn.reset();
        QCOMPARE(mi::title(vm), QStringLiteral("KORA"));

        vm.localIp = QStringLiteral("10.0.0.5");
        // The same address as localIp, so it gets no row of its own; eip differs and is listed.
        vm.ip = QStringLiteral("10.0.0.5");
        vm.eip = QStringLiteral("10.0.0.9");
        vm.mac = QStringLiteral("AA:BB");
        QStringList keys;
        for (const mi::InfoRow& r : mi::addressRows(vm)) keys << r.key;
        // The braced list needs its own parentheses, as the macro would otherwise split its
        // arguments at the commas inside the braces.
        QCOMPARE(keys, (QStringList{"LocalIp", "EthernetIp", "Mac"}));
        // "(IP unset)" is a placeholder and counts as no address, so with eip and mac cleared no
        // row is left.
        vm.ip = QStringLiteral("(IP unset)");
        vm.eip.reset();
        vm.localIp = QStringLiteral("(IP unset)");
        vm.mac.reset();
        QVERIFY(mi::addressRows(vm).isEmpty());
    }

    void lastReset_data() {
        QTest::addColumn<int64_t>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << int64_t(0) << QString();
        QTest::newRow("watchdog") << int64_t(2) << QStringLiteral("Watchdog");
        QTest::newRow("stack overflow") << int64_t(5) << QStringLiteral("Stack overflow");
        QTest::newRow("6 is none") << int64_t(6) << QString();
        QTest::newRow("other") << int64_t(7) << QStringLiteral("Other");
    }
    void lastReset() {
        QFETCH(int64_t, bits);
        QFETCH(QString, text);
        ModuleVM vm = gen1();
        // The reset reason is three bits wide, at bits 28 to 30, right below the 0x80000000 fatal
        // flag of the alert rows. Values must stay within 0 to 7, since 8 would set that flag.
        vm.statusFlags = StatusFlags(bits << 28);
        // An absent reason is read as empty text, so the rows without one can use the same QString
        // column.
        QCOMPARE(mi::lastResetText(vm).value_or(QString()), text);
    }

    void report() {
        ModuleVM vm = reported(CloudPresence::disconnected);
        vm.mid = QStringLiteral("HV-1");
        vm.pn = QStringLiteral("K-200");
        vm.localIp = QStringLiteral("10.0.0.5");
        vm.v = QStringLiteral("4.50+1");
        vm.hv = 12;
        vm.uptime = 3600;
        // Both links are up but the reported presence is disconnected, so the two connection lines
        // differ.
        const QString text = mi::report(vm, mi::Links{true, true, kSince}, QStringLiteral("1.2.0+7"),
                                        kSince + std::chrono::seconds(2));
        // Unset fields keep their lines: MAC and device time print "N/A", and the missing signal
        // prints 0%. The values use the same forms as the page, with 12 as "1.2" and 3600 as "1h
        // 0m". The blank line before APP and the final line break are part of the match.
        QCOMPARE(text, QStringLiteral("Serial number: HV-1\nModel: K-200\nLocal IP: 10.0.0.5\nMAC: N/A\nWi-Fi: 0%\n"
                                      "Firmware version: 4.50+1\nHardware version: 1.2\nUptime: 1h 0m\n"
                                      "Device time: N/A\nLocal connection: connected\n"
                                      "Internet connection: Disconnected\n\nAPP: 1.2.0+7\n"));
    }
};
HALVO_TEST(TestModuleInfoRules)

#include "tst_module_info_rules.moc"
