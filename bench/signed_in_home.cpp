// A signed-in user's cold start: the whole client (start-up stages, sign-in restored from the
// secret store, hub, home screen) in a fresh process over a database of 200 cached modules,
// timed from the spawn to the first frame that shows the home screen with its first blocks,
// against a minimal Qt Widgets executable that shows an empty window (bench_empty_window:
// linked to Qt Widgets only, same compiler and build type), alternating in one run. The home
// runs in this executable, through the client's own start-up steps, shell and root, with one
// step put in (below). Reported per run set: min/median/max of both and of their ratio; the longest turn
// of the UI thread before that frame and in the 5 s after it, and how many turns after it
// took over 16 ms; the resident set 2 s after the frame; and, of the last run, when each
// phase of the start ended.
//
// No keyring is asked (no session bus): the secret store keeps the signed-in user in memory,
// written by a step put in right after the store opens, as a restored sign-in would find it.
// The backend address points at a closed port on 127.0.0.1 and discovery browses a network
// where nothing answers, so nothing leaves the machine; the hub's first scan still takes its
// whole time.
#include "BenchKit.h"
#include "app/account/Auth.h"
#include "app/account/UserModel.h"
#include "app/startup/EarlyKey.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/ProcessMemory.h"
#include "app/startup/Startup.h"
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/discovery/MDNS_Service.h"
#include "net/vm/ModuleListModel.h"
#include "store/DocumentDb.h"
#include "store/ISecretStore.h"
#include "store/KeyValueBoxes.h"
#include "ui/home/HomeView.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"
#include "ui/shell/FontWarmup.h"
#include "ui/shell/HalvoApplication.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using halvo::bench::Spread;
using halvo::bench::spreadOf;

using namespace halvo;
using halvo::bench::rssMb;

constexpr int kModules = 200;
constexpr qint64 kTurnWindowMs = 5000;  // turns timed after the frame
constexpr qint64 kLongTurnNs = 16'000'000;

// Times every event the UI thread handles from the event loop (not the ones sent from inside
// another): one such handling is one turn here.
class TurnTimingApp final : public ui::HalvoApplication {
public:
    TurnTimingApp(int& argc, char** argv) : HalvoApplication(argc, argv) { m_since.start(); }
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0) return HalvoApplication::notify(receiver, event);
        const qint64 start = m_since.nsecsElapsed();
        // Read now: the event may delete its receiver.
        const char* receiverClass = receiver->metaObject()->className();
        const int eventType = int(event->type());
        ++m_depth;
        const bool handled = HalvoApplication::notify(receiver, event);
        --m_depth;
        const qint64 took = m_since.nsecsElapsed() - start;
        if (!m_markNs || start < m_markNs + kTurnWindowMs * 1'000'000) {
            if (!m_markNs) {
                m_maxBefore = std::max(m_maxBefore, took);
            } else {
                m_maxAfter = std::max(m_maxAfter, took);
                if (took > kLongTurnNs) ++m_longAfter;
            }
            if (took > kLongTurnNs && qEnvironmentVariableIsSet("HALVO_BENCH_TURNS"))
                std::fprintf(stderr, "turn %.1f ms at %.0f ms: event %d to %s\n", double(took) / 1e6,
                             double(start) / 1e6, eventType, receiverClass);
        }
        if (afterTurn) afterTurn(eventType);
        return handled;
    }
    qint64 elapsedMs() const { return m_since.elapsed(); }
    // Called when the UI thread has handled an event from the event loop, with its type.
    std::function<void(int)> afterTurn;
    void markPainted() { m_markNs = m_since.nsecsElapsed(); }
    double maxBeforeMs() const { return double(m_maxBefore) / 1e6; }
    double maxAfterMs() const { return double(m_maxAfter) / 1e6; }
    int longAfter() const { return m_longAfter; }

private:
    QElapsedTimer m_since;
    int m_depth = 0;
    qint64 m_markNs = 0;
    qint64 m_maxBefore = 0, m_maxAfter = 0;
    int m_longAfter = 0;
};

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("HALVO"));
    QCoreApplication::setOrganizationName(QStringLiteral("HALVO"));
}

// Discovery on a network where nothing announces itself: browses find nothing, and the own
// multicast querier has no interface to send on.
class SilentBrowse final : public platform::ServiceBrowse {
public:
    void stop() override {}
};
class SilentBrowser final : public platform::ServiceBrowser {
public:
    std::unique_ptr<platform::ServiceBrowse> browse(const QString&) override {
        return std::make_unique<SilentBrowse>();
    }
};

void silenceDiscovery() {
    MDNS_Service::Environment discovery;
    discovery.serviceBrowser = [] { return std::make_unique<SilentBrowser>(); };
    discovery.bindSocket = [](const QHostAddress&, quint16, bool, bool, int) {
        return std::unique_ptr<mdns::DatagramSocket>();
    };
    discovery.interfaces = [](QAbstractSocket::NetworkLayerProtocol) {
        return QList<platform::NetworkInterfaceAddress>();
    };
    MDNS_Service::setEnvironment(discovery);
}

// --- the child processes ---------------------------------------------------------------------

// Writes what a signed-in user's earlier run left: the language chosen, the backend address,
// and the documents and state of the account's modules.
int seedMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameApplication();
    LogA::setPrintEnabled(false);
    KeyValueBoxes::defaultBox()->put(QStringLiteral("locale"), jsonText(QStringLiteral("en_US")));
    KeyValueBoxes::open(KeyValueBoxes::kDev)
        ->put(QStringLiteral("state.server_url"), jsonText(QString::fromLocal8Bit(argv[2])));
    KeyValueBoxes::flushAll();
    std::shared_ptr<DocumentDb> db = DocumentDb::open(DocumentDb::generatePath());
    bench::seedModules(db, kModules);
    db->sync();
    std::printf("seeded\n");
    std::fflush(stdout);
    return 0;
}

// The frame ends when the window has handled its update request (the whole tree painted and
// flushed), not at the next queued call: events already waiting in that turn of the event
// loop (work posted for after the frame) would count as part of it.
class FrameWatch final : public QObject {
public:
    // ready: whether the frame about to be painted is the one waited for.
    FrameWatch(TurnTimingApp& app, QWidget* window, std::function<bool(const QWidget*)> ready)
        : m_ready(std::move(ready)) {
        window->installEventFilter(this);
        app.afterTurn = [this](int eventType) { turnEnded(eventType); };
    }
    std::function<void()> done;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && done && m_ready(static_cast<QWidget*>(o))) m_painting = true;
        return QObject::eventFilter(o, e);
    }
    void turnEnded(int eventType) {
        if (m_painting && eventType == int(QEvent::UpdateRequest)) {
            m_painting = false;
            std::exchange(done, nullptr)();
        }
    }

private:
    std::function<bool(const QWidget*)> m_ready;
    bool m_painting = false;
};

QCoro::Task<> writeSignedInUser() {
    if (auto* secrets = ServiceRegistry::find<ISecretStore>()) {
        UserModel user;
        user.uid = QStringLiteral("u-bench");
        user.token = QStringLiteral("bench-token");
        user.displayName = QStringLiteral("Bench");
        secrets->write(Auth::kUserKey, user.toJson());
    }
    co_return;
}

// The home screen counts as shown once a frame is about to be painted with the home page
// current, the whole module list built and the first block made.
bool homeReady(const QWidget* shell) {
    const auto* list = ServiceRegistry::find<ModuleListModel>();
    if (!list || list->modules()->size() < size_t(kModules)) return false;
    const auto* home = shell->findChild<HomeView*>();
    if (!home || !home->isVisible() || home->shownMids().isEmpty()) return false;
    const ModuleSectionV* first = home->block(home->shownMids().front());
    return first && first->isBuilt() && first->isVisible();
}

int homeMain(int argc, char** argv) {
    // As the client's main() does; HALVO_BENCH_ONE_HEAP keeps every thread on one heap, for
    // a comparison.
    startup::limitMallocArenas();
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("HALVO_BENCH_ONE_HEAP")) mallopt(M_ARENA_MAX, 1);
#endif
    TurnTimingApp app(argc, argv);
    nameApplication();
    startup::configureLogging();
    LogA::setPrintEnabled(false);
    silenceDiscovery();
    // The fonts are looked up, the keyring is asked and the database opens beside the window
    // as in the client's main(); HALVO_BENCH_COLD_FONTS leaves the fonts to the first text,
    // HALVO_BENCH_LATE_KEY asks the keyring in its stage and HALVO_BENCH_LATE_STORE opens the
    // database in its stage only, for comparisons.
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_COLD_FONTS")) ui::warmFontsInBackground();
    std::shared_ptr<startup::EarlyKey> keys;
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_LATE_KEY")) keys = startup::EarlyKey::start();
    std::shared_ptr<startup::EarlyStore> early;
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_LATE_STORE")) early = startup::EarlyStore::start();
    std::vector<startup::StartupStep> steps = startup::startupSteps({}, early, keys);
    const auto opened = std::find_if(steps.begin(), steps.end(), [](const startup::StartupStep& s) {
        return s.what == QLatin1String("Opening the secret store");
    });
    if (opened == steps.end()) return 2;
    steps.insert(opened + 1, startup::StartupStep{opened->stage, QStringLiteral("Signed-in user (benchmark)"),
                                                  std::nullopt, writeSignedInUser});
    // Where the time goes, in ms from the making of the application object: the store open,
    // the stages ended, the root built, the first module list shown and the frame; with the
    // frame, the blocks made by then and the UI thread's processor time.
    auto phases = std::make_shared<QString>();
    const auto mark = [&app, phases](const char* name) {
        *phases += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(app.elapsedMs());
    };
    for (startup::StartupStep& s : steps) {
        if (s.what != QLatin1String("Opening the local database")) continue;
        s.run = [run = s.run, mark]() -> QCoro::Task<> {
            co_await run();
            mark("db");
        };
    }
    steps.push_back(startup::StartupStep{steps.back().stage, QStringLiteral("End (benchmark)"), std::nullopt,
                                         [mark]() -> QCoro::Task<> {
                                             mark("stages");
                                             if (auto* list = ServiceRegistry::find<ModuleListModel>())
                                                 QObject::connect(list, &ModuleListModel::loadedChanged, list,
                                                                  [mark] { mark("list"); });
                                             co_return;
                                         }});
    auto routine = [steps](std::function<void(const QString&)> setStage) {
        return startup::runStartupSteps(steps, std::move(setStage));
    };
    const auto buildRoot = [mark] {
        QWidget* root = ui::createAppRoot();
        mark("root");
        return root;
    };
    ui::AppBootstrap shell(routine, buildRoot, [](std::exception_ptr error) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(errorText(error)));
        std::fflush(stderr);
        std::_Exit(3);
    });
    shell.setWindowTitle(QStringLiteral("HALVO"));
    shell.resize(1024, 720);
    QObject::connect(&shell, &ui::AppBootstrap::progressShown, &app, [mark] { mark("progress"); });
    FrameWatch watch(app, &shell, homeReady);
    watch.done = [&app, &shell, phases, mark] {
        app.markPainted();
        mark("painted");
        int built = 0;
        for (const ModuleSectionV* b : shell.findChildren<ModuleSectionV*>()) built += b->isBuilt() ? 1 : 0;
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        *phases += QStringLiteral(" (blocks made %1, UI thread CPU %2 ms, page faults %3)")
                       .arg(built)
                       .arg(double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, 0, 'f', 0)
                       .arg(usage.ru_minflt + usage.ru_majflt);
        std::printf("painted %lld\nphases%s\n", static_cast<long long>(app.elapsedMs()), qPrintable(*phases));
        std::fflush(stdout);
        // Instruction counts of the start alone (under a profiler) end here.
        if (qEnvironmentVariableIsSet("HALVO_BENCH_EXIT_AT_FRAME")) std::_Exit(0);
        QTimer::singleShot(0, &app, [] { startup::releaseFreeHeap(); });
        auto rss = std::make_shared<double>(0);
        QTimer::singleShot(2000, &app, [rss] { *rss = rssMb(); });
        QTimer::singleShot(kTurnWindowMs, &app, [&app, rss] {
            std::printf("turns %.1f %.1f %d\nrss_mb %.1f\n", app.maxBeforeMs(), app.maxAfterMs(), app.longAfter(),
                        *rss);
            std::fflush(stdout);
            std::_Exit(0);
        });
    };
    shell.show();
    return QApplication::exec();
}

// --- the parent ------------------------------------------------------------------------------

struct ChildRun {
    double ms = -1;  // spawn to the frame
    double rss = -1;
    double maxTurnBefore = -1, maxTurnAfter = -1;
    int longTurnsAfter = -1;
    QByteArray phases;
};

QByteArray valueAfter(const QByteArray& out, const char* key) {
    const qsizetype at = out.indexOf(key);
    if (at < 0) return {};
    const qsizetype from = at + qsizetype(std::strlen(key));
    const qsizetype end = out.indexOf('\n', from);
    return end < 0 ? QByteArray() : out.mid(from, end - from).trimmed();
}

ChildRun runChild(const QString& self, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildRun run;
    QByteArray out;
    bench::readWhileRunning(p, self, args, env, 30000, [&](const QByteArray& sofar, double ms) {
        out = sofar;
        if (run.ms < 0 && (out.contains("painted ") || out.contains("first-frame"))) run.ms = ms;
        return valueAfter(out, "rss_mb ").isEmpty();
    });
    out += p.readAllStandardOutput();
    run.rss = valueAfter(out, "rss_mb ").toDouble();
    run.phases = valueAfter(out, "phases ");
    if (const QList<QByteArray> turns = valueAfter(out, "turns ").split(' '); turns.size() == 3) {
        run.maxTurnBefore = turns[0].toDouble();
        run.maxTurnAfter = turns[1].toDouble();
        run.longTurnsAfter = turns[2].toInt();
    }
    return run;
}

void BM_SignedInColdStartHome200(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir home;
    QProcessEnvironment env = bench::isolatedEnvironment(home);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));  // no keyring: secrets in memory
    // A port that was free a moment ago: the backend and its cloud socket are refused at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    // Another build of this benchmark may write the store, so two builds compare over the
    // same documents.
    const QString seeder =
        qEnvironmentVariableIsSet("HALVO_BENCH_SEEDER") ? qEnvironmentVariable("HALVO_BENCH_SEEDER") : self;
    QProcess seed;
    seed.setProcessEnvironment(env);
    seed.start(seeder, {QStringLiteral("--child-seed"), backend});
    if (!seed.waitForFinished(120000) || !seed.readAllStandardOutput().contains("seeded")) {
        state.SkipWithError("seeding failed");
        return;
    }
    const QString minimal = QStringLiteral(HALVO_EMPTY_WINDOW_BINARY);
    const QString loadBefore = bench::loadAverage();
    // One unmeasured run of each warms the file cache.
    (void)runChild(minimal, {QStringLiteral("--stay")}, env);
    (void)runChild(self, {QStringLiteral("--child-home")}, env);
    std::vector<double> homeMs, emptyMs, ratio, rss, emptyRss, before, after, longAfter;
    QByteArray phases;
    for (auto _ : state) {
        const ChildRun e = runChild(minimal, {QStringLiteral("--stay")}, env);
        const ChildRun h = runChild(self, {QStringLiteral("--child-home")}, env);
        if (e.ms < 0 || h.ms < 0 || h.longTurnsAfter < 0) {
            state.SkipWithError("a child showed no frame");
            return;
        }
        state.SetIterationTime(h.ms / 1000.0);
        homeMs.push_back(h.ms);
        emptyMs.push_back(e.ms);
        ratio.push_back(h.ms / e.ms);
        rss.push_back(h.rss);
        emptyRss.push_back(e.rss);
        before.push_back(h.maxTurnBefore);
        after.push_back(h.maxTurnAfter);
        longAfter.push_back(h.longTurnsAfter);
        phases = h.phases;
    }
    const Spread h = spreadOf(homeMs), e = spreadOf(emptyMs), r = spreadOf(ratio), m = spreadOf(rss),
                 em = spreadOf(emptyRss), b = spreadOf(before), a = spreadOf(after), l = spreadOf(longAfter);
    state.counters["home_ms"] = h.median;
    state.counters["empty_window_ms"] = e.median;
    state.counters["ratio_to_empty"] = r.median;
    state.counters["idle_rss_mb"] = m.median;
    state.counters["long_turns_after"] = l.max;
    std::printf(
        "signed-in cold start, %d cached modules, painted home (min/median/max of %zu pairs): %.0f/%.0f/%.0f ms; "
        "minimal Qt Widgets window %.0f/%.0f/%.0f ms; ratio %.2f/%.2f/%.2fx (goal <= 2.0x); load %s -> %s\n",
        kModules, homeMs.size(), h.min, h.median, h.max, e.min, e.median, e.max, r.min, r.median, r.max,
        qPrintable(loadBefore), qPrintable(bench::loadAverage()));
    std::printf(
        "  longest UI turn before the frame %.1f/%.1f/%.1f ms, in the 5 s after it %.1f/%.1f/%.1f ms; turns over "
        "16 ms then %.0f/%.0f/%.0f (goal 0)\n",
        b.min, b.median, b.max, a.min, a.median, a.max, l.min, l.median, l.max);
    std::printf("  inside the last home process, ms from its application object: %s\n", phases.constData());
    std::printf("  idle memory 2 s after the frame: %.1f/%.1f/%.1f MB (goal <= 55 MB); minimal window %.1f MB\n",
                m.min, m.median, m.max, em.median);
}
BENCHMARK(BM_SignedInColdStartHome200)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--child-seed") == 0 && argc >= 3) return seedMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--child-home") == 0) return homeMain(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
