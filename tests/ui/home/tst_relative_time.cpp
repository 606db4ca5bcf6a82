// Phrases of elapsed time follow the app's language as it changes, and each unit is chosen
// by the whole elapsed amount.
#include "support/TestRegistry.h"
#include "ui/kit/RelativeTime.h"

#include <QLocale>
#include <QTest>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

using namespace halvo;

namespace {

const Micros kNow = ts::fromEpochMillis(1704067200000);

Micros secondsBefore(int64_t secs) { return kNow - std::chrono::seconds(secs); }

QString fromIcuText(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Whole counts the home can show, with the plural edges of every language and numbers long
// enough to be grouped.
QList<int64_t> agoCounts() {
    QList<int64_t> counts;
    for (int64_t n = 0; n <= 150; ++n) counts << n;
    counts << 999 << 1000 << 1001 << 1002 << 1003 << 1011 << 1100 << 12345 << 100000 << 999999 << 1000000 << 1234567
           << 1000000000;
    return counts;
}

}  // namespace

class TestRelativeTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void followsTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en seconds") << "en-US" << qint64(42) << "42 seconds ago";
        QTest::newRow("en minutes") << "en-US" << qint64(5 * 60 + 59) << "5 minutes ago";
        QTest::newRow("en one hour") << "en-US" << qint64(3600) << "1 hour ago";
        QTest::newRow("en days") << "en-US" << qint64(3 * 86400) << "3 days ago";
        QTest::newRow("de minutes") << "de-DE" << qint64(5 * 60) << "vor 5 Minuten";
        QTest::newRow("en after de") << "en-US" << qint64(5 * 60) << "5 minutes ago";
        QTest::newRow("future reads as now") << "en-US" << qint64(-30) << "0 seconds ago";
    }
    void followsTheLanguage() {
        QFETCH(QString, language);
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(language));
        QCOMPARE(relativeAgo(secondsBefore(seconds), kNow), expected);
    }

    // The cached formatter must not carry one language's phrase into the next.
    void switchingBackAndForth() {
        QLocale::setDefault(QLocale(QStringLiteral("fa-IR")));
        const QString fa = relativeAgo(secondsBefore(120), kNow);
        QLocale::setDefault(QLocale(QStringLiteral("en-US")));
        QCOMPARE(relativeAgo(secondsBefore(120), kNow), QStringLiteral("2 minutes ago"));
        QLocale::setDefault(QLocale(QStringLiteral("fa-IR")));
        QCOMPARE(relativeAgo(secondsBefore(120), kNow), fa);
        QVERIFY(fa != QStringLiteral("2 minutes ago"));
    }

    // The wording is the platform's own: every unit and count reads as ICU's relative-time
    // formatter writes it in the same language, including languages the app carries no phrases
    // for and territories whose numbers differ from the language's.
    void agoPhraseIsThePlatformsWording_data() {
        QTest::addColumn<QString>("language");
        for (const char* l : {"en", "de", "fa", "ar", "en-GB", "de-CH", "ar-MA", "fr", "ru"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void agoPhraseIsThePlatformsWording() {
        QFETCH(QString, language);
        QLocale::setDefault(QLocale(language));
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(QLocale().bcp47Name().toUtf8().constData());
        icu::RelativeDateTimeFormatter icuFormat(locale, status);
        std::unique_ptr<icu::PluralRules> icuPlural(icu::PluralRules::forLocale(locale, status));
        QVERIFY(U_SUCCESS(status));
        const std::pair<AgeUnit, URelativeDateTimeUnit> units[] = {{AgeUnit::second, UDAT_REL_UNIT_SECOND},
                                                                   {AgeUnit::minute, UDAT_REL_UNIT_MINUTE},
                                                                   {AgeUnit::hour, UDAT_REL_UNIT_HOUR},
                                                                   {AgeUnit::day, UDAT_REL_UNIT_DAY},
                                                                   {AgeUnit::month, UDAT_REL_UNIT_MONTH},
                                                                   {AgeUnit::year, UDAT_REL_UNIT_YEAR}};
        for (const int64_t n : agoCounts()) {
            for (const auto& [ours, theirs] : units) {
                icu::UnicodeString expected;
                icuFormat.formatNumeric(-double(n), theirs, expected, status);
                QVERIFY(U_SUCCESS(status));
                QCOMPARE(agoPhrase(ours, n), fromIcuText(expected));
            }
            if (n > INT32_MAX) continue;
            const bool icuOne = icuPlural->select(int32_t(n)) == icu::UnicodeString(u"one");
            QCOMPARE(pluralIsOne(n), icuOne);
            QCOMPARE(pluralIsOne(-n), icuOne);
        }
    }

    void pluralFollowsTheLanguage() {
        QLocale::setDefault(QLocale(QStringLiteral("en-US")));
        QVERIFY(pluralIsOne(1));
        QVERIFY(!pluralIsOne(0));
        QLocale::setDefault(QLocale(QStringLiteral("fa-IR")));
        QVERIFY(pluralIsOne(0));  // Persian files zero under "one"
        QLocale::setDefault(QLocale(QStringLiteral("ar")));
        QVERIFY(!pluralIsOne(0));  // Arabic has a "zero" form
        QVERIFY(pluralIsOne(1));
    }
};

HALVO_TEST(TestRelativeTime)
#include "tst_relative_time.moc"
