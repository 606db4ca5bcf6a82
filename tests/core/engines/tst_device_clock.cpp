/*
 * Checks how a module's clock is judged from one reading: the module's epoch seconds, the time
 * they were sampled, its zone offset and the phone's current time. From these come an
 * availability, a drift with an accuracy, a zone comparison and the module's time now, in UTC and
 * as local wall clock. Availability is the gate: drift, accuracy and module time exist only for a
 * measured clock, while the zone is judged whenever an offset is known. A second group of tests
 * covers when a reading is old enough to be fetched again. The expected values depend on the
 * process running in the Tehran zone.
 */
#include "core/module/ModuleVM.h"
#include "core/schedule/DeviceClock.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <limits>

using namespace halvo;

// The module clock as judged from one reading. Tests run with TZ=Asia/Tehran (+03:30).
namespace {

// Fixed, so results do not depend on when the tests run. Sampling times in the tables are offsets
// from this instant, which is 15:30 on a Tehran wall clock.
const qint64 kPhoneNowUs = qint64{1717243200} * 1000000;  // 2024-06-01T12:00:00Z

// Keeps "no value" apart from 0. A reading of 0 means an unset clock, while a missing one means
// the module reported nothing.
std::optional<int64_t> optInt(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<int64_t>(v.toLongLong());
}
// The switch has no default, so a compiler can warn about a new enum value. Such a value would
// give an empty name, which matches no row of the availability column.
QString name(DeviceClockAvailability a) {
    switch (a) {
    case DeviceClockAvailability::unset: return QStringLiteral("unset");
    case DeviceClockAvailability::stale: return QStringLiteral("stale");
    case DeviceClockAvailability::measured: return QStringLiteral("measured");
    case DeviceClockAvailability::legacyOrUnknown: return QStringLiteral("legacyOrUnknown");
    }
    return {};
}
// No accuracy becomes an empty string, the same form the table uses for clocks that could not be
// measured.
QString name(std::optional<DeviceClockAccuracy> a) {
    if (!a) return {};
    switch (*a) {
    case DeviceClockAccuracy::healthy: return QStringLiteral("healthy");
    case DeviceClockAccuracy::fast: return QStringLiteral("fast");
    case DeviceClockAccuracy::slow: return QStringLiteral("slow");
    }
    return {};
}
QString name(DeviceClockTimezone z) {
    switch (z) {
    case DeviceClockTimezone::unknown: return QStringLiteral("unknown");
    case DeviceClockTimezone::same: return QStringLiteral("same");
    case DeviceClockTimezone::different: return QStringLiteral("different");
    }
    return {};
}
QString isoOrEmpty(const std::optional<Micros>& t) { return t ? ts::formatIso8601Utc(*t) : QString(); }

}  // namespace

class TestDeviceClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // sampledAgo is counted backwards from the phone's now, so a negative number puts the sampling
    // in the future. Empty text in the result columns stands for a value that must be absent.
    void fromSnapshot_data() {
        QTest::addColumn<QVariant>("offset");      // tz_off seconds, null: none
        QTest::addColumn<QVariant>("sampledAgo");  // µs before the phone's now, null: none
        QTest::addColumn<QVariant>("epoch");       // module reading, null: none
        QTest::addColumn<QString>("availability");
        QTest::addColumn<QString>("accuracy");
        QTest::addColumn<QString>("timezone");
        QTest::addColumn<QString>("deviceNow");
        QTest::addColumn<QString>("deviceLocalNow");
        const QVariant none;
        const QVariant tehran = 12600;
        // Paired with a sampledAgo of 10 s this reading has a drift of exactly 0; rows that add or
        // subtract 60 move the drift by that much.
        const qint64 sampled10s = kPhoneNowUs / 1000000 - 10;  // reading taken 10 s ago, in sync
        // The reading is 30 days old, far beyond the stale limit, but 0 is checked first and the
        // result is "unset".
        QTest::newRow("never set, old reading")
            << tehran << QVariant(qint64(86400) * 1000000 * 30) << QVariant(0) << "unset"
            << ""
            << "same"
            << ""
            << "";
        QTest::newRow("negative reading") << tehran << QVariant(qint64(0)) << QVariant(-5) << "unset"
                                          << ""
                                          << "same"
                                          << ""
                                          << "";
        // A reading of unknown age cannot be compared with the phone's time, so there is no drift.
        // The zone needs only the offset and is still judged.
        QTest::newRow("reading without sampling time") << tehran << none << QVariant(sampled10s) << "legacyOrUnknown"
                                                       << ""
                                                       << "same"
                                                       << ""
                                                       << "";
        QTest::newRow("sampling time without reading")
            << tehran << QVariant(qint64(10000000)) << none << "legacyOrUnknown"
            << ""
            << "same"
            << ""
            << "";
        // The local value is the UTC instant moved by the offset, 12:00 plus 12600 s giving 15:30.
        // The Z at its end comes from the formatter and does not mean UTC here.
        QTest::newRow("in sync, same zone")
            << tehran << QVariant(qint64(10000000)) << QVariant(sampled10s) << "measured"
            << "healthy"
            << "same"
            << "2024-06-01T12:00:00.000Z"
            << "2024-06-01T15:30:00.000Z";
        // 16200 s is +04:30, so the wall clock shows 16:30. A different zone does not count as
        // drift, and the accuracy stays healthy.
        QTest::newRow("module zone an hour ahead")
            << QVariant(16200) << QVariant(qint64(10000000)) << QVariant(sampled10s) << "measured"
            << "healthy"
            << "different"
            << "2024-06-01T12:00:00.000Z"
            << "2024-06-01T16:30:00.000Z";
        QTest::newRow("module zone behind UTC")
            << QVariant(-18000) << QVariant(qint64(10000000)) << QVariant(sampled10s) << "measured"
            << "healthy"
            << "different"
            << "2024-06-01T12:00:00.000Z"
            << "2024-06-01T07:00:00.000Z";
        // Drift and the UTC time need no offset, so both are present; only the wall clock is left
        // out.
        QTest::newRow("no offset: zone unknown, no wall clock")
            << none << QVariant(qint64(10000000)) << QVariant(sampled10s) << "measured"
            << "healthy"
            << "unknown"
            << "2024-06-01T12:00:00.000Z"
            << "";
        // The limit of 600 s is inclusive, and the next row exceeds it by one microsecond. Age is
        // therefore compared in microseconds, not in whole seconds.
        QTest::newRow("exactly 600 s old is still measured")
            << tehran << QVariant(qint64(600000000)) << QVariant(kPhoneNowUs / 1000000 - 600) << "measured"
            << "healthy"
            << "same"
            << "2024-06-01T12:00:00.000Z"
            << "2024-06-01T15:30:00.000Z";
        QTest::newRow("600.000001 s old is stale")
            << tehran << QVariant(qint64(600000001)) << QVariant(kPhoneNowUs / 1000000 - 600) << "stale"
            << ""
            << "same"
            << ""
            << "";
        // Age is the distance in either direction, so a sampling time too far ahead is rejected
        // like one too far back.
        QTest::newRow("sampled 601 s in the future is stale")
            << tehran << QVariant(qint64(-601000000)) << QVariant(kPhoneNowUs / 1000000 + 601) << "stale"
            << ""
            << "same"
            << ""
            << "";
        // The reading is whole seconds; the sampling time carries the fraction.
        QTest::newRow("60 s ahead is fast")
            << tehran << QVariant(qint64(10000000)) << QVariant(sampled10s + 60) << "measured"
            << "fast"
            << "same"
            << "2024-06-01T12:01:00.000Z"
            << "2024-06-01T15:31:00.000Z";
        // Sampled 9.999999 s ago with a reading 50 s past the phone's now, which gives a drift of
        // 59.999999 s. That is one microsecond short of the limit for "fast", so rounding the
        // drift to seconds would break this row.
        QTest::newRow("59.999999 s ahead is healthy")
            << tehran << QVariant(qint64(9999999)) << QVariant(sampled10s + 60) << "measured"
            << "healthy"
            << "same"
            << "2024-06-01T12:00:59.999999Z"
            << "2024-06-01T15:30:59.999999Z";
        // A drift of exactly -60 s already counts as slow, just as exactly 60 s ahead counts as
        // fast.
        QTest::newRow("60 s behind is slow")
            << tehran << QVariant(qint64(10000000)) << QVariant(sampled10s - 60) << "measured"
            << "slow"
            << "same"
            << "2024-06-01T11:59:00.000Z"
            << "2024-06-01T15:29:00.000Z";
        // This many seconds does not fit in 64 bits once converted to microseconds. The reading is
        // treated as unusable, not wrapped around into some false time.
        QTest::newRow("reading beyond any instant")
            << tehran << QVariant(qint64(10000000)) << QVariant(std::numeric_limits<qint64>::max()) << "legacyOrUnknown"
            << ""
            << "same"
            << ""
            << "";
        // The clock itself is fine, so it stays measured and healthy. Only the wall clock, which
        // would need this offset added, is dropped.
        QTest::newRow("offset beyond any instant: no wall clock")
            << QVariant(std::numeric_limits<qint64>::min()) << QVariant(qint64(10000000)) << QVariant(sampled10s)
            << "measured"
            << "healthy"
            << "different"
            << "2024-06-01T12:00:00.000Z"
            << "";
    }
    void fromSnapshot() {
        QFETCH(QVariant, offset);
        QFETCH(QVariant, sampledAgo);
        QFETCH(QVariant, epoch);
        QFETCH(QString, availability);
        QFETCH(QString, accuracy);
        QFETCH(QString, timezone);
        QFETCH(QString, deviceNow);
        QFETCH(QString, deviceLocalNow);
        const Micros now = ts::fromEpochMicros(kPhoneNowUs);
        std::optional<Micros> sampled;
        if (!sampledAgo.isNull()) sampled = ts::fromEpochMicros(kPhoneNowUs - sampledAgo.toLongLong());
        const DeviceClock c = DeviceClock::fromSnapshot(optInt(offset), now, sampled, optInt(epoch));
        QCOMPARE(name(c.availability), availability);
        QCOMPARE(name(c.accuracy), accuracy);
        QCOMPARE(name(c.timezone), timezone);
        QCOMPARE(isoOrEmpty(c.deviceNow), deviceNow);
        QCOMPARE(isoOrEmpty(c.deviceLocalNow), deviceLocalNow);
        // Every result carries what it was built from.
        QCOMPARE(c.phoneOffset.count(), 12600);
        QCOMPARE(c.deviceEpochSeconds, optInt(epoch));
        QCOMPARE(c.sampledAt, sampled);
        // The offset is kept whenever one was given, even the extreme one that yields no wall
        // clock.
        QCOMPARE(c.deviceOffset.has_value(), !offset.isNull());
        if (c.availability == DeviceClockAvailability::measured) {
            QVERIFY(c.drift);
            // Drift is the reading in microseconds minus the sampling time, and is positive when
            // the module is ahead. For a reading 50 s past now taken 10 s before now it is
            // 60000000.
            QCOMPARE(c.drift->count(), epoch.toLongLong() * 1000000 - ts::toEpochMicros(*sampled));
        } else {
            // Values that would rest on an unusable reading must be absent, so that no caller can
            // show a time for a clock that was not measured.
            QVERIFY(!c.drift && !c.deviceNow && !c.accuracy);
        }
    }

    // The distance between these two instants does not fit in a signed 64-bit number, and plain
    // subtraction would overflow. Both functions must still find them far apart. The reading of 1
    // is positive, so it does not count as unset.
    void instantsFarApart() {
        const Micros earliest = ts::fromEpochMicros(std::numeric_limits<int64_t>::min() + 1);
        const Micros latest = ts::fromEpochMicros(std::numeric_limits<int64_t>::max() - 1);
        QVERIFY(shouldAutomaticallyRefreshDeviceClock(latest, earliest, 1));
        QCOMPARE(DeviceClock::fromSnapshot(0, latest, earliest, 1).availability, DeviceClockAvailability::stale);
    }

    void fromModuleRecords() {
        const Micros now = ts::fromEpochMicros(kPhoneNowUs);
        ConfigM config;
        config.timezoneOffsetSeconds = 16200;
        StateM state;
        state.time = kPhoneNowUs / 1000000 + 90;  // 90 s ahead, read 10 s ago
        state.uat = ts::fromEpochMicros(kPhoneNowUs - 10000000);
        const DeviceClock c = DeviceClock::forModule(&config, &state, now);
        QCOMPARE(c.availability, DeviceClockAvailability::measured);
        QCOMPARE(c.accuracy, std::optional<DeviceClockAccuracy>(DeviceClockAccuracy::fast));
        QCOMPARE(c.timezone, DeviceClockTimezone::different);
        // The reading is 90 s past now but was taken 10 s before it, so the drift is 100 s. The
        // module's time is then 12:01:40 UTC, and adding +04:30 gives 16:31:40.
        QCOMPARE(isoOrEmpty(c.deviceLocalNow), QStringLiteral("2024-06-01T16:31:40.000Z"));
        // The view model holds the same three inputs under its own field names and must lead to
        // the same judgement as the two records.
        ModuleVM vm;
        vm.tz_off = 16200;
        vm.time = state.time;
        vm.uat = state.uat;
        const DeviceClock fromVm = scheduleClockForModule(vm, now);
        QCOMPARE(fromVm.deviceLocalNow, c.deviceLocalNow);
        QCOMPARE(fromVm.accuracy, c.accuracy);
        // Without records: nothing reported, zone unknown.
        const DeviceClock none = DeviceClock::forModule(nullptr, nullptr, now);
        QCOMPARE(none.availability, DeviceClockAvailability::legacyOrUnknown);
        QCOMPARE(none.timezone, DeviceClockTimezone::unknown);
    }

    void phoneOffsetFollowsThisComputersZone() {
        // Tehran dropped its summer time in 2022: +04:30 in June 2021, +03:30 after.
        const Micros june2021 = ts::fromEpochMicros(int64_t{1622548800} * 1000000);
        // The phone's offset is looked up for the instant passed as now, not for the day the test
        // runs. In June 2021 that is 16200 s, so a module at 12600 s counts as being in a
        // different zone.
        const DeviceClock c = DeviceClock::fromSnapshot(12600, june2021, june2021, 1622548800);
        QCOMPARE(c.phoneOffset.count(), 16200);
        QCOMPARE(c.timezone, DeviceClockTimezone::different);
    }

    // A reading is due for a refresh at 480 s, before it goes stale after 600 s, which leaves two
    // minutes to fetch a new one while the old one still counts as measured.
    void automaticRefresh_data() {
        QTest::addColumn<QVariant>("sampledAgo");  // seconds, null: none
        QTest::addColumn<QVariant>("epoch");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("no state yet") << QVariant() << QVariant() << true;
        // The sampling time decides here: without it a refresh is due even though a reading is
        // present.
        QTest::newRow("no state yet, reading given") << QVariant() << QVariant(1700000000) << true;
        // An unset clock asks for no refresh although its sampling is 5000 s old, and a clock that
        // is not reported behaves the same way.
        QTest::newRow("clock unset") << QVariant(5000) << QVariant(0) << false;
        QTest::newRow("clock not reported") << QVariant(5000) << QVariant() << false;
        QTest::newRow("479 s") << QVariant(479) << QVariant(1700000000) << false;
        QTest::newRow("480 s") << QVariant(480) << QVariant(1700000000) << true;
        // The distance counts in both directions, as for the stale limit, and exactly 480 s is
        // already enough.
        QTest::newRow("480 s in the future") << QVariant(-480) << QVariant(1700000000) << true;
    }
    void automaticRefresh() {
        QFETCH(QVariant, sampledAgo);
        QFETCH(QVariant, epoch);
        QFETCH(bool, refresh);
        std::optional<Micros> sampled;
        if (!sampledAgo.isNull()) sampled = ts::fromEpochMicros(kPhoneNowUs - sampledAgo.toLongLong() * 1000000);
        QCOMPARE(shouldAutomaticallyRefreshDeviceClock(ts::fromEpochMicros(kPhoneNowUs), sampled, optInt(epoch)),
                 refresh);
    }
};
HALVO_TEST(TestDeviceClock)
#include "tst_device_clock.moc"
