/*
 * Asks for a time, or for a date and then a time, on sheets, and turns between such moments and
 * their text. Both pickers are coroutines that build a body widget, hand openSheet an accept
 * callback which copies the field into a shared value, and read that value after the sheet reports
 * success. showDateAndTimePicker runs its date sheet first, then pickScheduleTime, and joins the
 * two answers through scheduleLocalDateTime, which deals with clock times the zone skips. Nothing
 * is kept between calls.
 */
#include "ui/schedule/SchedulePickers.h"

#include "app/l10n/Formats.h"
#include "ui/kit/form/WPickers.h"
#include "ui/kit/form/WSheetFrame.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace halvo {

bool usesPersianScheduleCalendar(const QLocale& locale) { return locale.language() == QLocale::Persian; }

QCoro::Task<std::optional<int>> pickScheduleTime(QWidget* host, int minutes, QString help, bool endOfDay) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    auto* field = new WTimeOfDay(QStringLiteral("scheduleTime"), help, endOfDay);
    field->setValue(minutes);
    col->addWidget(field);
    // Shared by the callback and this coroutine, so the answer can be read after the sheet closes
    // without touching the field widget again.
    auto picked = std::make_shared<int>(minutes);
    const QString title = help.isEmpty() ? QCoreApplication::translate("SchedEditV", "Select time") : help;
    std::function<bool()> accept = [field, picked] {
        *picked = field->value();
        return true;
    };
    const bool done = co_await openSheet(host, QStringLiteral("scheduleTimeSheet"), title, body, std::move(accept));
    if (!done) co_return std::nullopt;
    co_return *picked;
}

QDateTime scheduleLocalDateTime(const QDate& date, const QTime& time, const QTimeZone& zone) {
    const auto make = [&zone](const QDate& d, const QTime& t) {
        return zone.isValid() ? QDateTime(d, t, zone) : QDateTime(d, t, Qt::LocalTime);
    };
    const QDateTime dt = make(date, time);
    if (dt.isValid()) return dt;
    // Inside a gap: the wall clock jumps over it, so the first valid minute after it is
    // where the clock lands.
    for (int m = 1; m <= 24 * 60; ++m) {
        // addSecs wraps at midnight, so a result earlier than time belongs to the next date: 23:30
        // plus 30 minutes is 00:00 a day later. With 02:00 to 03:00 skipped, 02:30 ends at 03:00
        // when m reaches 30.
        const QTime t = time.addSecs(m * 60);
        const QDateTime next = make(t < time ? date.addDays(1) : date, t);
        if (next.isValid()) return next;
    }
    return dt;
}

QCoro::Task<std::optional<QDateTime>> showDateAndTimePicker(QWidget* host, QDateTime initial, QDateTime now) {
    // The host can be destroyed while the date sheet is awaited; the guard then reads null and the
    // picker ends with none instead of opening a second sheet on a dead widget.
    QPointer<QWidget> guard(host);
    // Both ends stretch to take in the initial date, so the field does not start outside its own
    // range.
    const QDate first = std::min(now.date(), initial.date());
    const QDate last = std::max(now.addSecs(365LL * 86400).date(), initial.date());
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    auto* date = new WDatePicker(QStringLiteral("scheduleDate"), QString());
    date->setValue(initial.date());
    date->setRange(first, last, QCoreApplication::translate("SchedEditV", "Pick a date within a year"));
    col->addWidget(date);
    auto picked = std::make_shared<QDate>(initial.date());
    std::function<bool()> accept = [date, picked] {
        // A date with a problem is refused before picked is written.
        if (!date->problem().isEmpty()) return false;
        *picked = date->value();
        return true;
    };
    const QString title = QCoreApplication::translate("SchedEditV", "Start Time");
    const bool done = co_await openSheet(host, QStringLiteral("scheduleDateSheet"), title, body, std::move(accept));
    if (!done || !guard) co_return std::nullopt;
    const int initialMinutes = initial.time().hour() * 60 + initial.time().minute();
    // endOfDay stays false here because 1440 would become QTime(24, 0), which is not a valid time.
    // An answer of 815 gives 13:35 below.
    const std::optional<int> t = co_await pickScheduleTime(guard, initialMinutes, QString(), false);
    const int minutes = t.value_or(initialMinutes);
    co_return scheduleLocalDateTime(*picked, QTime(minutes / 60, minutes % 60));
}

QString formatScheduleDateTime(const QDateTime& when, const QLocale& locale) {
    if (usesPersianScheduleCalendar(locale)) {
        const QCalendar jalali(QCalendar::System::Jalali);
        const QCalendar::YearMonthDay ymd = jalali.partsFromDate(when.date());
        const QLocale fa(QLocale::Persian);
        // Persian digits, padded to two places with the Persian zero rather than an ASCII one.
        const auto two = [&fa](int n) {
            QString t = fa.toString(n);
            t.remove(fa.groupSeparator());
            while (t.size() < 2) t.prepend(fa.zeroDigit());
            return t;
        };
        // Without this removal a year such as 1403 would carry a thousands separator.
        QString year = fa.toString(ymd.year);
        year.remove(fa.groupSeparator());
        return year + u'-' + two(ymd.month) + u'-' + two(ymd.day) + u' ' + two(when.time().hour()) + u':' +
               two(when.time().minute());
    }
    return formats::numericDate(when.date()) + u' ' + formats::hourMinute(when);
}

}  // namespace halvo
