// The sign-in answer's reading, the location settings reply and the user record.
#include "app/account/BackendService.h"
#include "app/account/UserModel.h"
#include "core/util/AppError.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

Q_DECLARE_METATYPE(Json)

class AccountRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loginReply_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");      // non-empty: the expected failure
        QTest::addColumn<QString>("tempToken");  // non-empty: the password is needed
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("user");  // expected user map (JSON text) of a complete sign-in

        // The token stands beside the user in the answer and is moved into the user map, which is
        // then all that a caller has to store.
        QTest::newRow("complete, token given to user") << R"({"data":{"user":{"_id":"u1"},"token":"t1"}})"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << R"({"_id":"u1","token":"t1"})";
        // The outer token only fills a gap: "own" stays although "t1" is there as well.
        QTest::newRow("user's own token kept") << R"({"data":{"user":{"_id":"u1","token":"own"},"token":"t1"}})"
                                               << ""
                                               << ""
                                               << ""
                                               << R"({"_id":"u1","token":"own"})";
        // A null token counts as missing, so the key's mere presence does not block the outer
        // token.
        QTest::newRow("null own token replaced") << R"({"data":{"user":{"_id":"u1","token":null},"token":"t1"}})"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << R"({"_id":"u1","token":"t1"})";
        // Without a "user" entry the data map itself is taken as the user, its token included.
        QTest::newRow("no user: data is the user") << R"({"data":{"_id":"u2","token":"t2"}})"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << R"({"_id":"u2","token":"t2"})";
        // The temporary token is trimmed, " tt " to "tt", and the phone number from the answer
        // wins over the one the caller sent.
        QTest::newRow("awaiting password")
            << R"({"data":{"status":"awaiting_password","tempToken":" tt ","phone":"+1555"}})"
            << ""
            << "tt"
            << "+1555"
            << "";
        // A temporary token is enough to ask for the password, even without the status. As the
        // answer names no phone, the number passed by the caller, "+49sent", is used.
        QTest::newRow("temp token without status, sent phone used") << R"({"data":{"tempToken":"tt"}})"
                                                                    << ""
                                                                    << "tt"
                                                                    << "+49sent"
                                                                    << "";
        // A blank temporary token counts as none, so the user and token beside it are read as a
        // complete sign-in.
        QTest::newRow("blank temp token is a complete sign-in")
            << R"({"data":{"tempToken":"  ","user":{"_id":"u3"},"token":"t3"}})"
            << ""
            << ""
            << ""
            << R"({"_id":"u3","token":"t3"})";
        // The status announces a password step that cannot be carried out without a temporary
        // token, so this is an error and not a complete sign-in.
        QTest::newRow("awaiting without temp token") << R"({"data":{"status":"awaiting_password"}})"
                                                     << "Invalid password login challenge"
                                                     << ""
                                                     << ""
                                                     << "";
        QTest::newRow("data not a map") << R"({"data":[1]})"
                                        << "Invalid login response"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("no data") << R"({"user":{"_id":"u1"}})"
                                 << "Invalid login response"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("body a list") << R"([])"
                                     << "Invalid login response"
                                     << ""
                                     << ""
                                     << "";
    }
    // One body serves three outcomes, told apart by the columns: an error text, a temporary token,
    // or a user map when both are empty.
    void loginReply() {
        QFETCH(QString, body);
        QFETCH(QString, error);
        QFETCH(QString, tempToken);
        QFETCH(QString, phone);
        QFETCH(QString, user);
        // The parsed value is dereferenced at once, so each body in the table must be valid JSON;
        // only its shape may be wrong.
        const Json b = *parseJson(body.toStdString());
        try {
            const SmsLoginResult r = BackendService::parseLoginResponse(b, QStringLiteral("+49sent"));
            // Reached only when nothing was thrown, so a row that names an error fails here.
            QVERIFY2(error.isEmpty(), "expected a failure");
            QCOMPARE(r.requiresPassword(), !tempToken.isEmpty());
            if (!tempToken.isEmpty()) {
                QCOMPARE(*r.tempToken, tempToken);
                QCOMPARE(r.phone.value_or(QString()), phone);
                // A sign-in waiting for its password must not hand out a user, or a caller could
                // take it for complete.
                QVERIFY(!r.user);
            } else {
                QVERIFY(r.user);
                // Both sides are parsed and dumped the same way, so spacing in the row's text does
                // not matter.
                QCOMPARE(dumpJsonQ(*r.user), dumpJsonQ(*parseJson(user.toStdString())));
            }
        } catch (const AppError& e) {
            // Also catches unexpected failures: in a row with an empty error, the message differs
            // from "" and the test fails showing it.
            QCOMPARE(e.message(), error);
        }
    }

    void locationSettingsReply_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("settings");
        // The settings used when the reply has none or has something other than a map there.
        const QString def = QStringLiteral(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{}})");
        QTest::newRow("empty") << "{}" << def;
        QTest::newRow("settings a list") << R"({"settings":[]})" << def;
        // A null text marks a body that must be refused. Unlike missing settings, a body that is
        // no map does not fall back to the defaults.
        QTest::newRow("body not a map") << "[1]" << QString();
        QTest::newRow("body a text") << R"("<html>")" << QString();
        // The settings map is passed on whole, unknown keys such as "x" included, while "revision"
        // beside it does not get mixed in.
        QTest::newRow("settings kept") << R"({"settings":{"version":3,"x":1},"revision":9})"
                                       << R"({"version":3,"x":1})";
    }
    void locationSettingsReply() {
        QFETCH(QString, body);
        QFETCH(QString, settings);
        const Json parsed = *parseJson(body.toStdString());
        if (settings.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AppError, UserLocationsSettingsResponse::fromBody(parsed));
            // The throw check ends the test only when it fails. Without this return a passing row
            // would go on and call fromBody again, with nothing to catch the exception.
            return;
        }
        // The expected text is compared as written, so rows must be compact and list their keys in
        // the order in which they are dumped.
        QCOMPARE(dumpJsonQ(UserLocationsSettingsResponse::fromBody(parsed).settings), settings);
    }

    void userFromMap_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("expected");  // toJson of the read user
        // The name is trimmed, " Ann " to "Ann". In the written form all six keys appear, with
        // null for what is not known, as the next rows show.
        QTest::newRow("full")
            << R"({"_id":"a","displayName":" Ann ","phone":"+1","avatar":"x.png","token":"t","hasPassword":true})"
            << R"({"_id":"a","displayName":"Ann","phone":"+1","avatar":"x.png","token":"t","hasPassword":true})";
        // The id is a number here and becomes the text "42"; "name" stands in for the missing
        // "displayName".
        QTest::newRow("other version's keys")
            << R"({"id":42,"name":"Bo","token":"t"})"
            << R"({"_id":"42","displayName":"Bo","phone":null,"avatar":null,"token":"t","hasPassword":null})";
        QTest::newRow("null _id falls back to id")
            << R"({"_id":null,"id":"b"})"
            << R"({"_id":"b","displayName":null,"phone":null,"avatar":null,"token":null,"hasPassword":null})";
        // A name of spaces is treated like a missing one, so the next key is tried and gives "Cy".
        QTest::newRow("blank name falls through")
            << R"({"_id":"c","displayName":"  ","name":"Cy"})"
            << R"({"_id":"c","displayName":"Cy","phone":null,"avatar":null,"token":null,"hasPassword":null})";
        // "yes" is not read as true. The flag becomes null, meaning not known, and the rest of the
        // record is still accepted.
        QTest::newRow("password flag must be boolean")
            << R"({"_id":"d","hasPassword":"yes"})"
            << R"({"_id":"d","displayName":null,"phone":null,"avatar":null,"token":null,"hasPassword":null})";
    }
    void userFromMap() {
        QFETCH(QString, map);
        QFETCH(QString, expected);
        const auto u = UserModel::fromMap(*parseJson(map.toStdString()));
        QVERIFY(u);
        QCOMPARE(u->toJson(), expected);
        // Writing and reading again must give an equal user, since this JSON is the form kept in
        // the secret store.
        QCOMPARE(UserModel::fromJson(u->toJson()), u);
    }

    void userSessionAndText() {
        // The two readers fail differently: fromMap answers a value that is no map with an empty
        // result, while fromJson throws for "null" and for broken text.
        QVERIFY(!UserModel::fromMap(Json::array()));
        QVERIFY_THROWS_EXCEPTION(AppError, UserModel::fromJson(QStringLiteral("null")));
        QVERIFY_THROWS_EXCEPTION(AppError, UserModel::fromJson(QStringLiteral("{broken")));
        UserModel u;
        u.uid = QStringLiteral("u");
        u.token = QStringLiteral("  ");
        // A token of spaces is set but gives no session, so testing only for its presence would be
        // wrong.
        QVERIFY(!u.hasValidSession());
        u.token = QStringLiteral("secret-token-value");
        QVERIFY(u.hasValidSession());
        QVERIFY(u.toString().startsWith(QLatin1String("UserModel(uid: u")));
        // The text form names the uid but leaves out the token, so that a user can be printed
        // without giving the token away.
        QVERIFY(!u.toString().contains(QLatin1String("secret-token-value")));
    }
};

HALVO_TEST(AccountRecordsTest)
#include "tst_records.moc"
