// Hostile plain-socket peers against the real socket, packet router, store and hub stream:
// how long one turn of the event loop is held at most, and how much resident memory grows,
// while a peer on a thread of its own sends as fast as the link takes it (or at a fixed
// rate). Each case runs in its own process (this program starts itself once per case and
// run), so one case's memory does not count in the next.
//
//   bench_hostile_socket                 all cases, 3 runs each: min / median / max
//   bench_hostile_socket <case> [runs]   one case; cases: big-state, unknown-method, cloud-7mb, state-rate
//
// The held time is the longest gap between two ticks of a 2 ms precise timer, less the
// 2 ms: a turn that does not come back to the loop delays the next tick by its length. On a
// busy machine that gap also holds the time the main thread waited for a processor, so the
// longest gap in the main thread's own processor time is shown beside it ("cpu"): what the
// client itself held the loop for.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "net/log/PacketLogger.h"
#include "net/router/PacketRouterBinding.h"
#include "net/ws/WebsocketAuto.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "support/FakeClock.h"
#include "support/FakeModuleRequests.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct Case {
    const char* name;
    bool cloud;
    std::string packet;  // the text of every frame
    int count;           // frames sent
    int perSecond;       // 0: as fast as the link takes them
};

std::string bigPacket(const char* head, size_t bytes) { return std::string(head) + std::string(bytes, 'x') + "\"}}"; }

Case caseNamed(const std::string& name) {
    const char* state = "{\"method\":\"NotifyStatus\",\"params\":{\"mid\":\"M1\",\"douts\":5,\"blob\":\"";
    const char* unknown = "{\"method\":\"sys.unknown_blob\",\"params\":{\"mid\":\"M1\",\"blob\":\"";
    if (name == "big-state") return {"big-state", false, bigPacket(state, 900000), 200, 0};
    if (name == "unknown-method") return {"unknown-method", false, bigPacket(unknown, 900000), 200, 0};
    if (name == "cloud-7mb") return {"cloud-7mb", true, bigPacket(unknown, 7000000), 30, 0};
    if (name == "state-rate")
        return {"state-rate", false, "{\"method\":\"NotifyStatus\",\"params\":{\"mid\":\"M1\",\"douts\":5}}", 50000, 10000};
    return {nullptr, false, {}, 0, 0};
}

std::string frameOf(const std::string& text) {
    std::string f;
    f += char(0x81);
    const uint64_t n = text.size();
    if (n < 126) {
        f += char(n);
    } else if (n <= 0xFFFF) {
        f += char(126);
        f += char(n >> 8), f += char(n & 0xFF);
    } else {
        f += char(127);
        for (int i = 7; i >= 0; --i) f += char((n >> (8 * i)) & 0xFF);
    }
    return f + text;
}

qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The server side on a thread of its own: the upgrade, then the case's frames.
class PeerThread {
public:
    // The frames are written before the run starts: the peer's own copies are not the
    // client's growth.
    explicit PeerThread(const Case& c) : m_case(c) {
        const std::string frame = frameOf(m_case.packet);
        // Small frames go in batches of a millisecond's share at the rate.
        m_batch = m_case.perSecond ? std::max(1, m_case.perSecond / 1000) : 1;
        for (int i = 0; i < m_batch; ++i) m_chunk += frame;
    }
    ~PeerThread() {
        m_stop = true;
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
    bool done() const { return m_done; }

private:
    void run() {
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0) return;
        std::string in;
        char buf[4096];
        while (in.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return (void)::close(c);
            in.append(buf, size_t(n));
        }
        std::string key;
        const size_t at = in.find("Sec-WebSocket-Key: ");
        if (at != std::string::npos) key = in.substr(at + 19, in.find("\r\n", at) - at - 19);
        const QByteArray accept =
            QCryptographicHash::hash(QByteArray::fromStdString(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                     QCryptographicHash::Sha1)
                .toBase64();
        sendAll(c, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " + accept.toStdString() + "\r\n\r\n");
        const auto began = std::chrono::steady_clock::now();
        for (int sent = 0; sent < m_case.count && !m_stop; sent += m_batch) {
            if (m_case.perSecond)
                std::this_thread::sleep_until(began + std::chrono::microseconds(int64_t(sent) * 1000000 / m_case.perSecond));
            if (!sendAll(c, m_chunk)) break;
        }
        m_done = true;
        while (!m_stop) std::this_thread::sleep_for(10ms);
        ::close(c);
    }
    bool sendAll(int c, const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size() && !m_stop) {
            const ssize_t n = ::send(c, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += size_t(n);
        }
        return true;
    }

    Case m_case;
    std::string m_chunk;  // what is sent at each step
    int m_batch = 1;
    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};

qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One run of one case in this process: "held_ms growth_mib handled seconds cpu_held_ms".
int runCase(const Case& c) {
    LogA::setPrintEnabled(false);
    QTemporaryDir dir;
    std::shared_ptr<DocumentDb> db = DocumentDb::open(dir.filePath(QStringLiteral("database.db")));
    FakeModuleRequests requests;
    FakeClock clock;
    PacketRouter router(PacketRouter::Dependencies{std::make_shared<DataDao>(db), std::make_shared<StateDao>(db),
                                                   std::make_shared<ConfigDao>(db), &requests, &clock});
    WsHub::Deps deps;
    deps.clock = &clock;
    WsHub hub(std::move(deps));
    int handled = 0;
    QObject::connect(&hub, &WsHub::wsStream, &hub, [&handled] { ++handled; });
    const WsHub::PacketHandler local = packetHandlerFor(&router, &hub);
    const HubPacketHandler remote = cloudPacketHandlerFor(&router, &hub);

    PeerThread peer(c);
    if (!peer.start()) return 2;
    ConnectionTransitionJournal journal(clock);
    const QString url = QStringLiteral("ws://127.0.0.1:%1/ws").arg(peer.port());
    auto o = c.cloud ? WebsocketAutoOptions::cloud(url) : WebsocketAutoOptions::module(url, QStringLiteral("M1"));
    o.clock = &clock;
    o.journal = &journal;
    // HALVO_BENCH_BARE=1: the socket alone, each message only counted (what the client
    // itself holds the loop for, apart from the app's handling of a packet).
    const bool bare = qEnvironmentVariableIntValue("HALVO_BENCH_BARE") == 1;
    o.onData = [&, cloud = c.cloud, bare](const WsMessage& m) {
        if (bare) return (void)++handled;
        if (!cloud) return local(m, true, url, QStringLiteral("M1"));
        HubInboundFrame frame;
        frame.message = m;
        frame.sourceUrl = url;
        remote(frame);
    };

    const qint64 base = residentBytes();
    qint64 most = 0;
    qint64 held = 0;
    qint64 heldCpu = 0;
    qint64 cpuAtTick = threadCpuNs();
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        held = std::max(held, sinceTick.nsecsElapsed() - 2000000);
        sinceTick.restart();
        const qint64 cpu = threadCpuNs();
        heldCpu = std::max(heldCpu, cpu - cpuAtTick);
        cpuAtTick = cpu;
        most = std::max(most, residentBytes() - base);
    });
    tick.start(2);
    QElapsedTimer total;
    total.start();
    auto ws = std::make_unique<WebsocketAuto>(std::move(o));
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &done, [&] {
        if (handled >= c.count || total.elapsed() > 300000) QCoreApplication::quit();
    });
    done.start(20);
    QCoreApplication::exec();
    const double seconds = total.elapsed() / 1000.0;
    ws.reset();
    std::printf("%.1f %.1f %d %.1f %.1f\n", held / 1e6, double(most) / kMiB, handled, seconds, heldCpu / 1e6);
    return handled >= c.count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] != QLatin1String("all")) {
        const Case c = caseNamed(args[1].toStdString());
        if (!c.name) {
            std::fprintf(stderr, "unknown case %s\n", qPrintable(args[1]));
            return 2;
        }
        return runCase(c);
    }
    const int runs = args.size() >= 3 ? args[2].toInt() : 3;
    std::printf("%-16s %28s %28s %8s %24s\n", "case", "loop held ms (min/med/max)", "RSS growth MiB (min/med/max)",
                "s (med)", "cpu ms (min/med/max)");
    for (const char* name : {"big-state", "unknown-method", "cloud-7mb", "state-rate"}) {
        std::vector<double> held, grown, secs, cpu;
        for (int r = 0; r < runs; ++r) {
            QProcess p;
            p.start(args[0], {QString::fromLatin1(name)});
            p.waitForFinished(-1);
            const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
            if (p.exitCode() != 0 || f.size() < 5) {
                std::printf("%-16s run %d failed (exit %d)\n", name, r, p.exitCode());
                continue;
            }
            held.push_back(f[0].toDouble());
            grown.push_back(f[1].toDouble());
            secs.push_back(f[3].toDouble());
            cpu.push_back(f[4].toDouble());
        }
        if (held.empty()) continue;
        for (auto* v : {&held, &grown, &secs, &cpu}) std::sort(v->begin(), v->end());
        const size_t mid = held.size() / 2;
        std::printf("%-16s %9.1f / %6.1f / %6.1f   %9.1f / %6.1f / %6.1f   %8.1f   %6.1f / %6.1f / %6.1f\n", name,
                    held.front(), held[mid], held.back(), grown.front(), grown[mid], grown.back(), secs[mid],
                    cpu.front(), cpu[mid], cpu.back());
    }
    return 0;
}
