// The app's module road fed by the simulator.
//  - Cold start: a fresh process that opens a database of 200 cached modules (written as
//    the simulator's modules report them), builds the module list and shows the home
//    screen; timed from the spawn to its first painted frame, against a minimal Qt Widgets
//    executable that shows an empty window (bench_empty_window), in the same run. The sign-in and start-up stages of the full
//    app (keyring, theme, boxes) are not in it.
//  - Idle memory: the resident set of that process 2 s after its first frame.
//  - Soak: 50 simulated modules push their state every second through the simulated cloud
//    socket into the packet router, the store, the module list and the home screen, in
//    this process; the resident set is sampled every 5 s and its slope reported.
//    HALVO_SOAK_SECONDS sets the length (default 600).
#include "BenchKit.h"
#include "core/log/LogA.h"
#include "core/module/StateM.h"
#include "net/router/PacketRouter.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "simkit/Simulator.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "ui/home/HomeView.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace halvo;
using namespace halvo::test;
using halvo::bench::rssMb;
using halvo::bench::seedModules;

namespace {

constexpr int kColdModules = 200;
constexpr int kSoakModules = 50;

struct Screen {
    std::shared_ptr<ConfigDao> configs;
    std::shared_ptr<StateDao> states;
    std::shared_ptr<DataDao> datas;
    std::shared_ptr<ModuleListModel> list;
    std::unique_ptr<HomeView> view;

    // loaded runs once, when the first list is published (the home screen builds it as the
    // app's does: once, when it starts).
    explicit Screen(const std::shared_ptr<IDb>& db, std::function<void()> loaded = {})
        : configs(std::make_shared<ConfigDao>(db)),
          states(std::make_shared<StateDao>(db)),
          datas(std::make_shared<DataDao>(db)) {
        list =
            std::make_shared<ModuleListModel>(std::make_shared<HomeModuleListService>(configs, states, datas, nullptr));
        list->subscribe(&db->changes());
        // Connected before the home screen's own slot, so it runs before the blocks are made.
        if (loaded)
            QObject::connect(list.get(), &ModuleListModel::modulesChanged, list.get(), [loaded = std::move(loaded)] {
                static bool once = false;
                if (!std::exchange(once, true)) loaded();
            });
        HomeViewDeps deps;
        deps.modules = list.get();
        view = std::make_unique<HomeView>(std::move(deps));
        view->resize(1280, 800);
    }
};

// Calls back once, after the widget's first paint.
class FirstPaint final : public QObject {
public:
    std::function<void()> done;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && done) {
            auto d = std::exchange(done, nullptr);
            QTimer::singleShot(0, this, d);
        }
        return QObject::eventFilter(o, e);
    }
};

// --- the child processes of the cold start ----------------------------------------------

int childMain(int argc, char** argv) {
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    LogA::setPrintEnabled(false);
    const qint64 appMs = since.elapsed();
    qint64 dbMs = 0, listMs = -1, homeMs = -1;
    const bool empty = std::strcmp(argv[1], "--child-empty") == 0;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Screen> screen;
    std::shared_ptr<IDb> db;
    if (empty) {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
    } else {
        ThemeManager::instance().ensureInstalled();
        db = DocumentDb::open(QString::fromLocal8Bit(argv[2]));
        dbMs = since.elapsed();
        screen = std::make_unique<Screen>(db, [&] { listMs = since.elapsed(); });
        homeMs = since.elapsed();
    }
    QWidget* shown = empty ? window.get() : screen->view.get();
    FirstPaint watch;
    shown->installEventFilter(&watch);
    bool printed = false;
    auto painted = [&] {
        // The home screen counts once the list is built and its blocks are painted.
        if (printed || (!empty && screen->list->modules()->size() < size_t(kColdModules))) return false;
        printed = true;
        std::printf("painted\nphases app %lld db %lld list %lld home %lld paint %lld\n", static_cast<long long>(appMs),
                    static_cast<long long>(dbMs), static_cast<long long>(listMs), static_cast<long long>(homeMs),
                    static_cast<long long>(since.elapsed()));
        std::fflush(stdout);
        QTimer::singleShot(2000, &app, [] {
            std::printf("rss_mb %.1f\n", rssMb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return true;
    };
    std::function<void()> onPaint;
    onPaint = [&] {
        if (!painted()) {
            watch.done = onPaint;
            shown->update();
        }
    };
    watch.done = onPaint;
    shown->show();
    return QApplication::exec();
}

struct ChildRun {
    double ms = -1;
    double rss = -1;
    QByteArray phases;  // "app <ms> db <ms> list <ms> home <ms> paint <ms>" inside the child, from its main()
};

ChildRun runChild(const QString& self, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(self, args);
    ChildRun run;
    QByteArray out;
    while (p.waitForReadyRead(30000)) {
        out += p.readAllStandardOutput();
        if (run.ms < 0 && (out.contains("painted") || out.contains("first-frame")))
            run.ms = double(t.nsecsElapsed()) / 1e6;
        if (const qsizetype at = out.indexOf("phases "); at >= 0 && out.indexOf('\n', at) > 0)
            run.phases = out.mid(at + 7, out.indexOf('\n', at) - at - 7);
        if (const qsizetype at = out.indexOf("rss_mb "); at >= 0 && out.indexOf('\n', at) > 0) {
            run.rss = out.mid(at + 7, out.indexOf('\n', at) - at - 7).toDouble();
            break;
        }
    }
    p.waitForFinished(10000);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ColdStartHome200(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("database.db"));
    {
        std::shared_ptr<IDb> db = DocumentDb::open(path);
        seedModules(db, kColdModules);
        std::dynamic_pointer_cast<DocumentDb>(db)->sync();
    }
    std::vector<double> home, empty, rss;
    QByteArray phases;
    for (auto _ : state) {
        const ChildRun e = runChild(QStringLiteral(HALVO_EMPTY_WINDOW_BINARY), {QStringLiteral("--stay")});
        const ChildRun h = runChild(self, {QStringLiteral("--child-home"), path});
        if (e.ms < 0 || h.ms < 0) {
            state.SkipWithError("a child showed no frame");
            return;
        }
        state.SetIterationTime(h.ms / 1000.0);
        home.push_back(h.ms);
        empty.push_back(e.ms);
        rss.push_back(h.rss);
        phases = h.phases;
    }
    const double h = median(home), e = median(empty), r = median(rss);
    state.counters["home_ms"] = h;
    state.counters["empty_window_ms"] = e;
    state.counters["ratio_to_empty"] = h / e;
    state.counters["idle_rss_mb"] = r;
    std::printf(
        "cold start, 200 cached modules: %.0f ms to the painted home screen (goal < 500 ms: %s); "
        "empty Qt window %.0f ms; ratio %.2fx (goal < 2x: %s)\n",
        h, h < 500 ? "met" : "NOT met", e, h / e, h / e < 2 ? "met" : "NOT met");
    std::printf("  inside the last home process, ms from its main(): %s\n", phases.constData());
    std::printf("idle memory, 200 modules: %.1f MB resident (goal < 60 MB: %s)\n", r, r < 60 ? "met" : "NOT met");
}
BENCHMARK(BM_ColdStartHome200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// --- soak ----------------------------------------------------------------------------------

void BM_Soak50ModulesEverySecond(benchmark::State& state) {
    const int seconds = qEnvironmentVariableIsSet("HALVO_SOAK_SECONDS")
                            ? std::max(10, qEnvironmentVariableIntValue("HALVO_SOAK_SECONDS"))
                            : 600;
    LogA::setPrintEnabled(false);
    for (auto _ : state) {
        ThemeManager::instance().ensureInstalled();
        QTemporaryDir dir;
        std::shared_ptr<IDb> db = DocumentDb::open(dir.filePath(QStringLiteral("database.db")));
        seedModules(db, kSoakModules);
        Screen screen(db);
        screen.view->show();
        PacketRouter router({screen.datas, screen.states, screen.configs, nullptr, nullptr});

        Simulator sim;
        Simulator::Options o;
        o.modules = kSoakModules;
        o.gen0 = 0;
        o.tickMs = 1000;
        o.password = std::nullopt;
        if (!sim.start(o)) {
            state.SkipWithError("the simulator could not listen");
            return;
        }
        QWebSocket cloud;
        qint64 frames = 0;
        QObject::connect(&cloud, &QWebSocket::textMessageReceived, &cloud, [&](const QString& text) {
            ++frames;
            PacketRouter::Delivery d;
            d.sourceUrl = QStringLiteral("cloud");
            QCoro::connect(router.handle(text, d), &cloud, [] {});
        });
        cloud.open(QUrl(sim.server().cloud().socketUrl()));

        std::vector<std::pair<double, double>> samples;  // (minutes, MB)
        QElapsedTimer t;
        t.start();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
            samples.emplace_back(double(t.elapsed()) / 60000.0, rssMb());
            if (t.elapsed() >= qint64(seconds) * 1000) QCoreApplication::exit(0);
        });
        sampler.start(5000);
        QApplication::exec();
        cloud.close();

        // Least-squares slope over the samples after the first fifth (warm-up).
        const size_t from = samples.size() / 5;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double n = double(samples.size() - from);
        for (size_t i = from; i < samples.size(); ++i) {
            sx += samples[i].first;
            sy += samples[i].second;
            sxx += samples[i].first * samples[i].first;
            sxy += samples[i].first * samples[i].second;
        }
        const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
        state.counters["frames"] = double(frames);
        state.counters["rss_start_mb"] = samples.empty() ? 0 : samples[from].second;
        state.counters["rss_end_mb"] = samples.empty() ? 0 : samples.back().second;
        state.counters["slope_mb_per_min"] = slope;
        std::printf(
            "soak, %d modules pushing state every second for %d s: %lld frames handled, resident %.1f -> %.1f MB, "
            "slope %.3f MB/min\n",
            kSoakModules, seconds, static_cast<long long>(frames), samples.empty() ? 0 : samples[from].second,
            samples.empty() ? 0 : samples.back().second, slope);
    }
}
BENCHMARK(BM_Soak50ModulesEverySecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strncmp(argv[1], "--child-", 8) == 0) return childMain(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
