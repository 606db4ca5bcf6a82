// How much of one SMS a text fills: GSM 7-bit septets (extension characters two each)
// until a character outside the alphabet turns the whole text into UTF-16 units.
#include "core/rules/SmsMessageMetrics.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

class SmsMetricsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void analyze_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("limit");
        const QString a159(159, u'a');
        QTest::newRow("empty") << QString() << false << 0 << 160;
        QTest::newRow("160 basic") << QString(160, u'a') << false << 160 << 160;
        QTest::newRow("161 basic") << QString(161, u'a') << false << 161 << 160;
        QTest::newRow("euro counts two") << a159 + u'\u20AC' << false << 161 << 160;
        QTest::newRow("every extension char") << QStringLiteral("\f^{}\\[]~|\u20AC") << false << 20 << 160;
        QTest::newRow("basic extras, CR LF, capital C cedilla")
            << QStringLiteral("@\u00A3\u00C7\u0394\u00E0\r\n") << false << 7 << 160;
        QTest::newRow("small c cedilla") << QStringLiteral("Ab\u00E7") << true << 3 << 70;
        QTest::newRow("backtick") << QStringLiteral("`") << true << 1 << 70;
        QTest::newRow("persian") << QStringLiteral("\u0633\u0644\u0627\u0645") << true << 4 << 70;
        QTest::newRow("emoji counts two") << QStringLiteral("hi \U0001F600") << true << 5 << 70;
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD83D) + u'b' << true << 3 << 70;
        QTest::newRow("71 unicode units") << QString(71, u'\u00E7') << true << 71 << 70;
    }
    void analyze() {
        QFETCH(QString, text);
        QFETCH(bool, unicode);
        QFETCH(int, units);
        QFETCH(int, limit);
        const SmsMessageMetrics m = SmsMessageMetrics::analyze(text);
        QCOMPARE(m.isUnicode, unicode);
        QCOMPARE(m.units, units);
        QCOMPARE(m.limit, limit);
    }

    // The default alphabet holds 127 characters in its basic table and ten in its
    // extension table; nothing beyond the basic plane.
    void alphabetSizes() {
        int basic = 0, extension = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const int cost = SmsMessageMetrics::gsmCost(c);
            basic += cost == 1;
            extension += cost == 2;
        }
        QCOMPARE(basic, 127);
        QCOMPARE(extension, 10);
        QCOMPARE(SmsMessageMetrics::gsmCost(0x1B), 0);
    }
};

HALVO_TEST(SmsMetricsTest)
#include "tst_sms_metrics.moc"
