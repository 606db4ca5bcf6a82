#pragma once
// Time of day and calendar date fields. Both read and write numbers left to right in every
// language; the date field shows the calendar of the app's language (the Persian calendar
// for Persian, else the Gregorian one) and stores a QDate.
#include "ui/kit/form/WField.h"

#include <QCalendar>
#include <QDate>

class QComboBox;
class QSpinBox;

namespace halvo {

// Hours and minutes: "<name>Hour" and "<name>Minute" spin boxes. The value is minutes since
// midnight, 0..1439, or up to 1440 (24:00) when allowEndOfDay is set.
class WTimeOfDay final : public WField {
    Q_OBJECT
public:
    WTimeOfDay(const QString& objectName, const QString& caption, bool allowEndOfDay = false,
               QWidget* parent = nullptr);

    int value() const;
    void setValue(int minutesOfDay);
    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }

    QString problem() const override { return {}; }
    QWidget* focusTarget() const override;

private:
    void clampEndOfDay();

    bool m_endOfDay;
    QSpinBox* m_hour;
    QSpinBox* m_minute;
};

// Day, month and year: "<name>Day" (spin box), "<name>Month" (month names of the calendar)
// and "<name>Year" (spin box), ordered as the language writes dates. A day beyond the
// month's length is brought back to its last day.
class WDatePicker final : public WField {
    Q_OBJECT
public:
    WDatePicker(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QDate value() const;
    void setValue(const QDate& date);
    // The calendar the fields count in: the Persian calendar when locale is Persian.
    static QCalendar calendarFor(const QLocale& locale);
    QCalendar calendar() const { return m_calendar; }
    // Dates outside [first, last] are a problem with this text.
    void setRange(const QDate& first, const QDate& last, const QString& problemText);

    QSpinBox* dayBox() const { return m_day; }
    QComboBox* monthBox() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }

    QString problem() const override;
    QWidget* focusTarget() const override;

protected:
    void changeEvent(QEvent* e) override;

private:
    void fillMonths();
    void fitDay();

    QCalendar m_calendar;
    QSpinBox* m_day;
    QComboBox* m_month;
    QSpinBox* m_year;
    QDate m_first, m_last;
    QString m_rangeProblem;
};

}  // namespace halvo
