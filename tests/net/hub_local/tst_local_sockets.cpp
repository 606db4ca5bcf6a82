/*
 * Runs a hub's LocalConnections against FakeModule servers on loopback, with a fake clock for the
 * timers and real sockets for the traffic. A typical test puts an entry into the hub's devices,
 * runs _reconcile(), and then reads the result from both ends: the sockets and states that
 * LocalConnections reports, and the handshakes, logins or credential calls the fakes counted.
 * HubFixture's refusing and gated sets choose which ids fail or hang while their credentials are
 * prepared. Because the two kinds of time are separate, tests alternate clock.advance() with
 * QTest::qWait() or QTRY_ checks: the first fires timers, the second lets the event loop carry
 * bytes.
 */
#include "HubFixture.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {
// Starts a reconcile without waiting for it, so the caller can move the clock or open the gate
// while it is suspended. A QCoro task begins running at the call and goes on after its handle is
// dropped; the coroutine holds its own copy of the shared flag, so the flag outlives a test that
// returns early on a failed check.
QCoro::Task<> reconcileInto(LocalConnections& local, std::shared_ptr<bool> done) {
    co_await local._reconcile();
    *done = true;
}

// Keeps a missing socket apart from every real status, so a listener test can compare plain
// strings even when the client has gone.
QString socketStatusText(std::optional<WSReconnectStatus> status) {
    return status ? statusName(*status) : QStringLiteral("no socket");
}
}  // namespace

// Qt Test runs init() and cleanup() around each slot, and around each data row, so every case gets
// a new hub, clock and set of counters. The absolute counts checked below, such as
// credentialCalls, rely on that.
class TestLocalSockets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void init() {
        // The order matters: the discovery setting is in the box before the hub initialises, so
        // the hub starts with it off and no scan adds timers or sightings to a test.
        m_f = std::make_unique<HubFixture>();
        m_f->box->put(DeviceList::kMdnsEnabledKey, false);  // scans only where a test asks for them
        runSync(m_f->hub->init([] {}));
    }
    void cleanup() { m_f.reset(); }

    // Checks the schedule alone, without a hub. The three calls inside the first minute return 5 s
    // and do not use up a long step, so the call at 60 s still gets 10 s. From there each offset
    // is the previous one plus the delay it got: 60+10=70, 70+20=90, 90+40=130, 130+60=190,
    // 190+60=250, with 60 s as the ceiling.
    void backoffSchedule() {
        const Micros t0 = m_f->clock.now();
        LocalPreparationBackoff b{t0, 10s};
        QList<qint64> delays;
        for (int s : {0, 30, 59, 60, 70, 90, 130, 190, 250})
            delays << b.takeDelay(t0 + std::chrono::seconds(s)).count();
        QCOMPARE(delays, (QList<qint64>{5000, 5000, 5000, 10000, 20000, 40000, 60000, 60000, 60000}));
    }

    // Failing preparations are retried every 5 s for a minute, then after 10, 20, 40 and
    // 60 s; a discovery sighting of the module resets the schedule and prepares it at once.
    void failingModuleFollowsRetryScheduleUntilSeen() {
        FakeModule m;
        m.setModuleId(QStringLiteral("F1"));
        QVERIFY(m.start());
        // The module itself is up and reachable; only its credentials are refused, so the failures
        // counted here come from the preparation and not from the network.
        m_f->refusing.insert(QStringLiteral("F1"));
        LocalConnections& local = m_f->hub->local();
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("F1"), m.address()));
        runSync(local._reconcile());
        QCOMPARE(m_f->credentialCalls, 1);
        QVERIFY(local.hasRetryTimer(QStringLiteral("F1")));
        QCOMPARE(toString(local.phoneDirectConnectionStateFor(QStringLiteral("F1"))),
                 toString(PhoneDirectConnectionState::reconnecting));

        // Each pass reads the one pending timer, advances the clock by exactly that much and waits
        // for one more credential call. Failures at 0, 5 and so on up to 55 s give twelve waits of
        // 5 s; the failure at 60 s gives 10 s, then 20, 40 and 60 s follow.
        QList<qint64> waits;
        for (int i = 0; i < 16; ++i) {
            const auto pending = m_f->clock.pendingTimers();
            QCOMPARE(pending.size(), size_t(1));
            waits << pending.front();
            const int calls = m_f->credentialCalls;
            m_f->clock.advance(std::chrono::milliseconds(pending.front()));
            QTRY_COMPARE(m_f->credentialCalls, calls + 1);
        }
        // Every 5 s within the minute after the first failure, then the long steps.
        QCOMPARE(waits.mid(0, 12), QList<qint64>(12, 5000));
        QCOMPARE(waits.mid(12), (QList<qint64>{10000, 20000, 40000, 60000}));

        // Seen by a scan: the timer goes and a preparation starts now.
        m_f->sightings = {MDNSClient{m.address(), QStringLiteral("velto-F1")}};
        runSync(m_f->hub->setMdnsEnabled(true));
        // One call from the first reconcile, 16 from the loop and one caused by the sighting make
        // 18. The clock does not move here, so the last call cannot come from the 60 s timer that
        // was still pending.
        QTRY_COMPARE(m_f->credentialCalls, 18);
        QCOMPARE(m_f->clock.pendingTimers().front(), 5000);  // schedule starts over

        // The refusal is lifted while the 5 s timer is pending, so it is the ordinary retry that
        // succeeds. Success must also remove the timer, or the module would be prepared again
        // while connected.
        m_f->refusing.clear();
        m_f->clock.advance(5000ms);
        QTRY_VERIFY(local.isLocalConnected(QStringLiteral("F1")));
        QVERIFY(!local.hasRetryTimer(QStringLiteral("F1")));
        QCOMPARE(toString(local.phoneDirectConnectionStateFor(QStringLiteral("F1"))),
                 toString(PhoneDirectConnectionState::connected));

        // Removing the device closes its socket and turns the state to unavailable, not
        // reconnecting: nothing is left that could bring the module back.
        runSync(m_f->hub->devices().removeDevice(QStringLiteral("F1")));
        QCOMPARE(local.localClients().size(), 0);
        QCOMPARE(toString(local.phoneDirectConnectionStateFor(QStringLiteral("F1"))),
                 toString(PhoneDirectConnectionState::unavailable));
    }

    void credentialsLateByFiveSecondsAreRetried() {
        m_f->gated.insert(QStringLiteral("S1"));
        // No FakeModule stands behind this address. The preparation stays held at the credentials,
        // so the test ends without a socket to it.
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("S1"), QStringLiteral("127.0.0.1:9")));
        auto done = std::make_shared<bool>(false);
        reconcileInto(m_f->hub->local(), done);
        QVERIFY(!*done);
        // The two steps pin the limit to exactly 5 s: at 4999 ms the reconcile still waits, and
        // one millisecond later it gives up and leaves a retry timer.
        m_f->clock.advance(4999ms);
        QVERIFY(!*done);
        m_f->clock.advance(1ms);
        QTRY_VERIFY(*done);
        QVERIFY(m_f->hub->local().hasRetryTimer(QStringLiteral("S1")));
        m_f->gate.open();  // the late answer changes nothing
        // Waits until the late credential call has really finished; checked earlier, the empty
        // client list would prove nothing about the late answer.
        QTRY_COMPARE(m_f->concurrent, 0);
        QCOMPARE(m_f->hub->local().localClients().size(), 0);
    }

    // Three modules planned at once: two preparations run, the third waits for one of them.
    void atMostTwoPreparationsAtOnce() {
        // Keeps the servers alive after the loop that creates them; a module destroyed at the end
        // of its pass could not be connected to later.
        QList<std::shared_ptr<FakeModule>> modules;
        for (const char* id : {"P1", "P2", "P3"}) {
            auto m = std::make_shared<FakeModule>();
            m->setModuleId(QString::fromLatin1(id));
            QVERIFY(m->start());
            m_f->gated.insert(QString::fromLatin1(id));
            m_f->hub->devices().put(m_f->manualEntry(QString::fromLatin1(id), m->address()));
            modules << m;
        }
        auto done = std::make_shared<bool>(false);
        reconcileInto(m_f->hub->local(), done);
        // Can be checked at once, because the reconcile ran up to its first suspension inside the
        // call above. P1 to P3 are all gated, so a third preparation would already show as a third
        // credential call.
        QCOMPARE(m_f->credentialCalls, 2);
        QCOMPARE(m_f->hub->local().runningPreparations(), 2);
        // The third module asks for its credentials only when a slot is free, so its id leaves the
        // gated set before the gate opens and releases the first two.
        m_f->gated.clear();
        m_f->gate.open();
        QTRY_VERIFY(*done);
        QCOMPARE(m_f->credentialCalls, 3);
        // The peak over the whole run, not the current number: it would still show 3 if the third
        // preparation had overlapped the other two for a moment.
        QCOMPARE(m_f->maxConcurrent, 2);
        QTRY_COMPARE(m_f->hub->localClients().size(), 3);
        for (const auto& m : modules) QTRY_COMPARE(m->openSockets(), 1);
    }

    // Fresh sightings first, then manual addresses, then the rest.
    void priorities() {
        // A lower number goes first: 0 for a fresh sighting, 1 for a manual address, 3 for the
        // rest. The same entry is changed step by step, so each check builds on the fields set
        // before it.
        LocalConnections& local = m_f->hub->local();
        WsListEntry e = m_f->manualEntry(QStringLiteral("X"), QStringLiteral("10.0.0.2"));
        QCOMPARE(local._localConnectionPriority(e), 1);
        // The 20 s limit is inclusive, and a fresh sighting outranks the entry's being manual: at
        // 20 s the entry moves from 1 to 0, while at 21 s it no longer counts as fresh.
        e.lastMdnsSeen = m_f->clock.now() - 20s;
        QCOMPARE(local._localConnectionPriority(e), 0);
        e.lastMdnsSeen = m_f->clock.now() + 60s;  // a time ahead counts as fresh
        QCOMPARE(local._localConnectionPriority(e), 0);
        e.lastMdnsSeen = m_f->clock.now() - 21s;
        e.detection = Detection::mdns;
        QCOMPARE(local._localConnectionPriority(e), 3);
        // A stale sighting only lowers the rank; the module is still connected to as long as its
        // address is known.
        QVERIFY(local._shouldConnect(e));
        // Without ip a discovered entry has nowhere to connect, while a manual one still
        // qualifies. An unset show rules out both.
        e.ip.clear();
        QVERIFY(!local._shouldConnect(e));
        e.detection = Detection::manualIp;
        QVERIFY(local._shouldConnect(e));
        e.show.reset();
        QVERIFY(!local._shouldConnect(e));
    }

    // A 401 prompts once; cancelling keeps the address quiet for 30 s; the right password
    // rebuilds the socket with the module's new token.
    void refusalPromptsOnceThenStaysQuiet() {
        FakeModule m;
        m.setModuleId(QStringLiteral("L1"), QStringLiteral(" Office "));
        m.setPassword(QStringLiteral("secret"));
        QVERIFY(m.start());
        WsListEntry e = m_f->manualEntry(QStringLiteral("L1"), m.address());
        // The padded name checks the dialog's label: it is trimmed and followed by the id, giving
        // "Office (L1)".
        e.config = ConfigM::fromMap(Json{{"mid", "L1"}, {"nodeName", " Office "}});
        m_f->hub->devices().put(e);
        runSync(m_f->hub->local()._reconcile());
        QTRY_COMPARE(m_f->prompt.asked.size(), 1);
        QCOMPARE(m_f->prompt.asked[0].label, QStringLiteral("Office (L1)"));
        QTRY_VERIFY(m_f->hub->local().isPromptQuiet(m.address()));

        // The socket retries by itself and is refused again: no second prompt.
        for (int i = 0; i < 4; ++i) {
            m_f->clock.advance(5000ms);
            QTest::qWait(50);
        }
        QCOMPARE(m_f->prompt.asked.size(), 1);

        m_f->prompt.answer = QStringLiteral("secret");
        // Up to 50 s more, well past the end of the quiet time 30 s after the cancelled prompt.
        // The loop stops at the second prompt, so the clock does not run on while the login is
        // under way.
        for (int i = 0; i < 10 && m_f->prompt.asked.size() < 2; ++i) {
            m_f->clock.advance(5000ms);
            QTest::qWait(100);
        }
        QTRY_COMPARE(m_f->prompt.asked.size(), 2);
        QTRY_VERIFY(m_f->hub->local().isLocalConnected(QStringLiteral("L1")));
        // The cancelled prompt sent no login; only the answered one did. Success also ends the
        // quiet time for the address, and the rebuilt socket takes the refused one's place instead
        // of standing beside it.
        QCOMPARE(m.logins(), 1);
        QVERIFY(!m_f->hub->local().isPromptQuiet(m.address()));
        QCOMPARE(m_f->hub->localClients().size(), 1);
    }

    // A discovered module not seen for more than 20 s does not open the dialog.
    void staleDiscoveredModuleGetsNoPrompt() {
        FakeModule m;
        m.setModuleId(QStringLiteral("Q1"));
        m.setPassword(QStringLiteral("pw"));
        QVERIFY(m.start());
        WsListEntry e = m_f->manualEntry(QStringLiteral("Q1"), m.address());
        e.detection = Detection::mdns;
        // One second past the 20 s limit. The missing prompt is due to this age alone, since the
        // module has a password and the entry holds a valid address.
        e.lastMdnsSeen = m_f->clock.now() - 21s;
        m_f->hub->devices().put(e);
        runSync(m_f->hub->local()._reconcile());
        QTRY_VERIFY(m_f->hub->local().localClients().size() == 1);
        // The socket is still opened and its handshake reaches the module; only the dialog is held
        // back. The real wait that follows gives a wrong prompt time to appear before the count is
        // checked.
        QTRY_VERIFY(m.lastWsHandshake().has_value());
        QTest::qWait(100);
        QCOMPARE(m_f->prompt.asked.size(), 0);
    }

    // A module that moved keeps its credentials by its id; another module found at the old
    // address never gets them, and the socket at that address is replaced.
    void movedModuleKeepsCredentialsByIdOnly() {
        FakeModule home;
        home.setModuleId(QStringLiteral("K1"));
        home.setPassword(QStringLiteral("pw"));
        QVERIFY(home.start());
        // Stores a token under the address and the id together, so the first connection already
        // carries it and no dialog is needed.
        QVERIFY(runSync(m_f->auth.login(home.address(), QStringLiteral("pw"), QStringLiteral("K1"))));
        const QString token = *m_f->auth.tokenForHost(home.address(), QStringLiteral("K1"));
        QVERIFY(m_f->connectManual(home, QStringLiteral("K1")));

        FakeModule moved;
        moved.setModuleId(QStringLiteral("K1"));
        // The second server knows the token issued by the first, so connecting without a prompt
        // shows that the stored token followed the id to the new address.
        moved.setLocalToken(token);
        QVERIFY(moved.start());
        m_f->hub->devices().put(
            m_f->hub->devices().find(QStringLiteral("K1"))->copyWith(m_f->clock.now(), {.ip = moved.address()}));
        runSync(m_f->hub->local()._reconcile());
        QTRY_VERIFY(m_f->hub->local().isLocalConnected(QStringLiteral("K1")));
        QCOMPARE(*m_f->hub->local().localIpFor(QStringLiteral("K1")), moved.address());
        QCOMPARE(m_f->prompt.asked.size(), 0);
        // Seen from the old server: its socket is really closed, not just dropped from the hub's
        // list.
        QTRY_COMPARE(home.openSockets(), 0);

        // A stranger now answers at the old address: it gets a socket without K1's token.
        home.setModuleId(QStringLiteral("N2"));
        home.setLocalToken(std::nullopt);
        QVERIFY(m_f->connectManual(home, QStringLiteral("N2")));
        const LoopbackRequest hs = *home.lastWsHandshake();
        // The token travels in two places, the header and the "lt" query value, so both must be
        // absent for the stranger to have learnt nothing.
        QVERIFY(!hs.header("X-HALVO-Local-Token"));
        QVERIFY(!hs.query.hasQueryItem(QStringLiteral("lt")));
    }

    // Two ids at one address: the new socket removes the other module's first.
    void sameAddressAnotherIdIsReplaced() {
        FakeModule m;
        QVERIFY(m.start());
        LocalConnections& local = m_f->hub->local();
        // The module is connected under one id first, so the later entry meets a live socket at
        // its address. A single client left shows that sockets are unique by address as well as by
        // id.
        QVERIFY(m_f->connectManual(m, QStringLiteral("OLD")));
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("NEW"), m.address()));
        runSync(local._reconcile());
        QCOMPARE(local.localClients().size(), 1);
        QCOMPARE(local.localClients().first()->id, QStringLiteral("NEW"));
    }

    // A hidden module keeps its connected socket until it drops; then it goes.
    void hiddenModuleKeepsSocketWhileConnected() {
        FakeModule m;
        m.setModuleId(QStringLiteral("H1"));
        QVERIFY(m.start());
        LocalConnections& local = m_f->hub->local();
        QVERIFY(m_f->connectManual(m, QStringLiteral("H1")));
        runSync(m_f->hub->devices().setShow(QStringLiteral("H1"), false));
        QCOMPARE(local.localClients().size(), 1);
        // Hiding alone closes nothing. Once the link is down, the next reconcile removes the
        // socket, and the credential count still at 1 shows that it did not prepare the hidden
        // module again.
        m.drop();
        QTRY_VERIFY(!local.isLocalConnected(QStringLiteral("H1")));
        runSync(local._reconcile());
        QCOMPARE(local.localClients().size(), 0);
        QCOMPARE(m_f->credentialCalls, 1);
    }

    // A module that drops comes back by its socket's own reconnects.
    void droppedModuleComesBack() {
        FakeModule m;
        m.setModuleId(QStringLiteral("B1"));
        QVERIFY(m.start());
        LocalConnections& local = m_f->hub->local();
        QVERIFY(m_f->connectManual(m, QStringLiteral("B1")));
        // Read before the drop, since the revision must grow when a link is lost; whoever compares
        // revisions would otherwise miss the change.
        const int64_t revision = local.localRevision();
        m.drop();
        QTRY_VERIFY(!local.isLocalConnected(QStringLiteral("B1")));
        QVERIFY(local.localRevision() > revision);
        QCOMPARE(toString(local.phoneDirectConnectionStateFor(QStringLiteral("B1"))),
                 toString(PhoneDirectConnectionState::reconnecting));
        QVERIFY(m.comeBack());
        // The socket's own retry: 5 s and a little jitter.
        for (int i = 0; i < 20 && !local.isLocalConnected(QStringLiteral("B1")); ++i) {
            m_f->clock.advance(500ms);
            QTest::qWait(20);
        }
        QTRY_VERIFY(local.isLocalConnected(QStringLiteral("B1")));
        QCOMPARE(local.localClients().size(), 1);
        // The first connection and one reconnect: the socket got through on its first retry,
        // without extra attempts.
        QCOMPARE(m.wsHandshakes(), 2);
    }

    // Screens that list the sockets read each one's status when the sockets' signal comes;
    // every way a link ends or comes back must send it, or they keep showing the old one.
    void everyStatusChangeReachesTheClientListeners_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("module goes away") << QStringLiteral("drop");
        QTest::newRow("module closes the socket") << QStringLiteral("close");
        QTest::newRow("module stops answering pings") << QStringLiteral("silent");
    }
    void everyStatusChangeReachesTheClientListeners() {
        QFETCH(QString, ending);
        const QString mid = QStringLiteral("L1");
        FakeModule m;
        m.setModuleId(mid);
        QVERIFY(m.start());
        LocalConnections& local = m_f->hub->local();
        QVERIFY(m_f->connectManual(m, mid));
        // What a screen would show: it is refreshed only inside the signal handler, while live()
        // asks the hub directly. Any difference between the two means that a status changed
        // without a signal.
        QString seen = socketStatusText(local.localConnectionStatusFor(mid));
        QStringList heard;
        connect(&local, &LocalConnections::localClientsChanged, this, [&] {
            seen = socketStatusText(local.localConnectionStatusFor(mid));
            heard << seen;
        });
        const auto live = [&] { return socketStatusText(local.localConnectionStatusFor(mid)); };

        if (ending == QLatin1String("drop")) {
            m.drop();
        } else if (ending == QLatin1String("close")) {
            m.closeAll(4000, QStringLiteral("restarting"));
        } else {
            // With pongs off, 15 s brings the next ping. The test waits until the module has
            // received it before advancing 4 s more, after which the unanswered ping ends the
            // link.
            m.setPongStyle(FakeModule::PongStyle::None);
            m_f->clock.advance(15000ms);
            QTRY_VERIFY(m.wsFrames().contains(QStringLiteral("ping")));
            m_f->clock.advance(4000ms);
        }
        QTRY_VERIFY(!local.isLocalConnected(mid));
        QCOMPARE(seen, live());
        QVERIFY(heard.contains(statusName(WSReconnectStatus::disconnected)));

        // Each ending needs its own repair: a dropped module must listen again, and a silent one
        // must answer pings again. After a plain close the server is still listening.
        if (ending == QLatin1String("drop")) QVERIFY(m.comeBack());
        if (ending == QLatin1String("silent")) m.setPongStyle(FakeModule::PongStyle::Plain);
        for (int i = 0; i < 20 && !local.isLocalConnected(mid); ++i) {
            m_f->clock.advance(500ms);
            QTest::qWait(20);
        }
        QTRY_VERIFY(local.isLocalConnected(mid));
        QCOMPARE(seen, live());
        // The last two signals must be connecting and then connected: neither step is skipped, and
        // nothing is signalled after the final one.
        QCOMPARE(heard.mid(heard.size() - 2),
                 (QStringList{statusName(WSReconnectStatus::connecting), statusName(WSReconnectStatus::connected)}));
        QCOMPARE(local.localClients().size(), 1);
    }

    void closeLocalEndsEverythingUntilEnabled() {
        FakeModule m;
        QVERIFY(m.start());
        LocalConnections& local = m_f->hub->local();
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("C1"), m.address()));
        // C2 fails at its credentials and so holds a retry timer, while C1 holds a live socket;
        // closing has to end both kinds of work.
        m_f->refusing.insert(QStringLiteral("C2"));
        m_f->hub->devices().put(m_f->manualEntry(QStringLiteral("C2"), QStringLiteral("127.0.0.1:9")));
        runSync(local._reconcile());
        QTRY_VERIFY(local.isLocalConnected(QStringLiteral("C1")));
        QVERIFY(local.hasRetryTimer(QStringLiteral("C2")));
        local.closeLocal();
        QCOMPARE(local.localClients().size(), 0);
        QVERIFY(!local.hasRetryTimer(QStringLiteral("C2")));
        // Counts every timer on the clock, including those of the closed socket, so nothing can
        // wake up later and reconnect.
        QCOMPARE(m_f->clock.activeTimerCount(), 0);
        // While closed, a reconcile opens nothing although both devices are still listed. After
        // enabling, one more reconcile restores C1 alone, because C2 is still refused.
        runSync(local._reconcile());
        QCOMPARE(local.localClients().size(), 0);
        local._enableLocalConnections();
        runSync(local._reconcile());
        QCOMPARE(local.localClients().size(), 1);
    }

private:
    std::unique_ptr<HubFixture> m_f;
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
HALVO_TEST(TestLocalSockets)
#include "tst_local_sockets.moc"
