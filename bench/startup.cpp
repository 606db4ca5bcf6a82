// Time from process start to the start-up shell's first frame: spawns the client with
// HALVO_EXIT_AFTER_FIRST_FRAME set (it prints "first-frame" right after its first paint and
// exits) and measures from the spawn to that line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
void BM_StartupToFirstFrame(benchmark::State& state) {
    QTemporaryDir home;  // keeps the run's boxes and secret store out of the real home
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    double totalMs = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(HALVO_BINARY), {});
        bool seen = false;
        while (!seen && p.waitForReadyRead(20000)) seen = p.readAllStandardOutput().contains("first-frame");
        const double ms = double(t.nsecsElapsed()) / 1e6;
        p.waitForFinished(10000);
        if (!seen) {
            state.SkipWithError("the client showed no first frame");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    if (state.iterations() > 0) state.counters["first_frame_ms"] = totalMs / double(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
