/*
 * Checks how a scan finds modules, both over the own multicast DNS querier and over the OS service
 * discovery with the querier as its fallback. A test starts a scan through capture(), feeds it
 * datagrams or browser signals, moves the fake clock to the end of the window and then reads the
 * Outcome. Fake time passes only when a test advances the clock, so windows can be checked to the
 * millisecond. The fakes reach MDNS_Service through one shared environment, which has to be set
 * before a scan and reset afterwards. Two tests use the real Avahi client instead of the fake
 * browser.
 */
#include "FakeMdnsNetwork.h"
#include "MdnsBytes.h"
#include "core/log/LogA.h"
#include "net/discovery/MDNS_Service.h"
#include "net/mdns/MDnsClient.h"
#include "platform/avahi/AvahiDiscovery.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace halvo;
using namespace std::chrono_literals;
using halvo::test::DnsBytes;
using halvo::test::FakeClock;
using halvo::test::FakeMdnsNetwork;
using halvo::test::FakeServiceBrowser;

QByteArray compressedAnswer();  // tst_mdns_packet.cpp

namespace {

using Sightings = QList<MDNSClient>;

// Shared between the test and the running coroutine. done is set last, so once it is true either
// value or error is filled.
struct Outcome {
    std::optional<Sightings> value;
    std::exception_ptr error;
    bool done = false;
    QString errorText() const { return error ? halvo::errorText(error) : QString(); }
};

// Runs a scan in the background so the test can move the fake clock meanwhile.
QCoro::Task<> capture(QCoro::Task<Sightings> task, std::shared_ptr<Outcome> out) {
    try {
        out->value.emplace(co_await std::move(task));
    } catch (...) {
        // A failed scan must end with done set as well, or the test would wait for it until
        // QTRY_VERIFY gives up.
        out->error = std::current_exception();
    }
    out->done = true;
}

QStringList labelsOf(const QString& name) { return name.split(u'.'); }

QByteArray ptrAnswer(const QString& target, const QString& owner = QStringLiteral("_arduino._tcp.local"),
                     quint32 ttl = 4500) {
    const QStringList t = labelsOf(target);
    int len = 1;
    // Each label takes a length byte plus its UTF-8 bytes, and the initial 1 is the closing zero
    // byte. For velto-A1._arduino._tcp.local that is 1 + 9 + 9 + 5 + 6 = 30.
    for (const QString& l : t) len += 1 + static_cast<int>(l.toUtf8().size());
    return DnsBytes().header(0, 1).name(labelsOf(owner)).rr(12, 1, ttl, len).name(t).bytes();
}

QByteArray aAnswer(const QString& owner, quint32 ttl) {
    return DnsBytes().header(0, 1).name(labelsOf(owner)).rr(1, 1, ttl, 4).u32(0x0A000001).bytes();
}

bool logged(LogA::Level level, const QString& message) {
    const auto entries = LogA::entries();
    for (const auto& e : entries)
        if (e.level == level && e.message == message) return true;
    return false;
}

const QString fallbackMessage =
    QStringLiteral("System service discovery unavailable, using the own multicast DNS querier: ");

QString levelName(LogA::Level level) {
    return level == LogA::Level::Info ? QStringLiteral("info: ") : QStringLiteral("warning: ");
}

// Every logged line about the OS discovery failing, with its level.
QStringList osFailureLogs() {
    // Returned whole and in order, so a repeated or unexpected line fails the comparison as surely
    // as a missing one.
    QStringList out;
    const auto entries = LogA::entries();
    for (const auto& e : entries)
        if (e.message.contains(QLatin1String("service discovery")) || e.message.contains(QLatin1String("NSD")))
            out << (e.level == LogA::Level::Info ? QStringLiteral("info: ")
                    : e.level == LogA::Level::Warning ? QStringLiteral("warning: ")
                                                       : QStringLiteral("other: ")) +
                       e.message;
    return out;
}

QString dump(const Sightings& list) {
    QStringList parts;
    for (const auto& s : list) parts << s.ip + u'=' + s.name;
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// Gives each test function fresh fakes. The set-up and tear-down are no slots, so Qt Test does not
// run them as tests; the derived classes call them from init() and cleanup().
class DiscoveryFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeMdnsNetwork> net;
    std::shared_ptr<FakeServiceBrowser::Shared> os;

    void setUpFakes() {
        LogA::setPrintEnabled(false);
        // The log outlives a single test; old entries would turn up in osFailureLogs() and
        // logged().
        LogA::clearEntries();
        clock = std::make_unique<FakeClock>();
        net = std::make_unique<FakeMdnsNetwork>();
        os = std::make_shared<FakeServiceBrowser::Shared>();
        // The environment gets the clock as a raw pointer and a socket factory bound to net, so
        // both must live until resetEnvironment(). The browser lambda copies the shared_ptr, so
        // browsers made later report into the same state as os.
        MDNS_Service::setEnvironment(
            {[s = os] { return std::make_unique<FakeServiceBrowser>(s); }, net->factory(),
             [](QAbstractSocket::NetworkLayerProtocol) { return FakeMdnsNetwork::interfaces(); }, clock.get()});
    }
    void tearDownFakes() {
        // Comes first, so the service lets go of the factory and the clock pointer before their
        // owners are destroyed.
        MDNS_Service::resetEnvironment();
        QCoreApplication::processEvents();  // late deletions still see the clock
        net.reset();
        clock.reset();
        LogA::setPrintEnabled(true);
    }
};

class TestMdnsQuerier : public DiscoveryFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUpFakes(); }
    void cleanup() { tearDownFakes(); }

    void multicastScan() {
        auto out = std::make_shared<Outcome>();
        // Runs up to the scan's first wait before returning, so the binds, joins and queries below
        // are there without the event loop having run.
        auto runner = capture(MDNS_Service::_scanWithMulticastDns(3000ms), out);

        // Sockets: 0.0.0.0:5353 to listen, one per interface to send, all with address
        // reuse, no port reuse and time-to-live 255.
        QCOMPARE(net->binds.size(), 4);
        const QStringList hosts{"0.0.0.0", "127.0.0.1", "192.168.1.10", "169.254.7.7"};
        for (int i = 0; i < 4; ++i) {
            const auto& b = net->binds[i];
            QCOMPARE(b.host.toString(), hosts[i]);
            QCOMPARE(b.port, quint16(5353));
            QVERIFY(b.reuseAddress);
            QVERIFY(!b.reusePort);
            QCOMPARE(b.ttl, 255);
        }
        QCOMPARE(net->multicastInterfaces.size(), 3);
        QCOMPARE(net->multicastInterfaces[2].first.toString(), QStringLiteral("169.254.7.7"));
        QCOMPARE(net->multicastInterfaces[2].second, QStringLiteral("eth1"));
        QCOMPARE(net->joins.size(), 3);
        for (const auto& j : net->joins) QCOMPARE(j.second.toString(), QStringLiteral("224.0.0.251"));
        QCOMPARE(net->joins[1].first, QStringLiteral("eth0"));

        // One query on every socket to send on, the listener included.
        const QByteArray query =
            mdns::ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local")).encode();
        QCOMPARE(net->sent.size(), 4);
        for (const auto& s : net->sent) {
            QCOMPARE(s.data, query);
            QCOMPARE(s.to.toString(), QStringLiteral("224.0.0.251"));
            QCOMPARE(s.port, quint16(5353));
        }

        QVERIFY(net->deliver(query, "192.168.1.10"));  // our own query, looped back
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. Nine bytes are also fewer than the 12 of a DNS header, so the parser must
        // drop this without ending the scan.
        QVERIFY(net->deliver(QByteArray("\x00\x01garbage", 9), "10.0.0.66"));
        // A PTR answer names the service but holds no address, so the sighting takes the sender's
        // address, and that address is its key.
        QVERIFY(net->deliver(ptrAnswer("velto-A1._arduino._tcp.local"), "192.168.1.20"));
        QVERIFY(net->deliver(compressedAnswer(), "192.168.1.21"));
        QVERIFY(net->deliver(ptrAnswer("velto-C3._arduino._tcp.local"), "192.168.1.20"));  // replaces A1 in place
        QVERIFY(net->deliver(ptrAnswer("velto-D4._ARDUINO._tcp.local"), "192.168.1.22"));  // case differs: kept whole
        QVERIFY(net->deliver(aAnswer("velto-x.local", 120), "192.168.1.23"));              // no PTR
        // Answers for another service type, so it must not become a sighting.
        QVERIFY(net->deliver(ptrAnswer("velto-H._http._tcp.local", "_http._tcp.local"), "192.168.1.24"));
        // The owner name matches whatever its case, as DNS names do, so this one counts; in D4
        // above the odd case was in the target, which only loses an exactly matching suffix.
        QVERIFY(net->deliver(ptrAnswer("velto-E5._arduino._tcp.local", "_ARDUINO._TCP.LOCAL"), "192.168.1.25"));

        // The window must last its full 3000 ms: still open at 2999, finished one millisecond
        // later.
        clock->advance(2999ms);
        QVERIFY(!out->done);
        clock->advance(1ms);
        QTRY_VERIFY(out->done);
        QVERIFY2(!out->error, qPrintable(out->errorText()));
        const Sightings expected{{"192.168.1.20", "velto-C3"},
                                 {"192.168.1.21", "velto-AB12"},
                                 {"192.168.1.22", "velto-D4._ARDUINO._tcp.local"},
                                 {"192.168.1.25", "velto-E5"}};
        QCOMPARE(dump(*out->value), dump(expected));
        QCOMPARE(out->value->at(0).mid(), QStringLiteral("C3"));

        // Stopped: every socket closed, nothing left waiting, late datagrams go nowhere.
        QCOMPARE(net->openSockets(), 0);
        QCOMPARE(clock->activeTimerCount(), 0);
        QVERIFY(!net->deliver(ptrAnswer("velto-Z9._arduino._tcp.local"), "192.168.1.99"));
    }

    void startFailures_data() {
        QTest::addColumn<QString>("failBind");
        QTest::addColumn<QString>("failJoin");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("opened");
        QTest::newRow("listener cannot bind") << "0.0.0.0"
                                              << ""
                                              << "cannot bind 0.0.0.0" << 0;
        QTest::newRow("interface socket cannot bind") << "192.168.1.10"
                                                      << ""
                                                      << "cannot bind 192.168.1.10" << 2;
        QTest::newRow("group cannot be joined") << ""
                                                << "eth1"
                                                << "cannot join on eth1" << 4;
    }
    void startFailures() {
        QFETCH(QString, failBind);
        QFETCH(QString, failJoin);
        QFETCH(QString, error);
        QFETCH(int, opened);
        if (!failBind.isEmpty()) net->failBindOn = QHostAddress(failBind);
        net->failJoinOn = failJoin;
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::_scanWithMulticastDns(1000ms), out);
        // No clock step here: a failed start must end the scan at once, not at the end of its
        // window.
        QTRY_VERIFY(out->done);
        QCOMPARE(out->errorText(), error);
        QVERIFY(logged(LogA::Level::Error, QStringLiteral("mDNS client start failed: ") + error));
        QCOMPARE(net->sockets.size(), opened);
        QCOMPARE(net->openSockets(), 0);  // whatever was opened is closed again
        QVERIFY(net->sent.isEmpty());
    }

    void lookupNeedsAStartedQuerier() {
        mdns::MDnsClient client(net->factory(), {}, *clock);
        try {
            client.lookup(mdns::ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local")), 1000ms);
            QFAIL("lookup ran without start");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("mDNS client must be started before calling lookup."));
        }
    }

    void cacheAnswersRepeatedLookupsUntilExpiry() {
        mdns::MDnsClient client(
            net->factory(), [](QAbstractSocket::NetworkLayerProtocol) { return FakeMdnsNetwork::interfaces(); },
            *clock);
        client.start();
        const mdns::ResourceRecordQuery query{mdns::ResourceRecordType::addressIPv4, QStringLiteral("velto-a1.local"),
                                              0};
        auto first = client.lookup(query, 1000ms);
        QCOMPARE(net->sent.size(), 4);
        net->deliver(ptrAnswer("velto-a1.local", "velto-a1.local"), "10.0.0.1");  // other type: not delivered
        net->deliver(aAnswer("velto-a1.local", 120), "10.0.0.1");
        clock->advance(1000ms);
        // Advancing by 1000 ms ended the lookup's window, yet the answer already queued must still
        // be readable after the close.
        QVERIFY(first->isClosed());
        int got = 0;
        while (auto r = test::runSync(first->next())) {
            QCOMPARE((*r)->resourceRecordType, 1);
            ++got;
        }
        QCOMPARE(got, 1);

        // The clock stands at 1 s and the record came in at 0 s with a time-to-live of 120 s, so
        // it is still valid.
        auto cached = client.lookup(query, 1000ms);
        QCOMPARE(net->sent.size(), 4);  // answered from the cache, nothing sent
        QVERIFY(cached->isClosed());
        QVERIFY(test::runSync(cached->next()));

        // The clock now reads 121 s, past the record's 120 s, so the lookup asks again on all 4
        // sockets, and 4 + 4 makes 8.
        clock->advance(120s);
        auto expired = client.lookup(query, 1000ms);
        QCOMPARE(net->sent.size(), 8);
        client.stop();  // closes the pending lookup at once
        QVERIFY(expired->isClosed());
        // Closed with nothing in it: the expired record must not be handed out.
        QVERIFY(!test::runSync(expired->next()));
        QCOMPARE(clock->activeTimerCount(), 0);
    }
};

class TestModuleDiscovery : public DiscoveryFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUpFakes(); }
    void cleanup() { tearDownFakes(); }

    void ids_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mid");
        QTest::newRow("prefix") << "velto-AB12"
                                << "AB12";
        QTest::newRow("no prefix") << "AB12"
                                   << "AB12";
        // The prefix is taken out wherever it occurs, so velto-A-velto-B first loses its start and
        // then the middle, leaving A-B.
        QTest::newRow("every occurrence") << "velto-A-velto-B"
                                          << "A-B";
        QTest::newRow("exact case only") << "VELTO-AB12"
                                         << "VELTO-AB12";
    }
    void ids() {
        QFETCH(QString, name);
        QFETCH(QString, mid);
        // The extra parentheses keep the comma inside the braces from being read as a macro
        // argument separator.
        QCOMPARE((MDNSClient{"1.2.3.4", name}.mid()), mid);
    }

    void bindHost_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("bound");
        QTest::newRow("empty") << ""
                               << "0.0.0.0";
        QTest::newRow("any") << "0.0.0.0"
                             << "0.0.0.0";
        QTest::newRow("address") << "192.168.1.10"
                                 << "192.168.1.10";
    }
    void bindHost() {
        QFETCH(QString, host);
        QFETCH(QString, bound);
        QCOMPARE(MDNS_Service::_normalizeDatagramBindHost(host).toString(), bound);
        // This overload sees a null QHostAddress for the empty string and must still choose
        // 0.0.0.0.
        QCOMPARE(MDNS_Service::_normalizeDatagramBindHost(QHostAddress(host)).toString(), bound);
    }

    void osDiscoverySightings() {
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
        QCOMPARE(os->types, QStringList{"_arduino._tcp"});
        // Taken as a raw pointer, so it may be used only while the scan still keeps the browse
        // alive.
        auto* browse = os->last.data();
        QVERIFY(browse);
        const auto svc = [](std::optional<QString> name, std::optional<QString> host, QStringList addrs) {
            platform::DiscoveredService s{std::move(name), std::move(host), {}};
            for (const QString& a : addrs) s.addresses.append(QHostAddress(a));
            return s;
        };
        browse->found(svc("velto-A1", "a1.local", {"fe80::1", "192.168.1.20", "192.168.1.30"}));
        browse->found(svc("velto-B2", "b2.local", {"fe80::2"}));   // no IPv4: the host name
        browse->found(svc("velto-X", std::nullopt, {"fe80::3"}));  // neither: nothing
        browse->found(svc("velto-Y", "", {}));                     // empty host: nothing
        // A service without a name is still listed, as unknown, because it has an address.
        browse->found(svc(std::nullopt, "n.local", {"192.168.1.40"}));
        browse->lost(svc("velto-A1", "a1.local", {"192.168.1.20"}));   // a loss removes nothing
        browse->found(svc("velto-C3", "c3.local", {"192.168.1.20"}));  // same address: name replaced in place
        browse->found(svc("velto-B2", "b2.local", {"192.168.1.50"}));  // same name elsewhere: a second sighting
        clock->advance(1000ms);
        QTRY_VERIFY(out->done);
        QVERIFY2(!out->error, qPrintable(out->errorText()));
        QCOMPARE(dump(*out->value), QStringLiteral("192.168.1.20=velto-C3, b2.local=velto-B2, 192.168.1.40=unknown, "
                                                   "192.168.1.50=velto-B2"));
        QCOMPARE(os->stops, 1);
        QVERIFY(net->binds.isEmpty());  // the fallback never ran
    }

    void osDiscoveryFindingNothingIsAnAnswer() {
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
        clock->advance(1000ms);
        QTRY_VERIFY(out->done);
        // An empty list is a valid result, not an error, so it must not set off the fallback.
        QVERIFY(out->value && out->value->isEmpty());
        QVERIFY(net->binds.isEmpty());
    }

    void fallback_data() {
        QTest::addColumn<QString>("startError");
        QTest::addColumn<int>("failAfterMs");  // -1: no failure while browsing
        QTest::addColumn<QString>("stopError");
        QTest::addColumn<QString>("error");
        // When the scan must end, counted from its start: the time of the failure plus a full 1000
        // ms window for the fallback. Failing after 400 ms gives 1400.
        QTest::addColumn<int>("doneAtMs");
        QTest::newRow("no daemon") << "Daemon not running" << -1 << ""
                                   << "Daemon not running" << 1000;
        QTest::newRow("fails while browsing") << "" << 400 << ""
                                              << "Disconnected" << 1400;
        // Fails only after its window: the fallback listens a second full window.
        QTest::newRow("stop fails") << "" << -1 << "Stop failed"
                                    << "Stop failed" << 2000;
    }
    void fallback() {
        QFETCH(QString, startError);
        QFETCH(int, failAfterMs);
        QFETCH(QString, stopError);
        QFETCH(QString, error);
        QFETCH(int, doneAtMs);
        os->startError = startError;
        os->stopError = stopError;
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
        // Null when startError made browse() throw, as no browse was created then.
        if (os->last) {
            os->last->found({QStringLiteral("velto-OS"), std::nullopt, {QHostAddress(QStringLiteral("192.168.1.77"))}});
            if (failAfterMs >= 0) {
                clock->advance(std::chrono::milliseconds(failAfterMs));
                os->last->fail(error);
            } else {
                clock->advance(1000ms);
            }
        }
        // Waits for the failure to be handled and the fallback to open its sockets; a datagram
        // sent earlier would find no listener.
        QTRY_VERIFY(net->listener());
        QVERIFY(net->deliver(ptrAnswer("velto-MC._arduino._tcp.local"), "192.168.1.88"));
        // Goes to 1 ms before the expected end, counting on a fresh clock that starts at 0. With a
        // failure at 400 ms this is 1400 - 400 - 1 = 999.
        clock->advance(std::chrono::milliseconds(doneAtMs) - std::chrono::milliseconds(clock->monotonicMs()) - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(!out->done);
        clock->advance(1ms);
        QTRY_VERIFY(out->done);
        QVERIFY2(!out->error, qPrintable(out->errorText()));
        // Only the fallback's sightings: what the failed attempt saw is dropped.
        QCOMPARE(dump(*out->value), QStringLiteral("192.168.1.88=velto-MC"));
        // A missing daemon is an ordinary set-up the fallback covers; other failures warn.
        const auto level = error == QLatin1String("Daemon not running") ? LogA::Level::Info : LogA::Level::Warning;
        QCOMPARE(osFailureLogs(), QStringList{levelName(level) + fallbackMessage + error});
        // A browse that never started has nothing to stop; a started one is stopped exactly once,
        // even after it failed by itself or when stop() throws.
        QCOMPARE(os->stops, startError.isEmpty() ? 1 : 0);
    }

    // Scans repeat every few seconds: one failure is said once, until it changes or the OS
    // discovery has worked again.
    void repeatedFailureIsSaidOnce() {
        const auto scan = [this](const QString& startError) {
            os->startError = startError;
            auto out = std::make_shared<Outcome>();
            auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
            // The bound makes a scan that hangs return false instead of looping for ever. Events
            // run before each step, so the fallback can start its window before the clock moves.
            for (int i = 0; i < 4 && !out->done; ++i) {
                QCoreApplication::processEvents();
                clock->advance(1000ms);
                QCoreApplication::processEvents();
            }
            return out->done && !out->error;
        };
        const QString noDaemon = QStringLiteral("Daemon not running");
        for (int i = 0; i < 3; ++i) QVERIFY(scan(noDaemon));
        QCOMPARE(osFailureLogs(), QStringList{QStringLiteral("info: ") + fallbackMessage + noDaemon});
        QVERIFY(scan(QStringLiteral("Access denied")));
        // With no start error the OS discovery finishes normally, which clears the remembered
        // failure; hence the third expected line repeats the first.
        QVERIFY(scan(QString()));  // works again
        QVERIFY(scan(noDaemon));
        QCOMPARE(osFailureLogs(), (QStringList{QStringLiteral("info: ") + fallbackMessage + noDaemon,
                                               QStringLiteral("warning: ") + fallbackMessage + "Access denied",
                                               QStringLiteral("info: ") + fallbackMessage + noDaemon}));
    }

    void fallbackFailureReachesTheCaller() {
        os->startError = QStringLiteral("Daemon not running");
        net->failBindOn = QHostAddress(QStringLiteral("0.0.0.0"));
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
        QTRY_VERIFY(out->done);
        // The caller gets the error of the fallback, not that of the OS discovery which failed
        // before it.
        QCOMPARE(out->errorText(), QStringLiteral("cannot bind 0.0.0.0"));
    }

    // The real Avahi client on this machine. Without a daemon it must fail at once (and the
    // scan fall back) rather than wait for one.
    void avahiWithoutDaemonFallsBack() {
        QString error;
        try {
            platform::AvahiDiscovery avahi(*clock);
            auto browse = avahi.browse(QStringLiteral("_arduino._tcp"));
            browse->stop();
        } catch (const AppError& e) {
            error = e.message();
        }
        if (error.isEmpty()) QSKIP("an Avahi daemon answers on this machine; the no-daemon case cannot be seen here");
        QCOMPARE(error, QStringLiteral("Daemon not running"));

        MDNS_Service::Environment env;  // the real OS discovery, fake sockets
        env.bindSocket = net->factory();
        env.interfaces = [](QAbstractSocket::NetworkLayerProtocol) { return FakeMdnsNetwork::interfaces(); };
        env.clock = clock.get();
        MDNS_Service::setEnvironment(env);
        auto out = std::make_shared<Outcome>();
        auto runner = capture(MDNS_Service::scan_clients(1000ms), out);
        QTRY_VERIFY(net->listener());
        QVERIFY(net->deliver(ptrAnswer("velto-MC._arduino._tcp.local"), "192.168.1.88"));
        // A single window is enough, as the OS attempt fails before any fake time has passed.
        clock->advance(1000ms);
        QTRY_VERIFY(out->done);
        QCOMPARE(dump(*out->value), QStringLiteral("192.168.1.88=velto-MC"));
    }

    // A reachable system bus that has no Avahi on it: the client talks D-Bus through the
    // Qt event-loop adapter and still reports the missing daemon.
    void avahiOnABusWithoutDaemon() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed");
        test::TempDir dir;
        QFile config(dir.file(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The policy allows every user, name and message, so a refusal by the bus cannot be
        // mistaken for the missing daemon.
        config.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>system</type>"
            "<listen>unix:path=" +
            dir.file(QStringLiteral("bus")).toUtf8() +
            "</listen>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n");
        config.close();
        QProcess bus;
        bus.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--config-file=") + config.fileName()});
        QVERIFY(bus.waitForStarted());
        // A started process may not have opened its address yet; the socket file shows that it
        // has.
        QTRY_VERIFY(QFile::exists(dir.file(QStringLiteral("bus"))));
        const QByteArray saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        // Set before the client is created, since D-Bus finds the system bus through this
        // variable.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir.file(QStringLiteral("bus")).toUtf8());
        QString error;
        try {
            platform::AvahiDiscovery avahi(*clock);
            avahi.browse(QStringLiteral("_arduino._tcp"));
        } catch (const AppError& e) {
            error = e.message();
        }
        // A null value means the variable was not set before, so it is removed rather than left
        // empty.
        if (saved.isNull()) qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved);
        bus.terminate();
        bus.waitForFinished();
        // Compared last: a failed QCOMPARE returns at once and would skip restoring the variable
        // and stopping the bus.
        QCOMPARE(error, QStringLiteral("Daemon not running"));
    }
};

HALVO_TEST(TestMdnsQuerier)
HALVO_TEST(TestModuleDiscovery)
#include "tst_discovery.moc"
