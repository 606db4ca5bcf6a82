/*
 * Posts JSON-RPC requests through RestService to a fake module and checks what reaches the module
 * and what comes back to the caller. Before each test, init builds a clock, a module and an HTTP
 * client, and service() joins them with the FakeAuth whose token the test sets. A test prepares
 * the module's token, reply or mode first and then makes the call. runSync runs it to its end;
 * startTask leaves it pending, so that the test can move the fake clock meanwhile.
 */
#include "core/log/LogA.h"
#include "net/local/RestService.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

// Local tokens as the module auth service would hand them out.
class FakeAuth : public LocalAuthHooks {
public:
    // While this is unset, headersForHost returns no header at all, so the request goes out
    // without a token.
    std::optional<QString> token;
    bool unlockResult = false;
    // unlock copies this into token whatever its result; left unset, it clears the token.
    std::optional<QString> tokenAfterUnlock;
    int unlocks = 0;
    // The id of each header request in order, recorded even when there is no token to give.
    QList<std::optional<QString>> headerIds;

    QList<HttpHeader> headersForHost(const QString&, const std::optional<QString>& authId) override {
        headerIds << authId;
        if (!token) return {};
        return {{"X-HALVO-Local-Token", token->toUtf8()}};
    }
    // Finishes without suspending, and swaps the token before it returns, so headers asked for
    // afterwards carry the new one.
    QCoro::Task<bool> unlock(QString, std::optional<QString>, std::optional<QString>) override {
        ++unlocks;
        token = tokenAfterUnlock;
        co_return unlockResult;
    }
};

// Starts with an empty "params" object, so a test can add single parameters to it.
Json rpc(const char* method) {
    Json r = Json::object();
    r["method"] = method;
    r["params"] = Json::object();
    return r;
}

}  // namespace

class TestRestService : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<HttpClient> m_http;
    FakeAuth m_auth;

    RestService service(bool withAuth = true) {
        return RestService(*m_http, m_module->address(), QStringLiteral("m1"), QStringLiteral("Kitchen"),
                           withAuth ? &m_auth : nullptr);
    }

private Q_SLOTS:
    // The client is given a reference to the clock, so the clock is made first; cleanup takes them
    // down in the reverse order.
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        m_http = std::make_unique<HttpClient>(nullptr, *m_clock);
        // Requests go straight to the fake module, whatever proxy the machine has set.
        m_http->setProxy(QNetworkProxy::NoProxy);
        // Qt Test runs all test functions on one object, so the unlock count and recorded ids
        // would otherwise carry over from the test before.
        m_auth = FakeAuth();
    }
    void cleanup() {
        m_http.reset();
        m_module.reset();
        m_clock.reset();
    }

    void postsToTheModuleWithItsToken() {
        // Debug level with an emptied log: the entries read below then come from this call.
        LogA::configure(LogA::Level::Debug);
        LogA::clearEntries();
        m_auth.token = QStringLiteral("tok");
        m_module->setLocalToken(QStringLiteral("tok"));
        m_module->setReply(QStringLiteral("local_auth.set_password"), Json{{"result", "ok"}, {"n", 1.0}});
        Json req = rpc("local_auth.set_password");
        req["params"]["password"] = "hunter2";
        const Json reply = runSync(service().jrpc_post(req));
        // Set back before the first check, since a failing QCOMPARE returns at once and would
        // leave Debug on for later tests.
        LogA::configure(LogA::Level::Warning);
        QCOMPARE(dumpJsonQ(reply), QStringLiteral(R"({"result":"ok","n":1.0})"));
        const auto& call = m_module->calls().first();
        QCOMPARE(call.http.path, QStringLiteral("/api/rpc"));
        QCOMPARE(*call.http.header("X-HALVO-Local-Token"), QByteArray("tok"));
        QVERIFY(!call.http.header("Authorization"));
        QCOMPARE(m_auth.headerIds.first(), std::optional<QString>(QStringLiteral("m1")));
        QStringList lines;
        for (const auto& e : LogA::entries()) lines << e.message;
        // The password must be missing and the redaction mark present: the mark proves that the
        // payload was logged at all, which an empty log would not.
        QVERIFY(!lines.join(u'\n').contains(QLatin1String("hunter2")));
        QVERIFY(lines.join(u'\n').contains(QLatin1String("<redacted support payload>")));
    }

    void addressForms_data() {
        // An empty url column means that the address must be refused.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("unset") << "(IP unset)"
                               << "http://192.168.4.1/api/rpc";
        QTest::newRow("plain") << "10.0.0.7"
                               << "http://10.0.0.7/api/rpc";
        QTest::newRow("with port") << "10.0.0.7:8080"
                                   << "http://10.0.0.7:8080/api/rpc";
        QTest::newRow("bad port") << "10.0.0.7:x"
                                  << "";
        // Pasted into a URL as it stands, this would put "/evil" in front of the RPC path.
        QTest::newRow("path smuggled") << "10.0.0.7/evil"
                                       << "";
        // Only an IPv4 literal: a name would be resolved by whatever DNS the network offers.
        QTest::newRow("host name") << "module.local"
                                   << "";
        QTest::newRow("host name with port") << "evil.example:80"
                                             << "";
        QTest::newRow("localhost") << "localhost"
                                   << "";
        QTest::newRow("ipv6") << "[::1]:80"
                              << "";
        // Some parsers accept this short form and read it as 10.0.0.7.
        QTest::newRow("three parts") << "10.0.7"
                                     << "";
        QTest::newRow("part above 255") << "10.0.0.256"
                                        << "";
        // A leading zero means octal to some parsers, so 010 could be 8 or 10.
        QTest::newRow("leading zero") << "10.0.0.07"
                                      << "";
        QTest::newRow("port zero") << "10.0.0.7:0"
                                   << "";
        QTest::newRow("port above range") << "10.0.0.7:65536"
                                          << "";
        // A URL parser would take "a" as the user name and still find a valid host.
        QTest::newRow("user info") << "a@10.0.0.7"
                                   << "";
        QTest::newRow("blank around") << " 10.0.0.7"
                                      << "";
        // Unicode-aware digit checks such as QChar::isDigit accept these, so the check has to be
        // for ASCII digits.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("۱۰.0.0.7") << "";
        QTest::newRow("highest port") << "10.0.0.7:65535"
                                      << "http://10.0.0.7:65535/api/rpc";
    }
    void addressForms() {
        QFETCH(QString, address);
        QFETCH(QString, url);
        const QUrl got = RestService::rpcUrlFor(address);
        // An invalid URL is compared as an empty string, so one column serves both outcomes.
        QCOMPARE(got.isValid() ? got.toString() : QString(), url);
    }

    void unsetAddressUsesTheHotspotAddress() {
        RestService s(*m_http, QStringLiteral("(IP unset)"));
        QCOMPARE(s.address(), QStringLiteral("192.168.4.1"));
        QCOMPARE(s.rpcUrl().toString(), QStringLiteral("http://192.168.4.1/api/rpc"));
    }

    // The post with "stale" gets a 401, unlock puts "fresh" in its place and returns true, and the
    // second post carries it: one unlock, two calls.
    void unauthorizedUnlocksOnceAndRetries() {
        m_module->setLocalToken(QStringLiteral("fresh"));
        m_auth.token = QStringLiteral("stale");
        m_auth.unlockResult = true;
        m_auth.tokenAfterUnlock = QStringLiteral("fresh");
        const Json reply = runSync(service().jrpc_post(rpc("config.get")));
        QCOMPARE(dumpJsonQ(reply), QStringLiteral(R"({"result":"ok"})"));
        QCOMPARE(m_auth.unlocks, 1);
        QCOMPARE(m_module->calls().size(), 2);
        QCOMPARE(*m_module->calls().last().http.header("X-HALVO-Local-Token"), QByteArray("fresh"));
    }

    void unauthorizedOutcomes_data() {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("unlockResult");
        QTest::addColumn<int>("unlocks");
        QTest::addColumn<int>("posts");
        // The unlock succeeds but brings no token, so the retry fails too and must not start
        // another unlock.
        QTest::newRow("second 401 reaches the caller") << true << true << 1 << 2;
        QTest::newRow("unlock refused") << true << false << 1 << 1;
        // unlockResult is true here, so a single post shows that the hook was not asked, rather
        // than that it refused.
        QTest::newRow("no prompt") << false << true << 0 << 1;
    }
    void unauthorizedOutcomes() {
        QFETCH(bool, prompt);
        QFETCH(bool, unlockResult);
        QFETCH(int, unlocks);
        QFETCH(int, posts);
        // FakeAuth hands out no token in these rows, so each post is answered with 401.
        m_module->setLocalToken(QStringLiteral("never"));
        m_auth.unlockResult = unlockResult;
        try {
            runSync(service().jrpc_post(rpc("config.get"), prompt));
            QFAIL("expected a 401");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), 401);
        }
        QCOMPARE(m_auth.unlocks, unlocks);
        QCOMPARE(m_module->calls().size(), posts);
    }

    void httpErrorsAndBadBodies() {
        m_module->setReply(QStringLiteral("x"), Json{{"message", "boom"}}, 500);
        try {
            runSync(service().jrpc_post(rpc("x")));
            QFAIL("expected an error");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), 500);
        }
        // An array is valid JSON but no reply object, so the call must fail with an AppError.
        m_module->setReply(QStringLiteral("list"), Json::array({1, 2}));
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(service().jrpc_post(rpc("list"))));
    }

    void silentModuleTimesOut() {
        m_module->setHttpMode(FakeModule::HttpMode::Silent);
        auto probe = startTask(service().jrpc_post(rpc("sw.set"), false, 2000ms));
        // The clock moves only after the request has arrived, so the time limit runs out on a call
        // already under way.
        QTRY_COMPARE(m_module->calls().size(), 1);
        m_clock->advance(2000ms);
        QTRY_VERIFY(probe->done);
        const auto* err = probe->errorAs<HttpError>();
        QVERIFY(err);
        QCOMPARE(err->kind(), AppError::Kind::Timeout);
    }

    void slowModuleStillAnswersWithinTheLimit() {
        // Module and client share one clock: at 1900 ms the answer is due, with 100 ms of the 2000
        // ms limit left.
        m_module->setClock(m_clock.get());
        m_module->setHttpMode(FakeModule::HttpMode::Slow, 1900);
        auto probe = startTask(service().jrpc_post(rpc("sys.info"), false, 2000ms));
        QTRY_COMPARE(m_module->calls().size(), 1);
        m_clock->advance(1900ms);
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(dumpJsonQ(*probe->value), QStringLiteral(R"({"result":"ok"})"));
    }

    void enrollment_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome");
        // The blanks around the claim are trimmed, which leaves ten characters; the next row has
        // nine and is refused.
        QTest::newRow("good") << R"({"params":{"pbkey":"K","claim":" ABCDEFGHIJ "}})"
                              << "ABCDEFGHIJ";
        QTest::newRow("claim of 9") << R"({"params":{"pbkey":"K","claim":"ABCDEFGHI"}})"
                                    << "Invalid device enrollment credentials";
        QTest::newRow("no key") << R"({"params":{"claim":"ABCDEFGHIJ"}})"
                                << "Invalid device enrollment credentials";
        QTest::newRow("error") << R"({"error":{"code":1}})"
                               << "Device enrollment data is unavailable";
        // A null "error" counts as no error.
        QTest::newRow("null error") << R"({"error":null,"params":{"pbkey":"K","claim":"ABCDEFGHIJ"}})"
                                    << "ABCDEFGHIJ";
        QTest::newRow("no params") << R"({"result":1})"
                                   << "Invalid device enrollment response";
    }
    // The outcome is the claim on success and the error message on failure. A row that ends the
    // wrong way still fails, because the two texts differ.
    void enrollment() {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        m_module->setReply(QStringLiteral("auth.pbkey_get"), *parseJson(reply.toUtf8()));
        try {
            QCOMPARE(runSync(service(false).jrpc_enrollment_get()).claim, outcome);
        } catch (const AppError& e) {
            QCOMPARE(e.message(), outcome);
        }
        // A method without parameters goes without a "params" key.
        QCOMPARE(dumpJsonQ(m_module->calls().last().body), QStringLiteral(R"({"method":"auth.pbkey_get"})"));
    }
};

HALVO_TEST(TestRestService)
#include "tst_rest_service.moc"
