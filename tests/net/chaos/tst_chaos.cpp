// Hostile loopback peers against the client's HTTP client and sockets. Each attack must
// end in a clear error while the process's memory stays bounded, and the next request to
// a well-behaved peer must succeed. Every attack offers far more than the cap it meets
// (256 MiB against caps of 1 to 8 MiB), so "bounded" and "grows with the attack" lie far
// apart even under the address sanitizer.
#include "app/account/BackendService.h"
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "net/http/HttpClient.h"
#include "net/http/PeerLimits.h"
#include "net/local/RestService.h"
#include "net/log/PacketLogger.h"
#include "net/router/PacketRouterBinding.h"
#include "net/ws/PlainWsClient.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"
#include "simkit/FakeCloud.h"
#include "simkit/FakeModule.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "support/FakeClock.h"
#include "support/FakeModuleRequests.h"
#include "support/HostilePeer.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The sanitizer keeps freed memory in quarantine; draining it before each sample makes
// RSS show what is really held. Absent in builds without the sanitizer.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using Attack = HostilePeer::Attack;
using S = WSReconnectStatus;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Growth allowed while an attack runs: the largest cap met (8 MiB) held once or twice,
// plus the runtime's own buffers.
constexpr qint64 kRssBound = 40 * kMiB;

qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void releaseFreed() {
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
}

// The largest growth of resident memory over a baseline, sampled while the event loop runs.
class RssWatch : public QObject {
public:
    RssWatch() {
        releaseFreed();
        m_base = residentBytes();
        connect(&m_timer, &QTimer::timeout, this, [this] { sample(); });
        m_timer.start(20);
    }
    qint64 maxGrowth() {
        sample();
        return m_max;
    }

private:
    void sample() {
        releaseFreed();
        m_max = std::max(m_max, residentBytes() - m_base);
    }
    QTimer m_timer;
    qint64 m_base = 0;
    qint64 m_max = 0;
};

QString mib(qint64 bytes) { return QString::number(double(bytes) / kMiB, 'f', 1) + QStringLiteral(" MiB"); }

// A module's or the cloud socket's options against the peer, on the test's clock.
WebsocketAutoOptions socketTo(const HostilePeer& peer, bool cloud, FakeClock& clock,
                              ConnectionTransitionJournal& journal) {
    const QString url = QStringLiteral("ws://%1/ws").arg(peer.hostPort());
    auto o = cloud ? WebsocketAutoOptions::cloud(url) : WebsocketAutoOptions::module(url, QStringLiteral("m1"));
    o.clock = &clock;
    o.journal = &journal;
    return o;
}

// A peer on a thread of its own, so it keeps sending while the test's event loop is stalled:
// it reads one request, waits for go(), then answers with a chunked body as fast as its
// socket takes it, up to a budget, until stopped.
class FloodingThreadPeer {
public:
    ~FloodingThreadPeer() {
        m_stop = true;
        m_go = true;
        if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) ::close(m_listen);
    }
    bool start() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 1) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return false;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }
    quint16 port() const { return m_port; }
    bool requestRead() const { return m_requestRead; }
    void go() { m_go = true; }
    qint64 sent() const { return m_sent; }

private:
    void run() {
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0) return;
        std::string in;
        char buf[4096];
        size_t head = std::string::npos;
        while ((head = in.find("\r\n\r\n")) == std::string::npos || in.size() < head + 4 + bodyLength(in)) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(c);
                return;
            }
            in.append(buf, size_t(n));
        }
        m_requestRead = true;
        while (!m_go) std::this_thread::sleep_for(1ms);
        timeval wait{0, 100000};  // so a send into a full socket looks at the stop flag
        ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        std::string out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
        std::string chunk = "10000\r\n";
        chunk.append(0x10000, ' ');
        chunk += "\r\n";
        size_t at = 0;
        while (!m_stop && m_sent < kBudget) {
            if (at == out.size()) {
                out = chunk;
                at = 0;
            }
            const ssize_t n = ::send(c, out.data() + at, out.size() - at, MSG_NOSIGNAL);
            if (n > 0) {
                at += size_t(n);
                m_sent += n;
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                break;
            }
        }
        ::close(c);
    }
    static size_t bodyLength(const std::string& in) {
        const size_t at = in.find("Content-Length: ");
        return at == std::string::npos ? 0 : size_t(std::strtoul(in.c_str() + at + 16, nullptr, 10));
    }

    static constexpr qint64 kBudget = 192 * kMiB;
    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_requestRead{false};
    std::atomic<bool> m_go{false};
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
};

}  // namespace

class TestChaos : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<FakeCloud> m_cloud;

    // The next request after an attack, to well-behaved peers: both must answer.
    void wellBehavedPeersStillAnswer(HttpClient& http) {
        const HttpResponse res =
            runSync(http.send(HttpRequest::postJson(QUrl(QStringLiteral("http://%1/api/rpc").arg(m_module->address())),
                                                    Json{{"method", "sys.info"}})));
        QCOMPARE(res.status, 200);

        FakeClock clock;
        ConnectionTransitionJournal journal(clock);
        auto o = WebsocketAutoOptions::cloud(m_cloud->socketUrl(QStringLiteral("type=phone&token=t")));
        o.clock = &clock;
        o.journal = &journal;
        o.userId = [] { return std::optional<QString>(QStringLiteral("u1")); };
        WebsocketAuto ws(std::move(o));
        QTRY_COMPARE(ws.status(), S::connected);
        Json payload = Json::object();
        payload["method"] = "sys.info";
        const Json reply = runSync(ws.send(payload, QStringLiteral("m1"), 5000));
        QCOMPARE(reply["payload"]["result"].get<std::string>(), "ok");
    }

private Q_SLOTS:
    void init() {
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        m_cloud = std::make_unique<FakeCloud>();
        QVERIFY(m_cloud->start());
        m_cloud->setAutoReply(true);
    }
    void cleanup() {
        m_cloud.reset();
        m_module.reset();
    }

    // While the app's event loop is busy, the client reads no further ahead of it than its
    // read buffer: the peer's bytes wait in the sockets. A client that reads ahead takes in
    // whatever the peer sends meanwhile, and an endless body grows the process until the
    // app gets round to its cap. A request with a body starts a turn later than one without.
    void readingWaitsWhileTheAppIsBusy() {
        FloodingThreadPeer peer;
        QVERIFY(peer.start());
        HttpClient http;
        http.setProxy(QNetworkProxy::NoProxy);
        HttpRequest req = HttpRequest::postJson(
            QUrl(QStringLiteral("http://127.0.0.1:%1/api/rpc").arg(peer.port())), Json{{"method", "sys.info"}});
        req.maxBodyBytes = 1024 * kMiB;  // the cap is not what stops it here
        auto sending = http.send(req);
        QTRY_VERIFY(peer.requestRead());
        peer.go();
        QThread::msleep(500);  // the app is busy
        const qint64 sent = peer.sent();
        QVERIFY2(sent < 32 * kMiB, qPrintable(QStringLiteral("the peer sent ") + mib(sent) +
                                               QStringLiteral(" while the app was busy")));
    }

    void hostileHttpPeers_data() {
        QTest::addColumn<int>("attack");
        QTest::addColumn<QString>("error");
        QTest::newRow("endless body") << int(Attack::EndlessBody) << "HTTP reply body exceeds 8388608 bytes";
        QTest::newRow("announced 10 GiB") << int(Attack::HugeAnnouncedBody) << "HTTP reply body exceeds 8388608 bytes";
        QTest::newRow("trickle") << int(Attack::Trickle) << "HTTP request timed out after 2000 ms";
        QTest::newRow("cut short") << int(Attack::CutShort) << "HTTP reply";
    }
    void hostileHttpPeers() {
        QFETCH(int, attack);
        QFETCH(QString, error);
        HostilePeer peer{Attack(attack)};
        QVERIFY(peer.start());
        // The limits count on the test's clock: a slow machine never lets the limit race a
        // cap, and the trickle meets its limit at a moment the test chooses.
        FakeClock clock;
        HttpClient http(nullptr, clock);
        http.setProxy(QNetworkProxy::NoProxy);

        // A limit of 2 s as a local request has: a trickle must not stretch it. The other
        // attacks end at the cap, however slowly a loaded machine moves the bytes, so they
        // get a limit they never meet.
        HttpRequest req = HttpRequest::postJson(QUrl(QStringLiteral("http://%1/api/rpc").arg(peer.hostPort())),
                                                Json{{"method", "sys.info"}});
        const auto limit = Attack(attack) == Attack::Trickle ? 2s : 60s;
        req.connectTimeout = limit;
        req.receiveTimeout = limit;
        req.totalTimeout = limit;
        RssWatch rss;
        bool succeeded = false;
        QString message;
        auto sending = http.send(req);
        if (Attack(attack) == Attack::Trickle) {
            // One millisecond on, the peer's answer begins: the connect limit (due at 2 s)
            // stops and the receive limit starts, due a millisecond after the request's
            // limit. The trickle keeps restarting it; 2 s on, the whole request is over.
            clock.advance(1ms);
            QTRY_COMPARE(clock.pendingTimers(), (std::vector<int64_t>{1999, 2000}));
            clock.advance(2s);
        }
        try {
            runSync(std::move(sending), 120000);
            succeeded = true;
        } catch (const HttpError& e) {
            message = e.message();
            QVERIFY(!e.hasResponse() || e.statusCode() != 200);
        } catch (...) {
            message = errorText(std::current_exception());
        }
        const qint64 growth = rss.maxGrowth();
        QVERIFY2(growth < kRssBound, qPrintable(QStringLiteral("RSS grew by ") + mib(growth) +
                                                QStringLiteral(" while the peer sent ") + mib(peer.bytesSent())));
        // Reading stops at the cap: past it the peer only fills the sockets' buffers. A client
        // that reads ahead of its cap takes in all the peer sends, however fast it frees it.
        QVERIFY2(peer.bytesSent() < kRssBound, qPrintable(QStringLiteral("the peer sent ") + mib(peer.bytesSent())));
        QVERIFY2(!succeeded, "the hostile reply was taken as a success");
        QVERIFY2(message.startsWith(error), qPrintable(message));
        wellBehavedPeersStillAnswer(http);
    }

    // Each road that reads a JSON reply from a peer: a module's JSON-RPC, the backend's
    // sign-in and the update check. A chunked body that never ends stops at the road's
    // cap; a body nested past the bound is refused as bad JSON, one at the bound reads.
    void hostileReplyRoads_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("nesting");  // lists inside the top map
        QTest::addColumn<QString>("error");  // empty: the reply is read (whatever the road makes of it)
        const QString moduleCap = QStringLiteral("HTTP reply body exceeds %1 bytes").arg(limits::kModuleJsonReplyBytes);
        const QString backendCap =
            QStringLiteral("HTTP reply body exceeds %1 bytes").arg(limits::kBackendJsonReplyBytes);
        for (const QString& road : {QStringLiteral("module"), QStringLiteral("sign-in"), QStringLiteral("update check")}) {
            const QString invalid = road == QLatin1String("module")       ? QStringLiteral("Invalid module response")
                                    : road == QLatin1String("sign-in") ? QStringLiteral("Invalid login response")
                                                                          : QStringLiteral("Invalid app update policy response");
            auto tag = [&road](const char* what) -> QByteArray { return road.toUtf8() + what; };
            QTest::newRow(tag(", endless chunked body").constData())
                << road << int(Attack::EndlessBody) << 0 << (road == QLatin1String("module") ? moduleCap : backendCap);
            QTest::newRow(tag(", nested at the bound").constData())
                << road << int(Attack::DeepJsonBody) << kMaxJsonDepth - 1 << QString();
            QTest::newRow(tag(", nested one above").constData())
                << road << int(Attack::DeepJsonBody) << kMaxJsonDepth << invalid;
            QTest::newRow(tag(", nested 80,000 levels").constData())
                << road << int(Attack::DeepJsonBody) << 80000 << invalid;
            QTest::newRow(tag(", nested a million levels").constData())
                << road << int(Attack::DeepJsonBody) << 1000000 << invalid;
        }
    }
    void hostileReplyRoads() {
        // Only a guard against a hang: a loaded machine takes long to receive the capped
        // bodies; what is checked is the error, never the time.
        constexpr int kHangGuardMs = 180000;
        QFETCH(QString, road);
        QFETCH(int, attack);
        QFETCH(int, nesting);
        QFETCH(QString, error);
        HostilePeer peer{Attack(attack)};
        peer.setNesting(nesting);
        QVERIFY(peer.start());
        HttpClient http;
        http.setProxy(QNetworkProxy::NoProxy);
        RestService module(http, peer.hostPort(), std::nullopt, std::nullopt, nullptr);
        BackendService::Options options;
        options.serverUrl = [url = QString(QStringLiteral("http://") + peer.hostPort())] { return url; };
        options.deviceId = [] { return QStringLiteral("d1"); };
        options.smsPass = QByteArrayLiteral("p");
        BackendService backend(fixedHttpClient(http), options);

        RssWatch rss;
        QString message;
        try {
            if (road == QLatin1String("module")) runSync(module.jrpc_post(Json{{"method", "sys.info"}}, false), kHangGuardMs);
            else if (road == QLatin1String("sign-in"))
                runSync(backend.login_with_sms(QStringLiteral("+4915112345678"), 123456), kHangGuardMs);
            else runSync(backend.checkAppUpdatePolicy(Json::object()), kHangGuardMs);
        } catch (...) {
            message = errorText(std::current_exception());
        }
        const qint64 growth = rss.maxGrowth();
        QVERIFY2(growth < kRssBound, qPrintable(QStringLiteral("RSS grew by ") + mib(growth) +
                                                QStringLiteral(" while the peer sent ") + mib(peer.bytesSent())));
        QVERIFY2(peer.bytesSent() < kRssBound, qPrintable(QStringLiteral("the peer sent ") + mib(peer.bytesSent())));
        if (error.isEmpty()) {
            for (const char* refused : {"Invalid module response", "Invalid response", "Invalid app update policy"})
                QVERIFY2(!message.startsWith(QLatin1String(refused)), qPrintable(message));
            QVERIFY2(!message.startsWith(QLatin1String("HTTP reply")), qPrintable(message));
        } else {
            QVERIFY2(message.startsWith(error), qPrintable(message));
        }
        wellBehavedPeersStillAnswer(http);
    }

    // Deeply nested frames on a module's and on the cloud socket: the frame is bad JSON
    // (nothing parsed is handed on), the socket stays and the next frame is read.
    void deepFramesOnSockets_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<int>("nesting");
        QTest::addColumn<bool>("parsed");
        for (const bool cloud : {false, true}) {
            auto tag = [cloud](const char* what) -> QByteArray { return QByteArray(cloud ? "cloud" : "module") + what; };
            QTest::newRow(tag(", at the bound").constData()) << cloud << kMaxJsonDepth - 1 << true;
            QTest::newRow(tag(", one above").constData()) << cloud << kMaxJsonDepth << false;
            QTest::newRow(tag(", 80,000 levels").constData()) << cloud << 80000 << false;
        }
    }
    void deepFramesOnSockets() {
        QFETCH(bool, cloud);
        QFETCH(int, nesting);
        QFETCH(bool, parsed);
        HostilePeer peer{Attack::DeepJsonFrame};
        peer.setNesting(nesting);
        QVERIFY(peer.start());
        FakeClock clock;
        ConnectionTransitionJournal journal(clock);
        auto o = socketTo(peer, cloud, clock, journal);
        auto deep = std::make_shared<QList<WsMessage>>();
        auto after = std::make_shared<int>(0);
        o.onData = [deep, after](const WsMessage& m) {
            if (m.utf8 == HostilePeer::floodFrameText() && m.json) ++*after;
            else deep->append(m);
        };
        WebsocketAuto ws(std::move(o));
        QTRY_COMPARE(*after, 1);
        QCOMPARE(deep->size(), 1);
        QCOMPARE(bool(deep->first().json), parsed);
        QCOMPARE(deep->first().badJson, !parsed);
        QCOMPARE(ws.status(), S::connected);
    }

    void hostileSocketPeers_data() {
        QTest::addColumn<int>("attack");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("reason");  // of the journal's drop record; empty: the socket stays
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("closeCode");
        QTest::newRow("oversize frame, module") << int(Attack::OversizeFrame) << false << "message_too_large"
                                                << "WebSocket message too large" << 1009;
        QTest::newRow("oversize frame, cloud") << int(Attack::OversizeFrame) << true << "message_too_large"
                                               << "WebSocket message too large" << 1009;
        QTest::newRow("endless continuation, module")
            << int(Attack::EndlessContinuation) << false << "message_too_large"
            << "WebSocket message too large" << 1009;
        QTest::newRow("endless continuation, cloud") << int(Attack::EndlessContinuation) << true << "message_too_large"
                                                     << "WebSocket message too large" << 1009;
        QTest::newRow("garbage frames") << int(Attack::GarbageFrames) << false << "protocol_error"
                                        << "WebSocket protocol error" << 1002;
        QTest::newRow("many frames fast") << int(Attack::FrameFlood) << true << ""
                                          << "" << 0;
    }
    void hostileSocketPeers() {
        QFETCH(int, attack);
        QFETCH(bool, cloud);
        QFETCH(QString, reason);
        QFETCH(QString, error);
        QFETCH(int, closeCode);
        HostilePeer peer{Attack(attack)};
        peer.setFloodFrames(50000);
        QVERIFY(peer.start());

        FakeClock clock;
        ConnectionTransitionJournal journal(clock);
        auto o = socketTo(peer, cloud, clock, journal);
        o.jitterMs = [] { return 0; };
        auto errors = std::make_shared<QStringList>();
        auto messages = std::make_shared<int>(0);
        o.onError = [errors](std::exception_ptr e) { *errors << errorText(e); };
        o.onData = [messages](const WsMessage& m) {
            if (m.utf8 == HostilePeer::floodFrameText() && m.json) ++*messages;
        };
        RssWatch rss;
        auto ws = std::make_unique<WebsocketAuto>(std::move(o));

        if (reason.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(*messages, 50000, 120000);
            QCOMPARE(ws->status(), S::connected);
            QVERIFY(errors->isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(ws->status(), S::disconnected, 60000);
            QCOMPARE(*errors, QStringList{error});
            const auto last = journal.snapshot().last();
            QCOMPARE(reasonWireName(last.reason), reason);
            QCOMPARE(last.closeCode, std::optional<int64_t>(closeCode));
            // The normal reconnect follows.
            QCOMPARE(clock.pendingTimers(), std::vector<int64_t>{5000});
            clock.advance(5000ms);
            QTRY_COMPARE(peer.connections(), 2);
        }
        const qint64 growth = rss.maxGrowth();
        QVERIFY2(growth < kRssBound, qPrintable(QStringLiteral("RSS grew by ") + mib(growth) +
                                                QStringLiteral(" while the peer sent ") + mib(peer.bytesSent())));
        ws.reset();

        HttpClient http;
        http.setProxy(QNetworkProxy::NoProxy);
        wellBehavedPeersStillAnswer(http);
    }

    // Large valid packets and floods of small ones, as fast as the link takes them, through
    // the socket, the packet router (into a real database) and the hub's stream. Each turn
    // of the event loop takes only a few of them (one large one), so the window is never
    // held for long; the socket reads no further ahead than about a frame, so the peer waits
    // in TCP; and the logs keep excerpts within their byte bounds, so memory holds a few
    // packets in flight, not all that came.
    void bigValidPacketsThroughTheRouter_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QByteArray>("head");  // the packet up to its large text
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("textBytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perTurn");  // the most packets one turn of the event loop takes
        const QByteArray unknownMethod = "{\"method\":\"sys.unknown_blob\",\"params\":{\"mid\":\"M1\",\"blob\":\"";
        const QByteArray unknownEvent = "{\"header\":{\"type\":\"XYZ\",\"src\":\"M1\"},\"payload\":{\"blob\":\"";
        const QByteArray state = "{\"method\":\"NotifyStatus\",\"params\":{\"mid\":\"M1\",\"douts\":5,\"blob\":\"";
        // One large packet a turn; the counter below may see two, when the client's own queued
        // continuation and the counter's turn mark were posted in the other order.
        QTest::newRow("0.9 MB, state, module") << false << state << QByteArray("\"}}") << 900000 << 50 << 2;
        QTest::newRow("0.9 MB, unknown method, module") << false << unknownMethod << QByteArray("\"}}") << 900000 << 50 << 2;
        QTest::newRow("0.9 MB, unknown event type, module") << false << unknownEvent << QByteArray("\"}}") << 900000 << 50 << 2;
        QTest::newRow("7 MB, unknown method, cloud") << true << unknownMethod << QByteArray("\"}}") << 7000000 << 8 << 2;
        QTest::newRow("10,000 small state packets, module")
            << false << state << QByteArray("\"}}") << 8 << 10000 << int(PlainWsClient::kFramesPerTurn);
    }
    void bigValidPacketsThroughTheRouter() {
        QFETCH(bool, cloud);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        QFETCH(int, textBytes);
        QFETCH(int, count);
        QFETCH(int, perTurn);
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
        PacketLogger::resetForTests();
        TempDir dir;
        std::shared_ptr<DocumentDb> db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        FakeModuleRequests requests;
        FakeClock clock;
        PacketRouter router(PacketRouter::Dependencies{std::make_shared<DataDao>(db), std::make_shared<StateDao>(db),
                                                       std::make_shared<ConfigDao>(db), &requests, &clock});
        WsHub::Deps deps;
        deps.clock = &clock;
        WsHub hub(std::move(deps));
        // Counted, not kept: a listener that holds every packet holds their memory too.
        int streamed = 0;
        QObject::connect(&hub, &WsHub::wsStream, &hub, [&streamed] { ++streamed; });
        const WsHub::PacketHandler local = packetHandlerFor(&router, &hub);
        const HubPacketHandler remote = cloudPacketHandlerFor(&router, &hub);
        // Packets taken within one turn of the event loop: a queued call runs only once the
        // socket gives the loop back.
        int inTurn = 0, mostInTurn = 0;
        bool turnMarked = false;
        QObject turnMarks;
        const auto countTurn = [&] {
            if (!std::exchange(turnMarked, true))
                QMetaObject::invokeMethod(&turnMarks, [&] { turnMarked = false, inTurn = 0; }, Qt::QueuedConnection);
            mostInTurn = std::max(mostInTurn, ++inTurn);
        };

        HostilePeer peer{Attack::FrameFlood};
        peer.setFloodText(head + QByteArray(textBytes, 'x') + tail);
        peer.setFloodFrames(count);
        peer.setBudget(qint64(count) * (textBytes + 256));
        QVERIFY(peer.start());
        ConnectionTransitionJournal journal(clock);
        auto o = socketTo(peer, cloud, clock, journal);
        const QString url = o.url;
        o.onData = [&, cloud](const WsMessage& m) {
            countTurn();
            if (!cloud) {
                local(m, true, url, QStringLiteral("M1"));
                return;
            }
            HubInboundFrame frame;
            frame.message = m;
            frame.sourceUrl = url;
            remote(frame);
        };
        RssWatch rss;
        auto ws = std::make_unique<WebsocketAuto>(std::move(o));
        QTRY_COMPARE_WITH_TIMEOUT(streamed, count, 120000);
        QCOMPARE(ws->status(), S::connected);
        ws.reset();
        const qint64 growth = rss.maxGrowth();
        // The packet log's and the app log's bounds, the largest socket message in a few
        // forms at once (frame bytes, text, parsed value), and the runtime's buffers.
        const qint64 bound = std::min(
            PacketLogger::kPacketBytesLimit + 2 * LogA::kMaxKeptChars + 6 * qint64(textBytes) + 16 * kMiB, 64 * kMiB);
        QVERIFY2(growth < bound, qPrintable(QStringLiteral("RSS grew by ") + mib(growth) + QStringLiteral(" (bound ") +
                                            mib(bound) + QStringLiteral(") while the peer sent ") + mib(peer.bytesSent())));
        QVERIFY2(mostInTurn <= perTurn, qPrintable(QStringLiteral("%1 packets in one turn").arg(mostInTurn)));
        QVERIFY(PacketLogger::keptBytes() <= PacketLogger::kPacketBytesLimit);
        qsizetype logged = 0;
        for (const auto& e : LogA::entries()) logged += e.message.size();
        QVERIFY(logged <= LogA::kMaxKeptChars);
        QVERIFY(db->query(db::datasStore()).empty());
    }
};

HALVO_TEST(TestChaos)
#include "tst_chaos.moc"
