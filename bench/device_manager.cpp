// The device manager with 200 found modules (a window of 1280 x 900, offscreen, so the
// cards stand three to a line): opening the page on a hub that already lists them (page made
// to the first painted card), and the list arriving on an open page (the hub's change to the
// first painted card); the longest UI turn in each. Seven runs; min / median / max.
#include "ListBench.h"
#include "core/module/ConfigM.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/devices/DevicesV.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/ThemeManager.h"


using namespace halvo;
using namespace halvo::bench;

namespace {

constexpr int kModules = 200;
constexpr int kRuns = 7;

// Stands in for the real hub: lookups answer from memory and the actions finish at once with
// nothing done, so the figures hold the page's own work and no network.
class BenchHub final : public DeviceManagerPort {
public:
    // Setting this tells the page nothing; it reads the new list only once announce() has emitted
    // changed().
    QList<WsListEntry> list;
    QList<WsListEntry> entries() const override { return list; }
    // The mids ending in 0 count as connected: KX0000, KX0010 and so on, 20 of the 200. The others
    // have no local status.
    std::optional<WSReconnectStatus> localStatus(const QString& mid) const override {
        return mid.endsWith(u'0') ? std::optional(WSReconnectStatus::connected) : std::nullopt;
    }
    bool isMdnsEnabled() const override { return true; }
    QCoro::Task<> setMdnsEnabled(bool) override { co_return; }
    QCoro::Task<> scanOnce() override { co_return; }
    QCoro::Task<bool> addManualByIp(QString) override { co_return true; }
    QCoro::Task<bool> changeIp(QString, QString) override { co_return true; }
    QCoro::Task<bool> refreshConfig(QString) override { co_return true; }
    QCoro::Task<> setShow(QString, std::optional<bool>) override { co_return; }
    QCoro::Task<> remove(WsListEntry) override { co_return; }
    QString thisComputerIp() const override { return QStringLiteral("192.168.1.20"); }
    void announce() { Q_EMIT changed(); }
};

// Derives each field from the index, so the cards differ from one another but each run shows the
// same list.
QList<WsListEntry> foundModules() {
    QList<WsListEntry> out;
    for (int i = 0; i < kModules; ++i) {
        WsListEntry e;
        e.mid = QStringLiteral("KX%1").arg(i, 4, 10, QLatin1Char('0'));
        e.ip = QStringLiteral("192.168.1.%1").arg(2 + i % 250);
        e.detection = i % 4 == 0 ? Detection::manualIp : Detection::mdns;
        // Covers the three states of show: unset for multiples of 3 (67 modules), false for the
        // other multiples of 5 such as 5, 10 and 20 (26), true for the remaining 107.
        if (i % 3 != 0) e.show = i % 5 != 0;
        e.lastUpdated = ts::fromEpochMillis(1704067200000);
        e.config = ConfigM::fromMap(Json{{"mid", e.mid.toStdString()}, {"type", 1}, {"nodeName", "Module " + std::to_string(i)},
                                          {"v", "3.12"}, {"pn", "KX-9"}});
        out << e;
    }
    return out;
}

void BM_DeviceManager(benchmark::State& state) {
    ThemeManager::instance().ensureInstalled();
    const QList<WsListEntry> modules = foundModules();
    for (auto _ : state) {
        std::vector<double> openPaint, openTurn, arrivePaint, arriveTurn;
        for (int run = 0; run < kRuns; ++run) {
            // Both cases share this context. In each block the hub is declared before the window,
            // so the page, a child of the window, is destroyed before the hub it points to.
            ScreenContext ctx;
            {
                // Opened on a hub that lists them all.
                BenchHub hub;
                hub.list = modules;
                QElapsedTimer clock;
                clock.start();
                PageWindow window({1280, 900});
                // Must exist, with its clock set, before any turn runs: the filter reads the clock
                // at the first matching paint.
                FirstPaint paint(QStringLiteral("deviceCard."), true);
                paint.clock = &clock;
                const qint64 madeAt = clock.nsecsElapsed();
                window.show(new DevicesV(ctx, &hub, {}));
                // The page's own making is part of its opener's turn.
                const double making = double(clock.nsecsElapsed() - madeAt) / 1e6;
                // The start is already past when the turns begin, so a constant serves as the
                // reply time. The constructor ran before the first of these turns, which is why
                // its time is merged in below.
                const TurnRun r = runTurns(clock, paint, [madeAt] { return madeAt; });
                openPaint.push_back(r.toFirstPaintMs);
                openTurn.push_back(std::max(r.longestTurnMs, making));
            }
            {
                // The list arrives on the open page.
                BenchHub hub;
                QElapsedTimer clock;
                clock.start();
                PageWindow window({1280, 900});
                window.show(new DevicesV(ctx, &hub, {}));
                // Lets the empty page lay out and paint first, so that this work is not charged to
                // the arriving list.
                for (int i = 0; i < 20; ++i) QApplication::processEvents();
                FirstPaint paint(QStringLiteral("deviceCard."), true);
                paint.clock = &clock;
                hub.list = modules;
                const qint64 at = clock.nsecsElapsed();
                hub.announce();
                // Slots connected directly run inside announce(), before runTurns starts looking.
                // Their time is taken here and counted as a turn of its own.
                const qint64 handled = clock.nsecsElapsed();
                TurnRun r = runTurns(clock, paint, [at] { return at; });
                r.longestTurnMs = std::max(r.longestTurnMs, double(handled - at) / 1e6);
                arrivePaint.push_back(r.toFirstPaintMs);
                arriveTurn.push_back(r.longestTurnMs);
            }
        }
        std::printf("device manager, %d modules (%d runs):\n", kModules, kRuns);
        printSpread("open: made to first painted card", openPaint);
        printSpread("open: longest UI turn after", openTurn);
        printSpread("list arrives: to first painted card", arrivePaint);
        printSpread("list arrives: longest UI turn", arriveTurn);
        // With 7 runs the median is the fourth sorted figure. A run that paints no card within the
        // limit adds -1, which then shows as the minimum.
        state.counters["open_paint_ms"] = spreadOf(openPaint).median;
        state.counters["arrive_paint_ms"] = spreadOf(arrivePaint).median;
        state.counters["arrive_turn_ms"] = spreadOf(arriveTurn).median;
    }
}

}  // namespace

// One iteration is enough, since the body repeats itself kRuns times and reports its own figures.
BENCHMARK(BM_DeviceManager)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return halvo::bench::benchMain(argc, argv); }
