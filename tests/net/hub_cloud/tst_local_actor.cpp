/*
 * Checks how the link's local actor assertions are stored, attached to a context, renewed and
 * removed. Setup connects the link with M1 in the account and lets the fake cloud answer for that
 * module with m_answer. A test then typically seeds the secret store, asks for a context or a
 * refresh, and compares the store, the requests the cloud saw and the policy's two permissions.
 * Expiries are computed from the fixture's fake clock, so their limits can be tested to the
 * second.
 */
#include "HubCloudKit.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using S = WSReconnectStatus;

namespace {
// Matches the fixture's default user u1. Tests that switch the user still seed and read u1's entry
// through this key.
const QString kKey = QStringLiteral("local_actor:u1:M1");

// A probe needs a result; refreshes have none.
QCoro::Task<int> finished(QCoro::Task<> task) {
    // The task is taken by value, so it lives in this coroutine's frame while the wrapper is
    // suspended. The 1 carries no meaning.
    co_await std::move(task);
    co_return 1;
}

// exp is in seconds. The "grant" text doubles as the marker that the log checks search for.
Json assertion(int64_t exp) {
    return Json{{"a", "app"}, {"p", "windows"}, {"ar", "grant"}, {"exp", exp}, {"sig", "signed"}, {"kid", 7}};
}
}  // namespace

class TestLocalActor : public QObject {
    Q_OBJECT
    std::unique_ptr<CloudFixture> f;
    Json m_answer;  // what the module behind the cloud answers "auth.local_actor_token_get" with

    LocalActorAssertions& assertions() { return f->link->assertions(); }
    // The clock gives milliseconds while assertions expire in seconds; the division drops any part
    // of a second.
    int64_t nowSec() const { return f->clock->nowMs() / 1000; }
    void store(const Json& value) { f->secrets->write(kKey, dumpJsonQ(value)); }
    // Counts what the cloud saw for M1, whatever the method, so tests must not send that module
    // other requests.
    int fetches() const { return f->cloud->requestsTo(QStringLiteral("M1")).size(); }
    // Uses the prefixed id on purpose, so each call also relies on the prefix being removed. It
    // returns when the refresh is over, including any fetch.
    void refresh() { runSync(assertions().refreshLocalActorToken(QStringLiteral("velto-M1"))); }

private Q_SLOTS:
    // The script and account list must be in place before connecting, because the connect starts
    // the account refresh. The fixture has no local clients, so that refresh fetches no assertion
    // and fetches() starts at 0.
    void init() {
        f = std::make_unique<CloudFixture>();
        QVERIFY(f->start());
        m_answer = Json::object();
        // m_answer is read when a request arrives, so a test can set it after setup.
        f->cloud->scriptModule(QStringLiteral("M1"), [this](const Json&) -> std::optional<Json> { return m_answer; });
        f->cloud->setAccountModules(QStringList{QStringLiteral("M1")});
        runSync(f->link->connectBackend());
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        QTRY_VERIFY(f->link->policy().accountListKnown());
        // A refresh still running could prune the store while a test is filling it.
        QTRY_VERIFY(!f->link->accountRefreshRunning());
    }
    void cleanup() { f.reset(); }

    void storageKeyNamesUserAndModule() {
        f->shell.user = HubUser{QStringLiteral("  u1 "), QStringLiteral("t")};
        QCOMPARE(assertions().storageKey(QStringLiteral("velto-M1")), std::optional<QString>(kKey));
        // The prefix text is taken out even when it isn't at the front: x-velto-M1 becomes x-M1.
        QCOMPARE(assertions().storageKey(QStringLiteral("x-velto-M1")),
                 std::optional<QString>(QStringLiteral("local_actor:u1:x-M1")));
        // A user id of blanks is empty once trimmed and gives no key, just like having no user.
        f->shell.user = HubUser{QStringLiteral("  "), QStringLiteral("t")};
        QVERIFY(!assertions().storageKey(QStringLiteral("M1")));
        f->shell.user.reset();
        QVERIFY(!assertions().storageKey(QStringLiteral("M1")));
    }

    void contextCarriesOnlyAUsableAssertion_data() {
        QTest::addColumn<QString>("stored");  // %1 is replaced by an expiry
        // Seconds from the fake clock's now; a negative value is an expiry already past.
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<bool>("inAccount");
        QTest::addColumn<bool>("attached");
        const QString base = QStringLiteral(R"({"a":"app","p":"windows","ar":"grant","exp":%1,"sig":"signed"})");
        QTest::newRow("valid") << base << 3600 << true << true;
        // Digits as text are accepted as an expiry, but the context must carry them as a number,
        // as the expected text without quotes shows.
        QTest::newRow("exp as digits text")
            << QStringLiteral(R"({"a":"app","p":"windows","ar":"grant","exp":"%1","sig":"signed"})") << 3600 << true
            << true;
        QTest::newRow("exp not a number")
            << QStringLiteral(R"({"a":"app","p":"windows","ar":"grant","exp":"soon%1","sig":"signed"})") << 3600 << true
            << false;
        QTest::newRow("expired") << base << -1 << true << false;
        // The expiry must be later than now; being equal already counts as expired.
        QTest::newRow("expires now") << base << 0 << true << false;
        QTest::newRow("other platform") << QStringLiteral(
                                               R"({"a":"app","p":"android","ar":"grant","exp":%1,"sig":"signed"})")
                                        << 3600 << true << false;
        QTest::newRow("null signature") << QStringLiteral(
                                               R"({"a":"app","p":"windows","ar":"grant","exp":%1,"sig":null})")
                                        << 3600 << true << false;
        // The assertion itself is fine here. Only the policy, which then lists just M2, keeps it
        // out.
        QTest::newRow("module outside the account") << base << 3600 << false << false;
    }
    void contextCarriesOnlyAUsableAssertion() {
        QFETCH(QString, stored);
        QFETCH(int, expiresIn);
        QFETCH(bool, inAccount);
        QFETCH(bool, attached);
        if (!inAccount) f->link->policy().replaceAccountModules({QStringLiteral("M2")});
        const int64_t exp = nowSec() + expiresIn;
        // Written after any change to the policy, so the assertion is in the store for each row
        // and a missing one can't explain a bare context.
        f->secrets->write(kKey, stored.arg(exp));
        const Json ctx = assertions().localActorContext(QStringLiteral("velto-M1"));
        if (attached) {
            QCOMPARE(dumpJsonQ(ctx),
                     QStringLiteral(R"({"a":"app","p":"windows","ar":"grant","exp":%1,"sig":"signed"})").arg(exp));
        } else {
            // An unusable assertion is left out as a whole, and the two fixed fields remain.
            QCOMPARE(dumpJsonQ(ctx), QStringLiteral(R"({"a":"app","p":"windows"})"));
        }
    }

    // Renewal is due only within the last day; a due assertion is still attached meanwhile.
    void renewsOnlyWithinTheLastDay_data() {
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<bool>("fetched");
        // A day is 86400 seconds and the limit is inclusive: 86401 left means no fetch, 86400
        // means one.
        QTest::newRow("two days left") << 2 * 86400 << false;
        QTest::newRow("a day and a second") << 86401 << false;
        QTest::newRow("exactly a day") << 86400 << true;
        QTest::newRow("23 hours left") << 23 * 3600 << true;
    }
    void renewsOnlyWithinTheLastDay() {
        QFETCH(int, expiresIn);
        QFETCH(bool, fetched);
        store(assertion(nowSec() + expiresIn));
        m_answer = Json{{"params", assertion(nowSec() + 7 * 86400)}};
        // Checked before the refresh, so this is the old assertion, attached even in the rows
        // where renewal is due.
        QVERIFY(assertions().localActorContext(QStringLiteral("M1")).contains("ar"));
        refresh();
        QCOMPARE(fetches(), fetched ? 1 : 0);
        const auto stored = parseJson(f->secrets->read(kKey)->toUtf8());
        // The expiry tells which assertion is stored: the new one ends 604800 seconds from now,
        // the old one after expiresIn.
        QCOMPARE((*stored)["exp"].get<int64_t>(), nowSec() + (fetched ? 7 * 86400 : expiresIn));
        if (fetched) {
            const Json req = f->cloud->requestsTo(QStringLiteral("M1")).first();
            QCOMPARE(dumpJsonQ(req["payload"]),
                     QStringLiteral(R"({"method":"auth.local_actor_token_get","params":{}})"));
            // The request's own deadline is in milliseconds, five seconds ahead, unlike the
            // assertion's expiry in seconds. It can be compared exactly because the clock stands
            // still.
            QCOMPARE(req["header"]["exp"].get<int64_t>(), f->clock->nowMs() + 5000);
        }
    }

    // The log column holds only the start of a line and stops before the part that varies, such as
    // the retry delay.
    void replyDecidesStoreAndWait_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("mayRequestAgain");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<QString>("log");
        QTest::newRow("valid, in the payload's params")
            << R"({"params":{"a":"app","p":"windows","ar":"g2","exp":9999999999,"sig":"s2"}})" << true << true << false
            << "";
        QTest::newRow("other platform") << R"({"params":{"a":"app","p":"web","ar":"g2","exp":9999999999,"sig":"s2"}})"
                                        << false << false << false
                                        << "local actor token refresh returned an invalid token for M1; retry in ";
        QTest::newRow("no params") << R"({"result":"ok"})" << false << false << false
                                   << "local actor token refresh returned no token for M1; retry in ";
        // A denial takes both the code 403 and this reason. The next row has the same code with
        // another reason and is only a deferral, which keeps the stored assertion.
        QTest::newRow("denied") << R"({"error":{"code":403,"reason":"permission_denied"}})" << false << false << true
                                << "local actor token refresh permission denied for M1";
        QTest::newRow("403 without the reason") << R"({"error":{"code":403,"reason":"busy"}})" << false << false
                                                << false << "local actor token refresh deferred for M1 by ";
    }
    void replyDecidesStoreAndWait() {
        QFETCH(QString, answer);
        QFETCH(bool, stored);
        QFETCH(bool, mayRequestAgain);
        QFETCH(bool, denied);
        QFETCH(QString, log);
        // One hour left is inside the renewal day, so the refresh really asks the module, and the
        // old assertion is still good enough to be kept.
        const Json old = assertion(nowSec() + 3600);
        store(old);
        m_answer = *parseJson(answer.toUtf8());
        refresh();
        QCOMPARE(fetches(), 1);
        const auto now = f->secrets->read(kKey);
        if (stored) {
            // What is stored is the params object alone, not the payload around it.
            QCOMPARE(*now, dumpJsonQ(m_answer["params"]));
        } else if (denied) {
            QVERIFY(!now);  // a denial drops the stored one
        } else {
            QCOMPARE(*now, dumpJsonQ(old));  // kept and used while valid
            QVERIFY(assertions().localActorContext(QStringLiteral("M1")).contains("ar"));
        }
        // The two permissions differ: a bad, missing or deferred answer blocks new requests for
        // now but leaves the stored assertion usable, while a denial blocks both.
        QCOMPARE(f->link->policy().canRequestActorAssertion(QStringLiteral("M1")), mayRequestAgain);
        QCOMPARE(f->link->policy().canUseActorAssertion(QStringLiteral("M1")), !denied);
        if (!log.isEmpty()) QVERIFY2(logHas(log), qPrintable(logLines().join(u'\n')));
        // No line shows the assertion itself.
        QVERIFY(!logLines().join(u'\n').contains(QLatin1String("grant")));
        QVERIFY(!logLines().join(u'\n').contains(QLatin1String("\"g2\"")));
    }

    // A script that returns nothing leaves the request unanswered, which keeps the first fetch
    // open. Nothing is stored, so a fetch is due at once.
    void oneFetchPerModuleAtATime() {
        f->cloud->scriptModule(QStringLiteral("M1"), [](const Json&) { return std::optional<Json>(); });  // silent
        auto first = startTask(finished(assertions().refreshLocalActorToken(QStringLiteral("M1"))));
        QTRY_COMPARE(fetches(), 1);
        QVERIFY(assertions().refreshRunning(QStringLiteral("velto-M1")));
        // Returns without sending and without waiting for the open fetch; otherwise it would hang
        // here, as the clock isn't moving.
        refresh();
        QCOMPARE(fetches(), 1);
        f->clock->advance(5s);  // the fetch's deadline
        QTRY_VERIFY(first->done);
        QVERIFY(!assertions().refreshRunning(QStringLiteral("M1")));
        // Running into the deadline is treated as a deferral, like a 403 without the denial
        // reason.
        QVERIFY(logHas(QStringLiteral("local actor token refresh deferred for M1 by ")));
    }

    // Covers two reasons not to fetch, one after the other: first there is no connection, then the
    // link is up but M1 has left the account. The final count of 0 covers both.
    void noFetchWithoutCloudOrPermission() {
        f->link->closeBackend();
        refresh();
        f->cloud->setAccountModules(QStringList{QStringLiteral("M2")});
        runSync(f->link->connectBackend());
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        // The list has been known since setup, so the wait is for the new content, M2.
        QTRY_VERIFY(f->link->policy().accountModuleIds().contains(QStringLiteral("M2")));
        QTRY_VERIFY(!f->link->accountRefreshRunning());
        refresh();
        QTest::qWait(50);
        QCOMPARE(fetches(), 0);
    }

    // An assertion fetched for one user never lands after that user signed out.
    void fetchFinishingAfterSignOutIsDropped() {
        f->cloud->scriptModule(QStringLiteral("M1"), [](const Json&) { return std::optional<Json>(); });  // silent
        auto probe = startTask(finished(assertions().refreshLocalActorToken(QStringLiteral("M1"))));
        QTRY_COMPARE(fetches(), 1);
        // The user changes while the request is open, so the reply that follows belongs to someone
        // no longer signed in. It must be stored neither under u1 nor under u2.
        f->shell.user = HubUser{QStringLiteral("u2"), QStringLiteral("t2")};
        f->cloud->reply(f->cloud->requestsTo(QStringLiteral("M1")).first(),
                        Json{{"params", assertion(nowSec() + 7 * 86400)}});
        QTRY_VERIFY(probe->done);
        QVERIFY(f->secrets->readAll().isEmpty());
        // And the second user sees no assertion of the first.
        f->shell.user = HubUser{QStringLiteral("u1"), QStringLiteral("t")};
        store(assertion(nowSec() + 3600));
        f->shell.user = HubUser{QStringLiteral("u2"), QStringLiteral("t2")};
        // u1's valid assertion is in the store, but the key includes the user id, so u2 doesn't
        // find it.
        QVERIFY(!assertions().localActorContext(QStringLiteral("M1")).contains("ar"));
    }

    void removalsTouchOnlyTheirKeys() {
        // Long expired, which makes no difference: removal looks at keys, not at values.
        const QString v = dumpJsonQ(assertion(1));
        f->secrets->write(QStringLiteral("local_actor:u1:M1"), v);
        f->secrets->write(QStringLiteral("local_actor:u1:m1"), v);
        f->secrets->write(QStringLiteral("local_actor:u2:M1"), v);
        f->secrets->write(QStringLiteral("local_auth:M1"), v);
        // Takes both spellings, M1 and m1, but only for the signed-in user u1.
        assertions().removeLocalActorToken(QStringLiteral("M1"));
        QCOMPARE(f->secrets->readAll().keys(),
                 (QStringList{QStringLiteral("local_actor:u2:M1"), QStringLiteral("local_auth:M1")}));
        // Unlike the single removal this isn't limited to the current user: u2's entry goes too,
        // and only the local_auth secret stays.
        assertions().removeAllLocalActorTokens();
        QCOMPARE(f->secrets->readAll().keys(), QStringList{QStringLiteral("local_auth:M1")});
    }
};

HALVO_TEST(TestLocalActor)
#include "tst_local_actor.moc"
