// halvo-fuzz: the project's fuzz loops in one program. See README.md beside it.
//
//   halvo-fuzz <target|all> [--seconds N] [--runs N] [--seed N] [FILE...]
//
// Without files it mutates the target's seeds until the time or run budget is spent; with
// files it runs each file once (to replay an input that failed). A failing input is
// written to halvo-fuzz-<target>-failed.bin in the current folder before the program ends.
#include "FuzzKit.h"
#include "core/log/LogA.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdio>

// Weak, so the program also links without a sanitizer runtime; the address is then null, which
// main tests before calling.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// Global because neither a signal handler nor the sanitizer callback can be handed the input. Both
// values must be set before a target runs.
QByteArray g_current;
QString g_target;

void saveCurrent() {
    QFile f(QStringLiteral("halvo-fuzz-%1-failed.bin").arg(g_target));
    if (f.open(QIODevice::WriteOnly)) f.write(g_current);
    std::fprintf(stderr, "fuzz: the failing input is in %s\n", qPrintable(f.fileName()));
}

// The default action goes back first, so the raise ends the process by the same signal instead of
// entering here again, and the caller still sees a crash.
void onSignal(int sig) {
    saveCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

int usage() {
    std::fprintf(stderr, "usage: halvo-fuzz <target|all> [--seconds N] [--runs N] [--seed N] [FILE...]\ntargets:\n");
    for (const auto& t : halvo::fuzz::targets())
        std::fprintf(stderr, "  %-8s %s\n", qPrintable(t.name), qPrintable(t.about));
    return 2;
}

// Returns 0 when the work is finished and 2 when it could not start or a file could not be read; a
// failed check ends the process and never returns. With files given, the budgets and the seed play
// no part.
int runTarget(const halvo::fuzz::Target& t, double seconds, qint64 maxRuns, quint32 seed, const QStringList& files) {
    g_target = t.name;
    if (!files.isEmpty()) {
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", qPrintable(path));
                return 2;
            }
            // Stored before the run, so a crash inside it saves this input and not the previous
            // one.
            g_current = f.readAll();
            const bool accepted = t.run(g_current);
            std::printf("%s: %s %s\n", qPrintable(t.name), qPrintable(path), accepted ? "accepted" : "refused");
        }
        return 0;
    }
    const QList<QByteArray> seeds = t.seeds();
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "fuzz: %s has no seeds\n", qPrintable(t.name));
        return 2;
    }
    // A fresh generator for each target, so a target repeats its sequence from the printed seed
    // even when it is run alone.
    QRandomGenerator rng(seed);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 runs = 0;
    qint64 accepted = 0;
    qint64 nextReport = 10000;
    // The seeds themselves first, then mutations of seeds and of inputs the target took.
    QList<QByteArray> pool = seeds;
    // A budget of zero or less sets no limit; with both set, the first one spent stops the loop.
    // Time is looked at only between runs, so a slow input can overrun it.
    while ((maxRuns <= 0 || runs < maxRuns) && (seconds <= 0 || elapsed.elapsed() < qint64(seconds * 1000))) {
        if (runs < seeds.size()) {
            g_current = seeds[int(runs)];
        } else {
            const QByteArray& base = pool[rng.bounded(int(pool.size()))];
            g_current = t.mutate ? t.mutate(base, rng) : halvo::fuzz::mutateJsonText(base, rng);
        }
        const bool ok = t.run(g_current);
        // Once the pool holds 512 inputs, one accepted input in eight overwrites a slot behind the
        // seeds. With 13 seeds that is slot 13 to 511, so the original seeds stay available.
        if (ok) {
            ++accepted;
            // Accepted inputs seed further mutations; the pool stays small.
            if (pool.size() < 512) pool.append(g_current);
            else if (rng.bounded(8) == 0) pool[seeds.size() + rng.bounded(int(pool.size() - seeds.size()))] = g_current;
        }
        ++runs;
        // Reports come at 10000, 20000, 40000 runs and so on, which keeps the output of a long run
        // short.
        if (runs >= nextReport) {
            std::printf("%s: %lld runs, %lld accepted, %.0f s\n", qPrintable(t.name), runs, accepted,
                        elapsed.elapsed() / 1000.0);
            std::fflush(stdout);
            nextReport *= 2;
        }
    }
    std::printf("%s: done, %lld runs, %lld accepted, %.1f s, seed %u, no failure\n", qPrintable(t.name), runs,
                accepted, elapsed.elapsed() / 1000.0, seed);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // Points Qt's standard folders at test locations, so code that stores files there leaves the
    // user's own alone.
    QStandardPaths::setTestModeEnabled(true);
    halvo::LogA::setPrintEnabled(false);
    // A sanitizer report may end the process without any of the signals below, so it needs its own
    // way to save the input.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(saveCurrent);
    std::signal(SIGSEGV, onSignal);
    // A failed FUZZ_CHECK arrives here, as does an exception nobody catches.
    std::signal(SIGABRT, onSignal);
    std::signal(SIGFPE, onSignal);

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString which = args.takeFirst();
    double seconds = 0;
    qint64 runs = 0;
    quint32 seed = QRandomGenerator::system()->generate();
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        // An option that comes last without its value fails these tests and falls through to the
        // usage text.
        if (a == QLatin1String("--seconds") && !args.isEmpty()) seconds = args.takeFirst().toDouble();
        else if (a == QLatin1String("--runs") && !args.isEmpty()) runs = args.takeFirst().toLongLong();
        else if (a == QLatin1String("--seed") && !args.isEmpty()) seed = args.takeFirst().toUInt();
        else if (a.startsWith(QLatin1String("--"))) return usage();
        else files << a;
    }
    // Without this default the loop in runTarget would have no limit and never end.
    if (seconds <= 0 && runs <= 0 && files.isEmpty()) seconds = 60;
    int status = 0;
    bool found = false;
    // Each matching target gets the full budget: with "all" and --seconds 10, three targets take
    // about 30 seconds.
    for (const auto& t : halvo::fuzz::targets()) {
        if (which != QLatin1String("all") && which != t.name) continue;
        found = true;
        // Keeps the worst status, so a target that could not start shows in the exit code while
        // the others still run.
        status = std::max(status, runTarget(t, seconds, runs, seed, files));
    }
    return found ? status : usage();
}
