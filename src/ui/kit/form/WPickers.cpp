/*
 * Two fields edit a time of day and a calendar date through spin boxes and a month list. Their
 * value lives in those boxes: value() computes it from them and setValue() splits it back over
 * them. Spin boxes emit valueChanged for changes from code as well, so the setters block signals
 * and do the handlers' limiting work themselves. On a user change the limits run first and
 * userEdited() after, so listeners see a corrected value.
 */
#include "ui/kit/form/WPickers.h"

#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace halvo {

namespace {
// Hours and minutes read as two digits ("06:05").
class TwoDigitBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* numberBox(const QString& name, int min, int max, QWidget* parent, bool twoDigits = false) {
    QSpinBox* box = twoDigits ? new TwoDigitBox(parent) : new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(Theme::font(TextStyle::BodyLarge));
    box->setMinimumHeight(Size::buttonHeight);
    // Digits are shown and typed in ASCII: a locale without group separators.
    box->setLocale(QLocale::c());
    box->setGroupSeparatorShown(false);
    return box;
}
}  // namespace

// ---- time of day -------------------------------------------------------------------------------

WTimeOfDay::WTimeOfDay(const QString& objectName, const QString& caption, bool allowEndOfDay, QWidget* parent)
    : WField(objectName, caption, parent), m_endOfDay(allowEndOfDay) {
    // The row stands at the reading start; inside it hours come before minutes in every
    // language.
    auto* row = new QWidget(this);
    auto* outer = new QHBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* clock = new QWidget(row);
    clock->setLayoutDirection(Qt::LeftToRight);
    auto* h = new QHBoxLayout(clock);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Space::xs);
    m_hour = numberBox(objectName + QStringLiteral("Hour"), 0, allowEndOfDay ? 24 : 23, clock, true);
    m_minute = numberBox(objectName + QStringLiteral("Minute"), 0, 59, clock, true);
    // Minutes wrap without carrying: stepping up from 59 gives 0 and leaves the hour as it is.
    m_hour->setWrapping(true);
    m_minute->setWrapping(true);
    for (QSpinBox* b : {m_hour, m_minute}) b->setMinimumWidth(64);
    auto* colon = new QLabel(QStringLiteral(":"), clock);
    colon->setFont(Theme::font(TextStyle::TitleMedium));
    h->addWidget(m_hour);
    h->addWidget(colon);
    h->addWidget(m_minute);
    outer->addWidget(clock);
    outer->addStretch(1);
    for (QSpinBox* b : {m_hour, m_minute}) {
        connect(b, &QSpinBox::valueChanged, this, [this] {
            clampEndOfDay();
            userEdited();
        });
    }
    setControl(row);
}

int WTimeOfDay::value() const { return m_hour->value() * 60 + m_minute->value(); }

void WTimeOfDay::setValue(int minutesOfDay) {
    const int max = m_endOfDay ? 24 * 60 : 24 * 60 - 1;
    // Out-of-range input goes to the nearest end: 1500 becomes 1440 (24:00) if the end of day is
    // allowed, else 1439 (23:59).
    const int v = std::clamp(minutesOfDay, 0, max);
    const QSignalBlocker a(m_hour), b(m_minute);
    m_hour->setValue(v / 60);
    m_minute->setValue(v % 60);
    clampEndOfDay();
}

void WTimeOfDay::clampEndOfDay() {
    // 24:00 is the end of the day, never 24:xx.
    const bool end = m_hour->value() == 24;
    // Going from 23:45 to hour 24 would leave 24:45, so the minutes drop to 0. The blocker keeps
    // that from reaching the valueChanged handler and reporting a second edit.
    if (end && m_minute->value() != 0) {
        const QSignalBlocker b(m_minute);
        m_minute->setValue(0);
    }
    m_minute->setEnabled(!end);
}

QWidget* WTimeOfDay::focusTarget() const { return m_hour; }

// ---- date ------------------------------------------------------------------------------------

QCalendar WDatePicker::calendarFor(const QLocale& locale) {
    return locale.language() == QLocale::Persian ? QCalendar(QCalendar::System::Jalali) : QCalendar();
}

WDatePicker::WDatePicker(const QString& objectName, const QString& caption, QWidget* parent)
    : WField(objectName, caption, parent), m_calendar(calendarFor(QLocale())) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Space::s);
    m_day = numberBox(objectName + QStringLiteral("Day"), 1, 31, row);
    m_month = new QComboBox(row);
    m_month->setObjectName(objectName + QStringLiteral("Month"));
    m_month->setFont(Theme::font(TextStyle::BodyLarge));
    m_month->setMinimumHeight(Size::buttonHeight);
    m_year = numberBox(objectName + QStringLiteral("Year"), 1, 9999, row);
    // Day, month, year in reading order (the row follows the layout direction).
    h->addWidget(m_day);
    h->addWidget(m_month, 1);
    h->addWidget(m_year);
    // The year box must exist before fillMonths() reads it, and the handlers are connected after
    // setValue(), so today's date is not reported as an edit.
    fillMonths();
    setValue(QDate::currentDate());
    connect(m_day, &QSpinBox::valueChanged, this, [this] { userEdited(); });
    connect(m_month, &QComboBox::activated, this, [this] {
        fitDay();
        userEdited();
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this] {
        fitDay();
        userEdited();
    });
    setControl(row);
}

// clear() drops the selection, so the index is saved and put back. On the first fill it is -1,
// which becomes 0, the first month.
void WDatePicker::fillMonths() {
    const int current = m_month->currentIndex();
    const QSignalBlocker block(m_month);
    m_month->clear();
    const int year = m_year->value();
    for (int month = 1; month <= m_calendar.monthsInYear(year); ++month)
        m_month->addItem(m_calendar.standaloneMonthName(QLocale(), month, year), month);
    m_month->setCurrentIndex(std::max(0, current));
}

// Lowering the maximum makes the spin box pull its value down: 31 January switched to February
// 2023 becomes 28. Going on to March allows 31 again, but the day stays 28. A month the calendar
// does not know has 0 days and leaves the limit alone.
void WDatePicker::fitDay() {
    const int days = m_calendar.daysInMonth(m_month->currentIndex() + 1, m_year->value());
    if (days <= 0) return;
    const QSignalBlocker block(m_day);
    m_day->setMaximum(days);
}

QDate WDatePicker::value() const { return m_calendar.dateFromParts(m_year->value(), m_month->currentIndex() + 1, m_day->value()); }

// An invalid date changes nothing. The day goes in last, after fitDay() has set the new month's
// limit: coming from February 2023 the maximum is still 28 and would cut 31 March to 28.
void WDatePicker::setValue(const QDate& date) {
    if (!date.isValid()) return;
    const QCalendar::YearMonthDay parts = m_calendar.partsFromDate(date);
    const QSignalBlocker a(m_day), b(m_month), c(m_year);
    m_year->setValue(parts.year);
    fillMonths();
    m_month->setCurrentIndex(parts.month - 1);
    fitDay();
    m_day->setValue(parts.day);
}

void WDatePicker::setRange(const QDate& first, const QDate& last, const QString& problemText) {
    m_first = first;
    m_last = last;
    m_rangeProblem = problemText;
}

QString WDatePicker::problem() const {
    const QDate d = value();
    if (!d.isValid()) return tr("Choose a date");
    // Both ends are allowed, and an invalid bound leaves that side open.
    if ((m_first.isValid() && d < m_first) || (m_last.isValid() && d > m_last)) return m_rangeProblem;
    return {};
}

QWidget* WDatePicker::focusTarget() const { return m_day; }

void WDatePicker::changeEvent(QEvent* e) {
    // A language switch may change the calendar; the date stays the same day.
    if (e->type() == QEvent::LocaleChange || e->type() == QEvent::LanguageChange) {
        // The boxes must be read in the old calendar before it is replaced. Switching to Persian
        // turns 21 March 2023 into day 1, month 1, year 1402, the same QDate.
        const QDate kept = value();
        m_calendar = calendarFor(QLocale());
        setValue(kept);
        // setValue() returns early for an invalid date; this call still puts the month names into
        // the new language.
        fillMonths();
    }
    WField::changeEvent(e);
}

}  // namespace halvo
