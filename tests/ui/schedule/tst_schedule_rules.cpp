// The schedule screens' rules apart from widgets: ids and limits per generation, the
// clock-read gate, the period's display and bound, the editor's edits of its copy and
// save checks, and the timeline's clock labels.
#include "core/schedule/ScheduleEditing.h"
#include "support/TestRegistry.h"
#include "ui/schedule/SchedulePickers.h"

#include <QTest>
#include <QTimeZone>

using namespace halvo;
using namespace halvo::schedule;

// Tests the functions behind the schedule editor directly, with no window or widget. Many cases
// are tables: a slot ending in _data lists rows of input and expected result, and the slot of the
// same name runs once per row. The editing functions change the ScheduleM they are given, so those
// cases build a small schedule, edit it and read its lists back as joined text. Each case makes
// its own objects, so slots do not depend on one another's order. Declaring the two enums as
// metatypes lets them travel through the tables as columns.
Q_DECLARE_METATYPE(halvo::schedule::PeriodDisplayUnit)
Q_DECLARE_METATYPE(halvo::schedule::SaveProblem)

namespace {

// Sets nothing but the id. The id search and the limit look at ids and list length, so the other
// fields can stay at their defaults.
QList<ScheduleM> withIds(const QList<int64_t>& ids) {
    QList<ScheduleM> out;
    for (int64_t id : ids) {
        ScheduleM s;
        s.id = id;
        out << s;
    }
    return out;
}

// An empty list gives an empty string, so two empty lists joined by a bar read "|" in the expected
// columns.
QString listText(const QList<int64_t>& l) {
    QStringList t;
    for (int64_t v : l) t << QString::number(v);
    return t.join(u',');
}

// Fills in a complete zone list, since a new ScheduleM may hold none. Zones differ only in their
// first field; the other three values are the same filler throughout.
ScheduleM zonesOf(const QList<int64_t>& sids) {
    ScheduleM s;
    QList<ZoneM> z;
    for (int64_t sid : sids) z.append(ZoneM{sid, 60, 0, 1});
    s.zones = z;
    return s;
}

// Dereferences the zones unchecked, so the schedule must already carry a list, as one from zonesOf
// does.
QString zoneOrder(const ScheduleM& s) {
    QList<int64_t> ids;
    for (const ZoneM& z : *s.zones) ids << z.subNodeId;
    return listText(ids);
}

}  // namespace

class ScheduleRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix two numbering schemes. Generation 1 counts ids from 1 and is full at six
    // schedules; generation 0 counts from 0 and is full at five. In both, the lowest free id is
    // the one offered.
    void idsAndLimits_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QList<int64_t>>("ids");
        QTest::addColumn<qint64>("nextId");
        QTest::addColumn<bool>("atLimit");
        QTest::addColumn<bool>("refused");
        QTest::newRow("current, 1..5") << 1 << QList<int64_t>{1, 2, 3, 4, 5} << qint64(6) << false << false;
        QTest::newRow("current, six") << 1 << QList<int64_t>{1, 2, 3, 4, 5, 6} << qint64(7) << true << true;
        // Five schedules leave room for one more, and the gap is at the bottom: the answer is 1,
        // not 7 as it would be by adding one to the highest id.
        QTest::newRow("current, 2..6") << 1 << QList<int64_t>{2, 3, 4, 5, 6} << qint64(1) << false << false;
        QTest::newRow("current, empty") << 1 << QList<int64_t>{} << qint64(1) << false << false;
        // Ids a module handed out beyond the range: the gap below still gets used.
        QTest::newRow("current, high ids") << 1 << QList<int64_t>{1, 50} << qint64(2) << false << false;
        QTest::newRow("older, 0..3") << 0 << QList<int64_t>{0, 1, 2, 3} << qint64(4) << false << false;
        // A full older module gets 100 rather than the next number, 5. A full current one gets 7,
        // just past its range; idRefused must turn down both.
        QTest::newRow("older, five") << 0 << QList<int64_t>{0, 1, 2, 3, 4} << qint64(100) << true << true;
        QTest::newRow("older, 1..4") << 0 << QList<int64_t>{1, 2, 3, 4} << qint64(0) << false << false;
    }
    void idsAndLimits() {
        QFETCH(int, generation);
        QFETCH(QList<int64_t>, ids);
        QFETCH(qint64, nextId);
        QFETCH(bool, atLimit);
        QFETCH(bool, refused);
        const QList<ScheduleM> list = withIds(ids);
        QCOMPARE(firstAvailableId(generation, list), nextId);
        // The namespace is spelled out because the fetched bool of the same name hides the
        // function here. The limit goes by how many schedules exist, not by which ids they use.
        QCOMPARE(schedule::atLimit(generation, list.size()), atLimit);
        // Tests the id just computed, so the two functions have to agree: an id offered while
        // there is room must not be refused, and the one returned for a full list must be.
        QCOMPARE(idRefused(generation, nextId), refused);
    }

    void newScheduleIsAnEmptyEnabledWeekly() {
        const ScheduleM s = newSchedule(4);
        // Compares the dumped text, so key order counts as well as values. Name, start times and
        // period must be absent from the map rather than written as empty entries, while the empty
        // zone list is written.
        QCOMPARE(dumpJsonQ(s.toMap()), QStringLiteral(R"({"i":4,"e":true,"esa":false,"wd":0,"t":1,"zones":[]})"));
    }

    // Automatic reads wait 120 s after the last start; "Check again" skips only that.
    void clockReadGate_data() {
        QTest::addColumn<QString>("steps");  // s<sec>[f]: start at sec (f forced), e: end, u: unreachable start
        QTest::addColumn<QString>("started");
        // Each character of the result answers one start attempt: 1 for allowed, 0 for refused. An
        // "e" step adds no character.
        QTest::newRow("first read") << "s0" << "1";
        QTest::newRow("second within 120 s") << "s0 e s119" << "10";
        // The wait is inclusive: 119 s after the last start is refused, 120 s is allowed.
        QTest::newRow("second at 120 s") << "s0 e s120" << "11";
        // No "e" stands between the two starts, so the first read is still running. Forcing lifts
        // the wait but must not let two reads overlap.
        QTest::newRow("in flight blocks forced too") << "s0 s1f" << "10";
        QTest::newRow("forced after the first ended") << "s0 e s5f" << "11";
        // The second attempt lies 400 s before the first start. That negative gap counts as less
        // than 120 s, so an automatic read waits.
        QTest::newRow("clock set back waits") << "s500 e s100" << "10";
        QTest::newRow("unreachable") << "u0" << "0";
    }
    void clockReadGate() {
        QFETCH(QString, steps);
        QFETCH(QString, started);
        // One gate lives through all steps of a row, because its answers depend on the earlier
        // starts and ends.
        ClockRefreshGate gate;
        QString got;
        for (const QString& step : steps.split(u' ')) {
            if (step == u"e") {
                gate.finished();
                continue;
            }
            const bool unreachable = step.startsWith(u'u');
            const bool force = step.endsWith(u'f');
            // Cuts off the leading letter and, for a forced start, the trailing f: "s119" gives
            // 119 and "s5f" gives 5.
            const int sec = step.mid(1, step.size() - 1 - (force ? 1 : 0)).toInt();
            // Seconds are counted from a fixed instant, so the rows do not depend on when the test
            // runs.
            const Micros at = ts::fromEpochMillis(1700000000000LL + sec * 1000LL);
            const bool ok = gate.mayStart(at, !unreachable, force);
            got += ok ? u'1' : u'0';
            // The gate is told of a start only when it allowed one. Recording a refused attempt
            // would mark a read as running that never began.
            if (ok) gate.started(at);
        }
        QCOMPARE(got, started);
    }

    // The unit chosen is the largest that divides the period without remainder: 5400 s is one and
    // a half hours, so it shows as 90 minutes, while 7200 s shows as 2 hours.
    void periodDisplay_data() {
        QTest::addColumn<qint64>("period");
        QTest::addColumn<PeriodDisplayUnit>("unit");
        QTest::addColumn<qint64>("value");
        QTest::newRow("90 s") << qint64(90) << PeriodDisplayUnit::seconds << qint64(90);
        QTest::newRow("5400 s") << qint64(5400) << PeriodDisplayUnit::minutes << qint64(90);
        QTest::newRow("7200 s") << qint64(7200) << PeriodDisplayUnit::hours << qint64(2);
        QTest::newRow("172800 s") << qint64(172800) << PeriodDisplayUnit::days << qint64(2);
        // A full day shows as 1 day, not 24 hours. The unit matters beyond display, since
        // prepareForSave takes it and drops the windows of a period in days.
        QTest::newRow("24 hours") << qint64(86400) << PeriodDisplayUnit::days << qint64(1);
        // Zero divides evenly by every unit, and the largest one wins.
        QTest::newRow("zero") << qint64(0) << PeriodDisplayUnit::days << qint64(0);
    }
    void periodDisplay() {
        QFETCH(qint64, period);
        QFETCH(PeriodDisplayUnit, unit);
        QFETCH(qint64, value);
        ScheduleM s;
        s.type = SchedIntervalType::Periodic;
        s.period = period;
        QCOMPARE(periodDisplayFor(s), (PeriodDisplay{unit, value}));
        // The period is still set, yet a weekly schedule ignores it and gets the fixed display of
        // 1 day.
        s.type = SchedIntervalType::Weekly;
        QCOMPARE(periodDisplayFor(s), (PeriodDisplay{PeriodDisplayUnit::days, 1}));
    }

    // The module keeps a signed 32-bit period: anything longer, or an overflowing product,
    // is refused instead of wrapping.
    void periodBound_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<PeriodDisplayUnit>("unit");
        QTest::addColumn<qint64>("seconds");  // -1: refused
        QTest::newRow("24 hours") << qint64(24) << PeriodDisplayUnit::hours << qint64(86400);
        QTest::newRow("zero") << qint64(0) << PeriodDisplayUnit::minutes << qint64(-1);
        QTest::newRow("negative") << qint64(-3) << PeriodDisplayUnit::days << qint64(-1);
        // 24855 days are 2147472000 s, just under the limit of 2147483647. One day more makes
        // 2147558400 s and must be refused.
        QTest::newRow("largest days") << qint64(24855) << PeriodDisplayUnit::days << qint64(2147472000);
        QTest::newRow("one day too many") << qint64(24856) << PeriodDisplayUnit::days << qint64(-1);
        QTest::newRow("largest seconds") << qint64(2147483647) << PeriodDisplayUnit::seconds << qint64(2147483647);
        // Multiplying this by 86400 would overflow even 64 bits, so the bound has to be checked
        // without relying on the finished product.
        QTest::newRow("product beyond 64 bits") << qint64(std::numeric_limits<int64_t>::max() / 2)
                                                << PeriodDisplayUnit::days << qint64(-1);
    }
    void periodBound() {
        QFETCH(qint64, value);
        QFETCH(PeriodDisplayUnit, unit);
        QFETCH(qint64, seconds);
        const std::optional<int64_t> got = periodSeconds(value, unit);
        // An empty result becomes -1, which cannot be mistaken for an accepted period because zero
        // and negative values are refused.
        QCOMPARE(got.value_or(-1), seconds);
    }

    // One schedule goes to periodic and back, so the later checks build on what the earlier
    // changes left behind.
    void typeChange() {
        ScheduleM s = newSchedule(1);
        s.wd = 5;
        s.starts = {450, 600};
        s.ends = {500};
        // The last argument becomes the first run time. A schedule that had no period gets 172800
        // s, two days, and the weekly start and end times are cleared.
        changeType(s, SchedIntervalType::Periodic, 1700000000);
        QVERIFY(s.type == SchedIntervalType::Periodic);
        QCOMPARE(s.firstEpoch.value_or(0), 1700000000);
        QCOMPARE(s.period.value_or(0), 172800);
        QVERIFY(s.starts.isEmpty() && s.ends.isEmpty());
        QCOMPARE(s.wd.value_or(-1), 5);  // kept, written only for weekly schedules
        s.starts = {60};
        changeType(s, SchedIntervalType::Periodic, 1);  // same type: nothing
        QCOMPARE(s.starts.size(), 1);
        // Going back to weekly resets the chosen days to 0, so the 5 kept so far is lost here,
        // while the period survives.
        changeType(s, SchedIntervalType::Weekly, 1);
        QCOMPARE(s.wd.value_or(-1), 0);
        QVERIFY(s.starts.isEmpty());
        QCOMPARE(s.period.value_or(0), 172800);
    }

    // Windows: end after start; lists of unequal length (from a module) never fail.
    void windows_data() {
        // Times are minutes of the day, and entry n of the starts pairs with entry n of the ends.
        // The last column shows both lists after the call; a refused window must leave them as
        // they were.
        QTest::addColumn<QList<int64_t>>("starts");
        QTest::addColumn<QList<int64_t>>("ends");
        QTest::addColumn<int>("index");  // -1: new window, -2: removal of entry 1
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");  // "starts|ends"
        QTest::newRow("new") << QList<int64_t>{} << QList<int64_t>{} << -1 << 600 << 660 << true << "600|660";
        QTest::newRow("equal times refused") << QList<int64_t>{} << QList<int64_t>{} << -1 << 600 << 600 << false << "|";
        // As an end, midnight must be given as 1440. A 0 means the start of the same day and lies
        // before 1380, so the window would end before it begins.
        QTest::newRow("23:00 to 00:00 refused") << QList<int64_t>{} << QList<int64_t>{} << -1 << 1380 << 0 << false << "|";
        QTest::newRow("last hour to 24:00") << QList<int64_t>{} << QList<int64_t>{} << -1 << 1380 << 1440 << true
                                            << "1380|1440";
        QTest::newRow("edit") << QList<int64_t>{60, 120} << QList<int64_t>{90, 150} << 1 << 130 << 170 << true
                              << "60,130|90,170";
        // Entry 1 has a start but no end. Editing it has to add the missing end instead of writing
        // past the end of the shorter list.
        QTest::newRow("edit, end missing") << QList<int64_t>{60, 120} << QList<int64_t>{90} << 1 << 130 << 170 << true
                                           << "60,130|90,170";
        QTest::newRow("remove, end missing") << QList<int64_t>{60, 120} << QList<int64_t>{90} << -2 << 0 << 0 << true
                                             << "60|90";
        // Here the start is the missing half: only the end 150 goes, and the intact first window
        // stays.
        QTest::newRow("remove, start missing") << QList<int64_t>{60} << QList<int64_t>{90, 150} << -2 << 0 << 0 << true
                                               << "60|90";
    }
    void windows() {
        QFETCH(QList<int64_t>, starts);
        QFETCH(QList<int64_t>, ends);
        QFETCH(int, index);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        ScheduleM s;
        s.starts = starts;
        s.ends = ends;
        // Removal reports no result, so the from, to and accepted columns of these rows are
        // filler.
        if (index == -2) {
            removeWindow(s, 1);
        } else {
            // An empty position asks for a new window; a set one replaces that entry.
            std::optional<qsizetype> at;
            if (index >= 0) at = index;
            QCOMPARE(upsertWindow(s, at, from, to), accepted);
        }
        QCOMPARE(listText(s.starts) + u'|' + listText(s.ends), after);
    }

    // The target is a gap between rows, counted before the moved zone is taken out. With three
    // zones the gaps run from 0 above the first to 3 below the last.
    void zoneReorder_data() {
        QTest::addColumn<QList<int64_t>>("zones");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        QTest::newRow("single does nothing") << QList<int64_t>{1} << 0 << 1 << "1";
        // Gap 3 lies below the last row. Once zone 1 is taken out the list is 2,3, so the
        // insertion point becomes 2 and the result 2,3,1.
        QTest::newRow("first below the last") << QList<int64_t>{1, 2, 3} << 0 << 3 << "2,3,1";
        QTest::newRow("last to the top") << QList<int64_t>{1, 2, 3} << 2 << 0 << "3,1,2";
        // Gap 2 is directly below row 1, where that zone already sits, so nothing moves.
        QTest::newRow("drop on itself") << QList<int64_t>{1, 2, 3} << 1 << 2 << "1,2,3";
        QTest::newRow("out of range") << QList<int64_t>{1, 2} << 5 << 0 << "1,2";
    }
    void zoneReorder() {
        QFETCH(QList<int64_t>, zones);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        ScheduleM s = zonesOf(zones);
        moveZone(s, from, to);
        QCOMPARE(zoneOrder(s), after);
    }

    // An output is offered unless the schedule already uses it or its hd is 1. With output 1 in
    // use and output 2 marked, 0 and 3 remain.
    void outputsOffered() {
        ScheduleM s = zonesOf({1});
        QList<ModuleDOut> outs(4);
        for (int i = 0; i < 4; ++i) outs[i].id = i;
        outs[2].hd = 1;
        QList<int64_t> ids;
        for (const ModuleDOut& o : outputsForNewStep(s, outs)) ids << o.id;
        QCOMPARE(listText(ids), QStringLiteral("0,3"));
        // Empties the list but keeps it present, which is what deleting the last step leaves.
        // Output 2 stays out, as its mark has nothing to do with the steps.
        s.zones->clear();  // a deleted step's output is offered again
        ids.clear();
        for (const ModuleDOut& o : outputsForNewStep(s, outs)) ids << o.id;
        QCOMPARE(listText(ids), QStringLiteral("0,1,3"));
    }

    // The checks for days and for exactly one start apply to weekly schedules of generation 0
    // only; a name is needed in both generations. The last column shows the windows after the
    // call, because preparing may change the schedule.
    void saveChecks_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<PeriodDisplayUnit>("unit");
        QTest::addColumn<SaveProblem>("problem");
        QTest::addColumn<QString>("windows");
        const auto days = PeriodDisplayUnit::days;
        QTest::newRow("no name") << 1 << R"({"i":1,"t":1})" << days << SaveProblem::noName << "|";
        QTest::newRow("blank name") << 1 << R"({"n":"  ","i":1,"t":1})" << days << SaveProblem::noName << "|";
        QTest::newRow("current weekly, nothing chosen") << 1 << R"({"n":"A","i":1,"t":1})" << days
                                                        << SaveProblem::none << "|";
        // One start is present, so the missing days are the sole problem. The next row has days
        // but two starts, which gives the other answer.
        QTest::newRow("older weekly without days") << 0 << R"({"n":"A","i":1,"t":1,"ss":[60]})" << days
                                                   << SaveProblem::noDays << "60|";
        QTest::newRow("older weekly, two starts") << 0 << R"({"n":"A","i":1,"t":1,"wd":3,"ss":[60,90]})" << days
                                                  << SaveProblem::notOneStart << "60,90|";
        QTest::newRow("older weekly, one start") << 0 << R"({"n":"A","i":1,"t":1,"wd":3,"ss":[60]})" << days
                                                 << SaveProblem::none << "60|";
        QTest::newRow("older periodic unchecked") << 0 << R"({"n":"A","i":1,"t":2,"per":60})"
                                                  << PeriodDisplayUnit::minutes << SaveProblem::none << "|";
        // A whole-days period drops its windows, even when the name is missing.
        QTest::newRow("days drop windows") << 1 << R"({"i":1,"t":2,"per":86400,"ss":[60],"es":[90]})" << days
                                           << SaveProblem::noName << "|";
        // The counterpart to the row above: a period shown in hours keeps its window of 60 to 90.
        QTest::newRow("hours keep windows") << 1 << R"({"n":"A","i":1,"t":2,"per":3600,"ss":[60],"es":[90]})"
                                            << PeriodDisplayUnit::hours << SaveProblem::none << "60|90";
    }
    void saveChecks() {
        QFETCH(int, generation);
        QFETCH(QString, schedule);
        QFETCH(PeriodDisplayUnit, unit);
        QFETCH(SaveProblem, problem);
        QFETCH(QString, windows);
        // The parse result is dereferenced unchecked, so each row's text must be valid JSON.
        ScheduleM s = ScheduleM::fromMap(*parseJson(schedule.toStdString()));
        QCOMPARE(prepareForSave(s, generation, unit), problem);
        QCOMPARE(listText(s.starts) + u'|' + listText(s.ends), windows);
    }

    // The label adds the elapsed seconds to the start of the run, both in seconds, and puts a day
    // count in front once the sum reaches 86400.
    void timelineLabels_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("startOfDay");
        QTest::addColumn<QString>("label");
        QTest::newRow("05:00 start") << qint64(0) << qint64(18000) << "05:00:00";
        QTest::newRow("ten minutes in") << qint64(600) << qint64(18000) << "05:10:00";
        QTest::newRow("past midnight") << qint64(3600) << qint64(82800) << "+1d 00:00:00";
        // 82800 + 10800 = 93600 s, which is one day and 7200 s, so the clock part reads 02:00:00.
        QTest::newRow("two hours later") << qint64(10800) << qint64(82800) << "+1d 02:00:00";
    }
    void timelineLabels() {
        QFETCH(qint64, seconds);
        QFETCH(qint64, startOfDay);
        QFETCH(QString, label);
        QCOMPARE(timelineClockLabel(seconds, startOfDay), label);
    }

    void timelineStart() {
        ScheduleM weekly;
        weekly.type = SchedIntervalType::Weekly;
        // Starts are minutes and deliberately out of order: the earliest, 300, wins and becomes
        // 300 * 60 = 18000 s.
        weekly.starts = {390, 300};
        QCOMPARE(timelineStartSecondOfDay(weekly).value_or(-1), 18000);
        weekly.starts.clear();
        QVERIFY(!timelineStartSecondOfDay(weekly));
        ScheduleM periodic;
        periodic.type = SchedIntervalType::Periodic;
        // Without a first run time there is no time of day to begin from, so the result is empty
        // rather than midnight.
        QVERIFY(!timelineStartSecondOfDay(periodic));
        // Built in local time because the timeline uses the local time of day: 8 * 3600 + 15 * 60
        // + 30 = 29730 in whatever zone the test runs.
        periodic.firstEpoch = QDateTime(QDate(2024, 5, 2), QTime(8, 15, 30), Qt::LocalTime).toSecsSinceEpoch();
        QCOMPARE(timelineStartSecondOfDay(periodic).value_or(-1), 29730);
    }

    void clockText() {
        // Hours do not wrap at 24, unlike in the timeline labels, so a long duration keeps its
        // full length.
        QCOMPARE(hhmmss(26 * 3600), QStringLiteral("26:00:00"));
        QCOMPARE(hhmmss(3725), QStringLiteral("01:02:05"));
        QCOMPARE(hhmmss(0), QStringLiteral("00:00:00"));
    }

    // The language decides, not the country: Persian in Afghanistan gets the Persian calendar,
    // Arabic in Iran does not.
    void persianCalendarChoice() {
        QVERIFY(usesPersianScheduleCalendar(QLocale(QLocale::Persian, QLocale::Afghanistan)));
        QVERIFY(usesPersianScheduleCalendar(QLocale(QLocale::Persian, QLocale::Iran)));
        QVERIFY(!usesPersianScheduleCalendar(QLocale(QLocale::Arabic, QLocale::Iran)));
    }

    void persianDateTimeText_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("new year") << QDateTime(QDate(2024, 3, 20), QTime(6, 30), Qt::LocalTime)
                                  << QStringLiteral("۱۴۰۳-۰۱-۰۱ ۰۶:۳۰");
        // The day before new year checks the month and year borders: 1402 is not a leap year, so
        // its twelfth month ends on day 29.
        QTest::newRow("last day") << QDateTime(QDate(2024, 3, 19), QTime(6, 30), Qt::LocalTime)
                                  << QStringLiteral("۱۴۰۲-۱۲-۲۹ ۰۶:۳۰");
    }
    void persianDateTimeText() {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(formatScheduleDateTime(when, QLocale(QLocale::Persian, QLocale::Iran)), text);
    }

    // A wall time the clock skips moves to the first instant after the gap.
    void dstGap() {
        // Passing the zone in keeps the result independent of the computer's own zone, though its
        // time zone data must know this name.
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime gap = scheduleLocalDateTime(QDate(2024, 3, 31), QTime(2, 30), berlin);
        const QDateTime fine = scheduleLocalDateTime(QDate(2024, 3, 30), QTime(2, 30), berlin);
        QVERIFY(gap.isValid());
        // At 01:00 UTC clocks there jump from 02:00 to 03:00, so 02:30 does not exist. The result
        // is 03:00, not 03:30 as a shift by the skipped hour would give.
        QCOMPARE(gap.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC));  // 03:00 summer time
        QCOMPARE(fine.toUTC(), QDateTime(QDate(2024, 3, 30), QTime(1, 30), Qt::UTC));
    }
};

HALVO_TEST(ScheduleRulesTest)
#include "tst_schedule_rules.moc"
