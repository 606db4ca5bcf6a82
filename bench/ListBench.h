#pragma once
// What the list benchmarks share: run the UI thread turn by turn after a reply arrived,
// noting when the first row was painted and how long the longest turn took, and report a
// figure's min / median / max over the runs.
#include "BenchKit.h"
#include "net/vm/HomeModuleListService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace halvo::bench {

// Notes the first paint of a widget with the given object name (or, with prefix, of any
// widget whose name starts so: the first of a list's cards, whichever the page shows first).
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QString name, bool prefix = false) : m_name(std::move(name)), m_prefix(prefix) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    qint64 at = -1;  // ns on the clock, -1 while none
    QElapsedTimer* clock = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (at < 0 && e->type() == QEvent::Paint &&
            (m_prefix ? o->objectName().startsWith(m_name) : o->objectName() == m_name))
            at = clock->nsecsElapsed();
        return false;
    }

private:
    QString m_name;
    bool m_prefix;
};

// A module list source that hands out the list it holds.
class FixedListSource final : public IModuleListSource {
public:
    ModuleVMList list;
    QCoro::Task<ModuleVMList> calcModuleVms() override { co_return list; }
};

struct TurnRun {
    double toFirstPaintMs = -1;  // from the reply to the first painted row
    double longestTurnMs = 0;    // of every turn from the reply until the page was idle
    int turns = 0;
};

// Runs turns until a row has been painted and `settleMs` more went by (or `limitMs` in
// all); replyAt is read after each turn (the reply may arrive inside one of them).
template <typename ReplyAt>
TurnRun runTurns(QElapsedTimer& clock, FirstPaint& paint, ReplyAt replyAt, double settleMs = 400,
                 double limitMs = 60000) {
    TurnRun run;
    const qint64 start = clock.nsecsElapsed();
    for (;;) {
        const qint64 a = clock.nsecsElapsed();
        QApplication::processEvents();
        const qint64 b = clock.nsecsElapsed();
        const qint64 reply = replyAt();
        if (reply >= 0 && b > reply) {
            run.longestTurnMs = std::max(run.longestTurnMs, double(b - std::max(a, reply)) / 1e6);
            ++run.turns;
        }
        if (paint.at >= 0 && reply >= 0 && double(b - paint.at) / 1e6 > settleMs) {
            run.toFirstPaintMs = double(paint.at - reply) / 1e6;
            break;
        }
        if (double(b - start) / 1e6 > limitMs) break;
    }
    return run;
}

inline void printSpread(const char* what, const std::vector<double>& v) {
    const Spread s = spreadOf(v);
    std::printf("  %-34s min %8.2f  median %8.2f  max %8.2f ms\n", what, s.min, s.median, s.max);
}

// A window of the given size (offscreen) that holds one page filling it.
struct PageWindow {
    QWidget window;
    explicit PageWindow(QSize size) {
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    template <typename Page>
    Page* show(Page* page) {
        page->setParent(&window);
        window.layout()->addWidget(page);
        window.show();
        return page;
    }
};

// The main of a list benchmark: offscreen, Tehran's time zone (the days of the lists).
inline int benchMain(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Tehran");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace halvo::bench
