#pragma once
// Places the output steps of one schedule run on a horizontal time axis. The axis is cut
// wherever a step starts or ends; each piece is as wide as the logarithm of its length, and
// pieces with some step active are much wider than idle ones, so long waits do not crush
// short steps. Pure geometry in logical pixels; the preview widget draws from it.
#include <QList>
#include <cstdint>

namespace halvo {

struct ScheduleTimelineInterval {
    int64_t start = 0;     // seconds after the run begins
    int64_t duration = 0;  // seconds; 0: the step has no end (its command stays applied)
};

struct ScheduleTimelineRange {
    int index = 0;     // position of its interval in the input
    double left = 0;   // logical pixels from the axis origin
    double width = 0;  // never negative
};

class ScheduleTimelineLayout {
public:
    static constexpr int64_t kMinOpenExtension = 60;
    static constexpr int64_t kOpenExtensionDivisor = 3;

    double width = 0;
    QList<ScheduleTimelineRange> ranges;  // one per interval, in input order

    // Never fails; cheap enough to run on every redraw.
    static ScheduleTimelineLayout build(const QList<ScheduleTimelineInterval>& intervals, double minWidth);

    // Widths of one piece of the axis lasting gapSeconds.
    static double activePieceWidth(int64_t gapSeconds);
    static double idlePieceWidth(int64_t gapSeconds);
};

}  // namespace halvo
