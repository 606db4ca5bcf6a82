// The home screen under a burst of module state changes: 200 modules of 4 outputs each on
// a 1280-wide window (offscreen), then 1,000 changes, one per event-loop turn, each
// switching one output of one module. Reported: building the screen, the longest
// UI-thread turn, and the time from a new list to the repainted tile (p50, p99, max),
// against the time of the list copy alone that every change costs anyway.
#include "ListBench.h"
#include "net/vm/ModuleListModel.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace halvo;

namespace {

constexpr int kModules = 200;
constexpr int kOutputs = 4;
constexpr int kUpdates = 1000;

// Bit o of stateBits is the state of output o: 5 (binary 0101) switches outputs 0 and 2 on and
// leaves 1 and 3 off.
ModuleVM makeModule(int i, int stateBits) {
    ModuleVM vm;
    vm.mid = QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
    vm.name = QStringLiteral("Module %1").arg(i);
    vm.type = i % 3 == 0 ? ModuleType::NIVO : ModuleType::KORA;
    vm.protocolGeneration = 1;
    vm.statusFlags = StatusFlags(512 | StatusFlags::remoteAccessEnabled);
    vm.rssi = -50 - i % 40;
    vm.v = QStringLiteral("4.70+160");
    QList<ModuleDOut> outs;
    for (int o = 0; o < kOutputs; ++o) {
        ModuleDOut d;
        d.id = o;
        d.name = QStringLiteral("Output %1").arg(o + 1);
        d.state = (stateBits >> o) & 1;
        outs << d;
    }
    vm.douts = shareList(std::move(outs));
    return vm;
}

// Records when a widget was last painted.
class PaintWatch final : public QObject {
public:
    // Must be set before the filter is installed on a tile, because a paint of the target reads it
    // unchecked.
    QElapsedTimer* clock = nullptr;
    QObject* target = nullptr;
    // Reset to -1 before each change. A later paint in the same turn overwrites an earlier one, so
    // the last paint counts.
    qint64 paintedAt = -1;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == target && e->type() == QEvent::Paint) paintedAt = clock->nsecsElapsed();
        return false;
    }
};

// Nearest rank on a sorted copy, so the caller's order stays. For 1,000 values, p = 0.99 gives
// 0.99 * 999 + 0.5 = 989.51, hence index 989; p = 0.5 gives index 500. No values give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_HomeScreenBurst(benchmark::State& state) {
    ThemeManager::instance().ensureInstalled();
    for (auto _ : state) {
        auto source = std::make_shared<bench::FixedListSource>();
        std::vector<ModuleVM> modules;
        // The current output bits of each module, kept across changes so that each one builds on
        // the last.
        std::vector<int> bits(kModules, 0);
        for (int i = 0; i < kModules; ++i) modules.push_back(makeModule(i, 0));
        // The model gets a copy of its own; the later edits to modules reach it only through
        // publish().
        source->list = std::make_shared<const std::vector<ModuleVM>>(modules);
        ModuleListModel model(source);
        StaticHomeLinks links;
        links.setBackend(WSReconnectStatus::connected);
        for (int i = 0; i < kModules; i += 2)
            links.setDirect(modules[size_t(i)].mid, PhoneDirectConnectionState::connected);

        // Starts after the test data, the model and the links are made, so build_ms covers the
        // view, the window, the wait for the list and one more turn.
        QElapsedTimer clock;
        clock.start();
        QWidget window;
        window.resize(1280, 900);
        HomeViewDeps deps;
        // The view only borrows the model and the links. Both are declared before the window, so
        // they outlive the view inside it.
        deps.modules = &model;
        deps.links = &links;
        deps.moduleSectionRedesign = [] { return true; };
        auto* home = createHomeView(deps, &window);
        // The window has no layout, so the view has to be given its size by hand.
        home->resize(window.size());
        window.show();
        while (!model.isLoaded()) QApplication::processEvents();
        QApplication::processEvents();
        const double buildMs = double(clock.nsecsElapsed()) / 1e6;

        // A fixed seed gives the same sequence of modules and outputs in each run, which keeps
        // runs comparable.
        QRandomGenerator rng(42);
        PaintWatch watch;
        watch.clock = &clock;
        std::vector<double> toRepaint, turns, copies, applies, events;
        int unpainted = 0;
        for (int n = 0; n < kUpdates; ++n) {
            // Changes land in the visible part of the page so their repaint can be timed.
            const int i = int(rng.bounded(8));
            const int o = int(rng.bounded(kOutputs));
            // Flipping the bit makes each change a real one: output 2 takes the bits from 0 to 4,
            // and a second hit takes them back to 0. The tile thus always has a new state to show.
            bits[size_t(i)] ^= 1 << o;
            // Every change is timed from here, before the new list is made, so both the turn and
            // the repaint time include the copy.
            const qint64 t0 = clock.nsecsElapsed();
            modules[size_t(i)] = makeModule(i, bits[size_t(i)]);
            auto list = std::make_shared<const std::vector<ModuleVM>>(modules);
            copies.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
            // Looked up by object name, such as out-M0003-2, before the list is published. The
            // search counts towards the turn and the repaint, but not towards the copy, apply or
            // events figures.
            auto* tile =
                home->findChild<RedesignedOutputTile*>(QStringLiteral("out-%1-%2").arg(modules[size_t(i)].mid).arg(o));
            watch.target = tile;
            watch.paintedAt = -1;
            if (tile) tile->installEventFilter(&watch);
            const qint64 tp = clock.nsecsElapsed();
            // Times the model and its direct listeners taking the list; work they post for later
            // falls into the events figure.
            model.publish(model.nextSequence(), std::move(list));
            const qint64 ta = clock.nsecsElapsed();
            // One pass only: a tile not painted by the end of it counts as unpainted, as does a
            // tile that was not found.
            QApplication::processEvents();
            const qint64 t1 = clock.nsecsElapsed();
            turns.push_back(double(t1 - t0) / 1e6);
            applies.push_back(double(ta - tp) / 1e6);
            events.push_back(double(t1 - ta) / 1e6);
            // Removed each time, so the watch sits on one tile at most and no filters pile up over
            // the 1,000 changes.
            if (tile) tile->removeEventFilter(&watch);
            if (watch.paintedAt < 0) ++unpainted;
            else toRepaint.push_back(double(watch.paintedAt - t0) / 1e6);
        }
        state.counters["build_ms"] = buildMs;
        state.counters["turn_max_ms"] = *std::max_element(turns.begin(), turns.end());
        state.counters["turn_p99_ms"] = percentile(turns, 0.99);
        state.counters["repaint_p50_ms"] = percentile(toRepaint, 0.5);
        state.counters["repaint_p99_ms"] = percentile(toRepaint, 0.99);
        // Taking the highest of an empty range would read past its end, so no repaints at all give
        // 0. The turn figures need no such guard, as each change adds one.
        state.counters["repaint_max_ms"] =
            toRepaint.empty() ? 0 : *std::max_element(toRepaint.begin(), toRepaint.end());
        state.counters["list_copy_p50_ms"] = percentile(copies, 0.5);
        // Where the time of a turn goes: taking the new list (blocks updated) and the events
        // that follow in the same turn (layout, paint, animations).
        state.counters["apply_max_ms"] = *std::max_element(applies.begin(), applies.end());
        state.counters["apply_p99_ms"] = percentile(applies, 0.99);
        state.counters["events_max_ms"] = *std::max_element(events.begin(), events.end());
        state.counters["events_p99_ms"] = percentile(events, 0.99);
        // Tells how many changes the repaint figures leave out; they describe only the tiles that
        // did paint.
        state.counters["unpainted"] = unpainted;
        std::printf(
            "home screen: %d modules built in %.1f ms; %d changes: longest turn %.2f ms (p99 %.2f), "
            "change to repaint p50 %.2f / p99 %.2f / max %.2f ms, list copy p50 %.3f ms, %d not repainted\n",
            kModules, buildMs, kUpdates, state.counters["turn_max_ms"].value, state.counters["turn_p99_ms"].value,
            state.counters["repaint_p50_ms"].value, state.counters["repaint_p99_ms"].value,
            state.counters["repaint_max_ms"].value, state.counters["list_copy_p50_ms"].value, unpainted);
        std::printf("  apply max %.2f / p99 %.2f ms; events max %.2f / p99 %.2f ms\n",
                    state.counters["apply_max_ms"].value, state.counters["apply_p99_ms"].value,
                    state.counters["events_max_ms"].value, state.counters["events_p99_ms"].value);
    }
}

}  // namespace

// Runs the burst once; the spread comes from the 1,000 changes inside it, not from repeated
// iterations.
BENCHMARK(BM_HomeScreenBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return halvo::bench::benchMain(argc, argv); }
