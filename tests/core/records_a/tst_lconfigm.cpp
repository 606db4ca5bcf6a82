/*
 * Checks how module settings, a Wi-Fi scan reply and direct notification rules are read from JSON,
 * and how settings and patches are written back. Most cases are table rows: a method ending in
 * _data fills the columns, and Qt Test runs its partner once per row, where QFETCH finds each
 * value by column name and type. Where rows mix good and bad replies, failure() turns a thrown
 * AppError into text, so one comparison covers both outcomes. The notification tests assemble
 * replies from small string builders, so a row shows little more than the part under test.
 */
#include "core/module/DirectNotifSnapshotM.h"
#include "core/module/LConfigM.h"
#include "core/module/WifiNetworkM.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

namespace {
// The message of the AppError fn throws, or "" when it does not throw.
template <class F>
QString failure(F fn) {
    // Just AppError becomes text; any other exception passes through to the caller. An empty
    // result stands for success, so callers compare with "" to check that nothing was thrown.
    try {
        fn();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
}  // namespace

// The reading rules differ by field: a text or number field such as ssid or rc throws on the wrong
// JSON kind, while the two list fields count as absent.
class TestLConfigM : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Input and output are the same text, so a key that is lost or altered on the way through
        // shows up here.
        QTest::newRow("generation 1, full, written order")
            << R"({"ssid":"Home","password":"pw","baseIp":"192.168.1.0","ips":"192.168.1.50","ipg":"192.168.1.1","isAp":0,"rc":2,"token":"local","tokenm":"local","msb":9600,"msi":1,"mqe":1,"mqs":"mqtt.example","mqo":0,"mqu":"u","mqp":"p","wp":"x","nm":1,"rt":3,"susers":[{"ph":"989121234567","n":"Ali"}],"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dcal","u":["989121234567"],"du":30}]}]})"
            << R"({"ssid":"Home","password":"pw","baseIp":"192.168.1.0","ips":"192.168.1.50","ipg":"192.168.1.1","isAp":0,"rc":2,"token":"local","tokenm":"local","msb":9600,"msi":1,"mqe":1,"mqs":"mqtt.example","mqo":0,"mqu":"u","mqp":"p","wp":"x","nm":1,"rt":3,"susers":[{"ph":"989121234567","n":"Ali"}],"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dcal","u":["989121234567"],"du":30}]}]})";
        // Shows two things at once: the output order comes from the writer, not the input, and a
        // missing rc is read as 0 and then written out.
        QTest::newRow("generation 0 hotspot, rc absent written 0")
            << R"({"isAp":1,"ssid":"VELTO-AP","token":"abc"})"
            << R"({"ssid":"VELTO-AP","isAp":1,"rc":0,"token":"abc"})";
        QTest::newRow("rc 1 disabled") << R"({"rc":1})"
                                       << R"({"rc":1})";
        // Code 3 has no member, so it falls back to 0 and the number is not kept. Reading and
        // rewriting such a record therefore changes it, unlike rc 1 above.
        QTest::newRow("rc 3 undefined") << R"({"rc":3})"
                                        << R"({"rc":0})";
        // The phone loses all but its digits, giving 989121234567, and a name of two blanks counts
        // as none. The item 5 is not a map, and a phone of "+" leaves no digits, so both entries
        // go.
        QTest::newRow("users reduced to digits, blank name dropped, bad items skipped")
            << R"({"susers":[{"ph":"+98 (912) 123-4567","n":"  "},5,{"ph":"+"}]})"
            << R"({"rc":0,"susers":[{"ph":"989121234567"}]})";
        QTest::newRow("no user left writes no key") << R"({"susers":[{"ph":"+"}]})"
                                                    << R"({"rc":0})";
        // Removal works upwards: "+" has no digits, so the method has no recipient, so the rule
        // has no method. Unlike susers, which vanishes when empty, dnotifs is still written as an
        // empty list.
        QTest::newRow("no rule left still writes the list")
            << R"({"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dsms","u":["+"]}]},"x"]})"
            << R"({"rc":0,"dnotifs":[]})";
        // "0912-111" and "0912111" have the same digits and become one recipient, null is skipped
        // and the number 7 becomes text. A du of 30.9 is cut to 30; it is dropped for dsms, for 0
        // and for the text "30".
        QTest::newRow("methods: trimmed id, repeats once, du only for dcal above 0")
            << R"({"dnotifs":[{"t":" SS_ARM ","ms":[{"m":" dcal ","u":["0912-111","0912111",null,7],"du":30.9},{"m":"dsms","u":["1"],"du":5},{"m":"dcal","u":["2"],"du":0},{"m":"dcal","u":["3"],"du":"30"}]}]})"
            << R"({"rc":0,"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dcal","u":["0912111","7"],"du":30},{"m":"dsms","u":["1"]},{"m":"dcal","u":["2"]},{"m":"dcal","u":["3"]}]}]})";
        // Compare with the row where no rule is left: a real list that ends up empty is written as
        // [], but a value that was not a list leaves no key at all.
        QTest::newRow("lists of another kind are absent") << R"({"susers":{},"dnotifs":"x"})"
                                                          << R"({"rc":0})";
    }
    void roundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        test::compareRewrite(test::rewritten<LConfigM>, in, out);
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("ssid number") << R"({"ssid":1})";
        // The JSON kind decides, not the value: 1.0 is whole but still refused.
        QTest::newRow("isAp real") << R"({"isAp":1.0})";
        QTest::newRow("rc text") << R"({"rc":"2"})";
        // A user's phone must be text, although a number is accepted as a recipient inside
        // dnotifs. One bad user field fails the whole read, while an item that is not a map is
        // just skipped.
        QTest::newRow("user phone number") << R"({"susers":[{"ph":989121234567}]})";
        QTest::newRow("user name list") << R"({"susers":[{"ph":"1","n":[]}]})";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, LConfigM::fromMap(J(in)));
    }

    void builtInCode() {
        // A record built in code has no rc, so none is written. The 0 seen in the round trip rows
        // comes from fromMap, not from toMap.
        LConfigM onlyToken;
        onlyToken.token = QStringLiteral("local");
        QCOMPARE(dumpJsonQ(onlyToken.toMap()), QStringLiteral(R"({"token":"local"})"));

        const LConfigM full = LConfigM::fromMap(
            J(R"({"ssid":"Home","password":"secret-pw","token":"tok-123","mqp":"mq-pw","ips":"10.0.0.5","isAp":0})"));
        // The readable text has to show the network name and address but none of the password,
        // token or mqp values.
        const QString text = full.toString();
        QVERIFY(text.contains(QLatin1String("Home")));
        QVERIFY(text.contains(QLatin1String("10.0.0.5")));
        for (const char* secret : {"secret-pw", "tok-123", "mq-pw"}) QVERIFY(!text.contains(QLatin1String(secret)));

        // Equality leaves out the token but includes mqp. Code that must notice a changed token
        // cannot rely on == for it.
        LConfigM other = full;
        other.token = QStringLiteral("different");
        QVERIFY(other == full);
        other.mqp = QStringLiteral("x");
        QVERIFY(!(other == full));

        // An argument given to copyWith replaces that field and the rest carry over; with no
        // arguments the users stay as they were.
        const LConfigM withUsers = full.copyWith(QList<SimUserM>{SimUserM{QStringLiteral("1"), std::nullopt}});
        QCOMPARE(withUsers.susers->size(), 1);
        QCOMPARE(withUsers.ssid, full.ssid);
        QCOMPARE(full.copyWith().susers, full.susers);
        const SimUserM named{QStringLiteral("1"), QStringLiteral("A")};
        QCOMPARE(*named.copyWith(QStringLiteral("2")).n, QStringLiteral("A"));
        QCOMPARE(toString(RemoteConnection::enabled), QStringLiteral("RemoteConnection.enabled"));
    }

    void wifiScan_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("networks");  // "ssid:rssi:enc" joined by ", ", or "!message"
        // A is heard at -70 and -60, and the stronger entry wins as a whole: its missing
        // encryption shows as "-" and is not filled from the weaker one. The result is ordered by
        // signal, so B at -50 comes first.
        QTest::newRow("strongest per ssid, sorted")
            << R"({"params":{"items":[{"ssid":"A","rssi":-70,"encryption":3},{"ssid":"B","rssi":-50,"encryption":0},{"ssid":"A","rssi":-60}]}})"
            << "B:-50:0, A:-60:-";
        // An entry is replaced just by a strictly stronger one, so at equal signal the encryption
        // stays 1.
        QTest::newRow("tie keeps the first")
            << R"({"params":{"items":[{"ssid":"A","rssi":-60,"encryption":1},{"ssid":"A","rssi":-60,"encryption":2}]}})"
            << "A:-60:1";
        QTest::newRow("control characters, blanks, missing rssi, text numbers")
            << "{\"params\":{\"items\":[{\"ssid\":\"\\u0001 \\u007f\"},{\"ssid\":\" Caf\\u0000e \",\"rssi\":\" -40 "
               "\",\"encryption\":\"4\"},{\"ssid\":\"N\"},7]}}"
            << "Cafe:-40:4, N:-100:-";
        // Missing params or null items mean an empty scan, not an error; a value of the wrong
        // kind, as in the last two rows, throws.
        QTest::newRow("no params") << R"({"status":"ok"})"
                                   << "";
        QTest::newRow("null items") << R"({"params":{"items":null}})"
                                    << "";
        // The status is looked at before the items, so a usable list does not hide a failed scan.
        QTest::newRow("error status wins over items") << R"({"status":"error","params":{"items":[{"ssid":"A"}]}})"
                                                      << "!Wi-Fi scan failed";
        QTest::newRow("error key") << R"({"error":{"code":1}})"
                                   << "!Wi-Fi scan failed";
        QTest::newRow("params not a map") << R"({"params":[1]})"
                                          << "!Invalid Wi-Fi scan response";
        QTest::newRow("items not a list") << R"({"params":{"items":{}}})"
                                          << "!Invalid Wi-Fi scan items";
    }
    void wifiScan() {
        QFETCH(QString, reply);
        QFETCH(QString, networks);
        QList<WifiNetworkM> got;
        // When the call throws, the assignment never happens and got stays empty, which is why the
        // error branch compares the message alone.
        const QString error = failure([&] { got = WifiNetworkM::fromRpcResponse(J(reply)); });
        if (networks.startsWith(u'!')) {
            QCOMPARE(error, networks.mid(1));
            return;
        }
        QCOMPARE(error, QString());
        QStringList parts;
        for (const auto& n : got)
            parts << n.ssid + u':' + QString::number(n.rssi) + u':' +
                         (n.encryption ? QString::number(*n.encryption) : QStringLiteral("-"));
        QCOMPARE(parts.join(QStringLiteral(", ")), networks);
        // A missing encryption value also compares unequal to 0, so such a network is expected to
        // ask for a password. Just an explicit 0 means open.
        if (!got.isEmpty()) QCOMPARE(got.first().requiresPassword(), got.first().encryption != 0);
    }
};
HALVO_TEST(TestLConfigM)

class TestDirectNotif : public QObject {
    Q_OBJECT
private:
    // One arg call fills both markers: i = 1 gives phone "+98 912 000 0001" and name "U1". Its
    // digits equal the default recipient in sms(), so users(1) is enough for a default rule to
    // pass the SIM user check.
    static QString users(int n) {
        QStringList u;
        for (int i = 1; i <= n; ++i) u << QStringLiteral(R"({"ph":"+98 912 000 000%1","n":"U%1"})").arg(i);
        return u.join(u',');
    }
    // Both values go in with a single arg call, so a percent sign inside the first is not taken
    // for a marker. The methods are raw JSON, and "" gives an empty ms list.
    static QString rule(const QString& type, const QString& methods) {
        return QStringLiteral(R"({"t":"%1","ms":[%2]})").arg(type, methods);
    }
    static QString sms(const QString& to = QStringLiteral(R"("989120000001")")) {
        return QStringLiteral(R"({"m":"dsms","u":[%1]})").arg(to);
    }
    // Takes the contents of the two lists without brackets, so "" produces an explicit empty
    // array, which counts as present.
    static QString get(const QString& susers, const QString& dnotifs) {
        return QStringLiteral(R"({"params":{"susers":[%1],"dnotifs":[%2]}})").arg(susers, dnotifs);
    }

private Q_SLOTS:
    // "" means the reply is accepted.
    void snapshot_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        // One rule for each of four event types, which is also the largest number accepted; the
        // five-rule row appends to it.
        const QString four = rule("SS_TRG", sms()) + u',' + rule("SS_ARM", sms()) + u',' + rule("SS_DSM", sms()) +
                             u',' + rule("SCH_RUN", sms());
        QTest::newRow("eight users, four rules") << get(users(8), four) << "";
        QTest::newRow("nine users") << get(users(9), four)
                                    << "Direct notification response must contain explicit arrays";
        // The fifth rule also repeats SS_TRG, yet the size error is expected, so the size is
        // checked before duplicates.
        QTest::newRow("five rules") << get(users(1), four + u',' + rule("SS_TRG", sms()))
                                    << "Direct notification response must contain explicit arrays";
        // A missing list is an error in this reply, while the settings reader above takes it as
        // absent.
        QTest::newRow("missing rules") << R"({"params":{"susers":[]}})"
                                       << "Direct notification response must contain explicit arrays";
        QTest::newRow("params not a map") << R"({"params":[]})"
                                          << "Invalid direct notification response";
        // A snapshot rule needs at least one method; an empty ms has a meaning in a patch alone,
        // where it removes the rule.
        QTest::newRow("rule without methods")
            << get(users(1), rule("SS_ARM", "")) << "Invalid direct notification methods";
        QTest::newRow("three methods") << get(users(1), rule("SS_ARM", sms() + u',' + sms() + u',' + sms()))
                                       << "Invalid direct notification methods";
        QTest::newRow("same method twice")
            << get(users(1), rule("SS_ARM", sms() + u',' + sms())) << "Duplicate direct notification method";
        // The settings reader silently drops du from a dsms method; here it makes the reply
        // invalid.
        QTest::newRow("dsms with du") << get(users(1), rule("SS_ARM", R"({"m":"dsms","u":["989120000001"],"du":1})"))
                                      << "Invalid direct notification duration";
        // A real number passes when it is whole, so 30.0 is accepted and 30.5 is not. The accepted
        // range is 0 to 65535, both ends included.
        QTest::newRow("du 30.0") << get(users(1), rule("SS_ARM", R"({"m":"dcal","u":["989120000001"],"du":30.0})"))
                                 << "";
        QTest::newRow("du 0") << get(users(1), rule("SS_ARM", R"({"m":"dcal","u":["989120000001"],"du":0})")) << "";
        QTest::newRow("du 65535") << get(users(1), rule("SS_ARM", R"({"m":"dcal","u":["989120000001"],"du":65535})"))
                                  << "";
        // A du that is present but null is refused rather than treated as missing.
        for (const char* bad : {"30.5", "-1", "65536", "null", "\"30\""})
            QTest::newRow(qPrintable(QStringLiteral("du %1").arg(QLatin1String(bad))))
                << get(users(1),
                       rule("SS_ARM",
                            QStringLiteral(R"({"m":"dcal","u":["989120000001"],"du":%1})").arg(QLatin1String(bad))))
                << "Invalid direct notification duration";
        // Recipients are compared after reduction to digits; both of these become 989120000001.
        QTest::newRow("recipients differing in punctuation")
            << get(users(1), rule("SS_ARM", sms(R"("989120000001","+98 912 000 0001")")))
            << "Duplicate direct notification recipient";
        // None of these nine is a SIM user either, so the row also fixes that the count is checked
        // before membership.
        QTest::newRow("nine recipients") << get(users(1), rule("SS_ARM", sms(R"("1","2","3","4","5","6","7","8","9")")))
                                         << "Invalid direct notification recipients";
        QTest::newRow("recipient not a SIM user") << get(users(1), rule("SS_ARM", sms(R"("989129999999")")))
                                                  << "Direct notification recipient is not a SIM user";
        // Blanks around the type are trimmed, but its case must match exactly, as the next row
        // shows.
        QTest::newRow("blanks around type") << get(users(1), rule(" SS_ARM ", sms())) << "";
        QTest::newRow("lower-case type") << get(users(1), rule("ss_arm", sms()))
                                         << "Invalid direct notification event type";
        QTest::newRow("blank type") << get(users(1), rule(" ", sms())) << "Invalid direct notification event type";
        QTest::newRow("same type twice") << get(users(1), rule("SS_ARM", sms()) + u',' + rule("SS_ARM", sms()))
                                         << "Duplicate direct notification rule";
        // Recipient "1" is no SIM user, but the unknown method ID is reported first.
        QTest::newRow("unknown method") << get(users(1), rule("SS_ARM", R"({"m":"push","u":["1"]})"))
                                        << "Invalid direct notification method ID";
        QTest::newRow("method not a map") << get(users(1), rule("SS_ARM", "1")) << "Invalid direct notification method";
        QTest::newRow("user name a number")
            << get(R"({"ph":"1","n":5})", "") << "Invalid direct notification user name";
        QTest::newRow("user phone without digits")
            << get(R"({"ph":"+-"})", "") << "Invalid direct notification user phone";
        QTest::newRow("same user twice") << get(R"({"ph":"+1 2"},{"ph":"12"})", "")
                                         << "Duplicate direct notification user";
    }
    void snapshot() {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QCOMPARE(failure([&] { DirectNotifSnapshotM::fromRpcResponse(J(reply)); }), error);
    }

    void snapshotContents() {
        // The snapshot holds cleaned values: phones as digits, a blank name as absent, " Sara "
        // trimmed. The lookup by "SS_ARM" works because the type was trimmed as well.
        const auto s = DirectNotifSnapshotM::fromRpcResponse(
            J(get(R"({"ph":"+98 912 000 0001","n":" "},{"ph":"2","n":" Sara "})", rule(" SS_ARM ", sms()))));
        QCOMPARE(*s.simUsers().at(0).ph, QStringLiteral("989120000001"));
        QVERIFY(!s.simUsers().at(0).n);
        QCOMPARE(*s.simUsers().at(1).n, QStringLiteral("Sara"));
        QVERIFY(s.hasRules());
        QVERIFY(s.ruleFor(QStringLiteral("SS_ARM")));
        QVERIFY(!s.ruleFor(QStringLiteral("SS_TRG")));
        QVERIFY(!DirectNotifSnapshotM::fromRpcResponse(J(get("", ""))).hasRules());

        // Settings without either list convert to an empty snapshot instead of failing as a reply
        // would.
        const auto legacy = DirectNotifSnapshotM::fromLegacyLConfig(LConfigM::fromMap(J(R"({"ssid":"x"})")));
        QVERIFY(legacy.rules().isEmpty() && legacy.simUsers().isEmpty());
    }

    void patch() {
        // A patch reply may have no methods (the rule is removed) and needs no SIM users.
        const auto removal = DirectNotifPatchM::fromRpcResponse(J(R"({"params":{"t":"SS_ARM","ms":[]}})"));
        QVERIFY(removal.methods().isEmpty());
        // Recipient 55 is accepted because a patch carries no user list to check it against.
        const auto change = DirectNotifPatchM::fromRpcResponse(
            J(R"({"params":{"t":"SS_TRG","ms":[{"m":"dcal","u":["55"],"du":20}]}})"));
        QCOMPARE(change.methods().first().du, 20);
        // The event type is checked even when ms is empty, so removing an unknown rule fails too.
        QCOMPARE(failure([] { DirectNotifPatchM::fromRpcResponse(J(R"({"params":{"t":"SS_X","ms":[]}})")); }),
                 QStringLiteral("Invalid direct notification event type"));
        QCOMPARE(failure([] { DirectNotifPatchM::fromRpcResponse(J(R"({"params":5})")); }),
                 QStringLiteral("Invalid direct notification patch response"));

        // Cleaning applies to outgoing requests as well: the type is trimmed and "+1 (2)" is sent
        // as "12".
        const DirectNotifPatchM request(QStringLiteral(" SS_DSM "),
                                        {DirectNotifMethodM{QStringLiteral("dcal"), {QStringLiteral("+1 (2)")}, 15}});
        QCOMPARE(dumpJsonQ(request.toRequest()),
                 QStringLiteral(
                     R"({"method":"dnotif.patch","params":{"t":"SS_DSM","ms":[{"m":"dcal","u":["12"],"du":15}]}})"));
        // Construction accepts a recipient without digits; the error comes from toRequest, so
        // callers must expect it there. A blank type, below, already fails in the constructor.
        const DirectNotifPatchM empty(QStringLiteral("SS_ARM"),
                                      {DirectNotifMethodM{QStringLiteral("dsms"), {QStringLiteral("+")}, {}}});
        QCOMPARE(failure([&] { empty.toRequest(); }), QStringLiteral("Invalid direct notification method"));
        QVERIFY(!failure([] { DirectNotifPatchM(QStringLiteral("  "), {}); }).isEmpty());

        // Applying: the other rules keep their order, the changed rule goes last, no methods removes it.
        const auto s = DirectNotifSnapshotM::fromRpcResponse(
            J(get(users(1), rule("SS_TRG", sms()) + u',' + rule("SS_ARM", sms()) + u',' + rule("SS_DSM", sms()))));
        auto types = [](const DirectNotifSnapshotM& x) {
            QStringList t;
            for (const auto& r : x.rules()) t << *r.t;
            return t.join(u',');
        };
        // SS_TRG was first and moves to the end because it was changed. The removal then starts
        // from s again and still finds SS_TRG in front, so applied() returns a new snapshot and
        // leaves s alone.
        QCOMPARE(types(s.applied(change)), QStringLiteral("SS_ARM,SS_DSM,SS_TRG"));
        QCOMPARE(types(s.applied(removal)), QStringLiteral("SS_TRG,SS_DSM"));
    }
};
HALVO_TEST(TestDirectNotif)
#include "tst_lconfigm.moc"
