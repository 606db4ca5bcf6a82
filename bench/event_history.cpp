// The event history of one module with 1,000 and 10,000 events (a window of 900 x 800,
// offscreen): from the backend's reply to the first painted event row, the longest UI turn
// from the reply until the page is idle, and the resident memory the open page added
// (the reply itself included). Seven runs each; min / median / max.
#include "BenchKit.h"
#include "ListBench.h"
#include "ui/nav/ScreenContext.h"
#include "ui/notify/EventsV.h"
#include "ui/theme/ThemeManager.h"

#include <QDateTime>
#include <QTimer>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::bench;

namespace {

constexpr int kRuns = 7;

// A history as the backend sends it: outputs switched, schedules run, the module going on
// and off line, the alarm; one event a minute, every third by a named user.
Json history(int n) {
    static const char* const kTypes[] = {"DO_CHG", "DO_CHG", "DI_CHG", "SCH_RUN", "ESP_ONL", "SS_ARM", "OBJ_CHG"};
    Json items = Json::array();
    const qint64 newest = QDateTime(QDate(2024, 1, 10), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < n; ++i) {
        Json e = Json::object();
        e["type"] = kTypes[i % 7];
        e["v1"] = i % 4;
        e["v2"] = i % 2;
        e["ts_server"] = newest - qint64(i) * 60000;
        e["msg2"] = "Garden lights";
        if (i % 3 == 0) {
            e["a"] = "app";
            e["p"] = "android";
            e["r"] = "remote";
            e["an"] = "Sam";
        }
        items.push_back(std::move(e));
    }
    Json reply = Json::object();
    reply["params"]["items"] = std::move(items);
    return reply;
}

struct Figures {
    std::vector<double> toPaint, turn, rss;
};

void measure(int events, Figures& f) {
    const Json prepared = history(events);
    for (int run = 0; run < kRuns; ++run) {
        Json reply = prepared;
        QElapsedTimer clock;
        clock.start();
        const double rssBefore = rssMb();
        qint64 replyAt = -1;
        QTimer arrive;
        arrive.setSingleShot(true);
        arrive.setInterval(0);
        auto fetch = [&](QString) -> QCoro::Task<Json> {
            co_await qCoro(&arrive, &QTimer::timeout);
            replyAt = clock.nsecsElapsed();
            co_return std::move(reply);
        };
        ScreenContext ctx;
        PageWindow window({900, 800});
        auto* page = window.show(new EventsV(ctx, QStringLiteral("M1"), fetch));
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        FirstPaint paint(QStringLiteral("eventTile"));
        paint.clock = &clock;
        arrive.start();
        const TurnRun r = runTurns(clock, paint, [&] { return replyAt; });
        f.toPaint.push_back(r.toFirstPaintMs);
        f.turn.push_back(r.longestTurnMs);
        f.rss.push_back(rssMb() - rssBefore);
        if (page->events().size() != events) std::printf("  (run %d: %lld events shown)\n", run, qlonglong(page->events().size()));
    }
}

void BM_EventHistory(benchmark::State& state) {
    ThemeManager::instance().ensureInstalled();
    for (auto _ : state) {
        for (int n : {1000, 10000}) {
            Figures f;
            measure(n, f);
            std::printf("event history, %d events (%d runs):\n", n, kRuns);
            printSpread("reply to first painted row", f.toPaint);
            printSpread("longest UI turn after the reply", f.turn);
            const Spread m = spreadOf(f.rss);
            std::printf("  %-34s min %8.1f  median %8.1f  max %8.1f MB\n", "resident memory added", m.min, m.median,
                        m.max);
            state.counters[QStringLiteral("paint_ms_%1").arg(n).toStdString()] = spreadOf(f.toPaint).median;
            state.counters[QStringLiteral("turn_ms_%1").arg(n).toStdString()] = spreadOf(f.turn).median;
        }
    }
}

}  // namespace

BENCHMARK(BM_EventHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return halvo::bench::benchMain(argc, argv); }
