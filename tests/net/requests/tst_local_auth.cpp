/*
 * Exercises the token and password handling of LocalAuthService against simulated modules, without
 * a real device or a visible dialog. A test typically seeds the in-memory store, runs a service
 * coroutine to its end with runSync, then compares the result, the store's contents and the log of
 * requests the fake module received. LockedModule plays the password-protected side, while
 * FakePrompt answers where a user would type. The client, store, service and prompt are built anew
 * for each test function or data row, so credentials don't carry over from one to the next.
 */
#include "net/auth/LocalAuthService.h"
#include "net/jrpc/JRPC.h"
#include "simkit/FakeModule.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// A password-protected module: "local_auth.login" with the right password issues a fresh
// token, which every other request then needs.
class LockedModule {
public:
    // The handlers capture this, so the object must stay where it was built; a copy or move would
    // leave them pointing at the old one. The token passed in is the accepted one until the first
    // successful login replaces it.
    explicit LockedModule(QString password, QString token = QStringLiteral("T0")) : m_password(std::move(password)) {
        m_module.setLocalToken(token);
        m_module.setHandler(QStringLiteral("local_auth.login"), [this](const Json& req) {
            const QString pw = toQ(req["params"].value("password", std::string()));
            // The refusal is read from the fields at call time, so refuseWith() can be called
            // before or after start(). A wrong password leaves the counter and the accepted token
            // as they were.
            if (pw != m_password) return FakeModule::Reply{m_refusal, m_refusalBody};
            // Counting up makes each token distinct: the first login yields T1, the second T2, so
            // a test can tell from the token which login it came from.
            const QString token = QStringLiteral("T%1").arg(++m_issued);
            m_module.setLocalToken(token);
            return FakeModule::Reply{200, Json{{"params", {{"token", toStd(token)}}}}};
        });
        m_module.setHandler(QStringLiteral("local_auth.set_password"), [this](const Json& req) {
            // Changes what the next login has to send but leaves the current token in force, so a
            // new token appears only after another login.
            m_password = toQ(req["params"].value("password", std::string()));
            return FakeModule::Reply{200, Json{{"params", Json::object()}}};
        });
    }
    bool start() { return m_module.start(); }
    QString address() const { return m_module.address(); }
    FakeModule& fake() { return m_module; }
    // Gives T0 before the first successful login, even if the constructor was passed another
    // token. With a custom starting token the value is meaningful only once a login has succeeded.
    QString currentToken() const { return QStringLiteral("T%1").arg(m_issued); }
    void refuseWith(int status, Json body) {
        m_refusal = status;
        m_refusalBody = std::move(body);
    }
    // Read back from the module's call log, so refused attempts count too, in order of arrival and
    // with repeats. The list spans the module's whole life: the second half of a test still sees
    // the passwords of the first.
    QStringList passwordsTried() const {
        QStringList out;
        for (const auto& c : m_module.calls())
            if (c.method == QLatin1String("local_auth.login"))
                out << toQ(c.body["params"].value("password", std::string()));
        return out;
    }

private:
    FakeModule m_module;
    QString m_password;
    int m_issued = 0;
    int m_refusal = 401;
    Json m_refusalBody = Json{{"error", "unauthorized"}};
};

// Stands in for the password dialog: submits its answers in turn until one is accepted.
class FakePrompt : public ILocalPasswordPrompt {
public:
    // The request is taken by value so that it lives in the coroutine's frame while submit() is
    // awaited. It is recorded before an answer is tried, so a cancelled prompt is counted too.
    // With no answers set, nothing is submitted and the result is false, which is how the tests
    // play a user who cancels.
    QCoro::Task<bool> askLocalPassword(LocalPasswordRequest request) override {
        asked.append(request);
        for (const QString& answer : answers)
            if (co_await request.submit(answer)) co_return true;
        co_return false;
    }
    // Not used up by a prompt: each one starts again at the first entry, so a test that wants
    // other replies the second time assigns a new list.
    QStringList answers;
    QList<LocalPasswordRequest> asked;
};

}  // namespace

class TestLocalAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_http = std::make_unique<HttpClient>();
        // Requests go straight to the fake module, so the proxy settings of the machine running
        // the tests can't divert them.
        m_http->setProxy(QNetworkProxy::NoProxy);
        m_store = std::make_unique<MemorySecretStore>();
        m_auth = std::make_unique<LocalAuthService>(*m_http, *m_store);
        m_prompt = std::make_unique<FakePrompt>();
        // The service gets a bare pointer; the fixture keeps ownership.
        m_auth->setPasswordPrompt(m_prompt.get());
    }
    void cleanup() {
        // The service goes first because it was handed the prompt, the store and the client and
        // must not outlive them.
        m_auth.reset();
        m_prompt.reset();
        m_store.reset();
        m_http.reset();
    }

    void keysOfAModule() {
        // The id is trimmed and loses its prefix, so " velto-AB12 " becomes AB12. The id key comes
        // before the address key.
        QCOMPARE(LocalAuthService::tokenKeys(QStringLiteral("10.0.0.5"), QStringLiteral(" velto-AB12 ")),
                 (QStringList{QStringLiteral("localAuthToken.mid.AB12"), QStringLiteral("localAuthToken.10.0.0.5")}));
        // The prefix text is removed once, at its first occurrence, even in the middle:
        // x-velto-AB-velto- becomes x-AB-velto-.
        QCOMPARE(LocalAuthService::passwordKeys(QStringLiteral("10.0.0.5"), QStringLiteral("x-velto-AB-velto-")),
                 (QStringList{QStringLiteral("localAuthPassword.mid.x-AB-velto-"),
                              QStringLiteral("localAuthPassword.10.0.0.5")}));
        // An id that is blank after trimming gives no id key, leaving the address as the sole key.
        QCOMPARE(LocalAuthService::tokenKeys(QStringLiteral("10.0.0.5"), QStringLiteral("  ")),
                 QStringList{QStringLiteral("localAuthToken.10.0.0.5")});
        // Prefix case is kept: only the exact "velto-" goes.
        QCOMPARE(LocalAuthService::localAuthKeyId(QStringLiteral("VELTO-ab")), QStringLiteral("VELTO-ab"));
    }

    void loginStoresUnderBothKeys() {
        LockedModule m(QStringLiteral("pw"));
        QVERIFY(m.start());
        QVERIFY(runSync(m_auth->login(m.address(), QStringLiteral("pw"), QStringLiteral("velto-AB12"))));
        // The module starts with T0 and this is its first login, hence T1. The address key is
        // written as well, so a later lookup without an id finds the same token.
        QCOMPARE(*m_store->read(QStringLiteral("localAuthToken.mid.AB12")), QStringLiteral("T1"));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthToken.") + m.address()), QStringLiteral("T1"));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AB12")), QStringLiteral("pw"));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.") + m.address()), QStringLiteral("pw"));
        const auto& call = m.fake().calls().last();
        QCOMPARE(dumpJsonQ(call.body), QStringLiteral(R"({"method":"local_auth.login","params":{"password":"pw"}})"));
        // A login must work without a token, so neither a token nor an Authorization header may go
        // with it.
        QVERIFY(!call.http.header("X-HALVO-Local-Token"));
        QVERIFY(!call.http.header("Authorization"));
    }

    void loginOutcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // A refused login and a failed one are told apart: "false" means login() returned false,
        // "error" means it threw HttpError.
        QTest::addColumn<QString>("outcome");  // "true", "false" or "error"
        QTest::newRow("token") << 200 << R"({"params":{"token":"abc"}})"
                               << "true";
        QTest::newRow("401") << 401 << R"({"error":"bad"})"
                             << "false";
        QTest::newRow("403") << 403 << R"({})"
                             << "false";
        // A non-null error outweighs a token in the same reply, even with status 200. The next row
        // shows that an explicit null counts as no error.
        QTest::newRow("error reply") << 200 << R"({"error":{"code":1},"params":{"token":"abc"}})"
                                     << "false";
        QTest::newRow("null error passes") << 200 << R"({"error":null,"params":{"token":"abc"}})"
                                           << "true";
        QTest::newRow("no token") << 200 << R"({"params":{}})"
                                  << "false";
        QTest::newRow("empty token") << 200 << R"({"params":{"token":""}})"
                                     << "false";
        // A token of the wrong JSON type is a refused login, not an exception.
        QTest::newRow("token not text") << 200 << R"({"params":{"token":5}})"
                                        << "false";
        QTest::newRow("not a map") << 200 << R"([1])"
                                   << "false";
        // Unlike 401 and 403, a 500 says nothing about the password, so it must surface as an
        // exception.
        QTest::newRow("server error") << 500 << R"({})"
                                      << "error";
    }
    void loginOutcomes() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, outcome);
        FakeModule m;
        QVERIFY(m.start());
        m.setReply(QStringLiteral("local_auth.login"), *parseJson(body.toUtf8()), status);
        try {
            const bool ok = runSync(m_auth->login(m.address(), QStringLiteral("pw")));
            // Also catches a missing exception: in the "error" row neither "true" nor "false" can
            // equal the expected outcome.
            QCOMPARE(ok ? QStringLiteral("true") : QStringLiteral("false"), outcome);
            // The store is filled on success and must stay empty on a refusal, so a rejected
            // password is not saved.
            QCOMPARE(m_store->readAll().isEmpty(), !ok);
        } catch (const HttpError& e) {
            // An exception in a row that expects true or false fails here, since its outcome is
            // not "error".
            QCOMPARE(QStringLiteral("error"), outcome);
            QCOMPARE(e.statusCode(), status);
        }
    }

    void emptyPasswordStoresTokenOnly() {
        FakeModule m;
        QVERIFY(m.start());
        m.setReply(QStringLiteral("local_auth.login"), Json{{"params", {{"token", "open"}}}});
        QVERIFY(runSync(m_auth->login(m.address(), QString(), QStringLiteral("AB"))));
        // A login without a password saves the token under both keys but no password entry. The
        // lists are compared in order, address key first.
        QCOMPARE(m_store->readAll().keys(), (QList<QString>{QStringLiteral("localAuthToken.") + m.address(),
                                                            QStringLiteral("localAuthToken.mid.AB")}));
    }

    void tokenLookup() {
        const QString ip = QStringLiteral("10.0.0.5");
        m_store->write(QStringLiteral("localAuthToken.10.0.0.5"), QStringLiteral("by-address"));
        // Without an id the lookup uses the address key.
        QCOMPARE(*m_auth->tokenForHost(ip), QStringLiteral("by-address"));
        QCOMPARE(m_auth->headersForHost(ip),
                 (QList<HttpHeader>{{QByteArray("X-HALVO-Local-Token"), QByteArray("by-address")}}));
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("by-id"));
        // The prefixed id is reduced to AB before the lookup, and the id's token is returned
        // although the address has one too.
        QCOMPARE(*m_auth->tokenForHost(ip, QStringLiteral("velto-AB")), QStringLiteral("by-id"));
        // With the id's entry emptied there is no token for AB, even though the address key still
        // holds "by-address": a lookup with an id does not fall back to the address.
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QString());
        QVERIFY(!m_auth->tokenForHost(ip, QStringLiteral("AB")));
        QVERIFY(m_auth->headersForHost(QStringLiteral("10.0.0.6")).isEmpty());
    }

    void webSocketAuth_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");  // empty: none stored
        QTest::addColumn<QString>("expected");
        QTest::newRow("token") << "ws://10.0.0.5/ws"
                               << "abc"
                               << "ws://10.0.0.5/ws?lt=abc";
        QTest::newRow("no token") << "ws://10.0.0.5/ws"
                                  << ""
                                  << "ws://10.0.0.5/ws";
        // The old lt value is dropped and the new one goes to the end. The other parameters keep
        // their order and their encoding, so x%20y must not turn into a plain space or a plus
        // sign.
        QTest::newRow("lt replaced, others kept") << "ws://10.0.0.5/ws?a=1&lt=old&b=x%20y"
                                                  << "new"
                                                  << "ws://10.0.0.5/ws?a=1&b=x%20y&lt=new";
        // Reserved characters have to be escaped: a raw & would end the value and start another
        // parameter, and a raw + may be read as a space. Here + becomes %2B, / becomes %2F, =
        // becomes %3D and & becomes %26.
        QTest::newRow("token encoded") << "ws://10.0.0.5/ws"
                                       << "a+b/c=&d"
                                       << "ws://10.0.0.5/ws?lt=a%2Bb%2Fc%3D%26d";
    }
    void webSocketAuth() {
        QFETCH(QString, url);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        if (!token.isEmpty()) m_store->write(QStringLiteral("localAuthToken.mid.AB"), token);
        const auto auth = m_auth->prepareWebSocketAuth(QUrl(url), QStringLiteral("10.0.0.5"), QStringLiteral("AB"));
        // Compared in fully encoded form, because a prettier rendering could decode escapes and
        // hide a difference.
        QCOMPARE(auth.url.toString(QUrl::FullyEncoded), expected);
        QCOMPARE(auth.headers.size(), token.isEmpty() ? 0 : 1);
        // The same token also travels in a header, there as plain UTF-8 without the percent
        // escapes of the URL.
        if (!token.isEmpty()) QCOMPARE(auth.headers.first().second, token.toUtf8());
    }

    // The road of a local request: the module's local client is refused with 401, the
    // service unlocks with the saved password, and the client sends once more with the new
    // token. A module that refuses again is not asked a third time.
    void localClientUnlocksWithSavedPasswordAndRetriesOnce() {
        // The module accepts "stale?" while the store holds "stale", so the first request is bound
        // to be refused.
        LockedModule m(QStringLiteral("pw"), QStringLiteral("stale?"));
        QVERIFY(m.start());
        const QString mid = QStringLiteral("AB");
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("stale"));
        m_store->write(QStringLiteral("localAuthPassword.mid.AB"), QStringLiteral("pw"));

        // The hooks are what connect the client to the service: through them it gets its token and
        // has a 401 answered with an unlock.
        RestService client(*m_http, m.address(), mid, QStringLiteral("Pump"), m_auth->localClientHooks());
        const Json reply = runSync(client.jrpc_post(JRPC::config_get()));
        QCOMPARE(dumpJsonQ(reply), QStringLiteral(R"({"result":"ok"})"));
        QCOMPARE(*m_auth->tokenForHost(m.address(), mid), m.currentToken());
        // The saved password was enough, so the user must not be disturbed.
        QVERIFY(m_prompt->asked.isEmpty());
        QCOMPARE(m.passwordsTried(), QStringList{QStringLiteral("pw")});
        QStringList methods;
        for (const auto& c : m.fake().calls()) methods << c.method;
        // The full sequence is checked, so an extra login or a third config.get would fail here
        // even if the final reply were right.
        QCOMPARE(methods, (QStringList{QStringLiteral("config.get"), QStringLiteral("local_auth.login"),
                                       QStringLiteral("config.get")}));
        QCOMPARE(m.fake().calls().last().http.header("X-HALVO-Local-Token"),
                 std::optional<QByteArray>(m.currentToken().toUtf8()));

        // The module takes the token away again: one unlock (the user cancels), then the 401
        // reaches the caller.
        m.fake().setLocalToken(QStringLiteral("elsewhere"));
        // Both entries have to go, because the successful login saved "pw" under the address as
        // well as the id. With a saved password left, the unlock could log in silently and the
        // request would succeed.
        m_store->remove(QStringLiteral("localAuthPassword.mid.AB"));
        m_store->remove(QStringLiteral("localAuthPassword.") + m.address());
        try {
            runSync(client.jrpc_post(JRPC::config_get()));
            QFAIL("a refused request must fail");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), 401);
        }
        // The prompt has no answers, so it counts as cancelled. A single entry shows that the
        // repeated 401 did not start another unlock.
        QCOMPARE(m_prompt->asked.size(), 1);
        // A failed unlock also discards the refused token, so later requests don't keep sending
        // it.
        QVERIFY(!m_auth->tokenForHost(m.address(), mid));
    }

    void samePasswordUnderBothKeysTriedOnce() {
        LockedModule m(QStringLiteral("right"));
        QVERIFY(m.start());
        m_store->write(QStringLiteral("localAuthPassword.") + m.address(), QStringLiteral("old"));
        // This key merely begins with the module's address key. It must survive the clean-up
        // below, which shows that entries are removed by exact key and not by prefix.
        m_store->write(QStringLiteral("localAuthPassword.") + m.address() + QStringLiteral("x"), QStringLiteral("n/a"));
        // Without a module id the address keys are read.
        QVERIFY(!runSync(m_auth->refreshTokenFromSavedPassword(m.address())));
        QCOMPARE(m.passwordsTried(), QStringList{QStringLiteral("old")});
        // All saved passwords failed: the module's credentials are gone, others stay.
        QCOMPARE(m_store->readAll().keys(),
                 QList<QString>{QStringLiteral("localAuthPassword.") + m.address() + QStringLiteral("x")});

        // Now the id key and the address key hold the same password. The log grows from "old" to
        // "old", "right": one new attempt, not one per key.
        m_store->write(QStringLiteral("localAuthPassword.mid.AB"), QStringLiteral("right"));
        m_store->write(QStringLiteral("localAuthPassword.") + m.address(), QStringLiteral("right"));
        QVERIFY(runSync(m_auth->refreshTokenFromSavedPassword(m.address(), QStringLiteral("AB"))));
        QCOMPARE(m.passwordsTried(), (QStringList{QStringLiteral("old"), QStringLiteral("right")}));
    }

    void noSavedPasswordAsksTheUser() {
        LockedModule m(QStringLiteral("secret"));
        QVERIFY(m.start());
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("stale"));
        m_prompt->answers = {QStringLiteral("secret")};
        // The spaces around " Pump " are trimmed before the id is added, giving "Pump (AB)".
        QVERIFY(runSync(m_auth->unlock(m.address(), QStringLiteral("AB"), QStringLiteral(" Pump "))));
        QCOMPARE(m_prompt->asked.size(), 1);
        QCOMPARE(m_prompt->asked.first().label, QStringLiteral("Pump (AB)"));
        QCOMPARE(m_prompt->asked.first().details, QStringLiteral("ID: AB | IP: ") + m.address());
        // An answer the module accepts is saved, so the next unlock can do without the prompt.
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AB")), QStringLiteral("secret"));
        QCOMPARE(*m_auth->tokenForHost(m.address(), QStringLiteral("AB")), m.currentToken());
    }

    void wrongPasswords_data() {
        // Each row is a form of refusal that must count as a wrong password, including a 200 reply
        // that carries an error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("401") << 401 << R"({"error":"unauthorized"})";
        QTest::newRow("403") << 403 << R"({})";
        QTest::newRow("error reply") << 200 << R"({"error":{"message":"wrong"}})";
    }
    void wrongPasswords() {
        QFETCH(int, status);
        QFETCH(QString, body);
        LockedModule m(QStringLiteral("right"));
        m.refuseWith(status, *parseJson(body.toUtf8()));
        QVERIFY(m.start());
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("stale"));
        m_store->write(QStringLiteral("localAuthPassword.mid.AB"), QStringLiteral("saved-wrong"));
        m_prompt->answers = {QStringLiteral("typo1"), QStringLiteral("typo2")};
        QVERIFY(!runSync(m_auth->unlock(m.address(), QStringLiteral("AB"))));
        // The saved password is tried before the user is asked, then each typed one in turn. A
        // refusal in any of the three forms must lead on to the next attempt instead of throwing.
        QCOMPARE(m.passwordsTried(),
                 (QStringList{QStringLiteral("saved-wrong"), QStringLiteral("typo1"), QStringLiteral("typo2")}));
        // The stale token and the refused saved password are both gone, and the mistyped ones were
        // not stored.
        QVERIFY(m_store->readAll().isEmpty());

        // The dialog's next try with the right one still works.
        m_prompt->answers = {QStringLiteral("right")};
        QVERIFY(runSync(m_auth->unlock(m.address(), QStringLiteral("AB"))));
    }

    void withoutWindowTheTokenIsGoneAndUnlockFails() {
        LockedModule m(QStringLiteral("right"));
        QVERIFY(m.start());
        // Without a prompt there is nobody to ask, so unlock() has to return false rather than
        // call through a null pointer.
        m_auth->setPasswordPrompt(nullptr);
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("stale"));
        m_store->write(QStringLiteral("localAuthToken.") + m.address(), QStringLiteral("stale"));
        QVERIFY(!runSync(m_auth->unlock(m.address(), QStringLiteral("AB"))));
        QVERIFY(m_store->readAll().isEmpty());
        // With no saved password either, the module gets no login request at all.
        QVERIFY(m.passwordsTried().isEmpty());
    }

    void unreachableModulePassesTheError() {
        m_store->write(QStringLiteral("localAuthPassword.mid.AB"), QStringLiteral("pw"));
        FakeModule gone;
        // Starting and then stopping the module yields a well-formed address at which it no longer
        // answers.
        QVERIFY(gone.start());
        const QString address = gone.address();
        gone.stop();
        QVERIFY_THROWS_EXCEPTION(HttpError, runSync(m_auth->unlock(address, QStringLiteral("AB"))));
        // A failed check is no proof the password is wrong.
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AB")), QStringLiteral("pw"));
    }

    // A module that took over an address another module used must not be sent that
    // module's token or password.
    void reusedAddressKeepsModulesApart() {
        LockedModule b(QStringLiteral("b-pass"));
        QVERIFY(b.start());
        const QString ip = b.address();
        // Module AAA's credentials are stored under its id and under the address that module BBB
        // now uses, as a login with an id would leave them.
        m_store->write(QStringLiteral("localAuthToken.mid.AAA"), QStringLiteral("a-token"));
        m_store->write(QStringLiteral("localAuthToken.") + ip, QStringLiteral("a-token"));
        m_store->write(QStringLiteral("localAuthPassword.mid.AAA"), QStringLiteral("a-pass"));
        m_store->write(QStringLiteral("localAuthPassword.") + ip, QStringLiteral("a-pass"));

        // Asking with BBB's id must not fall back to the address key, as that token belongs to
        // AAA. Token lookup, headers and WebSocket preparation are checked separately.
        QVERIFY(!m_auth->tokenForHost(ip, QStringLiteral("BBB")));
        QVERIFY(m_auth->headersForHost(ip, QStringLiteral("BBB")).isEmpty());
        QVERIFY(m_auth
                    ->prepareWebSocketAuth(QUrl(QStringLiteral("ws://") + ip + QStringLiteral("/ws")), ip,
                                           QStringLiteral("BBB"))
                    .headers.isEmpty());
        m_prompt->answers = {QStringLiteral("b-pass")};
        QVERIFY(runSync(m_auth->unlock(ip, QStringLiteral("BBB"), QStringLiteral("Gate"))));
        // "a-pass" is missing from the log although it was stored under this address: with an id
        // given, the address password is not tried.
        QCOMPARE(b.passwordsTried(), QStringList{QStringLiteral("b-pass")});
        QCOMPARE(m_prompt->asked.size(), 1);
        // Module A keeps its own credentials under its id.
        QCOMPARE(*m_auth->tokenForHost(ip, QStringLiteral("AAA")), QStringLiteral("a-token"));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AAA")), QStringLiteral("a-pass"));
    }

    void dialogTexts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("details");
        QTest::newRow("label without id") << "Pump"
                                          << "AB12"
                                          << "Pump (AB12)"
                                          << "ID: AB12 | IP: 10.0.0.5";
        // The id is added in brackets only when the label does not already contain it, so it isn't
        // shown twice.
        QTest::newRow("label containing id") << " Pump AB12 "
                                             << "AB12"
                                             << "Pump AB12"
                                             << "ID: AB12 | IP: 10.0.0.5";
        QTest::newRow("label, no id") << "Pump"
                                      << ""
                                      << "Pump"
                                      << "IP: 10.0.0.5";
        // A blank label falls back to "Device" with the id, or with the address when there is no
        // id either.
        QTest::newRow("id only") << "  "
                                 << "AB12"
                                 << "Device AB12"
                                 << "ID: AB12 | IP: 10.0.0.5";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "Device 10.0.0.5"
                                 << "IP: 10.0.0.5";
    }
    void dialogTexts() {
        QFETCH(QString, label);
        QFETCH(QString, mid);
        QFETCH(QString, shown);
        QFETCH(QString, details);
        const QString ip = QStringLiteral("10.0.0.5");
        QCOMPARE(LocalAuthService::passwordDialogLabel(label, mid, ip), shown);
        QCOMPARE(LocalAuthService::passwordDialogDetails(mid, ip), details);
    }

    void setPasswordChangesAndLogsIn() {
        LockedModule m(QStringLiteral("old"));
        QVERIFY(m.start());
        QVERIFY(runSync(m_auth->login(m.address(), QStringLiteral("old"), QStringLiteral("AB"))));
        runSync(m_auth->setPassword(m.address(), QStringLiteral("new"), QStringLiteral("AB")));
        const auto& calls = m.fake().calls();
        // The last call is the login with the new password, so the change request is the one
        // before it. It carries the new password in both fields.
        QCOMPARE(dumpJsonQ(calls[calls.size() - 2].body),
                 QStringLiteral(R"({"method":"local_auth.set_password","params":{"password":"new","wp":"new"}})"));
        // The change is sent with T1 from the first login; the login that follows it fetches T2,
        // which is the token left in the store.
        QCOMPARE(*calls[calls.size() - 2].http.header("X-HALVO-Local-Token"), QByteArray("T1"));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AB")), QStringLiteral("new"));
        QCOMPARE(*m_auth->tokenForHost(m.address(), QStringLiteral("AB")), QStringLiteral("T2"));
    }

    void setPasswordLimitsAndRemoval() {
        LockedModule m(QStringLiteral("old"));
        QVERIFY(m.start());
        QVERIFY(runSync(m_auth->login(m.address(), QStringLiteral("old"), QStringLiteral("AB"))));
        const int before = int(m.fake().calls().size());
        try {
            // 32 characters are already too many. The length is checked before anything is sent,
            // so the call count stays the same and the old password remains in force.
            runSync(m_auth->setPassword(m.address(), QString(32, QLatin1Char('x')), QStringLiteral("AB")));
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Local password is too long"));
        }
        QCOMPARE(int(m.fake().calls().size()), before);

        runSync(m_auth->setPassword(m.address(), QString(), QStringLiteral("AB")));
        // Removing the password takes one request: no login follows, and the module's stored token
        // and password are cleared.
        QCOMPARE(int(m.fake().calls().size()), before + 1);
        QVERIFY(m_store->readAll().isEmpty());
    }

    void setPasswordUnlocksOnceOn401() {
        LockedModule m(QStringLiteral("old"), QStringLiteral("fresh"));
        QVERIFY(m.start());
        m_store->write(QStringLiteral("localAuthToken.mid.AB"), QStringLiteral("stale"));
        m_store->write(QStringLiteral("localAuthPassword.mid.AB"), QStringLiteral("old"));
        // The stale token gets a 401, the saved "old" unlocks with T1, the change is sent again,
        // and a login with "new" brings T2. That makes the four calls checked below.
        runSync(m_auth->setPassword(m.address(), QStringLiteral("new"), QStringLiteral("AB")));
        QStringList methods;
        for (const auto& c : m.fake().calls()) methods << c.method;
        QCOMPARE(methods, (QStringList{QStringLiteral("local_auth.set_password"), QStringLiteral("local_auth.login"),
                                       QStringLiteral("local_auth.set_password"), QStringLiteral("local_auth.login")}));
        QCOMPARE(*m_store->read(QStringLiteral("localAuthPassword.mid.AB")), QStringLiteral("new"));

        // Nobody can unlock: the 401 reaches the caller.
        LockedModule locked(QStringLiteral("unknown"), QStringLiteral("fresh"));
        QVERIFY(locked.start());
        try {
            // CD has no saved password and the prompt has no answers, so the unlock fails and the
            // original status must come through.
            runSync(m_auth->setPassword(locked.address(), QStringLiteral("x"), QStringLiteral("CD")));
            QFAIL("expected an HttpError");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), 401);
        }
    }

    void setPasswordErrorReplyFails() {
        FakeModule m;
        QVERIFY(m.start());
        // The failure is in the reply body, not the status, so it is reported as an AppError with
        // a fixed message instead of an HttpError.
        m.setReply(QStringLiteral("local_auth.set_password"), Json{{"error", {{"code", 2}}}});
        try {
            runSync(m_auth->setPassword(m.address(), QStringLiteral("x")));
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Local password update failed"));
        }
    }

private:
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<MemorySecretStore> m_store;
    std::unique_ptr<LocalAuthService> m_auth;
    std::unique_ptr<FakePrompt> m_prompt;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the class definition.
HALVO_TEST(TestLocalAuth)
#include "tst_local_auth.moc"
