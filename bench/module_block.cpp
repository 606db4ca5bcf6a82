// One module block of the home list, as a signed-in cold start makes it: the blocks of
// simulated modules (security system, three sensors, four outputs) read from a store
// through the module list, each made inside a shown list, laid out at a one-column and a
// two-column width, and painted once. Reported per block: the time to make it, to lay it
// out and to paint it (medians over the blocks made), against painting a plain label of
// the module's name in the same run.
//
// For instruction counts: `valgrind --tool=callgrind --toggle-collect='*makeMeasuredBlock*'
// bench_module_block --benchmark_filter=CallgrindClassic` counts the making, layout and paint of
// the blocks alone.
#include "BenchKit.h"
#include "net/vm/HomeModuleListService.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "ui/kit/HomeLinks.h"
#include "ui/home/ModuleSectionV.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace halvo;

namespace {

constexpr int kSeeded = 8;

class NoHubLinks final : public IHubLinkView {
public:
    QList<WsListEntry> deviceEntries() const override { return {}; }
    QList<HubLocalClient> localClients() const override { return {}; }
};

struct BlockFixture {
    QTemporaryDir dir;
    std::vector<ModuleVM> modules;
    StaticHomeLinks links;
    QWidget window;
    QWidget* list = nullptr;

    explicit BlockFixture(bool reachable) {
        std::shared_ptr<DocumentDb> db = DocumentDb::open(dir.filePath(QStringLiteral("database.db")));
        bench::seedModules(db, kSeeded);
        HomeModuleListService service(std::make_shared<ConfigDao>(db), std::make_shared<StateDao>(db),
                                      std::make_shared<DataDao>(db), std::make_shared<NoHubLinks>());
        modules = service.build();
        // A cold start paints before the cloud answers: the blocks are unreachable then.
        links.setBackend(reachable ? WSReconnectStatus::connected : WSReconnectStatus::connecting);
        window.resize(1024, 720);
        list = new QWidget(&window);
        list->setGeometry(0, 0, 1024, 4000);
        window.show();
        QApplication::processEvents();
    }

    bool redesign = false;

    ModuleSectionDeps deps() {
        ModuleSectionDeps d;
        d.links = &links;
        d.redesign = redesign;
        d.deferred = true;
        return d;
    }
};

struct BlockTimes {
    double make = 0, layout = 0, paint = 0;
};

// Makes one block the way the list does (a deferred stand-in, then its content once near
// the view), places it at the width, and paints it.
[[gnu::noinline]] BlockTimes makeMeasuredBlock(BlockFixture& f, const ModuleVM& vm, int width, QPixmap& canvas,
                                               ModuleSectionV*& made) {
    BlockTimes t;
    QElapsedTimer clock;
    clock.start();
    auto* block = new ModuleSectionV(vm, f.deps(), f.list);
    block->prepareWidth(width);
    block->setGeometry(0, 0, width, block->sizeHint().height());
    block->show();
    block->build();
    t.make = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const int h = block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
    block->setGeometry(0, 0, width, h);
    block->layout()->activate();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    t.layout = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    canvas.fill(Qt::transparent);
    block->render(&canvas);
    t.paint = double(clock.nsecsElapsed()) / 1e6;
    made = block;
    return t;
}

BlockTimes measureBlock(BlockFixture& f, const ModuleVM& vm, int width, QPixmap& canvas) {
    ModuleSectionV* block = nullptr;
    const BlockTimes t = makeMeasuredBlock(f, vm, width, canvas, block);
    delete block;  // not part of the count
    return t;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void runBlocks(benchmark::State& state, bool reachable, bool redesign) {
    ThemeManager::instance().ensureInstalled();
    BlockFixture f(reachable);
    f.redesign = redesign;
    if (f.modules.size() != size_t(kSeeded)) {
        state.SkipWithError("the store did not give every module");
        return;
    }
    QPixmap canvas(1024, 1400);
    // One unmeasured block warms the caches every later block shares (fonts, glyphs).
    (void)measureBlock(f, f.modules.front(), 496, canvas);
    std::vector<double> make, layout, paint, label;
    for (auto _ : state) {
        for (int width : {496, 1000}) {
            for (const ModuleVM& vm : f.modules) {
                const BlockTimes t = measureBlock(f, vm, width, canvas);
                make.push_back(t.make);
                layout.push_back(t.layout);
                paint.push_back(t.paint);
                state.SetIterationTime((t.make + t.layout + t.paint) / 1e3);
            }
        }
        // Baseline: a label of the module's name made, laid out and painted.
        for (const ModuleVM& vm : f.modules) {
            QElapsedTimer clock;
            clock.start();
            auto* l = new QLabel(vm.name.value_or(vm.mid), f.list);
            l->adjustSize();
            l->show();
            l->render(&canvas);
            delete l;
            label.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    const double total = median(make) + median(layout) + median(paint);
    state.counters["make_ms"] = median(make);
    state.counters["layout_ms"] = median(layout);
    state.counters["paint_ms"] = median(paint);
    state.counters["block_ms"] = total;
    state.counters["vs_label"] = total / std::max(median(label), 1e-6);
    std::printf(
        "module block (%s, %s): make %.2f ms, layout %.2f ms, paint %.2f ms per block (medians of %zu); "
        "a label %.3f ms, block/label %.0fx\n",
        redesign ? "redesigned" : "classic", reachable ? "reachable" : "unreachable", median(make), median(layout),
        median(paint), make.size(), median(label), total / std::max(median(label), 1e-6));
}

// The classic layout is the one a new user has; a cold start paints before any link is up.
void BM_ModuleBlockClassicUnreachable(benchmark::State& state) { runBlocks(state, false, false); }
void BM_ModuleBlockClassicReachable(benchmark::State& state) { runBlocks(state, true, false); }
void BM_ModuleBlockRedesignedUnreachable(benchmark::State& state) { runBlocks(state, false, true); }
void BM_ModuleBlockRedesignedReachable(benchmark::State& state) { runBlocks(state, true, true); }
BENCHMARK(BM_ModuleBlockClassicUnreachable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleBlockClassicReachable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleBlockRedesignedUnreachable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleBlockRedesignedReachable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One pass over the blocks of each layout, for callgrind.
void BM_CallgrindClassic(benchmark::State& state) { runBlocks(state, false, false); }
void BM_CallgrindRedesigned(benchmark::State& state) { runBlocks(state, false, true); }
BENCHMARK(BM_CallgrindClassic)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallgrindRedesigned)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
