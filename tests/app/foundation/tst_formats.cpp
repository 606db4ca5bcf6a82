/*
 * Compares the texts that the formats functions give for dates, times and durations with fixed
 * expectations. These functions take no language argument: each test first sets the default
 * QLocale, then calls the function, and cleanup() puts the earlier locale back. The date and
 * duration tables name the locale per row, while the zone test stays in English and covers time
 * zones and invalid input.
 */
#include "app/l10n/Formats.h"
#include "support/TestRegistry.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace halvo;

// Dates, times and durations in each of the four languages, in the language's calendar.
class FormatsTest : public QObject {
    Q_OBJECT
    QLocale m_before;

private Q_SLOTS:
    // Runs after every row, also a failed one. m_before was filled when the test object was built,
    // before any test changed the default.
    void cleanup() { QLocale::setDefault(m_before); }

    void dates_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* locale, const char* what, const char* expected) {
            // The row is named after its first two columns, such as "en Hm", so a locale may list
            // each format once. The expected text is read as UTF-8 because it may hold Persian or
            // Arabic letters.
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(locale), QLatin1String(what))))
                << QString::fromLatin1(locale) << QString::fromLatin1(what) << QString::fromUtf8(expected);
        };
        row("en", "Hm", "19:05");
        row("en", "MMMd", "Dec 15");
        row("en", "yMd", "12/15/2026");
        row("en", "yMMMd", "Dec 15, 2026");
        row("en", "yMMMMd", "December 15, 2026");
        // The character before PM is a narrow no-break space; an ordinary space would not match.
        row("en", "MMMd jm", "Dec 15, 7:05\u202fPM");
        row("en", "EEE d MMM", "Tue 15 Dec");
        row("de", "Hm", "19:05");
        row("de", "MMMd", "15. Dez.");
        row("de", "yMd", "15.12.2026");
        row("de", "yMMMd", "15. Dez. 2026");
        row("de", "MMMd jm", "15. Dez., 19:05");
        // This format stays English with Latin digits in all languages, as the same row for "fa"
        // and "ar" shows.
        row("de", "EEE d MMM", "Tue 15 Dec");
        // Persian: the Persian calendar and Persian digits.
        row("fa", "Hm", "۱۹:۰۵");
        row("fa", "MMMd", "۲۴ آذر");
        row("fa", "yMd", "۱۴۰۵/۹/۲۴");
        row("fa", "yMMMd", "۲۴ آذر ۱۴۰۵");
        row("fa", "yMMMMd", "۲۴ آذر ۱۴۰۵");
        row("fa", "EEE d MMM", "Tue 15 Dec");
        // Arabic keeps the Gregorian day, 15 December, and changes only the digits and the month
        // name.
        row("ar", "MMMd", "١٥ ديسمبر");
        row("ar", "EEE d MMM", "Tue 15 Dec");
    }
    void dates() {
        QFETCH(QString, locale);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        const QDateTime when(QDate(2026, 12, 15), QTime(19, 5), QTimeZone("Asia/Tehran"));
        const QDate day = when.date();
        QString got;
        if (what == u"Hm") got = formats::hourMinute(when);
        else if (what == u"MMMd") got = formats::monthDay(day);
        else if (what == u"yMd") got = formats::numericDate(day);
        else if (what == u"yMMMd") got = formats::mediumDate(day);
        else if (what == u"yMMMMd") got = formats::longDate(day);
        else if (what == u"MMMd jm") got = formats::monthDayTime(when);
        else if (what == u"EEE d MMM") got = formats::englishWeekdayDayMonth(day);
        // A name in the table that the chain above does not know leaves got empty and fails here.
        QCOMPARE(got, expected);
    }

    // A time is shown in the zone of the moment given, the date of a calendar day never moves.
    void zones() {
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        const QDateTime utc(QDate(2026, 12, 15), QTime(22, 0), Qt::UTC);
        QCOMPARE(formats::hourMinute(utc), QStringLiteral("22:00"));
        // Tehran is 3:30 ahead of UTC, so 22:00 becomes 01:30 on the next day.
        QCOMPARE(formats::hourMinute(utc.toTimeZone(QTimeZone("Asia/Tehran"))), QStringLiteral("01:30"));
        QCOMPARE(formats::monthDay(QDate(2026, 12, 31)), QStringLiteral("Dec 31"));
        // Invalid dates and times give an empty text.
        QVERIFY(formats::monthDay(QDate()).isEmpty());
        QVERIFY(formats::hourMinute(QDateTime()).isEmpty());
    }

    void durations_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("clock");
        QTest::newRow("en hour and minutes") << "en" << 3900 << "1 hour, 5 minutes" << "01:05:00";
        QTest::newRow("en zero") << "en" << 0 << "0 seconds" << "00:00:00";
        // 90061 seconds are 25 × 3600 + 60 + 1. Hours are not carried over into days, in words or
        // on the clock.
        QTest::newRow("en over a day") << "en" << 90061 << "25 hours, 1 minute, 1 second" << "25:01:01";
        QTest::newRow("de") << "de" << 3900 << "1 Stunde, 5 Minuten" << "01:05:00";
        // The words use Persian digits, but the clock form keeps Latin ones.
        QTest::newRow("fa") << "fa" << 3900 << QString::fromUtf8("۱ ساعت و ۵ دقیقه") << "01:05:00";
        // The sign is written once, in front, and applies to the whole: -65 is minus one minute
        // and five seconds.
        QTest::newRow("negative") << "en" << -65 << "-1 minute, 5 seconds" << "-00:01:05";
    }
    void durations() {
        QFETCH(QString, locale);
        QFETCH(int, seconds);
        QFETCH(QString, words);
        QFETCH(QString, clock);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(formats::durationWords(std::chrono::seconds(seconds)), words);
        QCOMPARE(formats::durationClock(std::chrono::seconds(seconds)), clock);
    }
};

HALVO_TEST(FormatsTest)
#include "tst_formats.moc"
