/*
 * Feeds sample log lines to LogA::redact and compares the whole result, so a row fails when a
 * secret survives and also when the text around it changes. Qt Test runs the _data slot first,
 * then calls the slot of the same name once per row, where QFETCH reads the columns by name. Rows
 * whose two columns are equal guard against rules that match too much.
 */
#include "core/log/LogA.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

// Secrets in the forms that passed the base rules in clear. Each row is one form as it
// reaches the log (URL, JSON text, map text, header, error text) and what must be left.
class TestRedactionForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secretsNeverStayInClear_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln");
        QTest::newRow("lt query value") << "handshake ws://192.168.1.5/ws?lt=a1b2 failed"
                                        << "handshake ws://192.168.1.5/ws?lt=<REDACTED> failed";
        // The value runs through '%' and '/' and ends before '#', so Zz9%2B/q goes as a whole and
        // the fragment stays.
        QTest::newRow("lt after another parameter") << "http://h/ws?x=1&lt=Zz9%2B/q#f"
                                                    << "http://h/ws?x=1&lt=<REDACTED>#f";
        QTest::newRow("form-encoded token query") << "wss://h/api/v1?type=phone&token=abcdefghij%2Bklm&ch=app"
                                                  << "wss://h/api/v1?type=phone&token=<REDACTED>&ch=app";
        // A JWT must end up as <JWT>, so the rule for token= may not replace that marker with
        // <REDACTED>.
        QTest::newRow("token query keeps jwt marker") << "ws://h/api/v1?token=" + jwt + "&ch=app"
                                                      << "ws://h/api/v1?token=<JWT>&ch=app";
        // A quoted value may hold blanks and colons; hiding has to reach the closing quote.
        QTest::newRow("wp quoted") << R"({"ssid":"home","wp":"p a:ss"})"
                                   << R"({"ssid":"home","wp":"<REDACTED>"})";
        QTest::newRow("wp unquoted") << "{ssid: home, wp: s3cret}"
                                     << "{ssid: home, wp: <REDACTED>}";
        // The key counts only as a whole word: both wpa and swp contain wp, yet their numbers
        // stay.
        QTest::newRow("wp inside a word untouched") << "wpa: 2, swp: 1"
                                                    << "wpa: 2, swp: 1";
        QTest::newRow("local token entry quoted") << R"({"localAuthToken.VELTO-A1":"tok1"})"
                                                  << R"({"localAuthToken.VELTO-A1":"<REDACTED>"})";
        QTest::newRow("local password entry unquoted") << "write localAuthPassword.M1=hunter2, ok"
                                                       << "write localAuthPassword.M1=<REDACTED>, ok";
        // The entry name has no value after it, so there is nothing to hide.
        QTest::newRow("local entry name alone untouched") << "deleted localAuthToken.M1"
                                                          << "deleted localAuthToken.M1";
        QTest::newRow("Token scheme header") << "X-Auth: Token 9f8e7d6c5b"
                                             << "X-Auth: Token <REDACTED>";
        // Here the scheme word disappears with the value, while under X-Auth the word Token stays.
        QTest::newRow("authorization Token scheme") << "Authorization: Token 9f8e7d6c5b, x"
                                                    << "Authorization: <REDACTED>, x";
        QTest::newRow("token in an error text") << "Invalid token a1b2c3d4e5f6 for user"
                                                << "Invalid token <REDACTED> for user";
        QTest::newRow("quoted token in an error text") << "rejected token 'Zq81kP0s' (expired)"
                                                       << "rejected token '<REDACTED>' (expired)";
        // Ordinary words such as "expired" and "refresh" must survive, although they stand where
        // a1b2c3d4e5f6 is hidden above.
        QTest::newRow("plain words after token stay") << "token expired, token refresh failed"
                                                      << "token expired, token refresh failed";
    }
    void secretsNeverStayInClear() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(LogA::redact(in), out);
    }
};

HALVO_TEST(TestRedactionForms)
#include "tst_redaction.moc"
