// Live updates with 200 modules on the home screen: state packets of the simulator's modules
// arrive at a steady rate (1,000 and 10,000 per second), each as its own event on the UI
// thread as a socket's would, and go the app's whole road: the packet router, the store, the
// module list and the home screen (offscreen, 1280 x 800). Reported per rate: the UI
// thread's processor time per packet (goal <= 0.1 ms at 200 modules), how busy it was, its
// longest turn (with the event that took it and how much of it the thread ran: on a busy
// machine the rest is waiting to be scheduled), the turns over 16 ms (goal 0 at 10,000 per
// second) and how many blocks took a new view model. Beside it the same feed into the router and the store alone, the
// part every road must pay.
//
// HALVO_BENCH_SECONDS sets the length of each feed (default 5). HALVO_BENCH_RATES (e.g. "1000",
// or any other rates, such as "20" for a run under callgrind, where everything is about fifty
// times slower) and HALVO_BENCH_ROADS ("store", "home") run only those feeds, for a
// profiler's run.
#include "BenchKit.h"
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/time/Timestamp.h"
#include "net/router/PacketRouter.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "net/ws/WsMessage.h"
#include "simkit/SimModule.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "ui/home/HomeView.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>
#include <vector>

using namespace halvo;

namespace {

constexpr int kModules = 200;
constexpr qint64 kLongTurnNs = 16'000'000;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times every event the UI thread takes from the event loop (one turn each).
class TurnTimingApp final : public QApplication {
public:
    TurnTimingApp(int& argc, char** argv) : QApplication(argc, argv) { m_clock.start(); }
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0 || !m_timing) return QApplication::notify(receiver, event);
        const qint64 start = m_clock.nsecsElapsed();
        const double cpuStart = threadCpuMs();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const qint64 took = m_clock.nsecsElapsed() - start;
        const double cpu = threadCpuMs() - cpuStart;
        Share& share = m_shares[int(event->type())];
        share.cpuMs += cpu;
        ++share.count;
        if (took > m_longest) {
            m_longest = took;
            // What took it, and how much of it the thread ran (the rest it waited, or was
            // not scheduled on a busy machine).
            m_longestWhat = QStringLiteral("event %1 to %2, %3 ms on the processor")
                                .arg(int(event->type()))
                                .arg(QLatin1String(receiver ? receiver->metaObject()->className() : "nothing"))
                                .arg(cpu, 0, 'f', 1);
        }
        if (took > kLongTurnNs) ++m_long;
        return handled;
    }
    // Where the thread's time went, by the kind of event it handled.
    struct Share {
        double cpuMs = 0;
        qint64 count = 0;
    };
    const std::map<int, Share>& shares() const { return m_shares; }

    void startTiming() {
        m_longest = 0;
        m_long = 0;
        m_shares.clear();
        m_timing = true;
    }
    void stopTiming() { m_timing = false; }
    double longestMs() const { return double(m_longest) / 1e6; }
    QString longestWhat() const { return m_longestWhat; }
    int longTurns() const { return m_long; }

private:
    QElapsedTimer m_clock;
    int m_depth = 0;
    bool m_timing = false;
    qint64 m_longest = 0;
    QString m_longestWhat;
    int m_long = 0;
    std::map<int, Share> m_shares;
};

QString midOf(int i) { return QStringLiteral("SIM1-%1").arg(i, 4, 10, QLatin1Char('0')); }

// A module's framed state packet with its outputs and its time left open: the feeding thread
// fills them in for each packet.
struct FrameTemplate {
    std::string head, middle, tail;  // head <outputs> middle <time> tail
};

std::vector<FrameTemplate> frameTemplates() {
    std::vector<FrameTemplate> out;
    for (int i = 1; i <= kModules; ++i) {
        test::SimModule::Options o;
        o.mid = midOf(i);
        o.name = QStringLiteral("Sim module %1").arg(i);
        test::SimModule m(o);
        Json frame = m.stateFrameForCloud();
        Json& params = frame["payload"]["params"];
        params["douts"] = "@OUTPUTS@";
        params["uat"] = "@TIME@";
        const std::string text = dumpJson(frame);
        const size_t a = text.find("\"@OUTPUTS@\""), b = text.find("\"@TIME@\"");
        if (a == std::string::npos || b == std::string::npos || b < a) std::abort();
        out.push_back({text.substr(0, a), text.substr(a + 11, b - a - 11), text.substr(b + 8)});
    }
    return out;
}

struct Figures {
    int rate = 0;
    qint64 packets = 0;
    double seconds = 0;
    double cpuMs = 0;
    double longestMs = 0;
    QString longestWhat;
    int longTurns = 0;
    int blockUpdates = 0;
    double drainMs = 0;  // from the last packet sent to the last one handled
    std::map<int, TurnTimingApp::Share> shares;
};

// Sends `rate` packets a second for `seconds` from a thread of its own, each posted to the
// UI thread alone, and runs the event loop until every one has been handled. Never inlined,
// so a profiler can count the UI thread's work inside it alone (callgrind:
// --collect-atstart=no --toggle-collect='*feed*' --separate-threads=yes).
[[gnu::noinline]] Figures feed(TurnTimingApp& app, PacketRouter& router, const std::vector<FrameTemplate>& frames, int rate,
             double seconds, const std::function<int()>& blockUpdates) {
    Figures f;
    f.rate = rate;
    const qint64 total = qint64(rate * seconds);
    std::atomic<qint64> handled{0};
    QObject context;
    const int updatesBefore = blockUpdates ? blockUpdates() : 0;
    const Micros base = Clock::system().now();
    QElapsedTimer wall;
    app.startTiming();
    const double cpu0 = threadCpuMs();
    wall.start();
    std::atomic<qint64> sentAtNs{0};
    std::thread feeder([&] {
        const auto start = std::chrono::steady_clock::now();
        for (qint64 k = 0; k < total; ++k) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(k * 1'000'000'000LL / rate));
            const FrameTemplate& t = frames[size_t(k % kModules)];
            const qint64 round = k / kModules;
            // Each packet of a module switches its outputs and is 1 ms later than the last.
            const QString at = ts::formatIso8601Utc(base + std::chrono::milliseconds(round + 1));
            std::string text = t.head + std::to_string(round % 16) + t.middle + '"' + at.toStdString() + '"' + t.tail;
            // As a socket hands its text on: the UTF-8 bytes, parsed once, then routed.
            QMetaObject::invokeMethod(
                &context,
                [&router, &handled, &context, utf8 = QByteArray::fromStdString(text)] {
                    PacketRouter::Delivery d;
                    d.sourceUrl = QStringLiteral("cloud");
                    QCoro::connect(router.handle(WsMessage::fromUtf8(utf8), std::move(d)), &context, [] {});
                    handled.fetch_add(1, std::memory_order_relaxed);
                },
                Qt::QueuedConnection);
        }
        sentAtNs.store(wall.nsecsElapsed());
    });
    while (handled.load(std::memory_order_relaxed) < total) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 doneNs = wall.nsecsElapsed();
    feeder.join();
    // What the last packets left for the next frame.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50) QApplication::processEvents();
    f.cpuMs = threadCpuMs() - cpu0;
    app.stopTiming();
    f.packets = total;
    f.seconds = double(wall.nsecsElapsed()) / 1e9;
    f.longestMs = app.longestMs();
    f.longestWhat = app.longestWhat();
    f.longTurns = app.longTurns();
    f.shares = app.shares();
    f.drainMs = double(doneNs - sentAtNs.load()) / 1e6;
    f.blockUpdates = blockUpdates ? blockUpdates() - updatesBefore : 0;
    return f;
}

void print(const char* road, const Figures& f) {
    std::printf(
        "%s, %d packets/s: %lld packets in %.1f s; UI thread %.3f ms per packet (%.0f %% busy); longest turn %.1f ms "
        "(%s); turns over 16 ms %d; last packet handled %.0f ms after it was sent",
        road, f.rate, static_cast<long long>(f.packets), f.seconds, f.cpuMs / double(f.packets),
        100.0 * f.cpuMs / (f.seconds * 1000.0), f.longestMs, qPrintable(f.longestWhat), f.longTurns, f.drainMs);
    if (f.blockUpdates > 0) std::printf("; blocks given a new view model %d", f.blockUpdates);
    std::printf("\n");
    // The three kinds of event that took the most of the thread (77: a window paint, 43: a
    // queued call, such as a packet's or a store batch's, 1: a timer).
    std::vector<std::pair<int, TurnTimingApp::Share>> kinds(f.shares.begin(), f.shares.end());
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second.cpuMs > b.second.cpuMs; });
    std::printf("  by event:");
    for (size_t i = 0; i < std::min<size_t>(3, kinds.size()); ++i)
        std::printf(" %d: %lld in %.0f ms (%.3f ms per packet);", kinds[i].first,
                    static_cast<long long>(kinds[i].second.count), kinds[i].second.cpuMs,
                    kinds[i].second.cpuMs / double(f.packets));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TurnTimingApp app(argc, argv);
    LogA::setPrintEnabled(false);
    ThemeManager::instance().ensureInstalled();
    const double seconds =
        qEnvironmentVariableIsSet("HALVO_BENCH_SECONDS") ? qEnvironmentVariable("HALVO_BENCH_SECONDS").toDouble() : 5.0;
    const std::vector<FrameTemplate> frames = frameTemplates();
    QTemporaryDir dir;
    std::printf("Live updates: %d modules, state packets through the router, the store, the module list and the home "
                "screen (%.0f s per rate; load %s)\n",
                kModules, seconds, qPrintable(bench::loadAverage()));

    const auto wanted = [](const char* var, const QString& item) {
        const QString only = qEnvironmentVariable(var);
        return only.isEmpty() || only.split(u',').contains(item);
    };
    std::vector<int> rates;
    for (const QString& r : qEnvironmentVariable("HALVO_BENCH_RATES").split(u',', Qt::SkipEmptyParts))
        if (const int rate = r.trimmed().toInt(); rate > 0) rates.push_back(rate);
    if (rates.empty()) rates = {1000, 10000};
    for (const bool withHome : {false, true}) {
        if (!wanted("HALVO_BENCH_ROADS", withHome ? QStringLiteral("home") : QStringLiteral("store"))) continue;
        for (const int rate : rates) {
            const QString path = dir.filePath(QStringLiteral("feed-%1-%2.db").arg(withHome).arg(rate));
            std::shared_ptr<IDb> db = DocumentDb::open(path);
            bench::seedModules(db, kModules);
            auto configs = std::make_shared<ConfigDao>(db);
            auto states = std::make_shared<StateDao>(db);
            auto datas = std::make_shared<DataDao>(db);
            PacketRouter router({datas, states, configs, nullptr, nullptr});
            std::unique_ptr<ModuleListModel> list;
            std::unique_ptr<HomeView> home;
            std::function<int()> updates;
            if (withHome) {
                list = std::make_unique<ModuleListModel>(
                    std::make_shared<HomeModuleListService>(configs, states, datas, nullptr));
                list->subscribe(&db->changes());
                HomeViewDeps deps;
                deps.modules = list.get();
                home = std::make_unique<HomeView>(std::move(deps));
                home->resize(1280, 800);
                home->show();
                while (!list->isLoaded()) QApplication::processEvents();
                for (int i = 0; i < 20; ++i) QApplication::processEvents();
                updates = [&home] {
                    int n = 0;
                    for (const QString& mid : home->shownMids())
                        if (const ModuleSectionV* b = home->block(mid)) n += b->updateCount();
                    return n;
                };
            } else {
                QApplication::processEvents();
            }
            const Figures f = feed(app, router, frames, rate, seconds, updates);
            print(withHome ? "whole road (router, store, list, home)" : "router and store only", f);
        }
    }
    std::printf("goal: <= 0.1 ms per packet at 200 modules; 0 turns over 16 ms at 10,000 packets/s (load now %s)\n",
                qPrintable(bench::loadAverage()));
    return 0;
}
