// Signed-out start: time from process start to the first frame of the client's start-up shell,
// against a minimal Qt Widgets executable that shows an empty window (bench_empty_window:
// linked to Qt Widgets only, same compiler and build type), in alternating pairs. Reported:
// min/median/max of both and of the pairs' ratios (goal <= 1.2x), the frame that completes
// the progress view, the machine's load, and for reference the client's own executable
// showing an empty window (HALVO_BENCH_EMPTY_WINDOW: what the executable itself costs before
// any screen; the client's module, with the network, keyring, ICU and OpenSSL libraries,
// loads behind the first frame and counts in the progress view's time). Each process prints
// "first-frame" as its first painted frame has been flushed, marked alike on both sides
// (ui/shell/PaintedFrameMark.h: a first update request before the window is exposed paints
// nothing); the client goes on to its whole progress view and prints "progress-shown", and
// exits. The times run from the spawn to those lines.
#include "BenchKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using halvo::bench::Spread;
using halvo::bench::spreadOf;

QProcessEnvironment benchEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = halvo::bench::isolatedEnvironment(home);
    env.insert(QStringLiteral("HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Milliseconds from the spawn to each of the given lines of output, in that order; none for
// a line that never came.
std::vector<std::optional<double>> msToLines(const QString& program, const QStringList& args,
                                             const QProcessEnvironment& env, const QList<QByteArray>& lines) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    std::vector<std::optional<double>> at(size_t(lines.size()));
    qsizetype next = 0;
    halvo::bench::readWhileRunning(p, program, args, env, 20000, [&](const QByteArray& out, double ms) {
        while (next < lines.size() && out.contains(lines[next])) at[size_t(next++)] = ms;
        return next < lines.size();
    });
    return at;
}

std::optional<double> firstFrameMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    return msToLines(program, args, env, {QByteArrayLiteral("first-frame")}).front();
}

void BM_SignedOutFirstFrame(benchmark::State& state) {
    QTemporaryDir home;  // keeps the run's boxes and secret store out of the real home
    const QProcessEnvironment env = benchEnvironment(home);
    QProcessEnvironment emptyEnv = env;
    emptyEnv.insert(QStringLiteral("HALVO_BENCH_EMPTY_WINDOW"), QStringLiteral("1"));
    // HALVO_BENCH_CLIENT: another build's executable (with its modules beside it), to compare.
    const QString client = qEnvironmentVariableIsSet("HALVO_BENCH_CLIENT") ? qEnvironmentVariable("HALVO_BENCH_CLIENT")
                                                                          : QStringLiteral(HALVO_BINARY);
    const QString minimal = QStringLiteral(HALVO_EMPTY_WINDOW_BINARY);
    // The client prints "first-frame" at its first frame and "progress-shown" at the frame
    // that completes its progress view (its texts included).
    const QList<QByteArray> appLines{QByteArrayLiteral("first-frame"), QByteArrayLiteral("progress-shown")};
    const QString loadBefore = halvo::bench::loadAverage();
    // One unmeasured run of each warms the file cache.
    (void)firstFrameMs(minimal, {}, env);
    (void)msToLines(client, {}, env, appLines);
    (void)firstFrameMs(client, {}, emptyEnv);
    std::vector<double> app, whole, base, ratio, clientEmpty;
    for (auto _ : state) {
        const std::optional<double> b = firstFrameMs(minimal, {}, env);
        const std::vector<std::optional<double>> marks = msToLines(client, {}, env, appLines);
        const std::optional<double> e = firstFrameMs(client, {}, emptyEnv);
        if (!marks[0] || !marks[1] || !b || !e) {
            state.SkipWithError("a process showed no first frame");
            break;
        }
        state.SetIterationTime(*marks[0] / 1000.0);
        app.push_back(*marks[0]);
        whole.push_back(*marks[1]);
        base.push_back(*b);
        ratio.push_back(*marks[0] / *b);
        clientEmpty.push_back(*e);
    }
    if (app.empty()) return;
    const Spread a = spreadOf(app), w = spreadOf(whole), b = spreadOf(base), r = spreadOf(ratio),
                 e = spreadOf(clientEmpty);
    state.counters["first_frame_ms"] = a.median;
    state.counters["minimal_window_ms"] = b.median;
    state.counters["ratio"] = r.median;
    std::printf(
        "signed-out first frame (min/median/max of %zu pairs): %.1f/%.1f/%.1f ms; minimal Qt Widgets window "
        "%.1f/%.1f/%.1f ms; ratio %.2f/%.2f/%.2fx (goal <= 1.2x)\n",
        app.size(), a.min, a.median, a.max, b.min, b.median, b.max, r.min, r.median, r.max);
    std::printf("  progress view complete %.1f/%.1f/%.1f ms; the client's own executable with an empty window "
                "%.1f/%.1f/%.1f ms; load %s -> %s\n",
                w.min, w.median, w.max, e.min, e.median, e.max, qPrintable(loadBefore),
                qPrintable(halvo::bench::loadAverage()));
}
BENCHMARK(BM_SignedOutFirstFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
