/*
 * Checks, row by row, how support data is cleaned: structured values go through
 * sanitizeSupportValue, free text through sanitizeSupportText, and the key and RF predicates are
 * tested on their own. Each table is a _data slot whose rows Qt Test feeds one at a time to the
 * slot of the same name. The two cleaners lean on each other: strings inside a value are cleaned
 * as text, and text that parses as a JSON map or list is cleaned as data and written out again.
 */
#include "core/support/SupportSanitizer.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;

// What leaves the machine with a support request: credentials, full phone numbers and raw
// RF codes removed from data (by key and context) and from free text (by pattern).
namespace {}  // namespace

class TestSupportSanitizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows hold JSON source and the exact JSON text expected back. Secrets keep their key and get
    // a marker, phones keep their last four digits, and RF codes under a known context lose the
    // key as well.
    void values_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The quotes are part of the value, so each %1 in an expected row becomes a complete JSON
        // string, whatever kind the secret had before (map, number or list).
        const QString cred = QStringLiteral("\"[removed credential]\"");
        // Keys.
        QTest::newRow("secret keys, any value")
            << R"({"token":{"a":1},"local_token":"x","X-Local-Token":5,"Wifi Password":"p","fcmToken":["f"],"n":"ok"})"
            << QStringLiteral(
                   R"({"token":%1,"local_token":%1,"X-Local-Token":%1,"Wifi Password":%1,"fcmToken":%1,"n":"ok"})")
                   .arg(cred);
        // tempToken and tokenm fail matchesSecretKeyPattern in the keyPattern table yet are
        // removed here, so cleaning a value must check more names than that pattern covers.
        QTest::newRow("camel-case and system secrets")
            << R"({"tempToken":"t","newToken":"n","tokenm":"m","mqp":"p","_ac":{"a":"app"},"claimCode":"c","apiKey":"k","sessionCookie":"s"})"
            << QStringLiteral(
                   R"({"tempToken":%1,"newToken":%1,"tokenm":%1,"mqp":%1,"_ac":%1,"claimCode":%1,"apiKey":%1,"sessionCookie":%1})")
                   .arg(cred);
        // A secret word inside a longer key is not enough: tokenCount and tokens_left contain
        // "token" and still keep their numbers.
        QTest::newRow("words that only look like secrets stay")
            << R"({"passcode":"1","tokenCount":2,"tokens_left":3,"mqs":"broker","pin":4})"
            << QStringLiteral(R"({"passcode":"1","tokenCount":2,"tokens_left":3,"mqs":"broker","pin":4})");
        // Only ar and sig are replaced. The ten-digit exp stays a number and is not taken for a
        // phone.
        QTest::newRow("a signed assertion loses its parts")
            << R"({"a":"app","p":"windows","ar":"r-1","exp":1900000000,"sig":"s"})"
            << QStringLiteral(R"({"a":"app","p":"windows","ar":%1,"exp":1900000000,"sig":%1})").arg(cred);
        // Phones under phone keys, in direct-alert methods and SIM users.
        QTest::newRow("phones by key")
            << R"({"phone":"+98 912 345 6789","susers":[{"ph":"989121234567","n":"Ali"}],"ownerPhoneLast4":"4567"})"
            << R"({"phone":"•••• 6789","susers":[{"ph":"•••• 4567","n":"Ali"}],"ownerPhoneLast4":"•••• 4567"})";
        // Entries of u under ms are masked whether they are text or numbers, so 989350001111 comes
        // back as the string "•••• 1111". The u at the top level lies outside that context and
        // stays.
        QTest::newRow("recipients of a direct alert")
            << R"({"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["989121234567",989350001111]}]}],"u":"kept"})"
            << R"({"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["•••• 4567","•••• 1111"]}]}],"u":"kept"})";
        // RF codes by context.
        QTest::newRow("security list: RF entries lose their codes")
            << R"({"sss":[{"t":1,"c":123,"n":"door"},{"t":10,"code":"0x1F"},{"t":"wireless_rf","c":5},{"t":" 0xA ","c":6},{"t":2,"c":7}]})"
            << R"({"sss":[{"t":1,"n":"door"},{"t":10},{"t":"wireless_rf"},{"t":" 0xA "},{"t":2,"c":7}]})";
        // Inside these lists c and code go without any look at a type, and the list's key is
        // matched in both spellings, rfs and RF_Codes. The same c under "other" stays.
        QTest::newRow("RF code lists: every element")
            << R"({"rfs":[{"rid":"r1","c":1,"code":2,"n":"gate"}],"RF_Codes":[{"c":3}],"other":[{"c":4}]})"
            << R"({"rfs":[{"rid":"r1","n":"gate"}],"RF_Codes":[{}],"other":[{"c":4}]})";
        // Only the condition's own c is dropped; the one inside x survives. A real 60.0 counts as
        // type 60 and is still written as 60.0.
        QTest::newRow("RF rule condition, nested map keeps its own code")
            << R"({"ifs":[{"t":60,"c":99,"x":{"c":5}},{"type":"RF_Trigger","c":98},{"t":60.0,"c":97},{"t":20,"c":1}]})"
            << R"({"ifs":[{"t":60,"x":{"c":5}},{"type":"RF_Trigger"},{"t":60.0},{"t":20,"c":1}]})";
        // Here the method name marks the whole params tree, so the code inside n goes too and
        // leaves an empty map, unlike the rule condition above.
        QTest::newRow("RF packets lose codes at any depth")
            << R"({"method":"NotifyRFCode","params":{"c":305,"code":"306","n":{"code":1}}})"
            << R"({"method":"NotifyRFCode","params":{"n":{}}})";
        // The method is also found one level down, under payload, and the rid beside the code is
        // kept.
        QTest::newRow("RF requests too")
            << R"({"header":{"t":"REQ"},"payload":{"method":"rf.code_rename","params":{"rid":"r","code":5}}})"
            << R"({"header":{"t":"REQ"},"payload":{"method":"rf.code_rename","params":{"rid":"r"}}})";
        // Texts inside data.
        QTest::newRow("text holding JSON is re-encoded")
            << dumpJsonQ(Json{{"msg", "{\"c\": 123, \"n\": \"a\"}"}})
            << dumpJsonQ(Json{{"msg", "{\"c\":[removed RF code],\"n\":\"a\"}"}});
        // The 13-digit uat is longer than many phone numbers, but under a key that names no phone
        // it must stay a number.
        QTest::newRow("numbers, booleans and null unchanged") << R"({"v":1.5,"b":true,"z":null,"uat":1717243200000})"
                                                              << R"({"v":1.5,"b":true,"z":null,"uat":1717243200000})";
    }
    // Comparing dumped text instead of values also fixes key order and number form: 60 in place of
    // 60.0 would fail.
    void values() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const Json input = J(in);
        const Json copy = input;
        QCOMPARE(dumpJsonQ(sanitizeSupportValue(input)), out);
        QCOMPARE(dumpJsonQ(input), dumpJsonQ(copy));  // never changes its input
    }

    // Tests the name pattern alone. Case is ignored and a hyphen, underscore or space may stand
    // before the secret word. The false rows show where the pattern ends, not what a cleaned value
    // may keep: tokenm and tempToken are still removed there.
    void keyPattern_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("matches");
        QTest::newRow("token") << "token" << true;
        QTest::newRow("local_token") << "local_token" << true;
        QTest::newRow("X-Local-Token") << "X-Local-Token" << true;
        QTest::newRow("Wifi Password") << "Wifi Password" << true;
        QTest::newRow("fcmToken") << "fcmToken" << true;
        QTest::newRow("tokenm") << "tokenm" << false;
        QTest::newRow("passcode") << "passcode" << false;
        QTest::newRow("tempToken") << "tempToken" << false;
    }
    void keyPattern() {
        QFETCH(QString, key);
        QFETCH(bool, matches);
        QCOMPARE(matchesSecretKeyPattern(key), matches);
    }

    void texts_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The scheme word goes together with its token, in upper or lower case, and the match ends
        // at the space, so "ok" survives.
        QTest::newRow("bearer") << "sent with BEARER abc.def-123 ok"
                                << "sent with [removed credential] ok";
        QTest::newRow("basic") << "Authorization basic dXNlcjpwYXNz"
                               << "Authorization [removed credential]";
        // The comma ends the value; the name, the equals sign and the value become one marker.
        QTest::newRow("password field") << "login password=hunter2, user=x"
                                        << "login [removed credential], user=x";
        // It is the label that gives the code away: the same AB12CD34 without one stays in the
        // "dates and addresses" row.
        QTest::newRow("claim code") << "claim-code: AB12CD34"
                                    << "[removed credential]";
        // The quotes around name and value are swallowed with them. In X-Local-Token the match
        // starts at "Token", which is why "X-Local-" is left in front of the marker.
        QTest::newRow("quoted and camel-case names") << R"(got "tempToken":"abc" and X-Local-Token: 99zz)"
                                                     << "got [removed credential] and X-Local-[removed credential]";
        QTest::newRow("signed token") << "jwt eyJhbGciOi.eyJzdWIiOi.c2lnbmF0dXJl end"
                                      << "jwt [removed credential] end";
        QTest::newRow("rf code in a log line") << "received rf: 1234567 from remote"
                                               << "received [removed RF code] from remote";
        QTest::newRow("rf_code hex") << "RF_CODE=0x1a2b"
                                     << "[removed RF code]";
        // After "code" and "c" only the value is replaced, quotes included, while the "rf" labels
        // in the two rows above vanish with their codes.
        QTest::newRow("code after a key keeps the key") << "code: '4455' c=12"
                                                        << "code: [removed RF code] c=[removed RF code]";
        // Spaces between the digits belong to the number, so the whole run shrinks to one mask
        // with the last four digits.
        QTest::newRow("international phone") << "call +98 912 345 6789 now"
                                             << "call •••• 6789 now";
        QTest::newRow("national phone") << "sms to 09123456789."
                                        << "sms to •••• 6789.";
        // Twelve digits without a plus sign still count as a phone. The next row holds the
        // counterpart: times of 10 and 13 digits must not.
        QTest::newRow("bare long number") << "user 989121234567 armed"
                                          << "user •••• 4567 armed";
        QTest::newRow("unix times stay") << "at 1717243200 or 1717243200123"
                                         << "at 1717243200 or 1717243200123";
        QTest::newRow("dates and addresses stay") << "2024-06-01T12:00:00.000Z 192.168.1.10 AB12CD34"
                                                  << "2024-06-01T12:00:00.000Z 192.168.1.10 AB12CD34";
        // The outer spaces disappear because the text is parsed and dumped again. The string
        // "pwd=1" in the list is cleaned by the text patterns, and the number 1 is left alone.
        QTest::newRow("JSON text") << R"( {"token":"x","list":[1,"pwd=1"]} )"
                                   << R"({"token":"[removed credential]","list":[1,"[removed credential]"]})";
        // A lone JSON string is neither map nor list, so it is handled as plain text and keeps its
        // quotes.
        QTest::newRow("JSON of another kind stays text") << R"("token")"
                                                         << R"("token")";
        // Text that fails to parse falls back to the patterns and comes back whole; it must not
        // throw.
        QTest::newRow("not JSON") << "{broken"
                                  << "{broken";
    }
    void texts() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(sanitizeSupportText(in), out);
    }

    // Every row is put to both predicates, so a type meant for one is also shown not to satisfy
    // the other, such as 60 for a security entry.
    void rfTests_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("condition");
        QTest::addColumn<bool>("securityEntry");
        QTest::newRow("t 60") << R"({"t":60})" << true << false;
        QTest::newRow("type rf-trigger") << R"({"type":"rf-trigger"})" << true << false;
        // T is found before type, ignoring case, and its 20 settles the answer; the 60 after it is
        // not consulted.
        QTest::newRow("first type key decides") << R"({"T":20,"type":60})" << false << false;
        // A type key that is present but null still decides, so the search does not move on to the
        // 60.
        QTest::newRow("null type") << R"({"t":null,"type":60})" << false << false;
        QTest::newRow("sensor type 10") << R"({"sensorType":10})" << false << true;
        // 1.9 is cut to 1, which is an RF type for a security entry.
        QTest::newRow("type 1.9 truncates") << R"({"t":1.9})" << false << true;
        QTest::newRow("RF remote word") << R"({"t":"RF Remote"})" << false << true;
        QTest::newRow("wired") << R"({"t":2})" << false << false;
        QTest::newRow("not a map") << "[60]" << false << false;
    }
    void rfTests() {
        QFETCH(QString, value);
        QFETCH(bool, condition);
        QFETCH(bool, securityEntry);
        QCOMPARE(isRfIfttCondition(J(value)), condition);
        QCOMPARE(isRfSecurityEntry(J(value)), securityEntry);
    }

    // The value is built in memory because parseJson refuses text nested deeper than 64 levels.
    // Cleaning must replace what lies too deep with a marker, so that neither it nor the dump that
    // follows recurses through all 5000 maps.
    void deepNestingDoesNotOverflow() {
        Json v = Json::object();
        for (int i = 0; i < 5000; ++i) v = Json{{"n", std::move(v)}};
        const QString out = dumpJsonQ(sanitizeSupportValue(v));
        QVERIFY(out.contains(QStringLiteral("[removed nested data]")));
    }
};
HALVO_TEST(TestSupportSanitizer)
#include "tst_support_sanitizer.moc"
