// Time from process start to the first frame: the client's start-up shell against an empty
// Qt window measured in the same run, alternating. The baseline that counts is the client's
// own executable showing an empty window (HALVO_BENCH_EMPTY_WINDOW: same build, same
// libraries loaded). Reported beside it: the same executable's window with one line of text
// (what the first text costs any window) and a plain window from this small executable
// (what loading the client's libraries costs). Each process prints "first-frame" right
// after its first paint (the client goes on to its whole progress view and prints
// "progress-shown") and exits; the times run from the spawn to those lines.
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

// Milliseconds from the spawn to each of the given lines of output, in that order; none for
// a line that never came.
std::vector<std::optional<double>> msToLines(const QString& program, const QStringList& args,
                                             const QProcessEnvironment& env, const QList<QByteArray>& lines) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    std::vector<std::optional<double>> at(size_t(lines.size()));
    QByteArray out;
    qsizetype next = 0;
    while (next < lines.size() && p.waitForReadyRead(20000)) {
        out += p.readAllStandardOutput();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        while (next < lines.size() && out.contains(lines[next])) at[size_t(next++)] = ms;
    }
    p.waitForFinished(10000);
    return at;
}

std::optional<double> firstFrameMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    return msToLines(program, args, env, {QByteArrayLiteral("first-frame")}).front();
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
    // The client prints "first-frame" at its first frame and "progress-shown" at the frame
    // that completes its progress view (its texts included).
    const QList<QByteArray> appLines{QByteArrayLiteral("first-frame"), QByteArrayLiteral("progress-shown")};
    // One unmeasured run of each warms the file cache.
    (void)firstFrameMs(client, {}, emptyEnv);
    (void)msToLines(client, {}, env, appLines);
    (void)firstFrameMs(client, {}, textEnv);
    (void)firstFrameMs(self, plainArgs, env);
    std::vector<double> app, whole, empty, text, plain;
    for (auto _ : state) {
        const std::optional<double> e = firstFrameMs(client, {}, emptyEnv);
        const std::vector<std::optional<double>> marks = msToLines(client, {}, env, appLines);
        const std::optional<double>& a = marks[0];
        const std::optional<double>& full = marks[1];
        const std::optional<double> t = firstFrameMs(client, {}, textEnv);
        const std::optional<double> p = firstFrameMs(self, plainArgs, env);
        if (!a || !full || !e || !t || !p) {
            state.SkipWithError("a process showed no first frame");
            break;
        }
        state.SetIterationTime(*a / 1000.0);
        app.push_back(*a);
        whole.push_back(*full);
        empty.push_back(*e);
        text.push_back(*t);
        plain.push_back(*p);
    }
    if (!app.empty()) {
        state.counters["first_frame_ms"] = median(app);
        state.counters["empty_window_ms"] = median(empty);
        state.counters["ratio"] = median(app) / median(empty);
        // The first line of text costs a window its font set-up: the shell's first frame
        // leaves its texts to the next one. The whole view compares with a window that has
        // one line of text.
        state.counters["text_window_ms"] = median(text);
        state.counters["ratio_to_text"] = median(app) / median(text);
        state.counters["whole_view_ms"] = median(whole);
        state.counters["whole_view_ratio_to_text"] = median(whole) / median(text);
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
