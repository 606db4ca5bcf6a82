/*
 * Checks two calculations against tables of rows: the next run of a schedule as seen through a
 * module's clock, and the days, hours and minutes left until a periodic schedule's next run. For
 * the first, scheduleFrom and clockAt turn a row's JSON, wall time, offset and drift into a
 * ScheduleM and a DeviceClock; both must get the same offset, or they disagree on what a wall time
 * means. The result is then compared in three forms: unix seconds, the module's wall clock and
 * this computer's time. Unusable clocks have a separate test, since clockAt builds only fresh,
 * complete readings. No state is kept between rows.
 */
#include "core/schedule/ScheduleNextRun.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <limits>

using namespace halvo;

// Next runs on the module's clock. Each row gives the module's wall clock "now", its UTC
// offset and how far its clock is off (drift); the fixture builds the reading from them, so
// the expected run is written as the module's own wall-clock time. Tests run in
// Asia/Tehran (+03:30): a module at +05:30 is ahead of this computer, one at −05:00 behind.
namespace {

// The added Z makes the parser read the wall time as if it were UTC, so the result counts
// wall-clock seconds and is not an instant. Callers subtract the offset to get unix seconds:
// 2024-06-01T10:00:00 gives 1717236000, and less 12600 that is 1717223400, or 06:30 UTC.
int64_t wallSeconds(const QString& isoWall) {
    const std::optional<Micros> t = ts::parseIso8601(isoWall + u'Z');
    Q_ASSERT(t);
    return ts::toEpochMicros(*t) / 1000000;
}

// Rows hold the state as text, so a failed comparison prints a readable name.
QString stateName(ScheduleNextRunState s) {
    switch (s) {
    case ScheduleNextRunState::scheduled: return QStringLiteral("scheduled");
    case ScheduleNextRunState::conditional: return QStringLiteral("conditional");
    case ScheduleNextRunState::paused: return QStringLiteral("paused");
    case ScheduleNextRunState::unavailable: return QStringLiteral("unavailable");
    case ScheduleNextRunState::incomplete: return QStringLiteral("incomplete");
    case ScheduleNextRunState::neverEligible: return QStringLiteral("neverEligible");
    }
    // Reached only by a value outside the enumerators; the empty text then matches no row.
    return {};
}

// A measured clock whose module wall clock reads `wall` now; the reading was taken 30 s ago.
DeviceClock clockAt(const QString& wall, int64_t offset, int64_t drift) {
    // Drift is the module's clock minus this computer's, so a fast module has a positive drift.
    // For wall 09:00 at +03:30 with drift 120, deviceNow is 1717219800, the reading is 1717219770,
    // and this computer's clock showed 1717219650 when it was taken.
    const int64_t deviceNow = wallSeconds(wall) - offset;
    const int64_t epoch = deviceNow - 30;
    // Both computer times are the module times less the drift. The 30 s between them must equal
    // the age of the reading, or the module's "now" would no longer come out as `wall`.
    const Micros sampled = ts::fromEpochMicros((epoch - drift) * 1000000);
    const Micros phoneNow = ts::fromEpochMicros((epoch - drift + 30) * 1000000);
    return DeviceClock::fromSnapshot(offset, phoneNow, sampled, epoch);
}

// Takes the map by value because the marker is replaced in place. This has to happen before
// parsing, as FE(...) is not JSON.
ScheduleM scheduleFrom(QString map, int64_t offset) {
    // "FE(<wall time>)" stands for the module unix seconds of that module wall-clock time.
    const int at = map.indexOf(QStringLiteral("FE("));
    // One marker at most is replaced; a map without one goes to the parser as it is.
    if (at >= 0) {
        const int end = map.indexOf(u')', at);
        // The 3 skips the letters and bracket of "FE(", leaving just the wall time.
        const QString wall = map.mid(at + 3, end - at - 3);
        // The +1 takes the closing bracket out too. FE(2024-06-01T08:00:00) at offset 12600
        // becomes 1717216200.
        map.replace(at, end - at + 1, QString::number(wallSeconds(wall) - offset));
    }
    const std::optional<Json> j = parseJson(map.toUtf8());
    Q_ASSERT(j);
    return ScheduleM::fromMap(*j);
}

}  // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its table.
class TestNextRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In these maps wd is a weekday mask from Saturday (bit 0) to Friday (bit 6), ss and es are
    // minutes of the module's day (600 is 10:00), per is a period in seconds and fe the first run
    // in unix seconds.
    void nextRun_data() {
        // Values are streamed in column order and must have exactly the column's type, hence the
        // qint64(0) in the rows. An empty runWall means that no run is expected.
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("wallNow");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("drift");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("runWall");  // the module's wall clock at the run

        const qint64 tehran = 12600;
        // Weekly. 2024-06-01 is a Saturday (bit 0).
        QTest::newRow("weekly: start equal to now runs now")
            << R"({"e":true,"t":1,"wd":1,"ss":[600]})"
            << "2024-06-01T10:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T10:00:00";
        // The start has passed by one second and Saturday is the only day in the mask, so the
        // search must go on to the same weekday a week later, beyond the six days in between.
        QTest::newRow("weekly: a second late waits a week")
            << R"({"e":true,"t":1,"wd":1,"ss":[600]})"
            << "2024-06-01T10:00:01" << tehran << qint64(0) << "scheduled"
            << "2024-06-08T10:00:00";
        // 900 is 15:00 and 300 is 05:00. Taking the starts in list order would give 15:00 and miss
        // the earlier run.
        QTest::newRow("weekly: starts tried in ascending order")
            << R"({"e":true,"t":1,"wd":127,"ss":[900,300]})"
            << "2024-06-01T04:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T05:00:00";
        // Two ends against one start would make a periodic schedule incomplete; a weekly one does
        // not look at them.
        QTest::newRow("weekly: ends are ignored") << R"({"e":true,"t":1,"wd":127,"ss":[600],"es":[0,1439]})"
                                                  << "2024-06-01T04:00:00" << tehran << qint64(0) << "scheduled"
                                                  << "2024-06-01T10:00:00";
        // At the run it is still Friday 20:40 in UTC, so a weekday taken from UTC would not match
        // the Saturday bit.
        QTest::newRow("weekly: Friday night to Saturday in the module's zone")
            << R"({"e":true,"t":1,"wd":1,"ss":[10]})"
            << "2024-05-31T23:50:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T00:10:00";
        // The run at 00:30 on Sunday is 22:30 on Saturday in Tehran. Using this computer's zone
        // for the weekday would miss it.
        QTest::newRow("weekly: module zone ahead of this computer")
            << R"({"e":true,"t":1,"wd":2,"ss":[30]})"
            << "2024-06-01T23:59:00" << qint64(19800) << qint64(0) << "scheduled"
            << "2024-06-02T00:30:00";
        // Saturday 20:00 at −05:00 is already Sunday 01:00 in UTC, past minute 30. Working in UTC
        // would put the run a week late.
        QTest::newRow("weekly: module zone behind UTC")
            << R"({"e":true,"t":1,"wd":2,"ss":[30]})"
            << "2024-06-01T20:00:00" << qint64(-18000) << qint64(0) << "scheduled"
            << "2024-06-02T00:30:00";
        QTest::newRow("weekly: year end")  // 2025-01-01 is a Wednesday (bit 4)
            << R"({"e":true,"t":1,"wd":16,"ss":[0]})"
            << "2024-12-31T23:59:30" << tehran << qint64(0) << "scheduled"
            << "2025-01-01T00:00:00";
        QTest::newRow("weekly: leap day")  // 2024-02-29 is a Thursday (bit 5)
            << R"({"e":true,"t":1,"wd":32,"ss":[60]})"
            << "2024-02-28T12:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-02-29T01:00:00";
        QTest::newRow("weekly: no leap day in 2023")  // 2023-03-01 is a Wednesday
            << R"({"e":true,"t":1,"wd":16,"ss":[60]})"
            << "2023-02-28T12:00:00" << tehran << qint64(0) << "scheduled"
            << "2023-03-01T01:00:00";
        QTest::newRow("weekly: month end of a 30-day month")
            << R"({"e":true,"t":1,"wd":127,"ss":[0]})"
            << "2024-04-30T22:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-05-01T00:00:00";
        // Drift does not move the run on the module's clock; it moves only phoneRunTime, here to
        // 09:58 as this computer shows it in the module's zone.
        QTest::newRow("weekly: module clock 120 s fast")
            << R"({"e":true,"t":1,"wd":1,"ss":[600]})"
            << "2024-06-01T09:00:00" << tehran << qint64(120) << "scheduled"
            << "2024-06-01T10:00:00";
        // With a slow module the shift goes the other way: this computer shows 10:05 when the
        // module reaches 10:00.
        QTest::newRow("weekly: module clock 5 min slow")
            << R"({"e":true,"t":1,"wd":1,"ss":[600]})"
            << "2024-06-01T09:00:00" << tehran << qint64(-300) << "scheduled"
            << "2024-06-01T10:00:00";
        // Conditions change the state only. The run time is still worked out and returned.
        QTest::newRow("weekly: with sensor conditions")
            << R"({"e":true,"t":1,"wd":1,"ss":[600],"ifs":[{"t":20,"i":1,"v":20.0,"c":1}]})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "conditional"
            << "2024-06-01T10:00:00";
        // 128 is bit 7, which stands for no weekday. The mask is not zero, so the schedule counts
        // as complete but can never run, unlike the zero mask in the next row.
        QTest::newRow("weekly: no weekday bit below 7")
            << R"({"e":true,"t":1,"wd":128,"ss":[600]})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "neverEligible"
            << "";
        QTest::newRow("weekly: no weekdays") << R"({"e":true,"t":1,"wd":0,"ss":[600]})"
                                             << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                             << "";
        QTest::newRow("weekly: no starts") << R"({"e":true,"t":1,"wd":1})"
                                           << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                           << "";
        // Starts go from 0 to 1439; 1440 would already be the next day.
        QTest::newRow("weekly: start 1440") << R"({"e":true,"t":1,"wd":1,"ss":[1440]})"
                                            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                            << "";

        // Periodic.
        QTest::newRow("periodic: first run 100 s ago") << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T09:58:20)})"
                                                       << "2024-06-01T10:00:00" << tehran << qint64(0) << "scheduled"
                                                       << "2024-06-01T10:58:20";
        // The first run itself is the answer. Counting back by whole periods to an earlier time
        // would be wrong.
        QTest::newRow("periodic: first run in the future")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-03T07:00:00)})"
            << "2024-06-01T10:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-03T07:00:00";
        // Two full periods have passed, 7200 / 3600, with no remainder, so the run at this very
        // second still counts. calcIntervalDiffs treats this case differently.
        QTest::newRow("periodic: now is exactly a run") << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T08:00:00)})"
                                                        << "2024-06-01T10:00:00" << tehran << qint64(0) << "scheduled"
                                                        << "2024-06-01T10:00:00";
        // A period of one day lands on minute 300 each time, and the window covers 360 to 419. The
        // calculation has to recognise that no later run will fit instead of searching on.
        QTest::newRow("periodic: daily at 05:00 never inside 06:00-07:00")
            << R"({"e":true,"t":2,"per":86400,"fe":FE(2024-05-01T05:00:00),"ss":[360],"es":[420]})"
            << "2024-06-01T10:00:00" << tehran << qint64(0) << "neverEligible"
            << "";
        // Runs fall at 00:00, 01:30, 03:00, 04:30 and 06:00. The fourth period ends at 21600 s,
        // minute 360, which shows that a window's start is inclusive.
        QTest::newRow("periodic: 90 min period reaches the window")
            << R"({"e":true,"t":2,"per":5400,"fe":FE(2024-06-01T00:00:00),"ss":[360],"es":[420]})"
            << "2024-06-01T00:00:30" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T06:00:00";
        // The run at 06:00 is minute 360, the end of the first window, and is left out. The next
        // one that fits is 10:00, minute 600, in the one-minute window from 600 to 601.
        QTest::newRow("periodic: window end is exclusive")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T00:00:00),"ss":[300,600],"es":[360,601]})"
            << "2024-06-01T05:30:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T10:00:00";
        // An end may be 1440, although a start may not. The run at midnight is second 0 of the
        // next day and falls in that day's window.
        QTest::newRow("periodic: window over the whole day")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T00:00:00),"ss":[0],"es":[1440]})"
            << "2024-06-01T23:30:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-02T00:00:00";
        QTest::newRow("periodic: no windows runs any time")
            << R"({"e":true,"t":2,"per":7,"fe":FE(2024-06-01T00:00:00)})"
            << "2024-06-01T00:00:01" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T00:00:07";
        // 10:00 is 36000 s after the first run. 5142 periods make 35994 s, still before the
        // window, and 5143 make 36001 s, so the run is at 10:00:01.
        QTest::newRow("periodic: 7 s period into a one-minute window")
            << R"({"e":true,"t":2,"per":7,"fe":FE(2024-06-01T00:00:00),"ss":[600],"es":[601]})"
            << "2024-06-01T00:00:01" << tehran << qint64(0) << "scheduled"
            << "2024-06-01T10:00:01";
        // 23:00 here is 04:00 UTC on the next day, so the window must be tested against the
        // module's minute of day.
        QTest::newRow("periodic: module zone behind UTC, window before local midnight")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T00:00:00),"ss":[1380],"es":[1440]})"
            << "2024-06-01T20:10:00" << qint64(-18000) << qint64(0) << "scheduled"
            << "2024-06-01T23:00:00";
        // A module clock just past 1970 in a zone behind UTC: its wall clock lies before 1970,
        // so the day and second of day need floored division.
        QTest::newRow("periodic: wall clock before 1970")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(1969-12-31T19:00:00),"ss":[1200],"es":[1260]})"
            << "1969-12-31T19:01:40" << qint64(-18000) << qint64(0) << "scheduled"
            << "1969-12-31T20:00:00";
        // The unix time is 100 s and the wall time −17900 s. Floored division gives day −1 and
        // second 68500, which is Wednesday 19:01:40; truncation would give day 0, a Thursday.
        QTest::newRow("weekly: wall clock before 1970")  // a Wednesday (bit 4)
            << R"({"e":true,"t":1,"wd":16,"ss":[1200]})"
            << "1969-12-31T19:01:40" << qint64(-18000) << qint64(0) << "scheduled"
            << "1969-12-31T20:00:00";
        // Periods are counted on the module's clock, so a fast clock still gives 10:00 there and
        // 120 s less on this computer.
        QTest::newRow("periodic: module clock 120 s fast")
            << R"({"e":true,"t":2,"per":3600,"fe":FE(2024-06-01T00:00:00)})"
            << "2024-06-01T09:30:00" << qint64(19800) << qint64(120) << "scheduled"
            << "2024-06-01T10:00:00";
        QTest::newRow("periodic: leap day") << R"({"e":true,"t":2,"per":86400,"fe":FE(2024-02-27T08:00:00)})"
                                            << "2024-02-28T09:00:00" << tehran << qint64(0) << "scheduled"
                                            << "2024-02-29T08:00:00";
        QTest::newRow("periodic: start 1440") << R"({"e":true,"t":2,"per":60,"fe":0,"ss":[1440],"es":[1440]})"
                                              << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                              << "";
        QTest::newRow("periodic: end 0") << R"({"e":true,"t":2,"per":60,"fe":0,"ss":[0],"es":[0]})"
                                         << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                         << "";
        // With an exclusive end, a window from 600 to 600 holds no minute. It is treated as a
        // faulty schedule, not as one that never runs.
        QTest::newRow("periodic: empty window") << R"({"e":true,"t":2,"per":60,"fe":0,"ss":[600],"es":[600]})"
                                                << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                                << "";
        // Starts and ends pair up by position, so the start at 700 has no end.
        QTest::newRow("periodic: windows of unequal counts")
            << R"({"e":true,"t":2,"per":60,"fe":0,"ss":[600,700],"es":[650]})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
            << "";
        // The period is a divisor when whole periods are counted, so zero has to be turned away
        // before that step.
        QTest::newRow("periodic: period 0") << R"({"e":true,"t":2,"per":0,"fe":0})"
                                            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                            << "";
        QTest::newRow("periodic: negative period") << R"({"e":true,"t":2,"per":-60,"fe":0})"
                                                   << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                                   << "";
        QTest::newRow("periodic: no first run") << R"({"e":true,"t":2,"per":60})"
                                                << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                                << "";

        // Far ends: no overflow, no run that an instant cannot hold.
        QTest::newRow("periodic: first run at the end of int64")
            << R"({"e":true,"t":2,"per":3600,"fe":9223372036854775000})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
            << "";
        // Here now minus the first run is already larger than int64 can hold, so the range must be
        // checked before subtracting.
        QTest::newRow("periodic: first run at the start of int64")
            << R"({"e":true,"t":2,"per":1,"fe":-9223372036854775807})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
            << "";
        // The first run has passed, and adding one period to it would overflow.
        QTest::newRow("periodic: period of int64 max")
            << R"({"e":true,"t":2,"per":9223372036854775807,"fe":FE(2024-06-01T08:00:00)})"
            << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
            << "";
        // −1 sets the seven weekday bits and also the higher ones, which are ignored. Saturday's
        // start is an hour past, so Sunday's is next.
        QTest::newRow("weekly: every bit of the mask set")
            << R"({"e":true,"t":1,"wd":-1,"ss":[600]})"
            << "2024-06-01T11:00:00" << tehran << qint64(0) << "scheduled"
            << "2024-06-02T10:00:00";

        // Before the clock is looked at.
        QTest::newRow("disabled") << R"({"e":false,"t":1,"wd":1,"ss":[600]})"
                                  << "2024-06-01T09:00:00" << tehran << qint64(0) << "paused"
                                  << "";
        // A missing flag reads as disabled, so a partial map does not show a run.
        QTest::newRow("enabled flag absent") << R"({"t":1,"wd":1,"ss":[600]})"
                                             << "2024-06-01T09:00:00" << tehran << qint64(0) << "paused"
                                             << "";
        QTest::newRow("undefined type") << R"({"e":true,"t":0,"wd":1,"ss":[600]})"
                                        << "2024-06-01T09:00:00" << tehran << qint64(0) << "incomplete"
                                        << "";
    }
    void nextRun() {
        QFETCH(QString, schedule);
        QFETCH(QString, wallNow);
        QFETCH(qint64, offset);
        QFETCH(qint64, drift);
        QFETCH(QString, state);
        QFETCH(QString, runWall);
        const ScheduleNextRun r =
            calculateScheduleNextRun(scheduleFrom(schedule, offset), clockAt(wallNow, offset, drift));
        // The state comes first, so a wrong branch is reported by name before its times are
        // compared.
        QCOMPARE(stateName(r.state), state);
        // QCOMPARE leaves the function on failure, so the optionals below are read only when a run
        // exists.
        QCOMPARE(r.hasRun(), !runWall.isEmpty());
        if (runWall.isEmpty()) {
            // The three times are set or empty together; a state without a run must not carry one
            // of them.
            QVERIFY(!r.runEpochSeconds && !r.deviceLocalRunTime && !r.phoneRunTime);
            return;
        }
        const int64_t wall = wallSeconds(runWall);
        // For the 10:00 row with drift 120 this is 1717223400, and the last check below expects
        // 1717223280 s on this computer.
        QCOMPARE(*r.runEpochSeconds, wall - offset);
        // deviceLocalRunTime carries wall-clock digits in a Micros, so formatting it as UTC prints
        // the module's local time. It must not be used as an instant.
        QCOMPARE(ts::formatIso8601Utc(*r.deviceLocalRunTime), runWall + QStringLiteral(".000Z"));
        // This computer reaches the run `drift` seconds before the module's clock shows it.
        QCOMPARE(ts::toEpochMicros(*r.phoneRunTime), (wall - offset - drift) * 1000000);
    }

    // The numbers are positions in the clocks array of the test, so the order here and there must
    // stay the same.
    void clockThatCannotBeUsed_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("stale") << 0;
        QTest::newRow("never reported") << 1;
        QTest::newRow("measured without offset") << 2;
        QTest::newRow("unset") << 3;
    }
    void clockThatCannotBeUsed() {
        QFETCH(int, which);
        const Micros now = ts::fromEpochMicros(int64_t{1717243200} * 1000000);
        // The first clock's reading is 700 s old, against the 30 s that clockAt uses. It is
        // complete otherwise, so age alone makes it unusable.
        const Micros old = ts::fromEpochMicros(int64_t{1717243200 - 700} * 1000000);
        const DeviceClock clocks[] = {
            DeviceClock::fromSnapshot(12600, now, old, 1717243200 - 700),
            DeviceClock::fromSnapshot(12600, now, std::nullopt, std::nullopt),
            DeviceClock::fromSnapshot(std::nullopt, now, now, 1717243200),
            DeviceClock::fromSnapshot(12600, now, now, 0),
        };
        // Both schedules are enabled and complete, so the unavailable state can come only from the
        // clock.
        const ScheduleM weekly = scheduleFrom(QStringLiteral(R"({"e":true,"t":1,"wd":127,"ss":[600]})"), 0);
        const ScheduleM periodic = scheduleFrom(QStringLiteral(R"({"e":true,"t":2,"per":60,"fe":0})"), 0);
        QCOMPARE(calculateScheduleNextRun(weekly, clocks[which]).state, ScheduleNextRunState::unavailable);
        QCOMPARE(calculateScheduleNextRun(periodic, clocks[which]).state, ScheduleNextRunState::unavailable);
        // A disabled schedule is paused whatever the clock.
        ScheduleM off = weekly;
        // Changes a copy. The result must be paused and not unavailable, which fixes the order of
        // the checks: enabled first, then the clock.
        off.enabled = false;
        QCOMPARE(calculateScheduleNextRun(off, clocks[which]).state, ScheduleNextRunState::paused);
    }

    // The three numbers are whole days, hours and minutes until the next periodic run, with
    // leftover seconds dropped. Cases without a usable next run give three zeros.
    void intervalDiffs_data() {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<qint64>("nowUs");
        QTest::addColumn<QList<qint64>>("diffs");
        const qint64 first = 1717200000;  // module seconds; the phone clock alone counts here
        QTest::newRow("weekly") << R"({"t":1,"wd":1,"ss":[600]})" << first * 1000000 << QList<qint64>{0, 0, 0};
        // 93839 s is 86400 + 7200 + 180 + 59, hence 1, 2 and 3 with the 59 s dropped.
        QTest::newRow("1 d 2 h 3 min 59 s away") << QStringLiteral(R"({"t":2,"per":604800,"fe":%1})").arg(first)
                                                 << (first - 93839) * 1000000 << QList<qint64>{1, 2, 3};
        // Two periods have passed exactly, and the answer is the run an hour later, whereas
        // calculateScheduleNextRun returns the current second.
        QTest::newRow("a run exactly now is not next") << QStringLiteral(R"({"t":2,"per":3600,"fe":%1})").arg(first)
                                                       << (first + 7200) * 1000000 << QList<qint64>{0, 1, 0};
        // Half a second is left, which is zero minutes. Rounding now up to a whole second would
        // put it on the run and give one hour.
        QTest::newRow("fraction of a second before a run")
            << QStringLiteral(R"({"t":2,"per":3600,"fe":%1})").arg(first) << (first + 3600) * 1000000 - 500000
            << QList<qint64>{0, 0, 0};
        // 3599.5 s are left, so the minutes are 59 and the hours 0.
        QTest::newRow("fraction past a run") << QStringLiteral(R"({"t":2,"per":3600,"fe":%1})").arg(first)
                                             << (first + 3600) * 1000000 + 500000 << QList<qint64>{0, 0, 59};
        QTest::newRow("no first run") << R"({"t":2,"per":3600})" << first * 1000000 << QList<qint64>{0, 0, 0};
        QTest::newRow("period 0") << QStringLiteral(R"({"t":2,"per":0,"fe":%1})").arg(first) << first * 1000000
                                  << QList<qint64>{0, 0, 0};
        // 1 plus the largest int64 does not fit, so the sum must be checked before it is used.
        QTest::newRow("next run beyond int64")
            << R"({"t":2,"per":9223372036854775807,"fe":1})" << first * 1000000 << QList<qint64>{0, 0, 0};
    }
    void intervalDiffs() {
        QFETCH(QString, schedule);
        QFETCH(qint64, nowUs);
        QFETCH(QList<qint64>, diffs);
        // Needs only the computer's time and no DeviceClock. The rows have no enabled flag, which
        // reads as disabled, and still get their differences.
        const std::array<int64_t, 3> d = calcIntervalDiffs(scheduleFrom(schedule, 0), ts::fromEpochMicros(nowUs));
        // The outer brackets keep the commas in the braces from being taken as separate macro
        // arguments.
        QCOMPARE((QList<qint64>{d[0], d[1], d[2]}), diffs);
    }
};
HALVO_TEST(TestNextRun)
#include "tst_next_run.moc"
