// The home-location sync against a fake backend on 127.0.0.1, its timers on a fake clock.
#include "app/locations/HomeLocationsSyncService.h"
#include "core/util/Uncaught.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/ObservedBox.h"
#include "support/AccountRig.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace halvo::test {

namespace {

const QString kPath = QStringLiteral("/user/settings/locations");

HomeLocation syncLocation(const QString& id, const QString& name, int64_t order) {
    HomeLocation l;
    l.id = id;
    l.name = name;
    l.order = order;
    l.createdAtMs = 1000 + order;
    l.updatedAtMs = 2000 + order;
    return l;
}

// The account signed in at the fake backend, the DAO over a memory box whose writes the
// store's typed changes tell of, the service on a fake clock; init() has run and its first
// pull has settled. prefsWrites counts the writes of the signed-in user's preferences:
// what the screens following them hear of.
struct SyncRig {
    AccountRig account;
    FakeClock clock;
    StoreChanges changes;
    std::shared_ptr<IKeyValueBox> box =
        std::make_shared<ObservedBox>(std::make_shared<MemoryBox>(QStringLiteral("default")), &changes);
    std::shared_ptr<HomeLocationsPrefsDao> dao;
    std::unique_ptr<HomeLocationsSyncService> sync;
    int prefsWrites = 0;

    explicit SyncRig(bool signIn = true) {
        if (signIn) runSync(account.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        dao = std::make_shared<HomeLocationsPrefsDao>(box, [a = account.auth.get()] { return a->currentUserId(); });
        HomeLocationsSyncService::Deps d;
        d.auth = account.auth.get();
        d.backend = [this] { return account.rest.get(); };
        d.dao = dao;
        d.modes = account.modes.get();
        d.clock = &clock;
        sync = std::make_unique<HomeLocationsSyncService>(d);
        QObject::connect(&changes, &StoreChanges::recorded, &changes, [this](const StoreChange& c) {
            if (dao->concerns({c})) ++prefsWrites;
        });
        sync->init();
        settle();
        prefsWrites = 0;
        forgetCalls();
    }
    // Later checks see only the calls from here on.
    void forgetCalls() { base = account.backend.callsTo(kPath).size(); }
    qsizetype base = 0;

    // Lets due timers fire and waits for the run they started.
    void settle(std::chrono::milliseconds by = std::chrono::milliseconds(0)) {
        clock.advance(by);
        QTRY_VERIFY(!sync->isRunning());
        QCoreApplication::processEvents();
    }
    QList<FakeBackend::Call> puts() const {
        QList<FakeBackend::Call> out;
        const QList<FakeBackend::Call> calls = account.backend.callsTo(kPath);
        for (qsizetype i = base; i < calls.size(); ++i)
            if (calls[i].http.method == "PUT") out.append(calls[i]);
        return out;
    }
    int gets() const {
        int n = 0;
        const QList<FakeBackend::Call> calls = account.backend.callsTo(kPath);
        for (qsizetype i = base; i < calls.size(); ++i) n += calls[i].http.method == "GET";
        return n;
    }
    QString uid() const { return QStringLiteral("u-100"); }
    void addLocation(const QString& id, const QString& name, int64_t order) {
        dao->set(dao->get().upsertLocation(syncLocation(id, name, order), 5000));
    }
};

}  // namespace

class HomeLocationsSyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // Quick edits give one push 800 ms after the last one, with exactly the synced part;
    // the backend's answer becomes the local copy and clears the pending flag.
    void debouncedPush() {
        SyncRig rig;
        rig.addLocation(QStringLiteral("l1"), QStringLiteral("Kitchen"), 0);
        rig.settle(std::chrono::milliseconds(300));
        rig.addLocation(QStringLiteral("l2"), QStringLiteral("Hall"), 1);
        rig.settle(std::chrono::milliseconds(300));
        rig.dao->set(rig.dao->get().setModuleLocationIds(QStringLiteral("velto-AB12"), {QStringLiteral("l2")}));
        rig.settle(std::chrono::milliseconds(799));
        QCOMPARE(rig.puts().size(), 0);
        QVERIFY(rig.dao->hasPendingSync(rig.uid()));
        rig.settle(std::chrono::milliseconds(1));
        QCOMPARE(rig.puts().size(), 1);
        QCOMPARE(rig.gets(), 0);
        QCOMPARE(dumpJsonQ(rig.puts().at(0).body),
                 QStringLiteral(R"({"version":1,"locations":[)"
                                R"({"id":"l1","name":"Kitchen","order":0,"createdAtMs":1000,"updatedAtMs":5000},)"
                                R"({"id":"l2","name":"Hall","order":1,"createdAtMs":1001,"updatedAtMs":5000}],)"
                                R"("moduleLocationIdsByMid":{"AB12":["l2"]}})"));
        QCOMPARE(rig.puts().at(0).http.header("authorization").value_or(QByteArray()), QByteArray("Bearer tok-100"));
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
        QCOMPARE(rig.dao->get().locations.size(), 2);
        QCOMPARE(rig.clock.activeTimerCount(), 0);
        // Local-only changes (scope, sort, order) start no sync.
        rig.dao->set(rig.dao->get().withSelectedLocation(QStringLiteral("l1")));
        QCOMPARE(rig.clock.activeTimerCount(), 0);
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
    }

    // An edit made while a push is out wins: the answer is not applied, the runner pushes
    // again at once with the newer record, and only that answer clears the flag.
    void editDuringPushReruns() {
        SyncRig rig;
        int putCount = 0;
        rig.account.backend.setRoute("PUT", kPath, [&](const LoopbackRequest& r) {
            if (++putCount == 1) rig.addLocation(QStringLiteral("l9"), QStringLiteral("Late"), 9);
            const Json body = *parseJson(r.body);
            return FakeBackend::Reply::json(Json{{"settings", body}});
        });
        rig.addLocation(QStringLiteral("l1"), QStringLiteral("Kitchen"), 0);
        rig.settle(HomeLocationsSyncService::kDebounce);
        QCOMPARE(putCount, 2);
        QCOMPARE(rig.puts().at(0).body["locations"].size(), 1u);
        QCOMPARE(rig.puts().at(1).body["locations"].size(), 2u);
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
        QCOMPARE(rig.dao->get().locations.size(), 2);
        QCOMPARE(rig.prefsWrites, 2);  // the user's two edits: the answers equal what the device holds
    }

    // A failed push comes back every 30 s while it fails; a failed pull waits for the next
    // trigger. The user's data stay.
    void failedPushRetries() {
        SyncRig rig;
        rig.account.backend.setRoute("PUT", kPath, FakeBackend::Reply::json(Json{{"message", "down"}}, 503));
        rig.addLocation(QStringLiteral("l1"), QStringLiteral("Kitchen"), 0);
        rig.settle(HomeLocationsSyncService::kDebounce);
        QCOMPARE(rig.puts().size(), 1);
        QCOMPARE(rig.clock.pendingTimers(), std::vector<int64_t>{30000});
        rig.settle(std::chrono::milliseconds(29999));
        QCOMPARE(rig.puts().size(), 1);
        rig.settle(std::chrono::milliseconds(1));
        QCOMPARE(rig.puts().size(), 2);
        QVERIFY(rig.dao->hasPendingSync(rig.uid()));
        QCOMPARE(rig.dao->get().locations.size(), 1);
        // The backend is back: the next retry applies and stops the retries.
        rig.account.backend.setRoute("PUT", kPath, [](const LoopbackRequest& r) {
            return FakeBackend::Reply::json(Json{{"settings", *parseJson(r.body)}});
        });
        rig.settle(HomeLocationsSyncService::kRetry);
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
        QCOMPARE(rig.clock.activeTimerCount(), 0);
    }

    // What a pull does with the backend's answer.
    void pull_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("locations");  // after the pull (one before)
        QTest::addColumn<int>("prefsWrites");
        QTest::newRow("backend's locations replace") << QByteArray(
            R"({"settings":{"version":1,"locations":[{"id":"b1","name":"Roof","order":0,"createdAtMs":1,"updatedAtMs":2},)"
            R"({"id":"b2","name":"Yard","order":1,"createdAtMs":1,"updatedAtMs":2}],"moduleLocationIdsByMid":{"X1":["b2"]}}})")
                                                     << 200 << 2 << 1;
        QTest::newRow("same as stored") << QByteArray(
            R"({"settings":{"version":1,"locations":[{"id":"l1","name":"Kitchen","order":0,"createdAtMs":1000,"updatedAtMs":5000}],"moduleLocationIdsByMid":{}}})")
                                        << 200 << 1 << 0;
        QTest::newRow("no settings empties") << QByteArray(R"({"revision":3})") << 200 << 0 << 1;
        QTest::newRow("an error page is no answer") << QByteArray("<html>oops</html>") << 200 << 1 << 0;
        QTest::newRow("a list is no answer") << QByteArray("[]") << 200 << 1 << 0;
        QTest::newRow("error status") << QByteArray(R"({"message":"x"})") << 500 << 1 << 0;
    }
    void pull() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, locations);
        QFETCH(int, prefsWrites);
        SyncRig rig;
        rig.addLocation(QStringLiteral("l1"), QStringLiteral("Kitchen"), 0);
        rig.settle(HomeLocationsSyncService::kDebounce);  // pushed: nothing pending
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
        rig.prefsWrites = 0;
        rig.account.backend.setRoute("GET", kPath, FakeBackend::Reply{status, body});
        runSync(rig.sync->syncNow());
        QCoreApplication::processEvents();
        QCOMPARE(rig.gets(), 1);
        QCOMPARE(rig.dao->get().locations.size(), locations);
        QCOMPARE(rig.prefsWrites, prefsWrites);
        QCOMPARE(rig.clock.activeTimerCount(), 0);  // a failed pull is not retried by itself
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
    }

    // A run requested while one is out costs one more run, however many requests.
    void requestsDuringRunCostOneRun() {
        SyncRig rig;
        int gets = 0;
        rig.account.backend.setRoute("GET", kPath, [&](const LoopbackRequest&) {
            if (++gets == 1)
                for (int i = 0; i < 3; ++i) runGuarded(rig.sync->syncNow());
            return FakeBackend::Reply::json(Json{{"settings", Json::object()}});
        });
        runSync(rig.sync->syncNow());
        QCOMPARE(gets, 2);
    }

    // Sign-in schedules an immediate pull that brings the account's locations to a fresh
    // installation; no user, demo mode: nothing is ever sent.
    void userChangesAndSpecialModes() {
        SyncRig rig(false);
        QCOMPARE(rig.account.backend.callsTo(kPath).size(), 0);
        rig.account.backend.account().settings = Json{
            {"version", 1},
            {"locations", Json::array({Json{{"id", "r1"}, {"name", "Roof"}, {"order", 0}, {"createdAtMs", 1}, {"updatedAtMs", 1}}})},
            {"moduleLocationIdsByMid", Json::object()}};
        runSync(rig.account.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        rig.settle();
        QCOMPARE(rig.gets(), 1);
        QCOMPARE(rig.dao->get().locations.size(), 1);
        QVERIFY(rig.prefsWrites >= 1);

        runSync(rig.account.modes->enableDemoMode());
        rig.forgetCalls();
        rig.addLocation(QStringLiteral("d1"), QStringLiteral("Demo"), 1);
        QVERIFY(rig.dao->hasPendingSync(rig.uid()));
        rig.settle(HomeLocationsSyncService::kDebounce);
        runSync(rig.sync->syncNow());
        QCOMPARE(rig.puts().size() + rig.gets(), 0);
        QCOMPARE(rig.clock.activeTimerCount(), 0);
    }

    // Signed out while the push is out: the answer lands in the old user's record, and no
    // screen hears of it (it is not the record of the user signed in now).
    void signOutDuringPush() {
        SyncRig rig;
        rig.account.backend.setRoute("PUT", kPath, [&](const LoopbackRequest&) {
            runGuarded(rig.account.auth->signOut());
            return FakeBackend::Reply::json(Json{{"settings", {{"version", 1},
                                                               {"locations", Json::array()},
                                                               {"moduleLocationIdsByMid", Json::object()}}}});
        });
        rig.addLocation(QStringLiteral("l1"), QStringLiteral("Kitchen"), 0);
        rig.prefsWrites = 0;
        rig.settle(HomeLocationsSyncService::kDebounce);
        QVERIFY(!rig.account.auth->currentUserId());
        QCOMPARE(rig.dao->getForUser(rig.uid()).locations.size(), 0);
        QVERIFY(!rig.dao->hasPendingSync(rig.uid()));
        QCOMPARE(rig.prefsWrites, 0);
    }
};

HALVO_TEST(HomeLocationsSyncTest)

}  // namespace halvo::test

#include "tst_home_locations_sync.moc"
