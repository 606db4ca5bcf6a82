// Time from process start to the first frame: the client's start-up shell against an empty
// Qt window measured in the same run, alternating. The baseline that counts is the client's
// own executable showing an empty window (HALVO_BENCH_EMPTY_WINDOW: same build, same
// libraries loaded). Reported beside it: the same executable's window with one line of text
// (what the first text costs any window) and a plain window from this small executable
// (what loading the client's libraries costs). Each process prints "first-frame" right
// after its first paint and exits; the time runs from the spawn to that line.
#include "ui/shell/HalvoApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr const char* kEmptyWindowArg = "--empty-window";

// The baseline: a plain top-level window of the client's size, shown and painted once.
int runEmptyWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("HALVO"));
    window.resize(1024, 720);
    halvo::ui::onFirstFrame(&window, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}

QProcessEnvironment benchEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Milliseconds from the spawn to "first-frame", or none when it never came.
std::optional<double> firstFrameMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    bool seen = false;
    QByteArray out;
    while (!seen && p.waitForReadyRead(20000)) {
        out += p.readAllStandardOutput();
        seen = out.contains("first-frame");
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(10000);
    if (!seen) return std::nullopt;
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    QTemporaryDir home;  // keeps the run's boxes and secret store out of the real home
    const QProcessEnvironment env = benchEnvironment(home);
    QProcessEnvironment emptyEnv = env;
    emptyEnv.insert(QStringLiteral("HALVO_BENCH_EMPTY_WINDOW"), QStringLiteral("1"));
    QProcessEnvironment textEnv = env;
    textEnv.insert(QStringLiteral("HALVO_BENCH_EMPTY_WINDOW"), QStringLiteral("text"));
    const QString client = QStringLiteral(HALVO_BINARY);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList plainArgs{QString::fromLatin1(kEmptyWindowArg)};
    // One unmeasured run of each warms the file cache.
    (void)firstFrameMs(client, {}, emptyEnv);
    (void)firstFrameMs(client, {}, env);
    (void)firstFrameMs(client, {}, textEnv);
    (void)firstFrameMs(self, plainArgs, env);
    std::vector<double> app, empty, text, plain;
    for (auto _ : state) {
        const std::optional<double> e = firstFrameMs(client, {}, emptyEnv);
        const std::optional<double> a = firstFrameMs(client, {}, env);
        const std::optional<double> t = firstFrameMs(client, {}, textEnv);
        const std::optional<double> p = firstFrameMs(self, plainArgs, env);
        if (!a || !e || !t || !p) {
            state.SkipWithError("a process showed no first frame");
            break;
        }
        state.SetIterationTime(*a / 1000.0);
        app.push_back(*a);
        empty.push_back(*e);
        text.push_back(*t);
        plain.push_back(*p);
    }
    if (!app.empty()) {
        state.counters["first_frame_ms"] = median(app);
        state.counters["empty_window_ms"] = median(empty);
        state.counters["ratio"] = median(app) / median(empty);
        // The first line of text costs a window its font set-up; the shell cannot skip it.
        state.counters["text_window_ms"] = median(text);
        state.counters["ratio_to_text"] = median(app) / median(text);
        state.counters["plain_window_ms"] = median(plain);
        state.counters["ratio_to_plain"] = median(app) / median(plain);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kEmptyWindowArg) == 0) return runEmptyWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
