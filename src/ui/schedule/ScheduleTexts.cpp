/*
 * Builds the words of the schedule card and the clock strip from plain values; the functions are
 * static and keep no state, and those that depend on the present moment take now as an argument.
 * On the card, nextRunText gets its day word from relativeDate, and numbers gathered from several
 * sources pass through localDigits at the end so that one line does not mix digit scripts. On the
 * strip, content first asks isInOrder, then looks at availability, accuracy and time zone in that
 * order, so the strip names one problem at a time.
 */
#include "ui/schedule/ScheduleTexts.h"

#include "app/l10n/Formats.h"
#include "core/util/DisplayText.h"
#include "core/util/LocalText.h"
#include "core/util/TextForm.h"

#include <QDateTime>
#include <QLocale>

namespace halvo {

namespace {

QDateTime localTime(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t), Qt::LocalTime); }
// Reads the fields without a zone shift. deviceTimeHint uses it for the device's run time, whose
// value already holds the device's wall clock.
QDateTime utcTime(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t), Qt::UTC); }

// A minute of day as "hh:mm" (the card writes it in the digits of the app's language).
QString localeHM(int64_t minutes) {
    // Plain arithmetic instead of QTime, so the end of a day can be written: 390 gives 06:30 and
    // 1440 gives 24:00.
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

}  // namespace

QString ScheduleCardText::title(const ScheduleM& s) {
    // A name made of blanks alone trims to nothing and falls through to the numbered title.
    const QString name = s.name.value_or(QString()).trimmed();
    if (!name.isEmpty()) return text::forDisplay(name);
    return tr("Schedule %1").arg(localDigits(text::plusOne(s.id.value_or(0))));
}

QString ScheduleCardText::typeText(const ScheduleM& s) {
    return s.type == SchedIntervalType::Weekly ? tr("Weekly") : tr("Periodic");
}

// Compares calendar dates, not elapsed hours: at 23:50 a run at 00:10 is already "Tomorrow",
// though it is 20 minutes away. A date before today gets the month and day like a distant one.
QString ScheduleCardText::relativeDate(Micros run, Micros now) {
    const QDate runDate = localTime(run).date();
    const QDate today = localTime(now).date();
    if (runDate == today) return tr("Today");
    if (runDate == today.addDays(1)) return tr("Tomorrow");
    return formats::monthDay(runDate);
}

QString ScheduleCardText::nextRunText(const ScheduleNextRun& run, Micros now) {
    switch (run.state) {
    case ScheduleNextRunState::scheduled:
    case ScheduleNextRunState::conditional: {
        // Both states need a run time to show; without one the line is the same as for the
        // unavailable state.
        if (!run.phoneRunTime) return tr("Next run unavailable");
        const QString day = relativeDate(*run.phoneRunTime, now);
        const QString time = formats::hourMinute(localTime(*run.phoneRunTime));
        // A conditional run is worded as a scheduled time, so the text does not promise that
        // watering will happen.
        return localDigits(run.state == ScheduleNextRunState::scheduled
                                        ? tr("Next run: %1 at %2").arg(day, time)
                                        : tr("Next scheduled time: %1 at %2").arg(day, time));
    }
    case ScheduleNextRunState::paused: return tr("Paused");
    case ScheduleNextRunState::unavailable: return tr("Next run unavailable");
    case ScheduleNextRunState::incomplete: return tr("Schedule setup is incomplete");
    case ScheduleNextRunState::neverEligible: return tr("No run matches the current time windows");
    }
    // Reached only by a value outside the listed states. The switch has no default, which lets a
    // compiler warn when a state is added and not handled.
    return {};
}

QString ScheduleCardText::countdown(Micros now, Micros run) {
    // The cast cuts toward zero, so 59.9 seconds counts as 59.
    const int64_t d = std::chrono::duration_cast<std::chrono::seconds>(run - now).count();
    int64_t shown = 0;
    // Rounding up keeps the text from showing less time than is left: 61 gives (61 + 59) / 60 * 60
    // = 120, two minutes, while 60 stays at 60. A run that is due or past leaves shown at 0.
    if (d >= 60)
        shown = (d + 59) / 60 * 60;
    else if (d >= 1)
        shown = d;
    return localDigits(tr("in %1").arg(ScheduleM::duration_to_readable(shown)));
}

QString ScheduleCardText::deviceTimeHint(const ScheduleNextRun& run) {
    if (!run.phoneRunTime || !run.deviceLocalRunTime) return {};
    const QDateTime phone = localTime(*run.phoneRunTime);
    // The computer's local fields are relabelled as UTC, so both values are bare wall clocks on
    // one scale and their difference is the gap a person would read. A run at 08:00 here and 09:30
    // on the device differs by 90 minutes and gets the hint.
    const QDateTime phoneFields(phone.date(), QTime(phone.time().hour(), phone.time().minute(), phone.time().second()),
                                Qt::UTC);
    const QDateTime device = utcTime(*run.deviceLocalRunTime);
    // Compared in milliseconds: 59 seconds apart stays silent, 60 seconds shows the hint.
    if (std::llabs(phoneFields.msecsTo(device)) < 60000) return {};
    return localDigits(tr("Set for %1 device time").arg(formats::hourMinute(device)));
}

// The days, times and durations of a card in one digit script: the times, the day names and
// the durations come from different places.
QString ScheduleCardText::summary(const ScheduleM& s) { return localDigits(summaryText(s)); }

QString ScheduleCardText::summaryText(const ScheduleM& s) {
    const QString dot = QStringLiteral(" · ");
    if (s.type == SchedIntervalType::Weekly) {
        // A weekly schedule keeps both halves even when unfinished; a prompt stands in for missing
        // days or missing start times.
        const QString days = s.hasSelectedDays() ? s.getSelectedWeekDaysNames() : tr("Select days");
        const QString times = s.starts.isEmpty() ? tr("No start time selected") : s.getStartTimes();
        return days + dot + times;
    }
    const int64_t period = s.period.value_or(0);
    QString text = tr("Every %1").arg(ScheduleM::duration_to_readable(period));
    // A periodic schedule of whole days shows its interval alone: 172800 seconds stops here, while
    // 43200 goes on to list its time windows.
    if (s.type == SchedIntervalType::Periodic && period >= 86400 && period % 86400 == 0) return text;
    if (s.starts.isEmpty()) return text;
    QStringList parts{text};
    // At most two windows are written out; five starts give two windows and "+3 more".
    const qsizetype shown = std::min<qsizetype>(s.starts.size(), 2);
    for (qsizetype i = 0; i < shown; ++i) {
        QString w = localeHM(s.starts[i]);
        // ends can be shorter than starts, so a start without a matching end is shown alone.
        if (i < s.ends.size()) w += QChar(0x2013) + localeHM(s.ends[i]);
        parts << w;
    }
    if (s.starts.size() > 2) parts << tr("+%1 more").arg(s.starts.size() - 2);
    return parts.join(dot);
}

QStringList ScheduleCardText::chips(const ScheduleM& s) {
    const qsizetype n = s.zones ? s.zones->size() : 0;
    // No zone list counts as 0 and takes the plural form; the singular is for exactly one.
    QStringList out{n == 1 ? tr("%1 Output").arg(n) : tr("%1 Outputs").arg(n),
                    ScheduleM::duration_to_readable(s.totalWateringLength())};
    if (s.enabledSeasonalAdjust == true) out << QStringLiteral("%1%").arg(s.seasonalAdjust.value_or(100));
    // Digits are converted in one pass over the finished list, so a new chip has to be added above
    // this loop.
    for (QString& chip : out) chip = localDigits(chip);
    return out;
}

bool ScheduleClockStripText::isInOrder(const DeviceClock& c) {
    return c.availability == DeviceClockAvailability::measured && c.accuracy == DeviceClockAccuracy::healthy &&
           c.timezone == DeviceClockTimezone::same;
}

QString ScheduleClockStripText::formatUtcOffset(std::chrono::seconds offset) {
    // The sign is taken after the division, so an offset of -30 seconds becomes 0 and prints as
    // UTC+00:00, not with a minus. -12600 seconds gives -210 minutes and prints as UTC-03:30.
    // Working on the absolute value keeps the hour and minute parts free of a second minus.
    const int64_t minutes = offset.count() / 60;  // toward zero
    const int64_t a = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("UTC%1%2:%3")
        .arg(QString(QChar(minutes < 0 ? u'-' : u'+')))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

std::optional<ClockStripContent> ScheduleClockStripText::content(const DeviceClock& c, bool canSyncLocally,
                                                                 bool hasCheckAgain) {
    if (isInOrder(c)) return std::nullopt;
    // Pairs with the sync action: when the app can sync locally the strip offers the action,
    // otherwise the body says how to get there. Rows that do not offer sync leave the hint out.
    const auto withHint = [canSyncLocally](QString body) -> QString {
        if (canSyncLocally) return body;
        return body + u' ' + tr("Connect to the same Wi-Fi as the device to sync its clock.");
    };
    const ClockStripAction sync = canSyncLocally ? ClockStripAction::sync : ClockStripAction::none;
    const ClockStripAction check = hasCheckAgain ? ClockStripAction::checkAgain : ClockStripAction::none;
    // Accuracy and zone are judged below only for a measured clock; the other availabilities
    // return here, whatever those fields hold.
    switch (c.availability) {
    case DeviceClockAvailability::unset:
        return ClockStripContent{ClockStripKind::unset, tr("Device time is not set"),
                                 withHint(tr("Schedules will not run until the device clock is set.")), sync};
    case DeviceClockAvailability::stale:
        return ClockStripContent{ClockStripKind::stale, tr("Device time needs checking"),
                                 tr("The last clock reading is too old to predict the next run."), check};
    case DeviceClockAvailability::legacyOrUnknown:
        return ClockStripContent{ClockStripKind::unknown, tr("Device time is unavailable"),
                                 tr("This device has not reported a usable clock reading."), check};
    case DeviceClockAvailability::measured: break;
    }
    if (c.accuracy && *c.accuracy != DeviceClockAccuracy::healthy) {
        // Only the size of the drift is used, since fast or slow comes from accuracy. A count of
        // -95500000 shows as 95 seconds, and a missing drift as 0.
        const int64_t us = c.drift ? c.drift->count() : 0;
        const int64_t secs = (us < 0 ? -us : us) / 1000000;
        const QString amount = ScheduleM::duration_to_readable(secs);
        const QString title = *c.accuracy == DeviceClockAccuracy::fast ? tr("Device clock is %1 fast").arg(amount)
                                                                       : tr("Device clock is %1 slow").arg(amount);
        return ClockStripContent{ClockStripKind::drift, title,
                                 withHint(tr("Schedules will run based on the device clock.")), sync};
    }
    if (c.timezone == DeviceClockTimezone::unknown)
        return ClockStripContent{ClockStripKind::zoneUnknown, tr("Device time zone is unavailable"),
                                 tr("The device has not reported the time zone needed to predict scheduled runs."),
                                 ClockStripAction::none};
    return ClockStripContent{
        ClockStripKind::zoneDifferent, tr("Device and phone use different time zones"),
        tr("Schedules use device time (%1); your phone uses %2.")
            .arg(ltrInRtl(formatUtcOffset(c.deviceOffset.value_or(std::chrono::seconds(0)))),
                 ltrInRtl(formatUtcOffset(c.phoneOffset))),
        ClockStripAction::none};
}

}  // namespace halvo
