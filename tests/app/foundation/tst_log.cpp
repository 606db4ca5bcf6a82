#include "QuietLog.h"
#include "core/log/LogA.h"
#include "support/TestRegistry.h"

#include <QtTest>

using namespace halvo;

class LogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::quietLog(); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    void redact_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl");
        // The base rules.
        QTest::newRow("jwt anywhere") << "got " + jwt + " ok"
                                      << "got <JWT> ok";
        QTest::newRow("jwt prefix other case") << "EYJabc.def.ghi"
                                               << "EYJabc.def.ghi";
        QTest::newRow("token 9 chars kept") << "token: abcdefghi"
                                            << "token: abcdefghi";
        QTest::newRow("token 10 chars") << "token: abcdefghij"
                                        << "token: <REDACTED>";
        QTest::newRow("token mixed case, =") << "ToKeN=abc.def_ghi-j"
                                             << "ToKeN=<REDACTED>";
        QTest::newRow("token in map text") << "{token: 0123456789abc, id: 5}"
                                           << "{token: <REDACTED>, id: 5}";
        QTest::newRow("refreshToken 9 kept") << "refreshToken: abcdefghi"
                                             << "refreshToken: abcdefghi";
        QTest::newRow("refreshToken 10") << "refreshToken: abcdefghij"
                                         << "refreshToken: <REDACTED>";
        QTest::newRow("fcmToken takes to comma, not rule 2") << "fcmToken: a:b/c+d, next"
                                                             << "fcmToken: <REDACTED>, next";
        QTest::newRow("fcmToken quoted") << "\"fcmToken\": \"abc\", x"
                                         << "\"fcmToken\": <REDACTED>, x";
        QTest::newRow("authorization") << "authorization=xyz123 done"
                                       << "authorization=<REDACTED> done";
        QTest::newRow("deviceId 5 kept") << "deviceId: abcde"
                                         << "deviceId: abcde";
        QTest::newRow("deviceId 6") << "deviceId: abc-de"
                                    << "deviceId: <REDACTED>";
        QTest::newRow("phone 7 kept") << "phone: 1234567"
                                      << "phone: 1234567";
        QTest::newRow("phone 8 plus") << "PHONE: +12345678"
                                      << "PHONE: <REDACTED>";
        QTest::newRow("phone 16 keeps last digit") << "phone: 1234567890123456"
                                                   << "phone: <REDACTED>6";
        QTest::newRow("rf code decimal") << "rf: 12345"
                                         << "rf: <RF_CODE>";
        QTest::newRow("rf_code hex quoted upper") << "RF_CODE=\"0xAB12\""
                                                  << "RF_CODE=<RF_CODE>";
        QTest::newRow("rfcode single quotes") << "rfcode: '77'"
                                              << "rfcode: <RF_CODE>";
        QTest::newRow("rule order: jwt then token") << "token: " + jwt << "token: <JWT>";
        QTest::newRow("nbsp is white space")
            << QString::fromUtf8("token:\u00a0abcdefghij") << QString::fromUtf8("token:\u00a0<REDACTED>");
        QTest::newRow("plain text untouched") << "Connected to 192.168.1.10"
                                              << "Connected to 192.168.1.10";
        // The added rules.
        QTest::newRow("quoted token") << "{\"token\": \"abc\"}"
                                      << "{\"token\": \"<REDACTED>\"}";
        QTest::newRow("quoted token keeps jwt marker") << "{\"token\":\"" + jwt + "\"}"
                                                       << "{\"token\":\"<JWT>\"}";
        QTest::newRow("quoted refreshToken with escape") << "{\"refreshToken\":\"a\\\"b\",\"x\":1}"
                                                         << "{\"refreshToken\":\"<REDACTED>\",\"x\":1}";
        QTest::newRow("quoted tempToken") << "{\"tempToken\": \"t1\"}"
                                          << "{\"tempToken\": \"<REDACTED>\"}";
        QTest::newRow("quoted deviceId") << "{\"deviceId\":\"wPC_1\"}"
                                         << "{\"deviceId\":\"<REDACTED>\"}";
        QTest::newRow("quoted phone") << "{\"phone\":\"+989121234567\"}"
                                      << "{\"phone\":\"<REDACTED>\"}";
        QTest::newRow("bearer") << "Bearer abc.def"
                                << "Bearer <REDACTED>";
        QTest::newRow("bearer jwt stays marker") << "Bearer " + jwt << "Bearer <JWT>";
        QTest::newRow("authorization bearer") << "Authorization: Bearer abc123, next"
                                              << "Authorization: <REDACTED>, next";
        QTest::newRow("password unquoted") << "{ssid: home, password: s3cr3t!, x: 1}"
                                           << "{ssid: home, password: <REDACTED>, x: 1}";
        QTest::newRow("pass quoted") << "{\"pass\": \"p w\"}"
                                     << "{\"pass\": \"<REDACTED>\"}";
        QTest::newRow("psk") << "psk=abc"
                             << "psk=<REDACTED>";
        QTest::newRow("secret") << "\"secret\":\"x\""
                                << "\"secret\":\"<REDACTED>\"";
        QTest::newRow("mqp") << "mqp: pw}"
                             << "mqp: <REDACTED>}";
        QTest::newRow("pass inside word untouched") << "compass: north"
                                                    << "compass: north";
        QTest::newRow("device id with underscore") << "deviceId: w_DESKTOP-1"
                                                   << "deviceId: <REDACTED>";
        QTest::newRow("device id rest after rule 6") << "deviceId: wDESKTOP_AB.C, n"
                                                     << "deviceId: <REDACTED>, n";
        QTest::newRow("device id short w kept") << "deviceId: wabcd"
                                                << "deviceId: wabcd";
    }
    void redact() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(LogA::redact(in), out);
    }

    void levelFromName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");  // -1: none
        QTest::newRow("warn spaced") << " WARN " << int(LogA::Level::Warning);
        QTest::newRow("warning") << "warning" << int(LogA::Level::Warning);
        QTest::newRow("off") << "off" << int(LogA::Level::Off);
        QTest::newRow("trace") << "Trace" << int(LogA::Level::Trace);
        QTest::newRow("fatal") << "fatal" << int(LogA::Level::Fatal);
        QTest::newRow("verbose") << "verbose" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void levelFromName() {
        QFETCH(QString, name);
        QFETCH(int, level);
        const auto l = LogA::levelFromName(name);
        QCOMPARE(l ? int(*l) : -1, level);
    }

    void filterByLevel() {
        LogA::d(QStringLiteral("d"));
        LogA::i(QStringLiteral("i"));
        LogA::w(QStringLiteral("w"), QStringLiteral("err"), QStringLiteral("stack"));
        LogA::e(QStringLiteral("e token: abcdefghij"));
        const auto logs = LogA::getLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[0].message, QStringLiteral("w\nerr\nstack"));
        QCOMPARE(int(logs[0].level), 2);
        QCOMPARE(logs[1].message, QStringLiteral("e token: <REDACTED>"));

        LogA::configure(LogA::Level::Off);
        LogA::e(QStringLiteral("nothing"));
        QCOMPARE(LogA::getLogs().size(), 2);
    }

    void logIfChangedOnlyAtDebug() {
        LogA::_logIfChanged(QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("m1"));
        LogA::configure(LogA::Level::Debug);
        // The warning-level call above stored nothing, so this is still a change.
        LogA::_logIfChanged(QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("m1"));
        LogA::_logIfChanged(QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("m1"));
        LogA::_logIfChanged(QStringLiteral("k"), QStringLiteral("2"), QStringLiteral("m2"));
        const auto logs = LogA::getLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[1].message, QStringLiteral("m2"));
    }

    void listDropsOldestFifty() {
        for (int n = 1; n <= 1001; ++n) LogA::w(QString::number(n));
        const auto logs = LogA::getLogs();
        QCOMPARE(logs.size(), 951);
        QCOMPARE(logs.first().message, QStringLiteral("51"));
        QCOMPARE(logs.last().message, QStringLiteral("1001"));
    }

    // Long entries are cut after redaction; the list is bounded in characters as well as
    // in entries, whatever the size of each.
    void entriesBoundedInSize_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");
        QTest::newRow("short") << 100 << 20;
        QTest::newRow("at the entry cap") << int(LogA::kMaxEntryChars) << 10;
        QTest::newRow("one over") << int(LogA::kMaxEntryChars) + 1 << 3;
        QTest::newRow("a megabyte each") << 1024 * 1024 << 60;
    }
    void entriesBoundedInSize() {
        QFETCH(int, length);
        QFETCH(int, count);
        for (int i = 0; i < count; ++i) LogA::w(QString(length, QChar(u'a' + i % 26)));
        const auto logs = LogA::getLogs();
        qsizetype total = 0;
        for (const auto& e : logs) {
            QVERIFY(e.message.size() <= LogA::kMaxEntryChars + 40);
            total += e.message.size();
        }
        QVERIFY(total <= LogA::kMaxKeptChars);
        const QString last = logs.last().message;
        if (length <= LogA::kMaxEntryChars) {
            QCOMPARE(last.size(), qsizetype(length));
        } else {
            QVERIFY(last.startsWith(QString(LogA::kMaxEntryChars, QChar(u'a' + (count - 1) % 26))));
            QVERIFY2(last.endsWith(QStringLiteral("\u2026 (cut, %1 characters in all)").arg(length)),
                     qPrintable(last.right(40)));
        }
        // The newest entry always stays.
        QVERIFY(!logs.isEmpty());
    }

    // A secret across the cut is redacted, not shown in part.
    void secretAtTheCutIsRedacted() {
        const QString pad(LogA::kMaxEntryChars - 20, u' ');
        LogA::w(pad + QStringLiteral("\"password\":\"hunter2-hunter2-hunter2\"") + QString(100000, u'x'));
        const QString kept = LogA::getLogs().last().message;
        QVERIFY(!kept.contains(QStringLiteral("hunter")));
    }

    void entryMapIsUtc() {
        LogA::Entry e{QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime), LogA::Level::Error,
                      QStringLiteral("x")};
        const Json m = e.toMap();
        QCOMPARE(m["level"].get<int>(), 1);
        // The tests run in Asia/Tehran (UTC+03:30).
        QCOMPARE(QString::fromStdString(m["ts"].get<std::string>()), QStringLiteral("2024-03-01T08:30:00.000Z"));
        QVERIFY(e.toString().startsWith(QStringLiteral("{l: 1, msg: x, ts: 2024-03-01T12:00:00")));
    }
};
HALVO_TEST(LogTest)

#include "tst_log.moc"
