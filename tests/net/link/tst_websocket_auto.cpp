/*
 * Checks how a reconnecting WebSocket behaves over its life: handshakes, growing retry delays,
 * pings, closes and failures, plus two static URL helpers. Each test opens a WebsocketAuto whose
 * timers run on a clock moved by hand, while the network traffic itself runs in real time through
 * the Qt event loop. So a test first waits with a QTRY macro for the traffic to settle, then
 * advances the clock and reads the result at once. Results are read from three sides: the status
 * of the socket, the journal and recorder it was wired to, and what the module at the other end
 * saw.
 */
#include "RawWsPeer.h"
#include "WsTestKit.h"
#include "core/log/LogA.h"
#include "net/ws/WebsocketAuto.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using S = WSReconnectStatus;

namespace {
// A URL on which nothing listens: every handshake is refused at once.
QString deadUrl() {
    // The address is formatted while the module still holds its port; the module is destroyed on
    // return, which leaves the port without a listener.
    FakeModule gone;
    gone.start();
    return QStringLiteral("ws://%1/ws").arg(gone.address());
}
}  // namespace

// Qt Test runs init() before and cleanup() after every test function and every data row, so no row
// sees the socket or module of the one before. The slots ending in _data only fill the table for
// the slot of the same name.
class TestWebsocketAuto : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> m_clock;
    // Built on *m_clock, so the clock has to exist first; record ages such as attemptAgeMs can
    // then be compared exactly.
    std::unique_ptr<ConnectionTransitionJournal> m_journal;
    // Shared with the wired options: the socket reports statuses, frames, errors and close codes
    // here, and the tests read them back.
    std::shared_ptr<WsRecorder> m_rec;
    std::unique_ptr<FakeModule> m_module;
    // Declared last and so destroyed first, before the clock, journal and module it works with.
    std::unique_ptr<WebsocketAuto> m_ws;

    // The new socket is built before the assignment destroys the one held until then, so for a
    // moment both exist. A test that must not have two at once resets m_ws itself, as nudge()
    // does.
    WebsocketAuto* open(WebsocketAutoOptions o) {
        m_ws = std::make_unique<WebsocketAuto>(wire(std::move(o), *m_clock, *m_journal, m_rec));
        return m_ws.get();
    }
    // The question mark is added only with a query, so the plain URL stays free of an empty one.
    QString moduleUrl(const QString& query = {}) const {
        return QStringLiteral("ws://%1/ws").arg(m_module->address()) + (query.isEmpty() ? QString() : u'?' + query);
    }
    // Waits until both ends agree: the client reports connected and the module counts one open
    // socket. A test can then send or close from the module side straight away. The 5000 ms are
    // real time, not time on the fake clock.
    bool connectModule(const QString& query = {}) {
        open(WebsocketAutoOptions::module(moduleUrl(query), QStringLiteral("velto-m1")));
        return QTest::qWaitFor([&] { return m_ws->status() == S::connected && m_module->openSockets() == 1; }, 5000);
    }
    // Reconnect delays seen over n refused handshakes.
    QList<int64_t> refusedDelays(int n) {
        QList<int64_t> delays;
        // Each round reads one reconnect delay and then lets it pass, which starts the next
        // handshake. After the last round that handshake is still running, so callers wait for
        // disconnected before they look at the next timer.
        for (int i = 0; i < n; ++i) {
            // The timer count alone is not enough: a handshake in progress has its deadline timer
            // too, also of 5000 ms, and would be taken for a reconnect delay. If the wait fails,
            // the short list makes the caller's comparison fail.
            if (!QTest::qWaitFor([&] { return m_ws->status() == S::disconnected && m_clock->activeTimerCount() == 1; },
                                 5000))
                return delays;
            const auto pending = m_clock->pendingTimers();
            // Pending timers are given as time left, not as a point in time, so the value is the
            // delay itself.
            delays << pending.front();
            m_clock->advance(std::chrono::milliseconds(pending.front()));
        }
        return delays;
    }

private Q_SLOTS:
    void init() {
        // The order matters: the journal takes the clock by reference, and the module must be
        // listening before a test asks for its address.
        m_clock = std::make_unique<FakeClock>();
        m_journal = std::make_unique<ConnectionTransitionJournal>(*m_clock);
        m_rec = std::make_shared<WsRecorder>();
        m_module = std::make_unique<FakeModule>();
        // When this fails, Qt Test skips the test function, so no test runs against a module that
        // isn't listening.
        QVERIFY(m_module->start());
    }
    // The socket goes first, while the module and the clock it was wired to are still there.
    void cleanup() {
        m_ws.reset();
        m_module.reset();
        m_clock.reset();
    }

    void cloudBackoffGrowsToItsCap() {
        open(WebsocketAutoOptions::cloud(deadUrl()));
        // Each delay is the sum of the two before it: 5000 + 8000 = 13000, 8000 + 13000 = 21000.
        // The next sum, 34000, is cut to the cloud cap of 30000. The values are exact because the
        // wired options keep random jitter out.
        QCOMPARE(refusedDelays(7), (QList<int64_t>{5000, 8000, 13000, 21000, 30000, 30000, 30000}));
        QVERIFY(journalReasons(*m_journal).contains(QStringLiteral("connection_refused")));
    }

    void moduleKeepsFiveSecondsForItsFirstMinute() {
        open(WebsocketAutoOptions::module(deadUrl(), QStringLiteral("m1")));
        // The first failure is at 0 ms on this count, the 13th at 12 x 5000 = 60000 ms and still
        // inside the window. The 14th comes at 65000 ms and is the first to get a longer delay.
        QList<int64_t> expected(13, 5000);
        // A module has a higher cap than the cloud: 21000 + 34000 = 55000 still passes, while
        // 34000 + 55000 = 89000 is cut to 60000.
        expected << 8000 << 13000 << 21000 << 34000 << 55000 << 60000 << 60000;
        QCOMPARE(refusedDelays(expected.size()), expected);
    }

    void successResetsTheBackoffAndTheWindow() {
        m_module->setWsAccept(FakeModule::WsAccept::Refuse);
        open(WebsocketAutoOptions::module(moduleUrl(), QStringLiteral("m1")));
        // Takes the socket past its first minute and into the growing delays, so that there is
        // something to reset. The delay after 13000 is 21000, which the test passes by hand below.
        QList<int64_t> expected(13, 5000);
        expected << 8000 << 13000;
        QCOMPARE(refusedDelays(expected.size()), expected);
        // refusedDelays() leaves one more handshake running. It has to be refused before the
        // module starts to accept, or the socket would connect too early.
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        m_module->setWsAccept(FakeModule::WsAccept::Accept);
        m_clock->advance(21000ms);
        QTRY_COMPARE(m_ws->status(), S::connected);

        // Set before the close, so that the reconnects that follow are refused and their delays
        // can be read.
        m_module->setWsAccept(FakeModule::WsAccept::Refuse);
        m_module->closeAll(1000);
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        QCOMPARE(journalReasons(*m_journal).last(), QStringLiteral("normal_close"));
        QCOMPARE(m_rec->dones.last(), std::optional<int>(1000));
        // Three equal delays show that the window started anew too. More than 100 s have passed on
        // the clock, so with the old window only the first delay would be 5000.
        QCOMPARE(refusedDelays(3), (QList<int64_t>{5000, 5000, 5000}));
    }

    void jitterStaysBelow300ms() {
        auto o = WebsocketAutoOptions::cloud(deadUrl());
        // jitterMs has to be changed after wire() and before the socket is built. open() does both
        // in one step, so it can't be used here.
        o = wire(std::move(o), *m_clock, *m_journal, m_rec);
        o.jitterMs = nullptr;  // the real random source
        m_ws = std::make_unique<WebsocketAuto>(std::move(o));
        const int64_t bases[] = {5000, 8000, 13000, 21000, 30000};
        for (int64_t base : bases) {
            // One timer may still be the deadline of the running handshake. The status check that
            // follows makes sure that the timer read below is the reconnect delay.
            QTRY_COMPARE(m_clock->activeTimerCount(), 1);
            QTRY_COMPARE(m_ws->status(), S::disconnected);
            const int64_t due = m_clock->pendingTimers().front();
            // The jitter is only added, never taken away: for a base of 5000 any value from 5000
            // to 5299 passes.
            QVERIFY2(due >= base && due < base + 300, qPrintable(QString::number(due)));
            m_clock->advance(std::chrono::milliseconds(due));
        }
    }

    void hangingHandshakeIsGivenUpAtTheDeadline() {
        m_module->setWsAccept(FakeModule::WsAccept::Hang);
        open(WebsocketAutoOptions::module(moduleUrl(), QStringLiteral("m1")));
        // The request must have reached the module before the clock moves; otherwise the test
        // would show a slow connect, not a handshake left without an answer.
        QTRY_VERIFY(m_module->lastWsHandshake().has_value());
        // 4999 ms and then 1 ms pin the deadline to exactly 5000 ms. The timer fires inside
        // advance(), so the status can be compared without waiting.
        m_clock->advance(4999ms);
        QCOMPARE(m_ws->status(), S::connecting);
        m_clock->advance(1ms);
        QCOMPARE(m_ws->status(), S::disconnected);
        const auto last = m_journal->snapshot().last();
        QCOMPARE(reasonWireName(last.reason), QStringLiteral("connect_timeout"));
        QCOMPARE(last.errorClass, std::optional<QString>(QStringLiteral("timeout")));
        QCOMPARE(last.attemptAgeMs, std::optional<int64_t>(5000));
        QCOMPARE(m_rec->errors, QStringList{"WebSocket handshake deadline exceeded"});
        // The single timer left is the first reconnect delay; the handshake deadline is gone.
        QCOMPARE(m_clock->pendingTimers(), std::vector<int64_t>{5000});
    }

    void journalHasOneRecordPerChange() {
        QVERIFY(connectModule());
        runSync(m_ws->close());
        // Closing from the client ends the story after three records, and each one starts at the
        // state where the one before ended.
        const auto records = m_journal->snapshot();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].from + u'>' + records[0].to, QStringLiteral("disconnected>connecting"));
        QCOMPARE(records[1].from + u'>' + records[1].to, QStringLiteral("connecting>connected"));
        QCOMPARE(records[2].from + u'>' + records[2].to, QStringLiteral("connected>closed"));
        QCOMPARE(journalReasons(*m_journal), (QStringList{"connect_start", "connect_succeeded", "client_close"}));
        // The id was passed in lower case as velto-m1; the journal holds it in upper case.
        QCOMPARE(records[0].mid, std::optional<QString>(QStringLiteral("VELTO-M1")));
        QCOMPARE(records[1].generation, 1);
        QCOMPARE(records[1].attempt, 1);
        // The owner hears of the same three changes in the same order, without the disconnected
        // state the socket starts in.
        QCOMPARE(m_rec->statuses, (QList<S>{S::connecting, S::connected, S::closed}));
        // Closed is final: a second close, a nudge or time passing change nothing.
        runSync(m_ws->close());
        m_ws->nudgeConnection(true);
        // 120 s is longer than the ping interval of 15 s and the longest module delay of 60 s, so
        // a timer left behind would show as a new record or handshake.
        m_clock->advance(120s);
        QCOMPARE(m_journal->snapshot().size(), 3);
        QCOMPARE(m_module->wsHandshakes(), 1);
    }

    // The pong style travels through the table as an int and is cast back to the enum in the test.
    void pongKeepsTheSocket_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("plain") << int(FakeModule::PongStyle::Plain);
        QTest::newRow("quoted") << int(FakeModule::PongStyle::Quoted);
        QTest::newRow("padded") << int(FakeModule::PongStyle::Padded);
    }
    void pongKeepsTheSocket() {
        QFETCH(int, style);
        m_module->setPongStyle(FakeModule::PongStyle(style));
        QVERIFY(connectModule());
        // The first ping goes out 15000 ms after the connect, and sending it also starts the pong
        // deadline.
        m_clock->advance(15000ms);
        QTRY_COMPARE(m_module->wsFrames(), QStringList{"ping"});
        QTRY_COMPARE(m_clock->pendingTimers(), std::vector<int64_t>{15000});  // pong deadline cleared
        // 4000 ms is the whole pong deadline, as missingPongLosesTheSocket() shows. Had the pong
        // not cleared it, the socket would be dropped here.
        m_clock->advance(4000ms);
        QCOMPARE(m_ws->status(), S::connected);
        QVERIFY(m_rec->frames.isEmpty());  // pongs never reach the owner
    }

    void missingPongLosesTheSocket() {
        m_module->setPongStyle(FakeModule::PongStyle::None);
        QVERIFY(connectModule());
        m_clock->advance(15000ms);
        QTRY_COMPARE(m_module->wsFrames(), QStringList{"ping"});
        m_module->sendToAll(QStringLiteral("{\"method\":\"state\"}"));  // other frames do not count
        // The frame must have arrived before the clock moves on, or the test would not prove that
        // it leaves the pong deadline running.
        QTRY_COMPARE(m_rec->frames.size(), 1);
        // Handed on parsed, with the text as received.
        QVERIFY(m_rec->frames.first().json);
        QCOMPARE(dumpJsonQ(*m_rec->frames.first().json), m_rec->frames.first().text());
        // 3999 ms and then 1 ms pin the pong deadline to exactly 4000 ms after the ping.
        m_clock->advance(3999ms);
        QCOMPARE(m_ws->status(), S::connected);
        m_clock->advance(1ms);
        QCOMPARE(m_ws->status(), S::disconnected);
        QCOMPARE(journalReasons(*m_journal).last(), QStringLiteral("pong_timeout"));
        QCOMPARE(m_rec->errors.last(), QStringLiteral("pong timeout"));
        // The client changes its status at once, but the close frame has to travel to the module
        // first, hence the wait.
        QTRY_COMPARE(m_module->lastCloseCode(), std::optional<int>(4000));
        QCOMPARE(m_module->lastCloseReason(), QStringLiteral("pong_timeout"));
        // Only the reconnect delay is left; the ping timer went with the lost socket.
        QCOMPARE(m_clock->pendingTimers(), std::vector<int64_t>{5000});
    }

    void nudge() {
        QVERIFY(connectModule());
        // On a connected socket a nudge sends a ping right away; the clock has not moved, so the
        // ping timer can't be the cause.
        m_ws->nudgeConnection();
        QTRY_COMPARE(m_module->wsFrames(), QStringList{"ping"});

        // Waiting 30 s for the next attempt: a nudge with a reset connects at once.
        m_ws.reset();
        m_module->setWsAccept(FakeModule::WsAccept::Refuse);
        // Cloud options, because their cap of 30000 is reached after only four delays: 5000, 8000,
        // 13000 and 21000.
        open(WebsocketAutoOptions::cloud(moduleUrl()));
        refusedDelays(4);
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        QCOMPARE(m_clock->pendingTimers(), std::vector<int64_t>{30000});
        // Has to come before the nudge, which starts the handshake immediately.
        m_module->setWsAccept(FakeModule::WsAccept::Accept);
        m_ws->nudgeConnection(true);
        // Connecting without any clock movement: the nudge replaced the 30 s wait. The retry
        // interval is back at its first step as well.
        QCOMPARE(m_ws->status(), S::connecting);
        QCOMPARE(m_ws->currentRetryInterval(), 5000ms);
        QTRY_COMPARE(m_ws->status(), S::connected);
    }

    void peerCloseReasons_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1000") << 1000 << ""
                              << "normal_close";
        QTest::newRow("1001") << 1001 << ""
                              << "peer_going_away";
        // The text matters here, not just the number: closeFrameEndsTheLinkAtOnce() sends the same
        // 4003 with another text and expects peer_closed.
        QTest::newRow("forbidden") << 4003 << "Forbidden"
                                   << "authentication_failed";
        QTest::newRow("reset") << 4000 << "connection reset"
                               << "connection_reset";
        // The same code as the row above but a different result. The word refused alone does not
        // make a close a refused connection.
        QTest::newRow("refused is no rule") << 4000 << "refused"
                                            << "peer_closed";
    }
    void peerCloseReasons() {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(QString, expected);
        QVERIFY(connectModule());
        m_module->closeAll(code, reason);
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        const auto last = m_journal->snapshot().last();
        QCOMPARE(reasonWireName(last.reason), expected);
        QCOMPARE(last.closeCode, std::optional<int64_t>(code));
        // Exactly one entry: the owner is told of the close once, with the code as the module sent
        // it.
        QCOMPARE(m_rec->dones, (QList<std::optional<int>>{code}));
        QCOMPARE(m_clock->pendingTimers(), std::vector<int64_t>{5000});  // reconnect still follows
    }

    // A module that sends its close frame and then reads nothing more is gone at once, not
    // at the next ping, also when writes still wait for it; the usual reconnect follows. A
    // close frame with a bad payload is the module's protocol error.
    void closeFrameEndsTheLinkAtOnce_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("pendingWrite");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("code");
        QTest::newRow("going away") << closePayload(1001) << false << "peer_going_away" << 1001;
        QTest::newRow("own code, writes queued") << closePayload(4003, "bye") << true << "peer_closed" << 4003;
        // RFC 6455 reserves 1005 for local use and forbids it in a close frame. The journal then
        // holds 1002, the code for a protocol error, and not the number received.
        QTest::newRow("code never sent on the wire") << closePayload(1005) << false << "protocol_error" << 1002;
        // A close body is either empty or starts with a two-byte code, so a single byte can't be
        // valid.
        QTest::newRow("one-byte body, writes queued") << QByteArray("x") << true << "protocol_error" << 1002;
    }
    void closeFrameEndsTheLinkAtOnce() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, pendingWrite);
        QFETCH(QString, reason);
        QFETCH(int, code);
        RawPeer peer;
        open(WebsocketAutoOptions::module(peer.url(), QStringLiteral("m1")));
        QTRY_COMPARE(m_ws->status(), S::connected);
        // From here on the peer takes nothing off the wire, so the client can't count on its
        // closing answer being read.
        peer.stopReading();
        // 16 frames of 1 << 20 characters make 16 MiB that the peer does not read, which is meant
        // to keep writes queued in the client when the close frame arrives.
        if (pendingWrite)
            for (int i = 0; i < 16; ++i) m_ws->add(QString(1 << 20, u'x'));
        // Opcode 8 is the close frame in the WebSocket protocol.
        peer.send(serverFrame(8, payload));

        // The limit is one second of real time. The fake clock stands still, so neither the ping
        // nor the pong deadline can be what ends the link.
        QTRY_COMPARE_WITH_TIMEOUT(m_ws->status(), S::disconnected, 1000);
        const auto last = m_journal->snapshot().last();
        QCOMPARE(reasonWireName(last.reason), reason);
        QCOMPARE(last.closeCode, std::optional<int64_t>(code));
        // The owner hears of a bad close frame as an error and of a valid one as a normal end with
        // its code.
        if (reason == QLatin1String("protocol_error")) {
            QCOMPARE(m_rec->errors, QStringList{"WebSocket protocol error"});
        } else {
            QCOMPARE(m_rec->dones, (QList<std::optional<int>>{code}));
            QVERIFY(m_rec->errors.isEmpty());
        }
        QCOMPARE(m_clock->pendingTimers(), std::vector<int64_t>{5000});  // the reconnect, no ping left
    }

    void handshakeHeadersAreAskedForAtEveryAttempt() {
        m_module->setLocalToken(QStringLiteral("old"));
        // Shared between the test and the header callback, which lives on inside the socket's
        // options. Changing the value here changes what the next handshake sends.
        auto token = std::make_shared<QByteArray>("old");
        auto o = WebsocketAutoOptions::module(moduleUrl(), QStringLiteral("m1"));
        // Reads the token when called. A copy of the bytes in the capture would keep sending the
        // old value after a renewal.
        o.headers = [token] { return WsHeaders{{"X-HALVO-Local-Token", *token}}; };
        open(std::move(o));
        QTRY_COMPARE(m_ws->status(), S::connected);
        QCOMPARE(*m_module->lastWsHandshake()->header("x-halvo-local-token"), QByteArray("old"));

        // An unlock renewed the module's token while the socket was up: the reconnect after
        // the next drop must carry the new one, or the module refuses it for good.
        m_module->setLocalToken(QStringLiteral("new"));
        *token = "new";
        // Both the module and the callback have the new token by now, so the reconnect is the
        // first handshake to use it.
        m_module->closeAll(1001);
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        m_clock->advance(5000ms);
        QTRY_COMPARE(m_ws->status(), S::connected);
        QCOMPARE(*m_module->lastWsHandshake()->header("x-halvo-local-token"), QByteArray("new"));
        // Two handshakes in all: the reconnect got in at its first try.
        QCOMPARE(m_module->wsHandshakes(), 2);
    }

    void handshakeFailuresAreClassifiedByWhatFailed_data() {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("errorClass");
        QTest::newRow("nothing listens") << "dead"
                                         << "connection_refused"
                                         << "socket";
        QTest::newRow("401 without the token") << "token"
                                               << "authentication_failed"
                                               << "http";
        QTest::newRow("503") << "refuse"
                             << "connect_error"
                             << "http";
    }
    void handshakeFailuresAreClassifiedByWhatFailed() {
        QFETCH(QString, peer);
        QFETCH(QString, reason);
        QFETCH(QString, errorClass);
        // The options carry no headers, so a module that asks for a token refuses the handshake.
        if (peer == QLatin1String("token")) m_module->setLocalToken(QStringLiteral("tok"));
        if (peer == QLatin1String("refuse")) m_module->setWsAccept(FakeModule::WsAccept::Refuse);
        open(WebsocketAutoOptions::module(peer == QLatin1String("dead") ? deadUrl() : moduleUrl(),
                                          QStringLiteral("m1")));
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        const auto last = m_journal->snapshot().last();
        // 401 and 503 share the error class http and differ only in the reason, so both fields are
        // needed to tell the three failures apart.
        QCOMPARE(reasonWireName(last.reason), reason);
        QCOMPARE(last.errorClass, std::optional<QString>(errorClass));
    }

    // A wss address still goes through TLS: a peer that answers in plain HTTP fails the TLS
    // handshake, not the WebSocket one.
    void secureAddressFailsInTlsAgainstAPlainPeer() {
        QTcpServer plain;
        // Port 0 lets the system pick a free port, which is read back for the URL below.
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            // The server is the parent of this socket and deletes it, so nothing has to be freed
            // here.
            QTcpSocket* c = plain.nextPendingConnection();
            // Sent as soon as the connection opens, so the client reads plain text where it
            // expects the server's part of the TLS handshake.
            c->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        });
        open(WebsocketAutoOptions::cloud(QStringLiteral("wss://127.0.0.1:%1/api/v1").arg(plain.serverPort())));
        QTRY_COMPARE(m_ws->status(), S::disconnected);
        QCOMPARE(m_journal->snapshot().last().errorClass, std::optional<QString>(QStringLiteral("tls_handshake")));
    }

    void throwingCallbacksDoNotStopTheSocket() {
        // Drops the lines of earlier tests, which could otherwise satisfy the searches below.
        LogA::clearEntries();
        auto o = wire(WebsocketAutoOptions::module(moduleUrl(QStringLiteral("lt=s3cret")), QStringLiteral("m1")),
                      *m_clock, *m_journal, m_rec);
        // Replaces the recorder's callbacks, so it must come after wire(). Every status change now
        // throws, and the socket still has to reach connected.
        o.onStatus = [](WSReconnectStatus) { throw std::runtime_error("owner bug"); };
        o.onData = [](const WsMessage&) { throw AppError(QStringLiteral("owner bug")); };
        m_ws = std::make_unique<WebsocketAuto>(std::move(o));
        QTRY_COMPARE(m_ws->status(), S::connected);
        m_module->sendToAll(QStringLiteral("hello"));
        m_clock->advance(15000ms);
        QTRY_COMPARE(m_module->wsFrames(), QStringList{"ping"});  // still pinging

        // The log shows the URL with its whole query replaced, and the type of the exception
        // instead of its message.
        const QString url = QStringLiteral("ws://%1/ws?redacted=1").arg(m_module->address());
        auto logLines = [] {
            QStringList lines;
            for (const auto& e : LogA::entries()) lines << e.message;
            return lines;
        };
        // Waited for, because the frame that sets off the data callback arrives over the network.
        // The status callback already threw while connecting.
        QTRY_VERIFY(logLines().contains(QStringLiteral("[WS] data callback failed for ") + url +
                                        QStringLiteral(" (halvo::AppError)")));
        QVERIFY(logLines().contains(QStringLiteral("[WS] status callback failed for ") + url +
                                    QStringLiteral(" (std::runtime_error)")));
        QVERIFY(!logLines().join(u'\n').contains(QLatin1String("s3cret")));
    }

    void closeDuringHandshake() {
        m_module->setWsAccept(FakeModule::WsAccept::Hang);
        open(WebsocketAutoOptions::module(moduleUrl(), QStringLiteral("m1")));
        QTRY_VERIFY(m_module->lastWsHandshake().has_value());
        runSync(m_ws->close());
        QCOMPARE(m_ws->status(), S::closed);
        // No timer at all: the handshake deadline is cancelled and no reconnect is planned.
        QCOMPARE(m_clock->activeTimerCount(), 0);
        m_clock->advance(300s);
        QCOMPARE(m_ws->status(), S::closed);
        // The aborted handshake leaves no failure record of its own between the start and the
        // close.
        QCOMPARE(journalReasons(*m_journal), (QStringList{"connect_start", "client_close"}));
    }

    void closeAndDisposeCodes() {
        QVERIFY(connectModule());
        m_ws->dispose();
        QCOMPARE(m_ws->status(), S::disposed);
        // dispose() closes with 4001 and close() with 1000, so the module can tell the two apart.
        QTRY_COMPARE(m_module->lastCloseCode(), std::optional<int>(4001));
        QCOMPARE(m_module->lastCloseReason(), QStringLiteral("disposed"));
        QCOMPARE(journalReasons(*m_journal).last(), QStringLiteral("disposed"));

        QVERIFY(connectModule());
        runSync(m_ws->close());
        QTRY_COMPARE(m_module->lastCloseCode(), std::optional<int>(1000));
        // A closed socket can still be disposed.
        m_ws->dispose();
        QCOMPARE(m_ws->status(), S::disposed);
    }

    void addNeedsAConnection() {
        // The hanging handshake keeps the socket in connecting for the whole test.
        m_module->setWsAccept(FakeModule::WsAccept::Hang);
        open(WebsocketAutoOptions::module(moduleUrl(), QStringLiteral("m1")));
        // Checks the type only; the second call below is there to read the message.
        QVERIFY_THROWS_EXCEPTION(AppError, m_ws->add(QStringLiteral("x")));
        try {
            m_ws->add(QStringLiteral("x"));
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("WebSocket is not connected"));
        }
    }

    void proxyBypass_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("direct");
        // Mixed case on purpose: host names are compared without regard to case.
        QTest::newRow("localhost") << "ws://LocalHost:80/ws" << true;
        QTest::newRow(".local") << "ws://velto-1.local/ws" << true;
        QTest::newRow("loopback") << "ws://127.0.0.1:1/ws" << true;
        QTest::newRow("link-local") << "ws://169.254.3.4/ws" << true;
        QTest::newRow("10/8") << "ws://10.1.2.3/ws" << true;
        QTest::newRow("172.16/12") << "ws://172.31.0.1/ws" << true;
        QTest::newRow("172.32 public") << "ws://172.32.0.1/ws" << false;
        QTest::newRow("192.168/16") << "ws://192.168.4.1/ws" << true;
        QTest::newRow("ipv6 loopback") << "ws://[::1]:8/ws" << true;
        QTest::newRow("ipv6 link-local") << "ws://[fe80::1]/ws" << true;
        QTest::newRow("public name") << "wss://api.example.com/api/v1" << false;
        QTest::newRow("public ip") << "ws://8.8.8.8/ws" << false;
        // Without a usable host the answer is false, so such a URL does not bypass the proxy.
        QTest::newRow("empty host") << "ws:///ws" << false;
        QTest::newRow("garbage") << "::::" << false;
    }
    void proxyBypass() {
        QFETCH(QString, url);
        QFETCH(bool, direct);
        QCOMPARE(WebsocketAuto::shouldBypassProxy(url), direct);
    }

    void logUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        // The query is replaced as a whole and not key by key, so harmless parts such as
        // type=phone go too and no list of secret keys is needed.
        QTest::newRow("query") << "wss://h/api/v1?type=phone&token=abc&ch=app"
                               << "wss://h/api/v1?redacted=1";
        QTest::newRow("no query") << "ws://1.2.3.4/ws"
                                  << "ws://1.2.3.4/ws";
    }
    void logUrl() {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(WebsocketAuto::logUrlFor(url), logged);
    }
};

// Registers the class with the test runner. The .moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
HALVO_TEST(TestWebsocketAuto)
#include "tst_websocket_auto.moc"
