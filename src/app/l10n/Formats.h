#pragma once
// The one place where dates, times and durations become text. Everything follows the app's
// language (the default QLocale that Localization::apply sets) and that language's own
// calendar (the Persian calendar for Persian) and digits, through ICU skeletons, so each
// language orders and spells the parts its own way. Times are shown in the time zone of
// the QDateTime given.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <chrono>

namespace halvo::formats {

// "Hm": hours and minutes, 24-hour ("07:05").
QString hourMinute(const QDateTime& when);
// "MMMd": day and short month ("Dec 15"; in Persian "۲۴ آذر").
QString monthDay(const QDate& date);
// "yMd": the numeric date ("12/15/2026").
QString numericDate(const QDate& date);
// "yMMMd": day, short month and year ("Dec 15, 2026").
QString mediumDate(const QDate& date);
// "yMMMMd": day, full month and year ("December 15, 2026").
QString longDate(const QDate& date);
// "MMMd" with "jm": day, short month and the time in the language's own hour cycle
// ("Dec 15, 7:05 PM").
QString monthDayTime(const QDateTime& when);
// English "EEE d MMM" ("Tue 15 Dec"), whatever the language (texts that stay English).
QString englishWeekdayDayMonth(const QDate& date);

// A duration in words of the app's language, its non-zero hours, minutes and seconds
// ("1 hour, 5 minutes"); zero is "0 seconds".
QString durationWords(std::chrono::seconds duration);
// A duration as hh:mm:ss (hours keep counting beyond 24; negative durations get a sign).
QString durationClock(std::chrono::seconds duration);

// The ICU pattern the app's language uses for a skeleton (for tests and rare callers).
QString patternFor(const QString& skeleton);

}  // namespace halvo::formats
