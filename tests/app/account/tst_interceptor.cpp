// The bearer token reaches the backend only, refreshed tokens come only from it, and the
// bodies of sign-in requests never reach the log.
#include "core/log/LogA.h"
#include "support/AccountRig.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Puts a session in place without a sign-in request: the user record goes into the secret store as
// JSON under Auth::kUserKey, then init() runs to its end. The write has to come first, since
// init() is what turns the stored record into the current user.
void signIn(AccountRig& rig, const QString& token, const QString& uid = QStringLiteral("u-1")) {
    UserModel u;
    u.uid = uid;
    u.displayName = QStringLiteral("Sam");
    u.token = token;
    rig.secrets->write(Auth::kUserKey, u.toJson());
    runSync(rig.auth->init());
}

}  // namespace

// Each test builds its own AccountRig, so sessions, secrets and backend calls do not carry over
// between rows. The log is shared through static calls, which is why the wire test sets its level
// and clears its entries itself.
class InterceptorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }

    void authorizationHeader_data() {
        QTest::addColumn<QString>("token");         // stored token; empty: nobody signed in
        QTest::addColumn<QString>("mode");          // app mode at request time
        QTest::addColumn<QString>("target");        // "backend", "other-port", "other-host", "other-scheme"
        QTest::addColumn<QString>("callerHeader");  // what the caller set
        QTest::addColumn<QString>("expected");      // "" = no header

        // The spaces around a stored token are dropped before the scheme word is put in front: "
        // abc123  " is sent as "Bearer abc123".
        QTest::newRow("trimmed") << "  abc123  "
                                 << "normal"
                                 << "backend"
                                 << ""
                                 << "Bearer abc123";
        // A token that already starts with the scheme word is sent as it is, in its own letter
        // case, and does not become "Bearer BEARER xyz".
        QTest::newRow("bearer upper kept") << "BEARER xyz"
                                           << "normal"
                                           << "backend"
                                           << ""
                                           << "BEARER xyz";
        QTest::newRow("bearer lower kept") << "bearer xyz"
                                           << "normal"
                                           << "backend"
                                           << ""
                                           << "bearer xyz";
        // The scheme word counts only when a space follows it. "Bearerxyz" has none, so the whole
        // text is the token and gets its own prefix.
        QTest::newRow("word only is a token") << "Bearerxyz"
                                              << "normal"
                                              << "backend"
                                              << ""
                                              << "Bearer Bearerxyz";
        QTest::newRow("path does not matter") << "t1"
                                              << "normal"
                                              << "backend-path"
                                              << ""
                                              << "Bearer t1";
        // Without a session the caller's own header is taken out too, so the backend sees a
        // request without credentials and not one with a stale token.
        QTest::newRow("nobody: caller header removed") << ""
                                                       << "normal"
                                                       << "backend"
                                                       << "Bearer stale"
                                                       << "";
        // Three spaces are not an empty string, so this row does sign in and then blanks the
        // token. The outcome must be the same as with nobody signed in.
        QTest::newRow("blank token removed") << "   "
                                             << "normal"
                                             << "backend"
                                             << "Bearer stale"
                                             << "";
        // Host and scheme match the backend here and only the port differs, which is enough to
        // count as a different receiver.
        QTest::newRow("other port gets none") << "t1"
                                              << "normal"
                                              << "other-port"
                                              << ""
                                              << "";
        // For a foreign address the interceptor neither adds nor removes anything: a header such
        // as "Basic m" belongs to the caller and passes unchanged.
        QTest::newRow("other port keeps caller's") << "t1"
                                                   << "normal"
                                                   << "other-port"
                                                   << "Basic m"
                                                   << "Basic m";
        QTest::newRow("other host gets none") << "t1"
                                              << "normal"
                                              << "other-host"
                                              << ""
                                              << "";
        QTest::newRow("other scheme gets none") << "t1"
                                                << "normal"
                                                << "other-scheme"
                                                << ""
                                                << "";
    }
    // Calls the interceptor directly on a request that is never sent, so the foreign addresses
    // need no server behind them. The header is read back from the same request object, which
    // onRequest changes in place.
    void authorizationHeader() {
        QFETCH(QString, token);
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(QString, callerHeader);
        QFETCH(QString, expected);
        AccountRig rig;
        if (!token.isEmpty()) {
            // A blank token is no session: store it as an in-place refresh would leave it.
            signIn(rig, QStringLiteral("valid"));
            // Replaces the token of the live session, so blank or padded values reach the
            // interceptor without passing through init().
            rig.auth->updateToken(token);
        }
        const QUrl base(rig.backend.baseUrl());
        // Every target starts from the backend's address and changes one part of it, so a failing
        // row points at the part that was compared wrongly.
        QUrl url = base;
        url.setPath(QStringLiteral("/user/me"));
        if (target == QLatin1String("backend-path")) url.setPath(QStringLiteral("/api/v1/rpc/anything"));
        if (target == QLatin1String("other-port")) url.setPort(base.port() + 1);
        if (target == QLatin1String("other-host")) url.setHost(QStringLiteral("127.0.0.2"));
        if (target == QLatin1String("other-scheme")) url.setScheme(QStringLiteral("https"));
        HttpRequest r = HttpRequest::get(url);
        if (!callerHeader.isEmpty()) r.setHeader("Authorization", callerHeader.toUtf8());
        rig.http->interceptor().onRequest(r);
        const auto got = r.header("Authorization");
        // An empty expectation asks for the header to be absent, not merely empty. On failure the
        // message shows the value that was found.
        if (expected.isEmpty()) QVERIFY2(!got, got ? got->constData() : "");
        else QCOMPARE(got.value_or(QByteArray()), expected.toUtf8());
    }

    // The placeholder tokens of demo and offline mode never leave the computer.
    void specialModesSendNoToken() {
        AccountRig rig;
        runSync(rig.auth->signinOfflineMode());
        HttpRequest r = HttpRequest::get(QUrl(rig.backend.baseUrl() + QStringLiteral("/user/me")));
        // The header is set beforehand so that the check covers removal as well: in offline mode
        // the interceptor must clear it, not just refrain from adding one.
        r.setHeader("Authorization", "Bearer from-caller");
        rig.http->interceptor().onRequest(r);
        QVERIFY(!r.header("Authorization"));
        // The session itself hands out no backend token either, so code that asks it directly gets
        // nothing to send.
        QVERIFY(!rig.auth->backendToken());
    }

    void newTokenTaken_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("storedToken");  // token stored afterwards; "" = nothing stored
        QTest::newRow("backend") << true << "backend" << QByteArray("fresh-1") << "fresh-1";
        // The target "backend-lower" is still the backend; it only makes the response carry
        // "newtoken" in place of "newToken", as header names do not depend on case.
        QTest::newRow("header name any case") << true << "backend-lower" << QByteArray("fresh-2") << "fresh-2";
        QTest::newRow("blank ignored") << true << "backend" << QByteArray("   ") << "old";
        // An answer from another port must not replace the session's token, even with a
        // well-formed header.
        QTest::newRow("module ignored") << true << "other-port" << QByteArray("evil") << "old";
        // A fresh token alone does not create a user: with no session there is no record to put it
        // in, and the store stays empty.
        QTest::newRow("nobody signed in") << false << "backend" << QByteArray("fresh-3") << "";
    }
    void newTokenTaken() {
        QFETCH(bool, signedIn);
        QFETCH(QString, target);
        QFETCH(QByteArray, header);
        QFETCH(QString, storedToken);
        AccountRig rig;
        if (signedIn) signIn(rig, QStringLiteral("old"));
        QUrl url(rig.backend.baseUrl() + QStringLiteral("/user/me"));
        if (target == QLatin1String("other-port")) url.setPort(url.port() + 1);
        HttpRequest req = HttpRequest::get(url);
        // The request passes through the interceptor before its response does, as in a real
        // exchange. onResponse is given this request too, and its address tells where the answer
        // came from.
        rig.http->interceptor().onRequest(req);
        HttpResponse resp;
        resp.status = 200;
        resp.headers.append(
            {target == QLatin1String("backend-lower") ? QByteArray("newtoken") : QByteArray("newToken"), header});
        rig.http->interceptor().onResponse(req, resp);
        const auto stored = rig.secrets->read(Auth::kUserKey);
        if (storedToken.isEmpty()) {
            QVERIFY(!stored);
        } else {
            QVERIFY(stored);
            QCOMPARE(UserModel::fromJson(*stored)->token.value_or(QString()), storedToken);
            // The token is held twice, in the stored record and in the current user. Both must
            // change together, or a restart would bring back the old one.
            QCOMPARE(rig.auth->currentUser()->token.value_or(QString()), storedToken);
        }
    }

    // Over the wire: a refreshed token is used from the next request on, and the sign-in
    // bodies (phone, code, password, temporary token) stay out of the log.
    void wireTokenRefreshAndRedaction() {
        AccountRig rig;
        // With a password on the account the code alone does not complete the sign-in, so the test
        // passes through both steps and their bodies.
        rig.backend.account().password = QStringLiteral("s3cret-pass");
        // Debug lets the detailed entries through, which the check below needs in order to mean
        // anything. Clearing afterwards leaves only the entries of this sign-in.
        LogA::configure(LogA::Level::Debug);
        LogA::clearEntries();
        runSync(rig.rest->req_sms_code(QStringLiteral("+4915112345678"), QString()));
        const SmsLoginResult r = runSync(rig.rest->login_with_sms(QStringLiteral("+4915112345678"), 123456));
        QVERIFY(r.requiresPassword());
        // The temporary token may be dereferenced because the check above leaves the test when no
        // password is asked for.
        const Json user = runSync(rig.rest->finalize_password_login(QStringLiteral("s3cret-pass"), *r.tempToken));
        // Shows that the header really travelled to the backend, so its absence from the log is
        // not due to its never having been sent.
        QCOMPARE(rig.backend.callsTo(QStringLiteral("/auth/req_sms_code")).at(0).http.header("pass"),
                 std::optional<QByteArray>("testpasswordheaderx"));
        for (const auto& e : LogA::entries()) {
            // The phone number is listed without "+49", so it is found whether or not an entry
            // writes the country code.
            for (const char* secret : {"15112345678", "123456", "s3cret-pass", "temp-100", "testpasswordheaderx"})
                QVERIFY2(!e.message.contains(QLatin1String(secret)), qPrintable(e.message));
        }
        LogA::configure(LogA::Level::Warning);

        signIn(rig, QStringLiteral("tok-100"), QStringLiteral("u-100"));
        // Only a request carrying tok-100 is answered with a new token. The second request carries
        // tok-200 and gets none, so the final state comes from a single refresh.
        rig.backend.setRoute("GET", QStringLiteral("/user/me"), [&rig](const LoopbackRequest& req) {
            FakeBackend::Reply reply = FakeBackend::Reply::json(Json{{"user", rig.backend.account().user}});
            if (req.header("Authorization") == QByteArray("Bearer tok-100"))
                reply.headers.append(std::make_pair(QByteArray("newToken"), QByteArray("tok-200")));
            return reply;
        });
        // The calls run one after the other: runSync returns when the first is finished, and by
        // then its new token must be in use for the second.
        runSync(rig.rest->getCurrentUserProfile());
        runSync(rig.rest->getCurrentUserProfile());
        const auto calls = rig.backend.callsTo(QStringLiteral("/user/me"));
        QCOMPARE(calls.at(0).http.header("Authorization"), std::optional<QByteArray>("Bearer tok-100"));
        QCOMPARE(calls.at(1).http.header("Authorization"), std::optional<QByteArray>("Bearer tok-200"));
        QCOMPARE(UserModel::fromJson(*rig.secrets->read(Auth::kUserKey))->token, std::optional<QString>("tok-200"));
    }
};

HALVO_TEST(InterceptorTest)
#include "tst_interceptor.moc"
