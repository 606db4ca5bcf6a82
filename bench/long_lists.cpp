// Lists a module sends at 100,000 items: the schedules page of a module with 100,000
// schedules, and the if-then rules page of one with 100,000 rules (a module holds at most 100:
// the page shows those and says the rest are left out) (a window of 900 x 800, offscreen).
// Opening the page on a module that has them (page made to the first painted card), and the
// list arriving on an open page (the new module list to the first painted card); the longest
// UI turn in each, and how many cards were made. Five runs; min / median / max.
#include "ListBench.h"
#include "net/vm/ModuleListModel.h"
#include "ui/nav/ScreenContext.h"
#include "ui/rules/IFTTHomeV.h"
#include "ui/rules/RuleCard.h"
#include "ui/schedule/ScheduleCard.h"
#include "ui/schedule/SchedHomeV.h"
#include "ui/theme/ThemeManager.h"


using namespace halvo;
using namespace halvo::bench;

namespace {

constexpr int kItems = 100000;
constexpr int kRuns = 5;

ModuleVM module(int schedules, int rules = 0) {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.name = QStringLiteral("Garden");
    m.type = ModuleType::KORA;
    m.protocolGeneration = 1;
    m.localStatus = WSReconnectStatus::connected;
    QList<ScheduleM> list;
    list.reserve(schedules);
    for (int i = 1; i <= schedules; ++i)
        list << ScheduleM::fromMap(Json{{"i", i},
                                        {"n", "Schedule " + std::to_string(i)},
                                        {"e", i % 2 == 0},
                                        {"wd", 127},
                                        {"ss", Json::array({360 + i % 600})},
                                        {"t", 1},
                                        {"zones", Json::array({Json{{"sid", 0}, {"dur", 600}, {"del", 0}}})}});
    m.scheds = shareList(std::move(list));
    QList<IFTTM> ruleList;
    ruleList.reserve(rules);
    for (int i = 1; i <= rules; ++i)
        ruleList << IFTTM::fromMap(Json{{"i", i},
                                        {"n", "Rule " + std::to_string(i)},
                                        {"e", i % 2},
                                        {"ifs", Json::array({Json::array({Json{{"t", 40}, {"v", i % 2}}})})},
                                        {"thens", Json::array({Json{{"t", 20}, {"del", 5}}})}});
    m.ifts = shareList(std::move(ruleList));
    QList<ModuleDOut> outs;
    for (int o = 0; o < 3; ++o) {
        ModuleDOut d;
        d.id = o;
        outs << d;
    }
    m.douts = shareList(std::move(outs));
    return m;
}

ModuleVMList listOf(const ModuleVM& m) { return std::make_shared<const std::vector<ModuleVM>>(std::vector<ModuleVM>{m}); }

// One page over a module whose list grows from nothing (or is there from the start).
template <typename Page, typename Card>
void measureLongList(benchmark::State& state, const char* what, const QString& firstCard, const ModuleVM& fullModule) {
    ThemeManager::instance().ensureInstalled();
    const ModuleVMList empty = listOf(module(0));
    const ModuleVMList full = listOf(fullModule);
    for (auto _ : state) {
        std::vector<double> openPaint, openTurn, arrivePaint, arriveTurn, made;
        for (int run = 0; run < kRuns; ++run) {
            for (const bool arriving : {false, true}) {
                auto source = std::make_shared<FixedListSource>();
                source->list = arriving ? empty : full;
                ModuleListModel model(source);
                QCoro::waitFor(model.refresh());
                ScreenContext ctx;
                ctx.modules = &model;
                QElapsedTimer clock;
                clock.start();
                PageWindow window({900, 800});
                FirstPaint paint(firstCard);
                paint.clock = &clock;
                qint64 at = clock.nsecsElapsed();
                auto* page = window.show(new Page(ctx, ScreenArgs::module(QStringLiteral("M1"))));
                double first = double(clock.nsecsElapsed() - at) / 1e6;
                if (arriving) {
                    for (int i = 0; i < 20; ++i) QApplication::processEvents();
                    at = clock.nsecsElapsed();
                    model.publish(model.nextSequence(), full);
                    first = double(clock.nsecsElapsed() - at) / 1e6;
                }
                TurnRun r = runTurns(clock, paint, [at] { return at; });
                r.longestTurnMs = std::max(r.longestTurnMs, first);
                (arriving ? arrivePaint : openPaint).push_back(r.toFirstPaintMs);
                (arriving ? arriveTurn : openTurn).push_back(r.longestTurnMs);
                made.push_back(double(page->template findChildren<Card*>().size()));
            }
        }
        std::printf("%s, %d items (%d runs):\n", what, kItems, kRuns);
        printSpread("open: made to first painted card", openPaint);
        printSpread("open: longest UI turn", openTurn);
        printSpread("list arrives: to first painted card", arrivePaint);
        printSpread("list arrives: longest UI turn", arriveTurn);
        const Spread m = spreadOf(made);
        std::printf("  %-34s min %8.0f  median %8.0f  max %8.0f\n", "cards made", m.min, m.median, m.max);
        state.counters["open_paint_ms"] = spreadOf(openPaint).median;
        state.counters["arrive_turn_ms"] = spreadOf(arriveTurn).median;
    }
}

void BM_LongScheduleList(benchmark::State& state) {
    measureLongList<SchedHomeV, ScheduleCard>(state, "schedules page", QStringLiteral("schedulesPage.card.M1:1"),
                                              module(kItems));
}

void BM_LongRuleList(benchmark::State& state) {
    measureLongList<IFTTHomeV, RuleCard>(state, "if-then rules page", QStringLiteral("rulesPage.card.M1:1"),
                                         module(0, kItems));
}

}  // namespace

BENCHMARK(BM_LongScheduleList)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongRuleList)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return halvo::bench::benchMain(argc, argv); }
