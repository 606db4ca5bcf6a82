// What the schedule card and the clock strip say: next-run line, day words, countdown,
// device-time hint, summary and chips; the strip's row for each clock.
#include "app/l10n/Localization.h"
#include "support/TestRegistry.h"
#include "ui/schedule/ScheduleTexts.h"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

using namespace halvo;
using namespace std::chrono;

// Compares the texts of the schedule card and the clock strip with exact expected strings, without
// drawing anything. Schedules come from short JSON, run times from local calendar dates and clock
// states from DeviceClock::fromSnapshot; the text functions then turn them into strings. The
// current time is passed in wherever a text depends on it, so results do not change with the day
// of the run. Expected texts are English except in the digit test, which switches the language and
// restores it. The strip rows also count on the computer's own zone being UTC+03:30. The metatypes
// let these types serve as table columns.
Q_DECLARE_METATYPE(halvo::ScheduleNextRunState)
Q_DECLARE_METATYPE(halvo::ClockStripKind)
Q_DECLARE_METATYPE(halvo::ClockStripAction)
Q_DECLARE_METATYPE(halvo::DeviceClock)
Q_DECLARE_METATYPE(halvo::Micros)

namespace {

// Reads the date as local time, so wordings such as "Today at 06:05" do not depend on the
// computer's zone.
Micros local(int y, int mo, int d, int h, int mi, int s = 0) {
    return ts::fromEpochMillis(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toMSecsSinceEpoch());
}

// Missing keys stay unset, which is how the rows below describe incomplete schedules. The text
// must be valid JSON, as the parse result is not checked.
ScheduleM fromJson(const QString& text) { return ScheduleM::fromMap(*parseJson(text.toStdString())); }

// Describes a module clock by how it differs from this computer's. sampledAgoS is the age of the
// reading and epochOffsetS how far the module was ahead at that moment, so -125 means 125 s slow.
// Either may be left out.
DeviceClock clockOf(std::optional<int64_t> tzOff, Micros now, std::optional<int64_t> sampledAgoS,
                    std::optional<int64_t> epochOffsetS) {
    std::optional<Micros> sampled;
    std::optional<int64_t> epoch;
    if (sampledAgoS) sampled = now - seconds(*sampledAgoS);
    // The offset is added to the time of the sample, not to now; otherwise the age of the reading
    // would look like drift. Without a sample there is nothing to add to, and the value is used as
    // the raw epoch.
    if (epochOffsetS && sampled)
        epoch = duration_cast<seconds>(sampled->time_since_epoch()).count() + *epochOffsetS;
    else if (epochOffsetS)
        epoch = *epochOffsetS;
    return DeviceClock::fromSnapshot(tzOff, now, sampled, epoch);
}

}  // namespace

class ScheduleTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a usable name the title is the id plus one, and a missing id counts as 0: no id
    // gives "Schedule 1", id 2 gives "Schedule 3". Surrounding spaces are cut off.
    void titles() {
        QCOMPARE(ScheduleCardText::title(fromJson(R"({"t":1})")), QStringLiteral("Schedule 1"));
        QCOMPARE(ScheduleCardText::title(fromJson(R"({"n":"   ","i":2})")), QStringLiteral("Schedule 3"));
        QCOMPARE(ScheduleCardText::title(fromJson(R"({"n":" Lawn ","i":2})")), QStringLiteral("Lawn"));
        QCOMPARE(ScheduleCardText::typeText(fromJson(R"({"t":1})")), QStringLiteral("Weekly"));
        // Type 0 is neither of the two real types, and the card words it like a periodic schedule.
        QCOMPARE(ScheduleCardText::typeText(fromJson(R"({"t":0})")), QStringLiteral("Periodic"));
    }

    // All rows are read at 05:00 on December 15, so day 15 is today and day 16 tomorrow. A
    // conditional run gets a different lead-in, because the time is scheduled but the run is not
    // certain.
    void nextRunLine_data() {
        QTest::addColumn<ScheduleNextRunState>("state");
        QTest::addColumn<int>("runDay");  // day of December 2026 at 06:05 local, 0: no run time
        QTest::addColumn<QString>("text");
        using S = ScheduleNextRunState;
        QTest::newRow("scheduled today") << S::scheduled << 15 << "Next run: Today at 06:05";
        QTest::newRow("conditional tomorrow") << S::conditional << 16 << "Next scheduled time: Tomorrow at 06:05";
        QTest::newRow("two days ahead") << S::scheduled << 17 << "Next run: Dec 17 at 06:05";
        QTest::newRow("paused") << S::paused << 0 << "Paused";
        QTest::newRow("unavailable") << S::unavailable << 0 << "Next run unavailable";
        QTest::newRow("incomplete") << S::incomplete << 0 << "Schedule setup is incomplete";
        QTest::newRow("never eligible") << S::neverEligible << 0 << "No run matches the current time windows";
    }
    void nextRunLine() {
        QFETCH(ScheduleNextRunState, state);
        QFETCH(int, runDay);
        QFETCH(QString, text);
        ScheduleNextRun run;
        run.state = state;
        // Day 0 leaves the run time empty. The states without one must give their sentence without
        // reading it.
        if (runDay) run.phoneRunTime = local(2026, 12, runDay, 6, 5);
        QCOMPARE(ScheduleCardText::nextRunText(run, local(2026, 12, 15, 5, 0)), text);
    }

    // "Tomorrow" is the next calendar day, also around midnight.
    void dayWords_data() {
        QTest::addColumn<Micros>("now");
        QTest::addColumn<Micros>("run");
        QTest::addColumn<QString>("day");
        QTest::newRow("00:10 next day") << local(2026, 12, 15, 23, 55) << local(2026, 12, 16, 0, 10) << "Tomorrow";
        QTest::newRow("23:58 same day") << local(2026, 12, 15, 23, 55) << local(2026, 12, 15, 23, 58) << "Today";
        // Almost 48 hours lie between the two times, yet it is still tomorrow: calendar days are
        // compared, not elapsed hours.
        QTest::newRow("23:59 next day from 00:01")
            << local(2026, 12, 15, 0, 1) << local(2026, 12, 16, 23, 59) << "Tomorrow";
        // Only 24 hours and 15 minutes ahead, but two midnights lie between, so the date appears.
        QTest::newRow("two days") << local(2026, 12, 15, 23, 55) << local(2026, 12, 17, 0, 10) << "Dec 17";
    }
    void dayWords() {
        QFETCH(Micros, now);
        QFETCH(Micros, run);
        QFETCH(QString, day);
        QCOMPARE(ScheduleCardText::relativeDate(run, now), day);
    }

    // Below one minute the text counts seconds; from 60 s on it counts minutes, rounded up so that
    // the wait is not understated.
    void countdown_data() {
        QTest::addColumn<qint64>("aheadMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59000) << "in 59 seconds";
        QTest::newRow("60 s") << qint64(60000) << "in 1 minute";
        // One second over a minute already gives 2 minutes.
        QTest::newRow("61 s") << qint64(61000) << "in 2 minutes";
        QTest::newRow("half a second") << qint64(500) << "in 0 seconds";
        // A run time in the past is held at zero instead of showing a negative wait.
        QTest::newRow("already due") << qint64(-5000) << "in 0 seconds";
        // 3601 s round up to 61 minutes, which are then split into hours and minutes.
        QTest::newRow("an hour and a bit") << qint64(3601000) << "in 1 hour and 1 minute";
    }
    void countdown() {
        QFETCH(qint64, aheadMs);
        QFETCH(QString, text);
        const Micros now = local(2026, 12, 15, 12, 0);
        QCOMPARE(ScheduleCardText::countdown(now, now + milliseconds(aheadMs)), text);
    }

    // The hint appears once the two wall clocks differ by at least 60 s. At 14:01:20 against
    // 14:00:30 it stays away although the minutes shown differ.
    void deviceTimeHint_data() {
        QTest::addColumn<int>("deviceSecond");  // the module's wall clock 14:01:<s> vs this computer's 14:00:30
        QTest::addColumn<QString>("hint");
        QTest::newRow("50 s apart") << 20 << "";
        QTest::newRow("60 s apart") << 30 << "Set for 14:01 device time";
    }
    void deviceTimeHint() {
        QFETCH(int, deviceSecond);
        QFETCH(QString, hint);
        ScheduleNextRun run;
        run.state = ScheduleNextRunState::scheduled;
        run.phoneRunTime = local(2026, 12, 15, 14, 0, 30);
        // The module's wall clock is stored as if it were UTC, while the phone's run time is a
        // real instant. The two can be compared only as clock readings, not by subtracting one
        // from the other.
        run.deviceLocalRunTime =
            ts::fromEpochMillis(QDateTime(QDate(2026, 12, 15), QTime(14, 1, deviceSecond), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(ScheduleCardText::deviceTimeHint(run), hint);
        // With nothing to compare against, the hint is empty even though the device time is still
        // set.
        run.phoneRunTime.reset();
        QCOMPARE(ScheduleCardText::deviceTimeHint(run), QString());
    }

    void summaryLine_data() {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("summary");
        QTest::newRow("weekly, nothing chosen") << R"({"t":1})" << "Select days · No start time selected";
        // The two lowest bits of wd are Saturday and Sunday. Start times are minutes of the day in
        // stored order: 450 is 07:30, and 5 follows it as 00:05 unsorted.
        QTest::newRow("weekly") << R"({"t":1,"wd":3,"ss":[450,5]})" << "Sa Su · 07:30  00:05";
        // The window from 06:00 to 07:00 is left out, because a period of whole days does not use
        // windows.
        QTest::newRow("whole days") << R"({"t":2,"per":172800,"ss":[360],"es":[420]})" << "Every 2 days";
        // 90000 s are 25 hours, so this is not a whole-days period and the windows count. Two are
        // written out and the rest become a number.
        QTest::newRow("25 hours, three windows")
            << R"({"t":2,"per":90000,"ss":[360,720,1080],"es":[420,780,1140]})"
            << "Every 1 day and 1 hour · 06:00–07:00 · 12:00–13:00 · +1 more";
        // A start without its end is shown alone, so lists of unequal length still give a text.
        QTest::newRow("end missing") << R"({"t":2,"per":3600,"ss":[360,720],"es":[420]})"
                                     << "Every 1 hour · 06:00–07:00 · 12:00";
        // An unknown type is described as periodic, and a missing period counts as 0.
        QTest::newRow("undefined, no period") << R"({"t":0})" << "Every 0 seconds";
    }
    void summaryLine() {
        QFETCH(QString, schedule);
        QFETCH(QString, summary);
        QCOMPARE(ScheduleCardText::summary(fromJson(schedule)), summary);
    }

    // The second chip is how long the whole run lasts. A third, the seasonal percentage, appears
    // only when esa is on.
    void chips_data() {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("chips");
        QTest::newRow("none") << R"({"t":1})" << "0 Outputs|0 seconds";
        QTest::newRow("one") << R"({"t":1,"zones":[{"sid":0,"dur":600,"del":0}]})" << "1 Output|10 minutes";
        // Delays count from the common start, so the run lasts as long as its latest output: the
        // first ends at 600 s, the second at 400 + 300 = 700 s, which is 11 minutes and 40
        // seconds. A missing percentage counts as 100.
        QTest::newRow("seasonal without percent")
            << R"({"t":1,"esa":true,"zones":[{"sid":0,"dur":600,"del":0},{"sid":1,"dur":300,"del":400}]})"
            << "2 Outputs|11 minutes and 40 seconds|100%";
        // The percentage shortens the run time: half of 600 s is 5 minutes.
        QTest::newRow("seasonal 50") << R"({"t":1,"esa":true,"sa":50,"zones":[{"sid":0,"dur":600,"del":0}]})"
                                     << "1 Output|5 minutes|50%";
    }
    void chips() {
        QFETCH(QString, schedule);
        QFETCH(QString, chips);
        QCOMPARE(ScheduleCardText::chips(fromJson(schedule)).join(u'|'), chips);
    }

    // Every text of a card, put together from times, durations, counts and day names, shows
    // the digits of the interface language only (Persian, Arabic-Indic or Latin).
    void oneDigitScriptPerText_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"fa", "ar", "de", "en"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    void oneDigitScriptPerText() {
        QFETCH(QString, lang);
        Localization::apply(AppLocale{lang, {}});
        // Runs on every way out, including a failed check, which returns early. Otherwise the
        // language would stay switched for the tests that follow.
        const auto restore = qScopeGuard([] { Localization::apply(std::nullopt); });
        // Read after the switch, because it comes from the default locale that the switch is
        // expected to set.
        const QChar zero = QLocale().zeroDigit().front();
        const ScheduleM weekly = fromJson(
            R"({"t":1,"wd":3,"ss":[450,1215],"esa":true,"sa":75,"zones":[{"sid":0,"dur":3725,"del":0}]})");
        // Id 11 makes the title end in a two-digit number, and three windows bring in the "more"
        // count, so these digits are checked too.
        const ScheduleM periodic =
            fromJson(R"({"t":2,"i":11,"per":90000,"ss":[360,720,1080],"es":[420,780,1140]})");
        ScheduleNextRun run;
        run.state = ScheduleNextRunState::scheduled;
        run.phoneRunTime = local(2026, 12, 17, 6, 5);
        // 08:35 against 06:05 on the phone is far enough apart for the hint to appear. An empty
        // hint would fail the check that each text has a digit.
        run.deviceLocalRunTime =
            ts::fromEpochMillis(QDateTime(QDate(2026, 12, 17), QTime(8, 35), Qt::UTC).toMSecsSinceEpoch());
        const Micros now = local(2026, 12, 15, 5, 0);
        QStringList texts{ScheduleCardText::title(periodic),   ScheduleCardText::summary(weekly),
                          ScheduleCardText::summary(periodic), ScheduleCardText::nextRunText(run, now),
                          ScheduleCardText::countdown(now, *run.phoneRunTime), ScheduleCardText::deviceTimeHint(run)};
        texts << ScheduleCardText::chips(weekly);
        for (const QString& text : texts) {
            bool anyDigit = false;
            for (const QChar c : text) {
                if (!c.isDigit()) continue;
                anyDigit = true;
                // Subtracting a digit's value from its code gives the zero of its script: for the
                // Persian three, U+06F3 - 3 = U+06F0. One foreign digit therefore fails the whole
                // text.
                QVERIFY2(c.unicode() - c.digitValue() == zero.unicode(), qPrintable(lang + QStringLiteral(": ") + text));
            }
            // A text without digits would pass the loop unchecked, so it counts as a failure.
            QVERIFY2(anyDigit, qPrintable(text));
        }
    }

    void stripRows_data() {
        QTest::addColumn<DeviceClock>("clock");
        QTest::addColumn<bool>("canSync");
        QTest::addColumn<bool>("checkAgain");
        QTest::addColumn<int>("kind");  // -1: nothing shown
        QTest::addColumn<ClockStripAction>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const Micros now = local(2026, 12, 15, 12, 0);
        // Begins with a space because it is appended to the body. It belongs to the unset and
        // drift rows where syncing is not possible, in place of the sync button.
        const QString hint = QStringLiteral(" Connect to the same Wi-Fi as the device to sync its clock.");
        using A = ClockStripAction;
        QTest::newRow("in order") << clockOf(12600, now, 10, 0) << false << true << -1 << A::none << "" << "";
        // Calls fromSnapshot directly because an unset clock is a raw epoch of 0, whereas clockOf
        // would add the sample time to it.
        QTest::newRow("unset, remote") << DeviceClock::fromSnapshot(12600, now, now, 0)
                                       << false << true << int(ClockStripKind::unset) << A::none
                                       << "Device time is not set"
                                       << "Schedules will not run until the device clock is set." + hint;
        QTest::newRow("unset, local") << DeviceClock::fromSnapshot(12600, now, now, 0) << true << true
                                      << int(ClockStripKind::unset) << A::sync << "Device time is not set"
                                      << "Schedules will not run until the device clock is set.";
        // The clock is both 125 s slow and in another zone. The strip has room for one message,
        // and the drift, which can be corrected by syncing, comes first.
        QTest::newRow("slow and in another zone") << clockOf(0, now, 10, -125) << true << true
                                                  << int(ClockStripKind::drift) << A::sync
                                                  << "Device clock is 2 minutes and 5 seconds slow"
                                                  << "Schedules will run based on the device clock.";
        QTest::newRow("fast") << clockOf(12600, now, 10, 60) << false << false << int(ClockStripKind::drift)
                              << A::none << "Device clock is 1 minute fast"
                              << "Schedules will run based on the device clock." + hint;
        // A reading 601 s old is too old to judge by, even though it showed no drift. The button
        // to check again depends on its own flag, not on whether syncing is possible.
        QTest::newRow("stale, no check again") << clockOf(12600, now, 601, 0) << true << false
                                               << int(ClockStripKind::stale) << A::none
                                               << "Device time needs checking"
                                               << "The last clock reading is too old to predict the next run.";
        QTest::newRow("stale") << clockOf(12600, now, 601, 0) << true << true << int(ClockStripKind::stale)
                               << A::checkAgain << "Device time needs checking"
                               << "The last clock reading is too old to predict the next run.";
        // The module sent a clock value but no time of reading, so there is no telling how far off
        // it is.
        QTest::newRow("no reading") << clockOf(12600, now, std::nullopt, 5) << true << true
                                    << int(ClockStripKind::unknown) << A::checkAgain << "Device time is unavailable"
                                    << "This device has not reported a usable clock reading.";
        QTest::newRow("zone unknown") << clockOf(std::nullopt, now, 10, 0) << true << true
                                      << int(ClockStripKind::zoneUnknown) << A::none
                                      << "Device time zone is unavailable"
                                      << "The device has not reported the time zone needed to predict scheduled runs.";
        // The clock itself is right, so there is nothing to sync and the strip only explains.
        // 16200 s is UTC+04:30; the other offset in the text is the computer's own.
        QTest::newRow("other zone") << clockOf(16200, now, 10, 0) << true << true << int(ClockStripKind::zoneDifferent)
                                    << A::none << "Device and phone use different time zones"
                                    << "Schedules use device time (UTC+04:30); your phone uses UTC+03:30.";
    }
    void stripRows() {
        QFETCH(DeviceClock, clock);
        QFETCH(bool, canSync);
        QFETCH(bool, checkAgain);
        QFETCH(int, kind);
        QFETCH(ClockStripAction, action);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const auto content = ScheduleClockStripText::content(clock, canSync, checkAgain);
        QCOMPARE(content.has_value(), kind >= 0);
        // Rows that expect no strip end here, as there is no content to read. The check above has
        // already made sure that this was expected.
        if (!content) return;
        QCOMPARE(int(content->kind), kind);
        QCOMPARE(content->action, action);
        QCOMPARE(content->title, title);
        QCOMPARE(content->body, body);
    }

    void utcOffsets_data() {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("+03:30") << qint64(12600) << "UTC+03:30";
        QTest::newRow("-05:00") << qint64(-18000) << "UTC-05:00";
        // The sign is taken apart from the digits: -12600 s is 3 hours 30 minutes behind, so
        // neither the hours nor the minutes may carry a sign or be rounded to -04.
        QTest::newRow("-03:30") << qint64(-12600) << "UTC-03:30";
        QTest::newRow("zero") << qint64(0) << "UTC+00:00";
        // 59 s are less than a minute and fall away. The sign has to follow the shortened value,
        // or the text would read UTC-00:00.
        QTest::newRow("under a minute below zero") << qint64(-59) << "UTC+00:00";
    }
    void utcOffsets() {
        QFETCH(qint64, offset);
        QFETCH(QString, text);
        QCOMPARE(ScheduleClockStripText::formatUtcOffset(seconds(offset)), text);
    }
};

HALVO_TEST(ScheduleTextsTest)
#include "tst_schedule_texts.moc"
