#pragma once
// Picking and writing the moments of a schedule: a time of day on a sheet, the first run's
// date (in the Persian calendar for Persian) and time, and the text of such a moment.
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace halvo {

// True exactly when the language is Persian, whatever the region.
bool usesPersianScheduleCalendar(const QLocale& locale);

// A time of day in minutes on a sheet over host's window, none when dismissed. With
// endOfDay the sheet also offers 24:00 (1440).
QCoro::Task<std::optional<int>> pickScheduleTime(QWidget* host, int minutes, QString help, bool endOfDay);

// The date (from the earlier of now and initial to a year after now, or to initial when
// later), then the time (dismissing it keeps the initial hour and minute); none when the
// date sheet is dismissed. A wall time that the clock skips (a DST gap) moves to the next
// valid instant.
QCoro::Task<std::optional<QDateTime>> showDateAndTimePicker(QWidget* host, QDateTime initial, QDateTime now);

// The moment of a local date-time as a text: Persian "yyyy-MM-dd HH:mm" in the Persian
// calendar and digits, else the language's numeric date and its 24-hour time.
QString formatScheduleDateTime(const QDateTime& when, const QLocale& locale);

// The date-time of that date and time of day in a zone (this computer's when none); a time
// skipped by the clock gives the first valid instant after it.
QDateTime scheduleLocalDateTime(const QDate& date, const QTime& time, const QTimeZone& zone = {});

}  // namespace halvo
