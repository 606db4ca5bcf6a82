/*
 * Runs the hub's cloud link against a fake cloud on loopback and checks what reaches the wire, the
 * log, the policy and the secret store. Each test gets its own CloudFixture, starts calls on the
 * link with runSync or startTask, and then polls with the QTRY macros, because socket events
 * arrive through the event loop. Link time comes from the fixture's FakeClock, so a dropped socket
 * reconnects when a test advances that clock, while short real waits come before checks that
 * nothing happened. The fixture's recorded frames and statuses, along with the shared log entries,
 * are the evidence most tests compare.
 */
#include "HubCloudKit.h"
#include "net/hub/HubCloudLinkWiring.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include <QSignalSpy>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using S = WSReconnectStatus;

class TestCloudLink : public QObject {
    Q_OBJECT
    std::unique_ptr<CloudFixture> f;

    // The connect task can finish before the socket is up, so the status is polled. Tests that go
    // on to count handshakes or frames rely on this wait.
    void connectNow() {
        runSync(f->link->connectBackend());
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // statuses, frames or log lines of the one before. The fixture's start() clears the log, which
    // is shared by the whole process.
    void init() {
        f = std::make_unique<CloudFixture>();
        QVERIFY(f->start());
    }
    // Also runs after a failed test. The fixture's destructor drops the link before the RPC
    // service, HTTP client and cloud it works with, then puts the log level back to Warning.
    void cleanup() { f.reset(); }

    // Each row gives a base address and token, the full socket address expected from them, and the
    // form of that address that may be logged.
    void socketAddress_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        // https turns into wss, while port 8443 and the path /edge are kept and /api/v1 is
        // appended after them.
        QTest::newRow("https with a path prefix")
            << "https://cloud.example:8443/edge"
            << "abc"
            << "wss://cloud.example:8443/edge/api/v1?type=phone&token=abc&ch=app&p=windows"
            << "wss://cloud.example:8443/edge/api/v1?redacted=1";
        QTest::newRow("http") << "http://10.1.2.3"
                              << "abc"
                              << "ws://10.1.2.3/api/v1?type=phone&token=abc&ch=app&p=windows"
                              << "ws://10.1.2.3/api/v1?redacted=1";
        // Only the leading scheme may change. A plain replace of "http" would also damage the host
        // http.example and the path /https.
        QTest::newRow("scheme letters later stay")
            << "https://http.example/https"
            << "t"
            << "wss://http.example/https/api/v1?type=phone&token=t&ch=app&p=windows"
            << "wss://http.example/https/api/v1?redacted=1";
        // Form encoding: "+" becomes %2B, the space becomes "+", "/" %2F, "=" %3D, "&" %26, and
        // the two UTF-8 bytes of the last letter %C3%A9. An unescaped "&" would end the token
        // early, and a bare "+" would be read as a space.
        QTest::newRow("token form-encoded") << "http://h" << QString::fromUtf8("a+b c/d=&\xC3\xA9")
                                            << "ws://h/api/v1?type=phone&token=a%2Bb+c%2Fd%3D%26%C3%A9&ch=app&p=windows"
                                            << "ws://h/api/v1?redacted=1";
    }
    void socketAddress() {
        QFETCH(QString, base);
        QFETCH(QString, token);
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(HubCloudLink::backendSocketUrl(base, token), url);
        // The whole query gives way to redacted=1, not just the token's value, so the other
        // parameters don't reach the log either.
        QCOMPARE(HubCloudLink::redactUrl(url), logged);
    }

    // With no query there is nothing to hide, so the text comes back unchanged and without a
    // redacted=1 mark. The same holds for text that is no address.
    void redactionLeavesAddressesWithoutQuery() {
        QCOMPARE(HubCloudLink::redactUrl(QStringLiteral("ws://h/api/v1")), QStringLiteral("ws://h/api/v1"));
        QCOMPARE(HubCloudLink::redactUrl(QStringLiteral("not a url at all")), QStringLiteral("not a url at all"));
    }

    // The token reaches the cloud intact and never the log.
    void connectSendsTheTokenAndLogsTheRedactedAddress() {
        // Blanks around the token are trimmed, but the one inside belongs to it: the cloud must
        // see s3cr3t%2Bx+y, where %2B is the plus sign and "+" the inner space.
        f->shell.user = HubUser{QStringLiteral(" u1 "), QStringLiteral("  s3cr3t+x y  ")};
        connectNow();
        QTRY_VERIFY(f->cloud->lastHandshake().has_value());
        // FullyEncoded compares the query with its escapes in place. A decoded form could hide a
        // wrongly encoded token.
        QCOMPARE(f->cloud->lastHandshake()->query.query(QUrl::FullyEncoded),
                 QStringLiteral("type=phone&token=s3cr3t%2Bx+y&ch=app&p=windows"));
        QVERIFY(logHas(QStringLiteral("_connectBackend: connecting to ws://127.0.0.1:%1/api/v1?redacted=1")
                           .arg(f->cloud->port())));
        // The search uses only the letters and digits at the token's start, which encoding leaves
        // alone, so it would find the token in raw and in encoded form.
        QVERIFY(!logLines().join(u'\n').contains(QLatin1String("s3cr3t")));
    }

    // In the last two rows both columns hold the connect line: ensureBackendConnected has no
    // message of its own for these cases and leaves the refusal to the connect step it goes on to.
    void noSocket_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("connectLog");
        QTest::addColumn<QString>("ensureLog");
        QTest::newRow("demo") << "demo"
                              << "_connectBackend: skipping (special mode active)"
                              << "ensureBackendConnected: skipping (special mode)";
        QTest::newRow("offline") << "offline"
                                 << "_connectBackend: skipping (special mode active)"
                                 << "ensureBackendConnected: skipping (special mode)";
        QTest::newRow("no user") << "nouser"
                                 << "_connectBackend: skipping (no user logged in)"
                                 << "ensureBackendConnected: skipping (no user)";
        QTest::newRow("remote disabled") << "disabled"
                                         << "_connectBackend: skipping (remote disabled in appState)"
                                         << "_connectBackend: skipping (remote disabled in appState)";
        QTest::newRow("blank token") << "blank"
                                     << "_connectBackend: skipping (missing auth token)"
                                     << "_connectBackend: skipping (missing auth token)";
    }
    void noSocket() {
        QFETCH(QString, which);
        QFETCH(QString, connectLog);
        QFETCH(QString, ensureLog);
        if (which == QLatin1String("demo")) f->shell.demo = true;
        if (which == QLatin1String("offline")) f->shell.offline = true;
        if (which == QLatin1String("nouser")) f->shell.user.reset();
        if (which == QLatin1String("disabled")) f->shell.disableRemote = true;
        // A token of blanks only is empty once trimmed, so it counts as missing even though a user
        // is signed in.
        if (which == QLatin1String("blank")) f->shell.user = HubUser{QStringLiteral("u1"), QStringLiteral("   ")};

        runSync(f->link->connectBackend());
        QVERIFY(logHas(connectLog));
        // Needed for the rows whose two expected lines are equal: without it, the line left by
        // connectBackend would satisfy the check on ensureBackendConnected.
        LogA::clearEntries();
        runSync(f->link->ensureBackendConnected());
        QVERIFY(logHas(ensureLog));
        // Gives a socket opened by mistake real time to reach the cloud before the checks that
        // none exists.
        QTest::qWait(50);
        QVERIFY(!f->link->socket());
        QCOMPARE(f->cloud->handshakes(), 0);
        QCOMPARE(f->link->backendStatus(), S::disconnected);
        // A skipped connect reports no status at all, not even a repeated "disconnected".
        QVERIFY(f->statuses.isEmpty());
        if (which == QLatin1String("blank")) {
            // The missing token must be the last entry and a warning. The other rows don't check
            // the level.
            const auto entries = LogA::entries();
            QCOMPARE(entries.last().level, LogA::Level::Warning);
        }
    }

    // Log, time, status, refresh: each report is visible in that order, and a replaced
    // socket's "closed" lands before the new one's "connecting".
    void statusReportsInOrder() {
        f->cloud->setAccountModules(QStringList{QStringLiteral("M1")});
        QList<bool> connectedAtSet;
        // The slot runs inside the signal, so it sees the link as it is at the moment of each
        // report: the log line must already be there, and the connect time is sampled for the
        // comparison further down.
        connect(f->link.get(), &HubCloudLink::backendStatusChanged, this, [&](S s) {
            connectedAtSet << f->link->backendConnectedAt().has_value();
            QVERIFY(logHas(QStringLiteral("_connectBackend: status changed to ") +
                           QStringLiteral("WSReconnectStatus.") + statusName(s)));
        });
        connectNow();
        QCOMPARE(f->statuses, (QList<S>{S::connecting, S::connected}));
        // Exact equality works because the fake clock has not moved since the fixture was built.
        QCOMPARE(*f->link->backendConnectedAt(), f->clock->now());
        QTRY_COMPARE(f->cloud->rpcMethods(), QStringList{QStringLiteral("module.list_for_user")});

        // Connecting while already connected replaces the socket instead of being ignored, which
        // ensureBackendConnected would do.
        runSync(f->link->connectBackend());
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        QCOMPARE(f->statuses, (QList<S>{S::connecting, S::connected, S::closed, S::connecting, S::connected}));
        // One entry per status above: the time is set at both "connected" reports and already gone
        // when "closed" is reported.
        QCOMPARE(connectedAtSet, (QList<bool>{false, true, false, false, true}));
        // The cloud notices the end of the replaced socket a little later, so the count is polled
        // until one is left.
        QTRY_COMPARE(f->cloud->openSockets(), 1);
    }

    void ensureConnectsOnlyWhenDisconnected() {
        connectNow();
        // On a live link this logs the current status and returns, so the handshake count stays at
        // 1.
        runSync(f->link->ensureBackendConnected());
        QVERIFY(logHas(
            QStringLiteral("ensureBackendConnected: already connected/connecting (WSReconnectStatus.connected)")));
        QCOMPARE(f->cloud->handshakes(), 1);

        WebsocketAuto* first = f->link->socket();
        // The fake clock stands still here, so the link's own timed reconnect can't get in first
        // and the second handshake comes from ensureBackendConnected.
        f->cloud->closeAll(1011);
        QTRY_COMPARE(f->link->backendStatus(), S::disconnected);
        runSync(f->link->ensureBackendConnected());
        QVERIFY(logHas(QStringLiteral("ensureBackendConnected: connecting (backend=WSReconnectStatus.disconnected)")));
        QVERIFY(f->link->socket() != first);
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        QCOMPARE(f->cloud->handshakes(), 2);
    }

    // A connect report during a running refresh starts none; the next one after it does.
    void accountRefreshIsSingleFlight() {
        f->cloud->setAccountModules(QStringList{QStringLiteral("M1")});
        // Holding the account reply keeps the first refresh running for as long as the test needs
        // it.
        f->cloud->holdRpc(true);
        connectNow();
        QTRY_COMPARE(f->cloud->rpcMethods().size(), 1);
        QVERIFY(f->link->accountRefreshRunning());

        f->cloud->closeAll(1011);
        QTRY_COMPARE(f->link->backendStatus(), S::disconnected);
        // The reconnect waits on the fake clock, and five seconds are enough to trigger it.
        f->clock->advance(5s);
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        QTest::qWait(50);
        // Still one call: the second connect report found the first refresh running and started no
        // other.
        QCOMPARE(f->cloud->rpcMethods().size(), 1);

        // The refresh outlives the socket whose connect started it, and its result is still
        // applied after the reconnect.
        f->cloud->releaseRpc();
        QTRY_VERIFY(!f->link->accountRefreshRunning());
        QVERIFY(f->link->policy().accountListKnown());
        QCOMPARE(f->link->policy().accountModuleIds(), QSet<QString>{QStringLiteral("M1")});

        // With no refresh running any more, the next connect report starts the second call. This
        // shows that the running mark is cleared at the end.
        f->cloud->closeAll(1011);
        QTRY_COMPARE(f->link->backendStatus(), S::disconnected);
        f->clock->advance(5s);
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        QTRY_COMPARE(f->cloud->rpcMethods().size(), 2);
    }

    // The account's list decides which stored assertions stay, and the local clients that
    // may hold one get it fetched.
    void accountRefreshPrunesAssertionsAndFetchesForLocalClients() {
        // The expiry of 1 is long past, yet M1's entry must survive: pruning goes by the account's
        // list and not by the assertion's age.
        const QString valid = QStringLiteral(R"({"a":"app","p":"windows","ar":"r","exp":1,"sig":"s"})");
        f->secrets->write(QStringLiteral("local_actor:u1:M1"), valid);
        f->secrets->write(QStringLiteral("local_actor:u1:M2"), valid);
        f->secrets->write(QStringLiteral("local_actor:u2:M2"), valid);
        f->secrets->write(QStringLiteral("local_auth:M2"), QStringLiteral("other secret"));
        // The list has "m1" while the stored key has "M1", so matching has to ignore case. M3 has
        // neither a stored assertion nor a local client.
        f->cloud->setAccountModules(QStringList{QStringLiteral("m1"), QStringLiteral("M3")});
        f->localClients = {HubLocalClient{QStringLiteral("velto-M1"), QStringLiteral("127.0.0.1:1"), S::connected},
                           HubLocalClient{QStringLiteral("velto-M9"), QStringLiteral("127.0.0.1:2"), S::connected}};
        connectNow();
        QTRY_VERIFY(f->link->policy().accountListKnown());
        QTRY_VERIFY(!f->link->accountRefreshRunning());
        // Only u1's assertion for M2 goes. Another user's entry for the same module and the
        // local_auth secret are outside this pruning.
        const auto keys = f->secrets->readAll().keys();
        QCOMPARE(keys, (QStringList{QStringLiteral("local_actor:u1:M1"), QStringLiteral("local_actor:u2:M2"),
                                    QStringLiteral("local_auth:M2")}));
        // M1 is in the account and has a local client; M9 is not in the account.
        QTRY_COMPARE(f->cloud->requestsTo(QStringLiteral("M1")).size(), 1);
        QCOMPARE(f->cloud->requestsTo(QStringLiteral("M1")).first()["payload"]["method"].get<std::string>(),
                 "auth.local_actor_token_get");
        QCOMPARE(f->cloud->requestsTo(QStringLiteral("M9")).size(), 0);
    }

    // No account modules are set up here, so the list call yields nothing usable. The skip line
    // shows that the refresh ran and gave up, and the policy must still count the list as unknown
    // instead of taking it for an empty account.
    void failedModuleListKeepsThePolicy() {
        connectNow();
        QTRY_VERIFY(!f->link->accountRefreshRunning());
        QTRY_VERIFY(logHas(QStringLiteral("account module access refresh skipped: ")));
        QVERIFY(!f->link->policy().accountListKnown());
    }

    // Cloud frames reach the packet handler with the redacted address and the handler for
    // the account notice; the notice updates the policy and the stored assertions.
    void deviceListChangedFromTheCloud() {
        f->shell.user = HubUser{QStringLiteral("u1"), QStringLiteral("secret-token")};
        f->cloud->setAccountModules(QStringList{QStringLiteral("M1")});
        connectNow();
        QTRY_VERIFY(f->link->policy().accountListKnown());
        // Removal goes by key, so the stored value doesn't need to be a usable assertion.
        f->secrets->write(QStringLiteral("local_actor:u1:M1"), QStringLiteral("{}"));

        // The module is named with its prefix and in lower case, yet the signal checked below
        // carries "M1".
        f->cloud->pushDeviceListChanged(QStringLiteral("removed"), QStringLiteral("velto-m1"));
        QTRY_COMPARE(f->frames.size(), 1);
        const HubInboundFrame& frame = f->frames.first();
        QVERIFY(!frame.isLocal);
        QVERIFY(!frame.localMid);
        QCOMPARE(frame.sourceUrl, QStringLiteral("ws://127.0.0.1:%1/api/v1?redacted=1").arg(f->cloud->port()));
        QVERIFY(frame.message.json);
        QVERIFY(frame.onAccountDeviceListChanged);

        const auto change = parseAccountDeviceListChange((*frame.message.json)["params"]);
        QVERIFY(change);
        // The spy has to exist before the callback runs, or the signal would be missed. The
        // fixture's packet handler only records frames, so the test calls the callback itself.
        QSignalSpy left(f->link.get(), &HubCloudLink::moduleLeftAccount);
        runSync(frame.onAccountDeviceListChanged(*change));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0][0].toString(), QStringLiteral("M1"));
        QVERIFY(!f->link->policy().accountModuleIds().contains(QStringLiteral("M1")));
        QVERIFY(!f->secrets->read(QStringLiteral("local_actor:u1:M1")));

        // "added": the module may fetch at once.
        runSync(f->link->handleAccountDeviceListChanged({QStringLiteral("added"), QStringLiteral("M4")}));
        // Still 1: an "added" notice must not report a module as having left.
        QCOMPARE(left.size(), 1);
        QVERIFY(f->link->policy().accountModuleIds().contains(QStringLiteral("M4")));
        QTRY_COMPARE(f->cloud->requestsTo(QStringLiteral("M4")).size(), 1);
    }

    void closeBackendFailsPendingAndStopsSending() {
        connectNow();
        // The fake clock never moves in this test, so the 10000 timeout can't end the request.
        // Only closeBackend can.
        auto pending = startTask(f->link->sendRpcToBackend(rpcRequest("sys.info"), QStringLiteral("M1"), 10000));
        // Closing is held back until the cloud has the request, so that a call already sent and
        // waiting is what gets failed.
        QTRY_COMPARE(f->cloud->requests().size(), 1);
        f->link->closeBackend();
        QTRY_VERIFY(pending->done);
        QVERIFY(pending->error);
        QCOMPARE(f->link->backendStatus(), S::disconnected);
        QVERIFY(!f->link->backendConnectedAt());
        QVERIFY(!f->link->socket());
        QVERIFY(logHas(QStringLiteral("WsHub.closeBackend: disposing backend")));

        // After the close the two ways of sending stay quiet: the RPC gives an empty result rather
        // than the error a pending call gets, and the plain send is dropped. The frame count
        // proves that neither reached the cloud.
        const int frames = f->cloud->frames().size();
        QCOMPARE(runSync(f->link->sendRpcToBackend(rpcRequest("sys.info"), QStringLiteral("M1"), 10000)),
                 std::optional<Json>());
        f->link->sendToBackend(rpcRequest("sys.info"));
        QTest::qWait(50);
        QCOMPARE(f->cloud->frames().size(), frames);
    }

    // The hub drives the link through these; once the link is gone they do nothing.
    void hubDrivesTheLinkThroughItsCloudSide() {
        const WsHub::CloudSide side = cloudSideOf(*f->link);
        runSync(side.connect());
        QTRY_VERIFY(side.isConnected());
        QCOMPARE(side.statusName(), QStringLiteral("WSReconnectStatus.connected"));
        runSync(side.close());
        QVERIFY(!side.isConnected());
        QVERIFY(!f->link->socket());
        QCOMPARE(side.statusName(), QStringLiteral("WSReconnectStatus.disconnected"));
        // The side was made from this link and now outlives it, so each call below must cope with
        // the link being gone.
        f->link.reset();
        runSync(side.ensureConnected());
        side.nudge();
        side.clearAccountRefreshMark();
        QVERIFY(!side.isConnected());
        // Sign-out and the support snapshot read it after the link is gone too.
        QCOMPARE(side.statusName(), QStringLiteral("WSReconnectStatus.disconnected"));
        // The one handshake is from side.connect(); ensureConnected on the destroyed link added
        // none.
        QCOMPARE(f->cloud->handshakes(), 1);
    }

    void sendsThroughTheSocket() {
        connectNow();
        // The script returns only the payload; the reply the caller gets also has a header, with
        // type RESP.
        f->cloud->scriptModule(QStringLiteral("M1"), [](const Json&) { return Json{{"params", {{"x", 1}}}}; });
        const auto reply = runSync(f->link->sendRpcToBackend(rpcRequest("sys.info"), QStringLiteral("M1"), 10000));
        QVERIFY(reply);
        QCOMPARE((*reply)["header"]["type"].get<std::string>(), "RESP");
        QCOMPARE((*reply)["payload"]["params"]["x"].get<int>(), 1);

        // Unlike the RPC path, this sends the object as it is, without header or payload around
        // it. The text comparison also depends on the keys keeping the order in which they are
        // written here.
        f->link->sendToBackend(Json{{"method", "sw.set"}, {"dst", "M1"}});
        QTRY_COMPARE(f->cloud->frames().last(), QStringLiteral(R"({"method":"sw.set","dst":"M1"})"));
    }
};

HALVO_TEST(TestCloudLink)
#include "tst_cloud_link.moc"
