/*
 * Drives the hub from init() through scans, app focus changes and sign-out. Time comes from the
 * fixture's clock, which moves only when a test advances it, so timer limits can be checked to the
 * millisecond. The fixture records the listening window of each scan, and most checks compare that
 * record. The foreground flag belongs to the WsHub class rather than to one hub, so it is restored
 * around each test.
 */
#include "HubFixture.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {
// Turns the windows into plain millisecond numbers that compare with lists such as {3000, 1000}.
QList<qint64> counts(const QList<std::chrono::milliseconds>& windows) {
    QList<qint64> out;
    for (auto w : windows) out << w.count();
    return out;
}
// Runs as a detached coroutine: QCoro starts it at once and it goes on after the returned task is
// dropped. The flag is therefore shared and passed by value, so it outlives the caller's scope;
// the hub is a reference and must outlive the scan.
QCoro::Task<> scanInto(WsHub& hub, std::shared_ptr<bool> done) {
    co_await hub._scanMdnsOnce();
    *done = true;
}
}  // namespace

class TestHubLifecycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    // The flag is set before the hub exists, so a test that ended in the background cannot affect
    // this one.
    void init() {
        WsHub::setAppForeground(true);
        m_f = std::make_unique<HubFixture>();
    }
    void cleanup() {
        m_f.reset();
        WsHub::setAppForeground(true);
    }

    // The first scan listens 3 s and ends before the 10 s timer starts; later ones 1 s.
    void scansEveryTenSecondsInForeground() {
        runSync(m_f->hub->init([] {}));
        QVERIFY(m_f->hub->isInitialized());
        QCOMPARE(counts(m_f->scanWindows), (QList<qint64>{3000}));
        QVERIFY(m_f->hub->hasScanTimer());
        // One millisecond short of the interval nothing may happen; the next millisecond brings
        // the second scan.
        m_f->clock.advance(9999ms);
        QCOMPARE(m_f->scanWindows.size(), 1);
        m_f->clock.advance(1ms);
        m_f->clock.advance(10000ms);
        QCOMPARE(counts(m_f->scanWindows), (QList<qint64>{3000, 1000, 1000}));

        // Hidden or minimised: ticks scan nothing; back in front, one scan at once.
        WsHub::setAppForeground(false);
        // Three intervals pass without a new window, so the count stays at 3.
        m_f->clock.advance(30000ms);
        QCOMPARE(m_f->scanWindows.size(), 3);
        WsHub::setAppForeground(true);
        // The extra scan comes from the resume call; the clock does not move here.
        runSync(m_f->hub->handleAppResumed());
        QTRY_COMPARE(m_f->scanWindows.size(), 4);

        // The app's own settings can switch local discovery off.
        AppState state;
        state.disableLocal = true;
        m_f->appState = state;
        // Two more intervals pass and the count stays at 4, though the app is in front.
        m_f->clock.advance(20000ms);
        QCOMPARE(m_f->scanWindows.size(), 4);
    }

    void switchOffAtStartThenOn() {
        // Stored before init(), which reads the switch: no scan and no timer may start.
        m_f->box->put(DeviceList::kMdnsEnabledKey, false);
        runSync(m_f->hub->init([] {}));
        QVERIFY(m_f->scanWindows.isEmpty());
        QVERIFY(!m_f->hub->hasScanTimer());
        QCOMPARE(m_f->clock.activeTimerCount(), 0);
        // Switching on later behaves like a fresh start: a 3 s scan at once, then 1 s scans from
        // the timer.
        runSync(m_f->hub->setMdnsEnabled(true));
        QCOMPARE(counts(m_f->scanWindows), (QList<qint64>{3000}));
        m_f->clock.advance(10000ms);
        QCOMPARE(counts(m_f->scanWindows), (QList<qint64>{3000, 1000}));
        runSync(m_f->hub->setMdnsEnabled(false));
        QVERIFY(!m_f->hub->isMdnsEnabled());
        QVERIFY(!m_f->hub->hasScanTimer());
    }

    // A tick while a scan runs shares that scan; a failing scan counts as finding nothing.
    void scansAreSingleFlight() {
        // Starting switched off and then on gets the first scan out of the way, so the held one
        // below is window number 2.
        m_f->box->put(DeviceList::kMdnsEnabledKey, false);
        runSync(m_f->hub->init([] {}));
        runSync(m_f->hub->setMdnsEnabled(true));
        m_f->scanHold = true;
        m_f->scanFails = true;
        // This tick starts the scan that now waits at the gate.
        m_f->clock.advance(10000ms);
        QCOMPARE(m_f->scanWindows.size(), 2);
        auto second = std::make_shared<bool>(false);
        // Joins the held scan: no new window is recorded, and the call does not finish before the
        // gate opens.
        scanInto(*m_f->hub, second);
        QCOMPARE(m_f->scanWindows.size(), 2);
        QVERIFY(!*second);
        m_f->scanHold = false;
        m_f->gate.open();
        // The joined caller completes normally even though the scan failed; the error shows up
        // only in the log.
        QTRY_VERIFY(*second);
        bool logged = false;
        for (const auto& e : LogA::entries())
            if (e.message.startsWith(QLatin1String("Network scan error: "))) logged = true;
        QVERIFY(logged);
        m_f->scanFails = false;
        // A failed scan must not block later ones: the next tick opens window 3.
        m_f->clock.advance(10000ms);
        QCOMPARE(m_f->scanWindows.size(), 3);
    }

    // A sighting files the module as undecided (no socket); accepting it connects it.
    void sightingOffersModuleUntilAccepted() {
        FakeModule m;
        m.setModuleId(QStringLiteral("velto-S7"));
        QVERIFY(m.start());
        // Set before init(), whose first scan reports it.
        m_f->sightings = {MDNSClient{m.address(), QStringLiteral("velto-S7")}};
        runSync(m_f->hub->init([] {}));
        const WsListEntry* e = m_f->hub->devices().find(QStringLiteral("S7"));
        QVERIFY(e);
        QCOMPARE(toString(e->detection), toString(Detection::mdns));
        QVERIFY(!e->show.has_value());
        // The configuration is read even while the module is undecided, so it can be offered with
        // its details, yet no socket is opened for it.
        QTRY_VERIFY(m_f->hub->devices().find(QStringLiteral("S7"))->config.has_value());
        QCOMPARE(m_f->hub->localClients().size(), 0);
        QVERIFY(m_f->box->get(DeviceList::kDevicesKey)->size() == 1);

        // Takes the prefixed id, stores the decision and then brings the sockets into line with
        // it.
        runSync(m_f->hub->devices().setShowAndReconcile(QStringLiteral("velto-S7"), true));
        QTRY_VERIFY(m_f->hub->local().isLocalConnected(QStringLiteral("S7")));

        const QList<Json> obs = m_f->hub->supportDeviceObservations();
        QCOMPARE(obs.size(), 1);
        QCOMPARE(obs[0]["localConnection"]["status"].get<std::string>(), "connected");
        QCOMPARE(obs[0]["localConnection"]["eligible"].get<bool>(), true);
        // Not knowing the network's subnets does not make the module ineligible.
        QCOMPARE(obs[0]["localConnection"]["networkTopologyKnown"].get<bool>(), false);
        QCOMPARE(obs[0]["mid"].get<std::string>(), "S7");
    }

    void observationWithoutSocket() {
        runSync(m_f->hub->init([] {}));
        runSync(m_f->hub->devices().hideDevice(QStringLiteral("G1"), std::nullopt, QStringLiteral("10.9.9.9")));
        const QList<Json> obs = m_f->hub->supportDeviceObservations();
        QCOMPARE(obs.size(), 1);
        // Compares the whole text, so the key order is fixed too. A hidden module is reported with
        // its address but as not eligible.
        QCOMPARE(obs[0]["localConnection"].dump(),
                 std::string("{\"connected\":false,\"status\":\"disconnected\",\"ip\":\"10.9.9.9\",\"eligible\":false,"
                             "\"networkTopologyKnown\":false}"));
        QCOMPARE(obs[0]["backendConnection"]["connected"].get<bool>(), false);
    }

    void resumeBeforeInitDoesNothing() {
        runSync(m_f->hub->handleAppResumed());
        QVERIFY(m_f->scanWindows.isEmpty());
        // The box was not even opened, so a resume before init() has no effect on stored data.
        QCOMPARE(m_f->boxOpens, 0);
    }

    // Sign-out leaves no device list, no switch value, no assertion, no module document, no
    // socket and no timer; the other secrets and boxes are untouched.
    void signOutLeavesNothingBehind() {
        FakeModule m;
        m.setModuleId(QStringLiteral("Z1"));
        QVERIFY(m.start());
        // Assertions of two users, one for a module that is not in the list: both must go, while
        // the token under another key prefix stays.
        m_f->secrets->write(QStringLiteral("local_actor:u1:Z1"), QStringLiteral("{}"));
        m_f->secrets->write(QStringLiteral("local_actor:u2:Q"), QStringLiteral("{}"));
        m_f->secrets->write(QStringLiteral("localAuthToken.mid.Z1"), QStringLiteral("t"));
        for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore()})
            m_f->db->setData(store, Json{{"mid", "Z1"}}, QStringLiteral("Z1"));
        m_f->db->setData(QStringLiteral("other"), Json{{"k", 1}}, QStringLiteral("x"));
        MemoryBox elsewhere(QStringLiteral("app_storage"));
        elsewhere.put(QStringLiteral("keep"), 1);

        runSync(m_f->hub->init([] {}));
        runSync(m_f->hub->devices().addManualByIp(m.address()));
        runSync(m_f->hub->setMdnsEnabled(false));
        runSync(m_f->hub->setMdnsEnabled(true));
        // R9 refuses its connection, so a retry timer is pending next to the open socket of Z1.
        // Sign-out has to end both.
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("R9"), QStringLiteral("127.0.0.1:9")));
        m_f->refusing.insert(QStringLiteral("R9"));
        runSync(m_f->hub->local()._reconcile());
        QTRY_VERIFY(m_f->hub->local().isLocalConnected(QStringLiteral("Z1")));
        QVERIFY(m_f->hub->local().hasRetryTimer(QStringLiteral("R9")));

        runSync(m_f->hub->resetForSignOut());
        QVERIFY(m_f->hub->deviceEntries().isEmpty());
        QVERIFY(m_f->box->keys().isEmpty());
        // With the box empty, the switch reads as on.
        QVERIFY(m_f->hub->isMdnsEnabled());
        QCOMPARE(m_f->hub->localClients().size(), 0);
        QVERIFY(!m_f->hub->hasScanTimer());
        QVERIFY(!m_f->hub->isInitialized());
        // The module notices the close a little later than the hub, hence the wait.
        QTRY_COMPARE(m.openSockets(), 0);
        QCOMPARE(m_f->secrets->readAll().keys(), QStringList{QStringLiteral("localAuthToken.mid.Z1")});
        for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore()})
            QVERIFY(m_f->db->query(store).empty());
        QCOMPARE(m_f->db->query(QStringLiteral("other")).size(), size_t(1));
        QCOMPARE(elsewhere.keys(), QStringList{QStringLiteral("keep")});
        // Covers the retry timer of R9 as well as the scan timer.
        QCOMPARE(m_f->clock.activeTimerCount(), 0);

        // The next init starts over: first scan listens 3 s again.
        m_f->scanWindows.clear();
        runSync(m_f->hub->init([] {}));
        QCOMPARE(counts(m_f->scanWindows), (QList<qint64>{3000}));
    }

private:
    std::unique_ptr<HubFixture> m_f;
};

HALVO_TEST(TestHubLifecycle)
#include "tst_hub_lifecycle.moc"
