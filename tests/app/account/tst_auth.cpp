// The account service: restoring the stored sign-in, the sign-in steps against the fake
// backend, the name-prompt decision, and sign-out with its order.
#include "core/log/LogA.h"
#include "store/DataDao.h"
#include "store/StateDao.h"
#include "support/AccountRig.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Runs the account service against a fake backend and real stores held by an AccountRig. A test
// first prepares the stored user, the stored mode or the backend's account, because init() and the
// sign-in calls read them. It then runs one operation to its end with runSync and compares what is
// left: the user in memory, the user in the secret store, the app mode, the module documents and
// the requests the backend got. Memory and storage are checked separately, since a sign-in that
// reaches just one of them would look right until the next start.
QString userJson(const char* uid, const char* token, const char* name = "Sam") {
    UserModel u;
    if (uid) u.uid = QString::fromUtf8(uid);
    if (token) u.token = QString::fromUtf8(token);
    if (name) u.displayName = QString::fromUtf8(name);
    return u.toJson();
}

// Adds the number of douts documents to one for the state record, so a seeded module counts 2 and
// a fully removed one 0. A result of 1 means that half of the module was left behind.
int docsOf(AccountRig& rig, const QString& mid) {
    return int(DataDao(rig.db).queryType("douts", mid).size()) + (StateDao(rig.db).get(mid) ? 1 : 0);
}

// Writes a module that demo mode did not create, with one douts document and one state record.
// Tests expect docsOf to stay at 2 for it while the demo modules come and go.
void seedForeignModule(AccountRig& rig) {
    DataDao(rig.db).set(Json{{"mid", "REAL-1"}, {"t", "douts"}, {"_c", 1}, {"items", Json::array()}});
    StateDao(rig.db).set(StateM::fromMap(Json{{"mid", "REAL-1"}, {"t", "state"}, {"douts", 1}}));
}

}  // namespace

// Qt Test calls a slot once for each row of the _data slot that shares its name. The rig is built
// inside the slot, so no row sees the stores or the user of an earlier one.
class AuthTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }

    // The rows pair a stored user with a stored mode. The demo user is accepted in demo mode and
    // the offline user in offline mode; an ordinary account is kept whatever the mode, but brings
    // it back to normal. A user that is refused is also deleted from the secret store.
    void restore_data() {
        QTest::addColumn<QString>("stored");   // "" = nothing stored
        QTest::addColumn<QString>("mode");     // stored app mode
        QTest::addColumn<QString>("uid");      // signed-in user afterwards, "" = none
        QTest::addColumn<bool>("keptStored");  // "user" still in the secret store
        QTest::addColumn<QString>("modeAfter");

        QTest::newRow("nothing stored") << ""
                                        << "normal"
                                        << "" << false << "normal";
        QTest::newRow("valid user") << userJson("u-1", "t") << "normal"
                                    << "u-1" << true << "normal";
        // Two spaces count as no token, so a token that is present but blank is refused like a
        // missing one.
        QTest::newRow("blank token dropped") << userJson("u-1", "  ") << "normal"
                                             << "" << false << "normal";
        QTest::newRow("no id dropped") << userJson(nullptr, "t") << "normal"
                                       << "" << false << "normal";
        // The text stops after the first key, so parsing itself fails. The next two rows parse
        // well but do not yield a map, which has to end the same way.
        QTest::newRow("undecodable dropped") << R"({"_id":)"
                                             << "normal"
                                             << "" << false << "normal";
        QTest::newRow("json null dropped") << "null"
                                           << "normal"
                                           << "" << false << "normal";
        QTest::newRow("not a map dropped") << "[1,2]"
                                           << "normal"
                                           << "" << false << "normal";
        // The keys id and name are understood as well, so this entry restores u-7 and is not
        // thrown away.
        QTest::newRow("other version's keys") << R"({"id":"u-7","name":"Old","token":"t"})"
                                              << "normal"
                                              << "u-7" << true << "normal";
        QTest::newRow("demo user in demo mode") << userJson("demo-user-001", "mock-grant-stub") << "demo"
                                                << "demo-user-001" << true << "demo";
        // Same user as the row above, but the mode is normal: the user is dropped, because the
        // demo user is valid just as long as demo mode is stored.
        QTest::newRow("demo user without demo mode") << userJson("demo-user-001", "mock-grant-stub") << "normal"
                                                     << "" << false << "normal";
        // Both sides are special yet do not belong together, so the user is dropped and the mode
        // falls back to normal as well.
        QTest::newRow("offline user in demo mode") << userJson("offline-user-001", "local-grant-sample") << "demo"
                                                   << "" << false << "normal";
        QTest::newRow("offline user in offline mode") << userJson("offline-user-001", "local-grant-sample") << "offline"
                                                      << "offline-user-001" << true << "offline";
        // Here the account wins over the mode: u-1 stays signed in and the stored offline mode is
        // replaced by normal.
        QTest::newRow("account inside offline mode") << userJson("u-1", "t") << "offline"
                                                     << "u-1" << true << "normal";
        QTest::newRow("special mode without a user") << ""
                                                     << "demo"
                                                     << "" << false << "normal";
    }
    // Brings the stores into the row's state, starts the mode service and then the account
    // service, and compares what both hold afterwards.
    void restore() {
        QFETCH(QString, stored);
        QFETCH(QString, mode);
        QFETCH(QString, uid);
        QFETCH(bool, keptStored);
        QFETCH(QString, modeAfter);
        AccountRig rig;
        // For an empty text the key is not written at all, so the row tests a missing entry and
        // not an empty one.
        if (!stored.isEmpty()) rig.secrets->write(Auth::kUserKey, stored);
        // The mode must be in the box before modes->init() runs, since that is where it is read.
        rig.modeBox->put(QStringLiteral("app_mode"), jsonText(mode));
        runSync(rig.modes->init());
        // Puts the demo modules into the database, so that the later check for zero documents has
        // something to find when demo mode is left.
        if (mode == QLatin1String("demo")) runSync(rig.modes->enableDemoMode());
        // Comes after the modes are loaded, because the stored user is judged against the current
        // mode and the mode may be reset here.
        runSync(rig.auth->init());
        QCOMPARE(rig.auth->currentUserId().value_or(QString()), uid);
        QCOMPARE(rig.secrets->read(Auth::kUserKey).has_value(), keptStored);
        // The stored mode and the one in memory are compared one by one; a reset that missed the
        // box would bring the old mode back at the next start.
        QCOMPARE(rig.storedMode(), modeAfter);
        QCOMPARE(toString(rig.modes->appMode()), modeAfter);
        // Leaving demo mode takes its modules along.
        if (modeAfter != QLatin1String("demo")) QCOMPARE(docsOf(rig, DemoModeService::kDemoMid1), 0);
        // Restoring never signs in at the backend.
        QCOMPARE(rig.backend.callsTo(QStringLiteral("/auth/login_with_sms")).size(), 0);
    }

    // At start-up a failed profile refresh never asks for a name; a dismissal is honoured.
    void restoreNamePrompt_data() {
        // An HTTP status for the profile request. With 500 the name stays unknown and nothing is
        // asked; with 200 the profile arrives without a name, and the prompt follows unless it was
        // dismissed before.
        QTest::addColumn<int>("profileStatus");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("profile unreachable") << 500 << false << false;
        QTest::newRow("profile blank too") << 200 << false << true;
        QTest::newRow("dismissed before") << 200 << true << false;
    }
    // Neither the stored user nor the backend's account has a name, so the row's status and
    // dismissal alone decide about the prompt.
    void restoreNamePrompt() {
        QFETCH(int, profileStatus);
        QFETCH(bool, dismissed);
        QFETCH(bool, prompt);
        AccountRig rig;
        rig.backend.account().user = Json{{"_id", "u-100"}};
        rig.backend.account().profileStatus = profileStatus;
        rig.secrets->write(Auth::kUserKey, userJson("u-100", "tok-100", nullptr));
        // The id is padded with spaces on purpose: the key must come out the same as for the bare
        // u-100, or the dismissal would not be found.
        if (dismissed) rig.secrets->write(userNamePromptDismissalKey(QStringLiteral(" u-100 ")), QStringLiteral("1"));
        runSync(rig.auth->init());
        QCOMPARE(rig.auth->currentUserId(), std::optional<QString>("u-100"));
        // Taking the request also clears it, so a second call returns false even in the row where
        // the first returned true. This keeps one request from opening two prompts.
        QCOMPARE(rig.auth->takeNamePromptRequest(), prompt);
        QVERIFY(!rig.auth->takeNamePromptRequest());
        // The refresh went out with the restored user's token.
        QCOMPARE(rig.backend.callsTo(QStringLiteral("/user/me")).at(0).http.header("Authorization"),
                 std::optional<QByteArray>("Bearer tok-100"));
    }

    // The outer spaces are cut, which leaves the bytes 75 C3 BC 3F. The first three encode to dcO8
    // and the last to Pw, where padding would have added two equals signs. Stored dismissals are
    // found by this exact text, so changing the form would lose them.
    void dismissalKeyForm() {
        // "ü" is two UTF-8 bytes; base64url without padding.
        QCOMPARE(userNamePromptDismissalKey(QStringLiteral(" u\u00fc? ")),
                 QStringLiteral("user_name_prompt_v1-dcO8Pw"));
        // A present name needs no prompt, and with both flags set a missing one does not ask
        // either. A name of spaces counts as missing. The stored text 1 is a dismissal while 2 is
        // not, so the value is compared and not just its presence.
        QVERIFY(!shouldPromptForMissingUserName(QStringLiteral("x"), true, false, std::nullopt));
        QVERIFY(!shouldPromptForMissingUserName(std::nullopt, true, true, std::nullopt));
        QVERIFY(shouldPromptForMissingUserName(QStringLiteral(" "), false, false, QStringLiteral("2")));
        QVERIFY(!shouldPromptForMissingUserName(std::nullopt, false, false, QStringLiteral("1")));
    }

    // SMS sign-in without a name: the prompt is asked even when the profile fails, and a
    // fresh sign-in clears an earlier dismissal.
    void smsSignInAndNamePrompt() {
        // Starts with a blank name, a failing profile and an old dismissal, so the prompt can
        // appear just because the fresh sign-in asks for it.
        AccountRig rig;
        rig.backend.account().user = Json{{"_id", "u-100"}, {"displayName", " "}};
        rig.backend.account().profileStatus = 503;
        rig.secrets->write(userNamePromptDismissalKey(QStringLiteral("u-100")), QStringLiteral("1"));
        QSignalSpy changed(rig.auth.get(), &Auth::userChanged);
        const SmsSignInResult r = runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        QVERIFY(!r.requiresPassword());
        // A lower bound, since the sign-in may report the user more than once, for example around
        // the profile refresh.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(rig.auth->currentUserId(), std::optional<QString>("u-100"));
        // Reads the entry back from the secret store, which proves that the token was saved with
        // the user and not just held in memory.
        QCOMPARE(UserModel::fromJson(*rig.secrets->read(Auth::kUserKey))->token, std::optional<QString>("tok-100"));
        QVERIFY(!rig.secrets->read(userNamePromptDismissalKey(QStringLiteral("u-100"))));
        QVERIFY(rig.auth->takeNamePromptRequest());
        const auto login = rig.backend.callsTo(QStringLiteral("/auth/login_with_sms")).at(0).body;
        // Compares the whole text, so the order of the keys and the code being sent as a number
        // are fixed too.
        QCOMPARE(dumpJsonQ(login),
                 QStringLiteral(R"({"phone":"+4915112345678","code":123456,"deviceId":"wtest-device"})"));

        // "Not now", then a restart with the name still blank: no prompt.
        rig.auth->dismissNamePrompt();
        // The profile now answers, still with a blank name. Without the dismissal this start would
        // prompt, as the row "profile blank too" shows.
        rig.backend.account().profileStatus = 200;
        // Replaces the account service while the stores of the rig stay, which stands for a
        // restart of the app.
        rig.makeAuth();
        runSync(rig.auth->init());
        QVERIFY(!rig.auth->takeNamePromptRequest());
    }

    // The fake backend accepts 123456, so 111111 gets a 401. The error must reach the caller with
    // its status and body intact, and neither memory nor the store may hold a user afterwards.
    void wrongCodeChangesNothing() {
        AccountRig rig;
        try {
            runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 111111));
            // Reached when no exception came. QFAIL returns from the slot, so a sign-in that
            // wrongly succeeds cannot pass unnoticed.
            QFAIL("a wrong code signed in");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), 401);
            QCOMPARE(e.bodyJson()->at("messageCode").get<std::string>(), "auth.wrong_code");
        }
        QVERIFY(!rig.auth->currentUser());
        QVERIFY(!rig.secrets->read(Auth::kUserKey));
    }

    // With a password on the account, the right SMS code yields just a temporary token. No user is
    // set or stored until finalizePasswordLogin succeeds with that token.
    void secondPassword() {
        AccountRig rig;
        rig.backend.account().password = QStringLiteral("pw-1");
        const SmsSignInResult r = runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        QVERIFY(r.requiresPassword());
        QCOMPARE(*r.tempToken(), QStringLiteral("temp-100"));
        QVERIFY(!rig.auth->currentUser());
        QVERIFY_THROWS_EXCEPTION(HttpError,
                                 runSync(rig.auth->finalizePasswordLogin(QStringLiteral("nope"), *r.tempToken())));
        QVERIFY(!rig.auth->currentUser());
        QVERIFY(!rig.secrets->read(Auth::kUserKey));
        // Uses the temporary token again after the wrong password above, so one failed try must
        // not force the user back to the SMS step.
        const UserModel u = runSync(rig.auth->finalizePasswordLogin(QStringLiteral("pw-1"), *r.tempToken()));
        QCOMPARE(u.uid, std::optional<QString>("u-100"));
        QCOMPARE(u.token, std::optional<QString>("tok-100"));
        QVERIFY(rig.secrets->read(Auth::kUserKey));
    }

    void incompleteAnswerRejected() {
        AccountRig rig;
        // Replaces the normal answer by one whose user has an id but no token. Such a user could
        // not make backend calls, so the sign-in has to fail as a whole.
        rig.backend.setRoute("POST", QStringLiteral("/auth/login_with_sms"),
                             FakeBackend::Reply::json(Json{{"data", {{"user", {{"_id", "u-1"}}}}}}));
        try {
            runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
            QFAIL("a user without a token was accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid login response"));
        }
        QVERIFY(!rig.auth->currentUser());
    }

    // A body that is no JSON map fails each call with its own text, not a shared one.
    void bodyThatIsNoMap_data() {
        // Selects the request in the switch below: 0 is the SMS sign-in, 1 the password step, 2
        // reading the profile and 3 changing the name. The last two expect the same text.
        QTest::addColumn<int>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("sign-in, a list") << 0 << QByteArray("[1]") << "Invalid login response";
        QTest::newRow("sign-in, no JSON") << 0 << QByteArray("<html>") << "Invalid login response";
        QTest::newRow("finalize, a text") << 1 << QByteArray("\"ok\"") << "Invalid finalize login response";
        QTest::newRow("profile, a number") << 2 << QByteArray("42") << "Invalid profile response";
        QTest::newRow("profile name, empty") << 3 << QByteArray() << "Invalid profile response";
    }
    void bodyThatIsNoMap() {
        QFETCH(int, call);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        AccountRig rig;
        // The status is 200, so the error can come from the shape of the body alone and not from
        // HTTP error handling.
        const FakeBackend::Reply reply{200, body};
        rig.backend.setRoute("POST", QStringLiteral("/auth/login_with_sms"), reply);
        rig.backend.setRoute("POST", QStringLiteral("/auth/finalize_password_login"), reply);
        rig.backend.setRoute("GET", QStringLiteral("/user/me"), reply);
        rig.backend.setRoute("PATCH", QStringLiteral("/user/profile"), reply);
        // Calls the backend service directly, beneath Auth, so the profile requests can be tested
        // without signing in first.
        BackendService& rest = *rig.rest;
        try {
            switch (call) {
            case 0: runSync(rest.login_with_sms(QStringLiteral("+4915112345678"), 123456)); break;
            case 1: runSync(rest.finalize_password_login(QStringLiteral("pw-1"), QStringLiteral("temp-1"))); break;
            case 2: runSync(rest.getCurrentUserProfile()); break;
            default: runSync(rest.updateProfileName(QStringLiteral("Sam"))); break;
            }
            QFAIL("an answer of the wrong shape was taken");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), error);
        }
        QVERIFY(!rig.auth->currentUser());
    }

    // The demo number, however it is written, never reaches the backend.
    void demoSignInSendsNothing() {
        AccountRig rig;
        // Spaces, brackets and dashes are ignored and the plus may be missing. The call still has
        // an answer, true, although no SMS is requested.
        QCOMPARE(dumpJsonQ(runSync(rig.auth->reqSmsCode(QStringLiteral("1 (704) 440-9318")))), QStringLiteral("true"));
        runSync(rig.auth->signinWithSmsCode(QStringLiteral("1-704-440-9318"), 0));
        QCOMPARE(rig.backend.calls().size(), 0);
        // The user carries the canonical number with its plus, not the text as it was typed.
        QCOMPARE(rig.auth->currentUser()->phone, std::optional<QString>("+17044409318"));
        QCOMPARE(rig.auth->currentUserId(), std::optional<QString>("demo-user-001"));
        QVERIFY(rig.modes->isDemoMode());
        QCOMPARE(rig.storedMode(), QStringLiteral("demo"));
        // Two for each module: its douts document and its state record.
        QCOMPARE(docsOf(rig, DemoModeService::kDemoMid1), 2);
        QCOMPARE(docsOf(rig, DemoModeService::kDemoMid2), 2);
        QVERIFY(!rig.auth->takeNamePromptRequest());
    }

    // An account sign-in ends demo mode first, so nothing afterwards answers unsent.
    void accountSignInLeavesDemoMode() {
        // Goes from demo mode straight to an account, with no sign-out between. The foreign module
        // is seeded first, to show that just the demo modules are removed.
        AccountRig rig;
        seedForeignModule(rig);
        runSync(rig.auth->signinWithSmsCode(DemoModeService::kDemoPhone, 0));
        QVERIFY(rig.modes->isDemoMode());
        runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        QVERIFY(rig.modes->appMode() == AppMode::normal);
        QCOMPARE(rig.storedMode(), QStringLiteral("normal"));
        QCOMPARE(docsOf(rig, DemoModeService::kDemoMid1), 0);
        QCOMPARE(docsOf(rig, QStringLiteral("REAL-1")), 2);
        // The token for backend calls is now the account's, so nothing of the demo user is sent.
        QCOMPARE(rig.auth->backendToken(), std::optional<QString>("tok-100"));
    }

    void signOut_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("offline") << "offline";
        QTest::newRow("demo") << "demo";
        QTest::newRow("account") << "normal";
    }
    // Sign-out: the normal mode is stored before the hub resets, the user goes last.
    void signOut() {
        // Signs in by the row's mode, records what the stores hold at the moment the hub resets,
        // and then checks what sign-out removed and what it left.
        QFETCH(QString, mode);
        AccountRig rig;
        seedForeignModule(rig);
        if (mode == QLatin1String("offline")) runSync(rig.auth->signinOfflineMode());
        if (mode == QLatin1String("demo")) runSync(rig.auth->signinWithSmsCode(DemoModeService::kDemoPhone, 0));
        if (mode == QLatin1String("normal"))
            runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        // Left out for the account, because signing in from normal mode writes no mode and the
        // stored text is empty.
        if (mode != QLatin1String("normal")) QCOMPARE(rig.storedMode(), mode);
        QVERIFY(rig.secrets->read(Auth::kUserKey));
        // A secret that belongs to a module and not to the user; sign-out must delete the user's
        // entry by its key and leave this one.
        rig.secrets->write(QStringLiteral("module_password:AB12"), QStringLiteral("kept"));
        QStringList order;
        // Runs in the middle of signOut(), the one point where the order can be seen; afterwards
        // both orders would leave the same stores.
        rig.onHubReset = [&] {
            order << QStringLiteral("hub mode=") + rig.storedMode();
            if (rig.auth->currentUser()) order << QStringLiteral("user still set");
        };
        // Created after the sign-in, so it counts just the signals of the sign-out, of which there
        // must be exactly one.
        QSignalSpy changed(rig.auth.get(), &Auth::userChanged);
        runSync(rig.auth->signOut());
        // An account never stored a mode; a special mode is stored as left before the reset.
        const QString modeAtReset = mode == QLatin1String("normal") ? QString() : QStringLiteral("normal");
        QCOMPARE(order, QStringList({QStringLiteral("hub mode=") + modeAtReset, QStringLiteral("user still set")}));
        QCOMPARE(rig.hubResets, 1);
        QVERIFY(!rig.auth->currentUser());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!rig.secrets->read(Auth::kUserKey));
        QCOMPARE(rig.secrets->read(QStringLiteral("module_password:AB12")), std::optional<QString>("kept"));
        // Only demo data is cleared here; other modules are the hub reset's business.
        QCOMPARE(docsOf(rig, DemoModeService::kDemoMid1), 0);
        QCOMPARE(docsOf(rig, QStringLiteral("REAL-1")), 2);
    }

    // The hub reset comes before the user is removed, so when it throws, sign-out stops there and
    // the user stays in memory and in the store.
    void hubResetFailureKeepsUser() {
        AccountRig rig;
        runSync(rig.auth->signinOfflineMode());
        // The co_return is not reached but turns the lambda into a coroutine. The exception is
        // then kept in the task and thrown where it is awaited, instead of leaving the call
        // itself.
        rig.auth->setHubReset([]() -> QCoro::Task<> {
            throw AppError(QStringLiteral("reset failed"));
            co_return;
        });
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(rig.auth->signOut()));
        QVERIFY(rig.auth->currentUser());
        QVERIFY(rig.secrets->read(Auth::kUserKey));
    }

    void updateDisplayName() {
        AccountRig rig;
        runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        // The sign-in already made requests, so the blank name is checked against this count and
        // not against zero: it must be refused before anything is sent.
        const int before = rig.backend.calls().size();
        try {
            runSync(rig.auth->updateDisplayName(QStringLiteral("   ")));
            QFAIL("blank name accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Name is required"));
        }
        QCOMPARE(rig.backend.calls().size(), before);
        // Stores a dismissal so that the last check has something to find: once a name is set, the
        // dismissal is deleted.
        rig.auth->dismissNamePrompt();
        // The outer spaces are cut before sending and the inner one stays, so backend, memory and
        // store all get "Kim Lee".
        runSync(rig.auth->updateDisplayName(QStringLiteral("  Kim Lee ")));
        QCOMPARE(dumpJsonQ(rig.backend.lastCall().body), QStringLiteral(R"({"name":"Kim Lee"})"));
        QCOMPARE(rig.auth->currentUser()->displayName, std::optional<QString>("Kim Lee"));
        QCOMPARE(UserModel::fromJson(*rig.secrets->read(Auth::kUserKey))->displayName,
                 std::optional<QString>("Kim Lee"));
        QVERIFY(!rig.secrets->read(userNamePromptDismissalKey(QStringLiteral("u-100"))));
    }
};

HALVO_TEST(AuthTest)
#include "tst_auth.moc"
