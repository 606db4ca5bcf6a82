/*
 * Checks two digit functions against one table of texts from many scripts. Qt Test runs the test
 * slot once per row of the data slot, and each row gives the input and both exact results. In the
 * first result everything that is not a decimal digit stays in place; in the second it is dropped,
 * so one input pins down both functions.
 */
#include "core/util/Digits.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

class TestDigits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toAscii_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("only");
        QTest::newRow("ascii") << "+49 151-2" << "+49 151-2" << "491512";
        QTest::newRow("persian") << QString::fromUtf8("۰۹۱۲ ۳۴۵ ۶۷۸۹") << "0912 345 6789" << "09123456789";
        QTest::newRow("arabic-indic") << QString::fromUtf8("+٩٦٦ ٥٠٠") << "+966 500" << "966500";
        QTest::newRow("devanagari, bengali") << QString::fromUtf8("०१२৩৪৫") << "012345" << "012345";
        QTest::newRow("full width") << QString::fromUtf8("１２３") << "123" << "123";
        QTest::newRow("mixed scripts") << QString::fromUtf8("1۲٣") << "123" << "123";
        // Beyond 16 bits: a surrogate pair becomes one ASCII digit.
        QTest::newRow("mathematical bold") << QString::fromUtf8("\xF0\x9D\x9F\x8E\xF0\x9D\x9F\x97") << "09" << "09";
        QTest::newRow("adlam") << QString::fromUtf8("\xF0\x9E\xA5\x93") << "3" << "3";
        // Numbers that are no decimal digits stay.
        QTest::newRow("superscript, circled, roman") << QString::fromUtf8("²①Ⅻ") << QString::fromUtf8("²①Ⅻ") << "";
        QTest::newRow("letters and persian separator") << QString::fromUtf8("a۱٬b") << QString::fromUtf8("a1٬b") << "1";
        // 0xD835 is a high surrogate without its low half. The Arabic digit after it must still
        // become 3, so an unpaired half may not swallow the next code unit.
        const QString lone(QChar(0xD835));
        QTest::newRow("lone surrogate kept") << QString(lone + QChar(u'٣')) << QString(lone + u'3') << "3";
        QTest::newRow("empty") << "" << "" << "";
    }
    void toAscii() {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QFETCH(QString, only);
        QCOMPARE(digits::toAscii(text), ascii);
        QCOMPARE(digits::onlyDigits(text), only);
    }
};

HALVO_TEST(TestDigits)
#include "tst_digits.moc"
