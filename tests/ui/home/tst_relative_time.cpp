// Phrases of elapsed time follow the app's language as it changes, and each unit is chosen
// by the whole elapsed amount.
#include "support/TestRegistry.h"
#include "ui/home/RelativeTime.h"

#include <QLocale>
#include <QTest>

using namespace halvo;

namespace {

const Micros kNow = ts::fromEpochMillis(1704067200000);

Micros secondsBefore(int64_t secs) { return kNow - std::chrono::seconds(secs); }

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
