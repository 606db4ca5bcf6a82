/*
 * Checks how schedule steps, given as start and duration in seconds, become pixel ranges on a
 * compressed axis. Start and end points cut time into pieces, each piece gets a width from the
 * logarithm of its length, and a step's range is the sum of the pieces it covers. A total below
 * the minimum width is scaled up as a whole. The expected numbers come from active() and idle(),
 * which restate the width formula here, while knownFigures compares with fixed numbers.
 */
#include "core/schedule/ScheduleTimelineLayout.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <cmath>

using namespace halvo;

// Output steps on the log-scaled time axis. Widths are checked to a thousandth of a pixel.
namespace {

using Ranges = QList<QList<double>>;  // {index, left, width}

// Width of a piece of g seconds that at least one step covers. The + 1 keeps the logarithm at 0
// for g = 0, so 64 is the floor; 60 s gives 5 * log2(61) + 64, about 93.65.
double active(double g) { return 5 * std::log2(g + 1) + 64; }
// Width of a piece no step covers, with a lower floor and a flatter slope: 3600 s gives about
// 41.63, against 123.07 when active.
double idle(double g) { return 2 * std::log2(g + 1) + 18; }

}  // namespace

class TestTimelineLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Widths are not additive over time: active(90) + active(10) is wider than active(100), so
    // expected sums must be split at the same breakpoints as the layout.
    void build_data() {
        QTest::addColumn<QList<qint64>>("steps");  // start, duration pairs
        QTest::addColumn<double>("minWidth");
        QTest::addColumn<double>("width");
        QTest::addColumn<Ranges>("ranges");

        QTest::newRow("no steps") << QList<qint64>{} << 320.0 << 320.0 << Ranges{};
        // With nothing to draw the width is the minimum itself, but never below 0.
        QTest::newRow("no steps, negative minimum") << QList<qint64>{} << -5.0 << 0.0 << Ranges{};
        // active(600) is about 110.16, so the only range is stretched to fill all 320.
        QTest::newRow("one step stretched to the minimum")
            << QList<qint64>{0, 600} << 320.0 << 320.0 << Ranges{{0, 0, 320}};
        // The minimum only widens: 110.16 is already above 50 and stays as it is.
        QTest::newRow("one step wider than the minimum")
            << QList<qint64>{0, 600} << 50.0 << active(600) << Ranges{{0, 0, active(600)}};
        QTest::newRow("one open step ends after 60 s")  // pad round(60/3) = 20 < 60
            << QList<qint64>{0, 0} << 10.0 << active(60) << Ranges{{0, 0, active(60)}};
        {
            // [0, 3600) active, [3600, 7200) idle, [7200, 8400) active; 8400 = 7200 + round(3600 / 3).
            const double sum = active(3600) + idle(3600) + active(1200);
            // The sum is about 279.85, above the minimum of 200, so no factor applies.
            QTest::newRow("finite and open step, unscaled")
                << QList<qint64>{0, 3600, 7200, 0} << 200.0 << sum
                << Ranges{{0, 0, active(3600)}, {1, active(3600) + idle(3600), active(1200)}};
            // About 1.1435. One factor applies to lefts and widths alike, so the idle gap grows in
            // proportion with the steps.
            const double k = 320.0 / sum;
            QTest::newRow("finite and open step, scaled")
                << QList<qint64>{0, 3600, 7200, 0} << 320.0 << 320.0
                << Ranges{{0, 0, active(3600) * k}, {1, (active(3600) + idle(3600)) * k, active(1200) * k}};
        }
        // Time before the first step counts as idle, so the range starts at idle(300), about
        // 34.47, not at 0.
        QTest::newRow("delay leaves an idle piece first")
            << QList<qint64>{300, 60} << 0.0 << idle(300) + active(60) << Ranges{{0, idle(300), active(60)}};
        // maxEnd 100: pad round(33.33) = 33 < 60, so the open end is maxStart + 60.
        QTest::newRow("open end after a short finite step")
            << QList<qint64>{0, 100, 90, 0} << 0.0 << active(90) + active(10) + active(50)
            << Ranges{{0, 0, active(90) + active(10)}, {1, active(90), active(10) + active(50)}};
        // maxEnd 200: pad round(66.67) = 67, so the open end is 150 + 67 = 217.
        QTest::newRow("pad rounds up from two thirds")
            << QList<qint64>{0, 200, 150, 0} << 0.0 << active(150) + active(50) + active(17)
            << Ranges{{0, 0, active(150) + active(50)}, {1, active(150), active(50) + active(17)}};
        // maxEnd 150 → pad exactly 50 (no rounding), still below 60.
        QTest::newRow("open end never before the longest finite end")
            << QList<qint64>{0, 150, 10, 0} << 0.0 << active(10) + active(140)
            << Ranges{{0, 0, active(10) + active(140)}, {1, active(10), active(140)}};
        // After both are raised to 0, the zero duration makes this an open step, which ends at 60
        // as in the row above for one open step.
        QTest::newRow("negative start and duration count as 0: an open step at 0")
            << QList<qint64>{-50, -10} << 0.0 << active(60) << Ranges{{0, 0, active(60)}};
        // Touching steps share a breakpoint; a gap between steps is idle.
        QTest::newRow("touching steps and a gap")
            << QList<qint64>{0, 10, 10, 10, 40, 20} << 0.0 << active(10) + active(10) + idle(20) + active(20)
            << Ranges{{0, 0, active(10)},
                      {1, active(10), active(10)},
                      {2, active(10) + active(10) + idle(20), active(20)}};
        // Equal breakpoints are merged: both steps get the same range and the piece from 5 to 10
        // counts once in the total.
        QTest::newRow("same step twice") << QList<qint64>{5, 5, 5, 5} << 0.0 << idle(5) + active(5)
                                         << Ranges{{0, idle(5), active(5)}, {1, idle(5), active(5)}};
        // Start and duration are each capped at 2^61, so their sum, 2^62, still fits in 64 bits.
        // The pieces come to 2 * 61 + 18 = 140 and 5 * 61 + 64 = 369 pixels.
        QTest::newRow("huge values stay finite")
            << QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()} << 0.0
            << idle(double(int64_t{1} << 61)) + active(double(int64_t{1} << 61))
            << Ranges{{0, idle(double(int64_t{1} << 61)), active(double(int64_t{1} << 61))}};
    }
    void build() {
        QFETCH(QList<qint64>, steps);
        QFETCH(double, minWidth);
        QFETCH(double, width);
        QFETCH(Ranges, ranges);
        QList<ScheduleTimelineInterval> in;
        // Takes the flat list two at a time; the i + 1 bound keeps a list of odd length from being
        // read past its end.
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) in << ScheduleTimelineInterval{steps[i], steps[i + 1]};
        const ScheduleTimelineLayout l = ScheduleTimelineLayout::build(in, minWidth);
        QVERIFY2(std::abs(l.width - width) < 1e-3, qPrintable(QString::number(l.width)));
        // QCOMPARE leaves the slot on a mismatch, so the loop below can index l.ranges by the
        // expected count.
        QCOMPARE(l.ranges.size(), ranges.size());
        for (qsizetype i = 0; i < ranges.size(); ++i) {
            const ScheduleTimelineRange& r = l.ranges[i];
            QCOMPARE(r.index, int(ranges[i][0]));
            QVERIFY2(std::abs(r.left - ranges[i][1]) < 1e-3, qPrintable(QStringLiteral("left %1").arg(r.left)));
            QVERIFY2(std::abs(r.width - ranges[i][2]) < 1e-3, qPrintable(QStringLiteral("width %1").arg(r.width)));
        }
    }

    // The worked figures of the two-step case, as the editor would show them.
    void knownFigures() {
        // The open step ends at 7200 + 1200, giving pieces of 123.07, 41.63 and 115.15. Times 320
        // / 279.85 the first width is 140.73, the second left is 164.70 * 1.1435 = 188.33 and its
        // width 131.67.
        const ScheduleTimelineLayout l = ScheduleTimelineLayout::build({{0, 3600}, {7200, 0}}, 320);
        QCOMPARE(std::round(l.ranges[0].width * 100) / 100, 140.73);
        QCOMPARE(std::round(l.ranges[1].left * 100) / 100, 188.33);
        QCOMPARE(std::round(l.ranges[1].width * 100) / 100, 131.67);
        // A minimum of 0 leaves the width unscaled: 5 * log2(601) + 64.
        QCOMPARE(std::round(ScheduleTimelineLayout::build({{0, 600}}, 0).width * 1000) / 1000, 110.156);
    }
};
HALVO_TEST(TestTimelineLayout)
#include "tst_timeline_layout.moc"
