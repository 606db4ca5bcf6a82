/*
 * Checks schedule records with their steps, and automatic control records, through the path from
 * JSON text by fromMap to an object and back by toMap. A schedule has a second, older written form
 * from toMap_v0 that holds less, and the same fromMap reads both. Reading is stricter than for
 * rules: a wrong kind of value or an out-of-range number often refuses the record with AppError,
 * while some fields are merely dropped, and the rows fix which is which. The rest covers display
 * texts, run times, floor arithmetic and control thresholds.
 */
#include "core/rules/AutomaticControlM.h"
#include "core/schedule/ScheduleM.h"
#include "core/time/IntegerTime.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <limits>

using namespace halvo;
using halvo::test::J;

class TestScheduleRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generations_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("legacy");
        // A weekly schedule does not write fe and per. The legacy form has room for one start, so
        // 450 minutes becomes h 7 and m 30 and the start at 600 is lost. It also leaves out the
        // step with duration 0 and gives a step without cmd the state 1.
        QTest::newRow("weekly, several starts")
            << R"({"n":"Lawn","i":2,"e":true,"wd":3,"fe":10,"per":60,"ss":[450,600],"t":1,)"
               R"("zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5},{"sid":2,"dur":30,"del":0}]})"
            << R"({"n":"Lawn","i":2,"e":true,"wd":3,"ss":[450,600],"t":1,)"
               R"("zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5},{"sid":2,"dur":30,"del":0}]})"
            << R"({"name":"Lawn","id":2,"e":true,"wd":3,"h":7,"m":30,"s":0,"t":1,)"
               R"("zones":[{"sid":0,"dur":600,"del":0,"state":1},{"sid":2,"dur":30,"del":0,"state":1}]})";
        // A periodic schedule writes fe and per but not the weekday mask. Start and end windows
        // and sensor conditions exist only in the current form.
        QTest::newRow("periodic with windows and sensor condition")
            << R"({"i":1,"esa":true,"sa":50,"wd":127,"fe":1700000000,"per":3600,"ss":[60],"es":[120],)"
               R"("ifs":[{"t":30,"i":3,"i2":0,"v":20,"c":-1}],"t":2,"zones":[]})"
            << R"({"i":1,"esa":true,"sa":50,"fe":1700000000,"per":3600,"ss":[60],"es":[120],)"
               R"("ifs":[{"t":30,"i":3,"i2":0,"v":20.0,"c":-1}],"t":2,"zones":[]})"
            << R"({"id":1,"esa":true,"sa":50,"fe":1700000000,"per":3600,"t":2,"zones":[]})";
        // An unknown type number does not refuse the record; it is read as type 0. The next row
        // shows the same for a type given as text.
        QTest::newRow("type outside table") << R"({"i":0,"t":5})"
                                            << R"({"i":0,"t":0,"zones":[]})"
                                            << R"({"id":0,"t":0,"zones":[]})";
        QTest::newRow("type as text") << R"({"i":0,"t":"1"})"
                                      << R"({"i":0,"t":0,"zones":[]})"
                                      << R"({"id":0,"t":0,"zones":[]})";
    }
    // The last argument is false, unlike for rules, because the legacy form drops starts, windows
    // and conditions and cannot always read back to the same record.
    void generations() {
        QFETCH(QString, in);
        QFETCH(QString, current);
        QFETCH(QString, legacy);
        test::compareGenerations<ScheduleM>(in, current, legacy, false);
    }

    void legacyRead_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("current");
        // Hour and minute are joined into minutes of the day: 7 * 60 + 30 = 450.
        QTest::newRow("one start from h and m") << R"({"id":1,"name":"a","h":7,"m":30,"s":0,"t":1,"wd":1})"
                                                << R"({"n":"a","i":1,"wd":1,"ss":[450],"t":1,"zones":[]})";
        // An hour that is not a number does not refuse the record. The start list is used in its
        // place, or no start at all when there is none.
        QTest::newRow("h as text falls back to ss") << R"({"id":1,"h":"7","m":30,"ss":[5]})"
                                                    << R"({"i":1,"ss":[5],"t":0,"zones":[]})";
        QTest::newRow("h as text, no ss") << R"({"id":1,"h":"7","m":30})"
                                          << R"({"i":1,"t":0,"zones":[]})";
        // When both generations' keys are present the legacy id is taken, and the name is still
        // read from n.
        QTest::newRow("id wins over i") << R"({"id":4,"i":9,"n":"b"})"
                                        << R"({"n":"b","i":4,"t":0,"zones":[]})";
        // Multiplying this hour by 60 would overflow, so the start is dropped while the rest of
        // the record is kept.
        QTest::newRow("start that overflows") << R"({"id":1,"h":9223372036854775807,"m":0})"
                                              << R"({"i":1,"t":0,"zones":[]})";
        QTest::newRow("legacy step state") << R"({"s":0,"zones":[{"sid":1,"dur":5,"del":0,"state":0}]})"
                                           << R"({"t":0,"zones":[{"sid":1,"dur":5,"del":0,"cmd":0}]})";
    }
    void legacyRead() {
        QFETCH(QString, in);
        QFETCH(QString, current);
        QCOMPARE(dumpJsonQ(ScheduleM::fromMap(J(in)).toMap()), current);
    }

    // These schedules use only what the legacy form can hold: at most one start, no windows or
    // conditions, steps with a duration above 0 and an explicit cmd. Anything beyond that would
    // not survive the round trip.
    void legacyFormReadsBackToTheSameSchedule_data() {
        QTest::addColumn<QString>("current");
        QTest::newRow("weekly")
            << R"({"n":"a","i":1,"e":true,"wd":3,"ss":[450],"t":1,"zones":[{"sid":0,"dur":5,"del":0,"cmd":1}]})";
        QTest::newRow("periodic") << R"({"i":0,"e":false,"esa":true,"sa":80,"fe":1700000000,"per":86400,"t":2,)"
                                     R"("zones":[{"sid":2,"dur":60,"del":10,"cmd":0}]})";
    }
    void legacyFormReadsBackToTheSameSchedule() {
        QFETCH(QString, current);
        const Json legacy = ScheduleM::fromMap(J(current)).toMap_v0();
        QCOMPARE(dumpJsonQ(ScheduleM::fromMap(legacy).toMap()), current);
    }

    // Start times at the ends of the day read and show; the older generation's form refuses
    // a start no day has instead of sending it.
    void startTimesAtTheEnds_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("legacy");  // empty: refused
        QTest::addColumn<QString>("times");
        QTest::newRow("first minute") << R"({"t":1,"wd":127,"ss":[0]})"
                                      << R"({"wd":127,"h":0,"m":0,"s":0,"t":1,"zones":[]})"
                                      << "00:00";
        // The last minute that hour and minute can express: 23 * 60 + 59 = 1439.
        QTest::newRow("last minute") << R"({"t":1,"wd":127,"ss":[1439]})"
                                     << R"({"wd":127,"h":23,"m":59,"s":0,"t":1,"zones":[]})"
                                     << "23:59";
        // 1440 is accepted on reading and shown as 24:00, but it has no hour and minute within a
        // day, so writing the legacy form throws.
        QTest::newRow("end of day") << R"({"t":1,"wd":127,"ss":[1440]})"
                                    << ""
                                    << "24:00";
        // The end at 1440 does no harm here, as the legacy form of a periodic schedule contains no
        // start or end windows. A first run of 0 is a value and is written.
        QTest::newRow("periodic keeps its windows") << R"({"t":2,"fe":0,"per":60,"ss":[0],"es":[1440]})"
                                                    << R"({"fe":0,"per":60,"t":2,"zones":[]})"
                                                    << "00:00";
    }
    void startTimesAtTheEnds() {
        QFETCH(QString, in);
        QFETCH(QString, legacy);
        QFETCH(QString, times);
        const ScheduleM s = ScheduleM::fromMap(J(in));
        QCOMPARE(s.getStartTimes(), times);
        QCOMPARE(dumpJsonQ(ScheduleM::fromMap(s.toMap()).toMap()), dumpJsonQ(s.toMap()));
        // An empty legacy column marks a row where writing must throw, not one that writes an
        // empty text.
        if (legacy.isEmpty()) QVERIFY_THROWS_EXCEPTION(AppError, s.toMap_v0());
        else QCOMPARE(dumpJsonQ(s.toMap_v0()), legacy);
    }

    // Numbers a module sends beyond their ranges: minutes outside the day, ids and step
    // values beyond 32 bits or negative refuse the record (the list reader skips it and
    // logs it); a first run or period beyond the year 9999 is absent (the next run is then
    // incomplete). Nothing computed from a record read can overflow.
    void numbersOutOfRange_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("out");  // what a read record writes
        QTest::newRow("start minus one") << R"({"t":1,"ss":[-1]})" << true << "";
        // 1441 is the first value refused, since 1440 is still allowed as the end of the day.
        QTest::newRow("start past the day") << R"({"t":1,"ss":[1441]})" << true << "";
        QTest::newRow("smallest int64 start") << R"({"t":1,"ss":[-9223372036854775808]})" << true << "";
        QTest::newRow("largest int64 end") << R"({"t":2,"ss":[0],"es":[9223372036854775807]})" << true << "";
        QTest::newRow("id 2^31") << R"({"i":2147483648,"t":1})" << true << "";
        QTest::newRow("largest int64 id") << R"({"i":9223372036854775807,"t":1})" << true << "";
        QTest::newRow("negative id") << R"({"i":-1,"t":1})" << true << "";
        QTest::newRow("legacy id 2^63") << R"({"id":9223372036854775807,"h":1,"m":0})" << true << "";
        // 2147483647 is the upper limit for an id; the row with 2^31 above is one more and is
        // refused.
        QTest::newRow("largest 32-bit id") << R"({"i":2147483647,"t":1})" << false
                                           << R"({"i":2147483647,"t":1,"zones":[]})";
        // 25 * 60 = 1500 lies past the day, so the hour is ignored and the list supplies 60. A bad
        // value inside the list itself would refuse the record.
        QTest::newRow("legacy start past the day reads the list")
            << R"({"id":1,"h":25,"m":0,"ss":[60]})" << false << R"({"i":1,"ss":[60],"t":0,"zones":[]})";
        QTest::newRow("step duration int64") << R"({"t":1,"zones":[{"sid":0,"dur":9223372036854775807,"del":0}]})"
                                             << true << "";
        QTest::newRow("step delay negative") << R"({"t":1,"zones":[{"sid":0,"dur":1,"del":-1}]})" << true << "";
        QTest::newRow("step output 2^31") << R"({"t":1,"zones":[{"sid":2147483648,"dur":1,"del":0}]})" << true << "";
        // Both values are dropped without refusing the record, so a schedule can be read that has
        // a type but no run times.
        QTest::newRow("first run and period beyond the year 9999")
            << R"({"t":2,"fe":9223372036854775807,"per":-9223372036854775808})" << false << R"({"t":2,"zones":[]})";
        // Each of the two fields is judged alone: the negative first run disappears and the period
        // stays.
        QTest::newRow("negative first run") << R"({"t":2,"fe":-1,"per":60})" << false
                                            << R"({"per":60,"t":2,"zones":[]})";
    }
    void numbersOutOfRange() {
        QFETCH(QString, in);
        QFETCH(bool, refused);
        QFETCH(QString, out);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(AppError, ScheduleM::fromMap(J(in)));
            // For refused rows the out column is empty and has no meaning, so the test ends here.
            return;
        }
        const ScheduleM s = ScheduleM::fromMap(J(in));
        QCOMPARE(dumpJsonQ(s.toMap()), out);
        // The results are ignored on purpose; both calls must merely run through on a record with
        // values at its limits.
        s.getStartTimes();
        s.totalWateringLength();
    }

    void floorArithmeticAtTheEnds_data() {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("div");
        QTest::addColumn<qint64>("mod");
        const qint64 lo = std::numeric_limits<qint64>::min();
        const qint64 hi = std::numeric_limits<qint64>::max();
        // Division in C++ cuts toward zero and would give 0 and -1. Rounding down gives -1 and a
        // remainder of 59, which lies between 0 and the divisor.
        QTest::newRow("-1 by 60") << qint64(-1) << qint64(60) << qint64(-1) << qint64(59);
        // An exact multiple must not be lowered by another one, so the result is -1 and 0, not -2
        // and 60.
        QTest::newRow("-60 by 60") << qint64(-60) << qint64(60) << qint64(-1) << qint64(0);
        // The quotient times 60 is -9223372036854775860, which is below the smallest 64-bit value.
        // The remainder 52 can therefore not be computed as a - div * b without overflow.
        QTest::newRow("smallest by 60") << lo << qint64(60) << qint64(-153722867280912931) << qint64(52);
        QTest::newRow("largest by 60") << hi << qint64(60) << qint64(153722867280912930) << qint64(7);
        QTest::newRow("smallest by 7") << lo << qint64(7) << qint64(-1317624576693539402) << qint64(6);
        QTest::newRow("smallest by a day of micros") << lo << qint64(86400000000) << qint64(-106751992) << qint64(71945224192);
        // The smallest value is one further from zero than the largest, so the quotient falls just
        // below -1 and is rounded down to -2. The remainder is lo + 2 * hi = hi - 1.
        QTest::newRow("smallest by largest") << lo << hi << qint64(-2) << qint64(hi - 1);
    }
    void floorArithmeticAtTheEnds() {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, div);
        QFETCH(qint64, mod);
        QCOMPARE(floorDiv(a, b), div);
        QCOMPARE(floorMod(a, b), mod);
    }

    // A schedule built in code differs from one read from JSON: both flags start as false and are
    // written, and type and zones are null. After reading, missing flags are left out, the type is
    // 0 and zones is an empty list.
    void noTypeWritesNull() {
        ScheduleM s;
        s.id = 1;
        QCOMPARE(dumpJsonQ(s.toMap()), QStringLiteral(R"({"i":1,"e":false,"esa":false,"t":null,"zones":null})"));
        QCOMPARE(dumpJsonQ(s.toMap_v0()), QStringLiteral(R"({"id":1,"e":false,"esa":false,"t":null,"zones":[]})"));
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        // The enabled flag of a schedule must be a boolean, the reverse of a rule, where it must
        // be an integer.
        QTest::newRow("e as number") << R"({"i":1,"e":1})";
        QTest::newRow("i as text") << R"({"i":"1"})";
        QTest::newRow("start not integer") << R"({"i":1,"ss":[1.5]})";
        // Type 50 is a valid condition in a rule, but a schedule accepts only the sensor kind.
        QTest::newRow("condition not sensor kind") << R"({"i":1,"ifs":[{"t":50}]})";
        QTest::newRow("condition invalid") << R"({"i":1,"ifs":[{"t":0}]})";
        QTest::newRow("step without dur") << R"({"i":1,"zones":[{"sid":1,"del":0}]})";
        // 1.0 is a real number in JSON even though its value is whole, and step ids are not
        // converted.
        QTest::newRow("step sid real") << R"({"i":1,"zones":[{"sid":1.0,"dur":1,"del":0}]})";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, ScheduleM::fromMap(J(in)));
    }

    void readable_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << "0 seconds";
        // Negative durations are shown like zero and do not produce text with minus signs.
        QTest::newRow("negative") << -5LL << "0 seconds";
        QTest::newRow("one day") << 86400LL << "1 day";
        // 86400 + 3600 + 60 + 1 = 90061. Units that come out as zero are left out, and each unit
        // gets its plural by its own count.
        QTest::newRow("one of each") << 90061LL << "1 day and 1 hour and 1 minute and 1 second";
        QTest::newRow("plural") << 3725LL << "1 hour and 2 minutes and 5 seconds";
        QTest::newRow("days") << 172800LL << "2 days";
    }
    void readable() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ScheduleM::duration_to_readable(seconds), text);
    }

    // Steps overlap, so the length is the latest end and not the sum: the first ends at 0 + 600,
    // the second at 400 + 300 = 700.
    void wateringLength() {
        ScheduleM s =
            ScheduleM::fromMap(J(R"({"i":1,"zones":[{"sid":0,"dur":600,"del":0},{"sid":1,"dur":300,"del":400}]})"));
        QCOMPARE(s.totalWateringLength(), 700);
        s.seasonalAdjust = 50;
        // The percentage has no effect until the adjustment is switched on.
        QCOMPARE(s.totalWateringLength(), 700);
        s.enabledSeasonalAdjust = true;
        // Half of 700. The delay is scaled along with the duration, otherwise the second step
        // would end at 400 + 150 = 550.
        QCOMPARE(s.totalWateringLength(), 350);
        s.seasonalAdjust.reset();
        // Switched on but without a percentage, the length stays unadjusted.
        QCOMPARE(s.totalWateringLength(), 700);
        s.zones.reset();
        QCOMPARE(s.totalWateringLength(), 0);
    }

    void smallTexts() {
        ScheduleM s = ScheduleM::fromMap(J(R"({"i":2,"n":"","wd":3,"ss":[450,5]})"));
        // An empty name is replaced by the id plus one, so id 2 shows as 3.
        QCOMPARE(s.name_for_ui(), QStringLiteral("3"));
        QCOMPARE(s.getSelectedWeekDaysNames(), QStringLiteral("Sa Su"));
        // The starts appear in their stored order, not sorted by time: 450 is 07:30 and 5 is
        // 00:05.
        QCOMPARE(s.getStartTimes(), QStringLiteral("07:30  00:05"));
        s.wd = 0;
        QCOMPARE(s.getSelectedWeekDaysNames(), QStringLiteral("Select days"));
        QVERIFY(!s.hasSelectedDays());
        s.setCustomWeekDayIsSelected({false, false, true, false, false, false, true});
        // Position n in the list sets bit n, so positions 2 and 6 give 4 + 64 = 68.
        QCOMPARE(*s.wd, 68);
        s.starts.clear();
        QCOMPARE(s.getStartTimes(), QStringLiteral("Select times"));

        ZoneM z = ZoneM::fromMap(J(R"({"sid":1,"dur":90,"del":65,"cmd":1})"));
        // 90 seconds are shown as 1.5 minutes here, while the longer text below spells out minutes
        // and seconds.
        QCOMPARE(z.getDuration(), QStringLiteral("1.5 min On"));
        QCOMPARE(z.getDurationDelay(), QStringLiteral("After 1 minute and 5 seconds, 1 minute and 30 seconds On"));
        z.cmd.reset();
        // A step without cmd is displayed as Off, and further down it compares equal to one whose
        // cmd is 0.
        QCOMPARE(z.getDuration(), QStringLiteral("1.5 min Off"));
        QCOMPARE(z.toString(), QStringLiteral("ZoneM(subNodeId: 1, duration: 90, delay: 65)"));
        QVERIFY(z == ZoneM::fromMap(J(R"({"sid":1,"dur":90,"del":65,"cmd":0})")));
    }

    void instances() {
        ScheduleM s;
        s.firstEpoch = 1000;
        s.period = 60;
        // Asked from before the first run, the list begins with the first run itself and does not
        // count backward from it.
        QCOMPARE(s.getInstances(500, 2), QList<int64_t>({1000, 1060}));
        QCOMPARE(s.getInstances(1000, 1), QList<int64_t>({1000}));
        // A run exactly at the asked time is included, as the line above shows; one second later
        // the next is 1000 + 60 = 1060.
        QCOMPARE(s.getInstances(1001, 2), QList<int64_t>({1060, 1120}));
        s.period = 0;
        // With a period of 0 there is no next run, and the empty result avoids a division by zero
        // or an endless series.
        QVERIFY(s.getInstances(0, 3).isEmpty());
    }

    // Fields not set in Changes keep their old values. The starts stay in place even though the
    // type changes from weekly to periodic.
    void copyWithReplacesOnlyGiven() {
        const ScheduleM s =
            ScheduleM::fromMap(J(R"({"i":1,"n":"a","ss":[1],"zones":[{"sid":0,"dur":1,"del":0}],"t":1})"));
        ScheduleM::Changes ch;
        ch.type = SchedIntervalType::Periodic;
        ch.period = 60;
        const ScheduleM c = s.copyWith(ch);
        QVERIFY(c.type == SchedIntervalType::Periodic);
        QCOMPARE(c.period, 60);
        QCOMPARE(c.name, QStringLiteral("a"));
        QCOMPARE(c.starts, QList<int64_t>({1}));
        QCOMPARE(c.zones->size(), 1);
    }
};
HALVO_TEST(TestScheduleRecord)

class TestAutomaticControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readWrite_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("id only") << R"({"i":3})"
                                 << R"({"i":3})";
        // The output order is fixed and does not follow the input. Setpoint and hysteresis are
        // written as reals, and zeros such as i2 and st are values, not gaps.
        QTest::newRow("full, integers as reals")
            << R"({"st":0,"h":1,"s":22,"oin":1,"io":2,"i2":0,"i1":4,"t":1,"e":1,"n":"Heat","i":1})"
            << R"({"i":1,"n":"Heat","e":1,"t":1,"i1":4,"i2":0,"io":2,"oin":1,"s":22.0,"h":1.0,"st":0})";
        // An unknown type number is dropped and the record is kept; a type of the wrong kind, such
        // as 1.5, refuses it in wrongKindFails.
        QTest::newRow("unknown type dropped") << R"({"i":1,"t":7})"
                                              << R"({"i":1})";
        QTest::newRow("empty name dropped") << R"({"i":1,"n":""})"
                                            << R"({"i":1})";
        // The id is written even when it is missing, as null, while other missing fields and
        // unknown keys do not appear.
        QTest::newRow("nulls are absent") << R"({"i":null,"s":null,"x":5})"
                                          << R"({"i":null})";
    }
    void readWrite() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(dumpJsonQ(AutomaticControlM::fromMap(J(in)).toMap()), out);
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("text id") << R"({"i":"3"})";
        // A whole number may stand for a real one, as in the setpoint above, but not the other way
        // round: 1.0 is refused where an integer is expected.
        QTest::newRow("real enabled") << R"({"i":1,"e":1.0})";
        QTest::newRow("text setpoint") << R"({"i":1,"s":"22"})";
        QTest::newRow("real type") << R"({"i":1,"t":1.5})";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, AutomaticControlM::fromMap(J(in)));
    }

    void thresholds() {
        AutomaticControlM a = AutomaticControlM::fromMap(J(R"({"i":1,"s":22,"h":1})"));
        // The hysteresis is half the width of the band: 22 - 1 = 21 and 22 + 1 = 23.
        QCOMPARE(a.lowerThreshold(), 21.0);
        QCOMPARE(a.upperThreshold(), 23.0);
        a.setThresholds(20, 25);
        // The setpoint is the middle, (20 + 25) / 2 = 22.5, and the hysteresis the half distance,
        // (25 - 20) / 2 = 2.5.
        QCOMPARE(a.setpoint, 22.5);
        QCOMPARE(a.hysteresis, 2.5);
        // Swapped limits are not put in order. The hysteresis turns negative, and the lower
        // threshold comes out as 22.5 + 2.5 = 25.
        a.setThresholds(25, 20);
        QCOMPARE(a.hysteresis, -2.5);
        QCOMPARE(a.lowerThreshold(), 25.0);
        a.hysteresis.reset();
        // Both thresholds need the setpoint and the hysteresis, so losing one of these leaves
        // neither threshold.
        QVERIFY(!a.lowerThreshold() && !a.upperThreshold());
    }

    // A setpoint of 0.0 and a stable time of 0 must be written because they are set. Name and
    // inputs were not set and stay out.
    void newControlForm() {
        AutomaticControlM a;
        a.id = 1;
        a.enabled = 1;
        a.type = AC_t::BANG_BANG;
        a.output_inverted = 1;
        a.setpoint = 0.0;
        a.hysteresis = 1.0;
        a.stable_time_s = 0;
        QCOMPARE(dumpJsonQ(a.toMap()), QStringLiteral(R"({"i":1,"e":1,"t":1,"oin":1,"s":0.0,"h":1.0,"st":0})"));
    }

    void equalityAndText() {
        const Json m = J(R"({"i":1,"n":"x","t":2,"oin":1,"s":3.5})");
        const auto a = AutomaticControlM::fromMap(m);
        const auto b = AutomaticControlM::fromMap(m);
        QVERIFY(a == b);
        QCOMPARE(a.hash(), b.hash());
        auto c = b.copyWith();
        c.output_inverted = 0;
        // Equality looks beyond the id here, unlike for rules: changing the output inversion alone
        // makes two controls differ.
        QVERIFY(!(a == c));
        QCOMPARE(a.copyWith(QStringLiteral("y")).name, QStringLiteral("y"));
        // The inversion flag does not appear in this text, so two unequal controls can print the
        // same.
        QCOMPARE(a.toString(),
                 QStringLiteral("AutomaticcontrolM{id: 1, name: x, enabled: null, type: PID, i1: null, "
                                "i2: null, oid: null, setpoint: 3.5, hysteresis: null, stable_time_s: null}"));
        QCOMPARE(AC_t::PID.toLocalizedString(), QStringLiteral("PID"));
        QCOMPARE(AC_t::NA.toLocalizedString(), QStringLiteral("N/A"));
        QCOMPARE(AC_t::BANG_BANG.toLocalizedString(), QStringLiteral("Bang-Bang"));
        // A number outside the table gives no type, which is why readWrite can drop an unknown one
        // without failing.
        QVERIFY(!AC_t::fromInt(3));
    }
};
HALVO_TEST(TestAutomaticControl)

#include "tst_schedule_ac.moc"
