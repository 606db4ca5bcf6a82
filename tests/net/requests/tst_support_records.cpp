/*
 * Checks that a stored crash warning survives a round trip through CoredumpWarning. Each row's
 * text is parsed, read with fromJson, written with toJson and compared as text, and the written
 * form is then read again and must equal the first reading. Rows with an empty expected text are
 * those where fromJson must give no warning at all.
 */
#include "core/support/CoredumpWarning.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

// The crash-dump warning of a device-list entry: read leniently from the stored list and
// written back with all seven keys. Tests run with TZ=Asia/Tehran (+03:30), so a crash time
// without a zone is read as Tehran time.
class TestCoredumpWarning : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAndWriteBack_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");  // empty: no warning
        // The tail of the written form when no field but the crash time is usable: unknown status,
        // false flags and null for the rest. Rows put their own crash time in front of it.
        const QString nulls = QStringLiteral(
            R"("status":"unknown","valid":false,"hasImage":false,"imageSize":null,"module":null,"line":null})");
        QTest::newRow("crash time only") << R"({"crashAt":"2024-05-01T10:20:30Z"})"
                                         << R"({"crashAt":"2024-05-01T10:20:30.000Z",)" + nulls;
        // The offset is subtracted, 13:50:30.5 less 3:30 being 10:20:30.5, and the fraction is
        // written with three digits.
        QTest::newRow("offset to UTC") << R"({"crashAt":"2024-05-01T13:50:30.5+03:30"})"
                                       << R"({"crashAt":"2024-05-01T10:20:30.500Z",)" + nulls;
        QTest::newRow("no zone is local") << R"({"crashAt":"2024-05-01T13:50:30"})"
                                          << R"({"crashAt":"2024-05-01T10:20:30.000Z",)" + nulls;
        QTest::newRow("microseconds kept") << R"({"crashAt":"2024-05-01T10:20:30.123456Z"})"
                                           << R"({"crashAt":"2024-05-01T10:20:30.123456Z",)" + nulls;
        QTest::newRow("all fields")
            << R"({"line":120,"crashAt":"2024-05-01T10:20:30Z","status":"uploaded","valid":true,"hasImage":true,"imageSize":4096,"module":"wifi"})"
            << R"({"crashAt":"2024-05-01T10:20:30.000Z","status":"uploaded","valid":true,"hasImage":true,"imageSize":4096,"module":"wifi","line":120})";
        // Wrong kinds are converted or dropped by field: the numbers 3 and 7 become text, the text
        // "true" and the number 1 do not count as true, "65536" becomes a number and 88.9 is cut
        // to 88.
        QTest::newRow("lenient kinds")
            << R"({"crashAt":"2024-05-01T10:20:30Z","status":3,"valid":"true","hasImage":1,"imageSize":"65536","module":7,"line":88.9})"
            << R"({"crashAt":"2024-05-01T10:20:30.000Z","status":"3","valid":false,"hasImage":false,"imageSize":65536,"module":"7","line":88})";
        // A text with a fraction is not cut like the real number 88.9 above: "1.5" gives null, as
        // does a list.
        QTest::newRow("sizes that are not whole numbers")
            << R"({"crashAt":"2024-05-01T10:20:30Z","status":null,"imageSize":"1.5","line":[1]})"
            << R"({"crashAt":"2024-05-01T10:20:30.000Z",)" + nulls;
        // A number written as text may have spaces around it and be hexadecimal, so " 0x10 " is
        // read as 16.
        QTest::newRow("real and hex sizes")
            << R"({"crashAt":"2024-05-01T10:20:30Z","imageSize":1500.0,"line":" 0x10 "})"
            << R"({"crashAt":"2024-05-01T10:20:30.000Z","status":"unknown","valid":false,"hasImage":false,"imageSize":1500,"module":null,"line":16})";
        QTest::newRow("no crash time") << R"({"status":"uploaded","valid":true,"imageSize":10})" << QString();
        QTest::newRow("crash time not a time") << R"({"crashAt":"yesterday","valid":true})" << QString();
        QTest::newRow("crash time null") << R"({"crashAt":null})" << QString();
        // The crash time must be text; a number is not taken as a time and the whole warning is
        // dropped.
        QTest::newRow("crash time a number") << R"({"crashAt":1714558830})" << QString();
        QTest::newRow("not a map") << R"(["2024-05-01T10:20:30Z"])" << QString();
        QTest::newRow("null") << "null" << QString();
    }
    void readAndWriteBack() {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        const std::optional<Json> in = parseJson(stored.toUtf8());
        // The text must parse even in rows that expect no warning, so that the refusal comes from
        // fromJson and not from bad test JSON.
        QVERIFY(in);
        const std::optional<CoredumpWarning> w = CoredumpWarning::fromJson(*in);
        if (written.isEmpty()) {
            QVERIFY(!w);
            return;
        }
        QVERIFY(w);
        // Comparing text also fixes the key order: the "all fields" row stores line first, and it
        // must still be written last.
        QCOMPARE(dumpJsonQ(w->toJson()), written);
        // What was written reads back as the same warning.
        QCOMPARE(CoredumpWarning::fromJson(w->toJson()), w);
    }
};

HALVO_TEST(TestCoredumpWarning)
#include "tst_support_records.moc"
