// Hostile loopback peers against the client's HTTP client and sockets. Each attack must
// end in a clear error while the process's memory stays bounded, and the next request to
// a well-behaved peer must succeed. Every attack offers far more than the cap it meets
// (256 MiB against caps of 1 to 8 MiB), so "bounded" and "grows with the attack" lie far
// apart even under the address sanitizer.
#include "core/json/Json.h"
#include "net/http/HttpClient.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"
#include "simkit/FakeCloud.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/HostilePeer.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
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
        HttpClient http;
        http.setProxy(QNetworkProxy::NoProxy);

        // A limit of 2 s as a local request has: a trickle must not stretch it.
        HttpRequest req = HttpRequest::postJson(QUrl(QStringLiteral("http://%1/api/rpc").arg(peer.hostPort())),
                                                Json{{"method", "sys.info"}});
        req.connectTimeout = 2s;
        req.receiveTimeout = 2s;
        req.totalTimeout = 2s;
        RssWatch rss;
        QElapsedTimer elapsed;
        elapsed.start();
        bool succeeded = false;
        QString message;
        try {
            runSync(http.send(req), 20000);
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
        QVERIFY2(!succeeded, "the hostile reply was taken as a success");
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
        wellBehavedPeersStillAnswer(http);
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
        const QString url = QStringLiteral("ws://%1/ws").arg(peer.hostPort());
        auto o = cloud ? WebsocketAutoOptions::cloud(url) : WebsocketAutoOptions::module(url, QStringLiteral("m1"));
        o.clock = &clock;
        o.journal = &journal;
        o.jitterMs = [] { return 0; };
        auto errors = std::make_shared<QStringList>();
        auto messages = std::make_shared<int>(0);
        o.onError = [errors](std::exception_ptr e) { *errors << errorText(e); };
        o.onData = [messages](const WsMessage& m) {
            if (m.text.toUtf8() == HostilePeer::floodFrameText() && m.json) ++*messages;
        };
        RssWatch rss;
        auto ws = std::make_unique<WebsocketAuto>(std::move(o));

        if (reason.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(*messages, 50000, 30000);
            QCOMPARE(ws->status(), S::connected);
            QVERIFY(errors->isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(ws->status(), S::disconnected, 15000);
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
};

HALVO_TEST(TestChaos)
#include "tst_chaos.moc"
