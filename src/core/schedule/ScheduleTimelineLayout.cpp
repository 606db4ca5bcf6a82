/*
 * Turns a run's step intervals into pixel ranges on a shared axis. build clamps the intervals,
 * collects each start and end as a cut point, gives steps without an end a common one, and sums
 * the piece widths into a position per point. It then stretches the axis if it is narrower than
 * asked and looks up both edges of each interval among the points.
 */
#include "core/schedule/ScheduleTimelineLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvo {

namespace {

struct Normalized {
    int64_t start;
    int64_t duration;
    // Seconds are clamped below 2^62 so start + duration cannot overflow.
    int64_t endForLayout(int64_t openEnd) const { return duration > 0 ? start + duration : openEnd; }
};

// Start and duration can each reach this cap, so their sum is at most 2^62 and fits.
constexpr int64_t kSecondsCap = int64_t{1} << 61;

// Negative values become 0, so a negative duration is laid out as a step without an end.
int64_t clampSeconds(int64_t v) { return std::clamp<int64_t>(v, 0, kSecondsCap); }

double log2p1(int64_t g) { return std::log(double(g) + 1.0) / std::log(2.0); }

}  // namespace

// A piece of 63 seconds has log2(64) = 6, so it is 5 × 6 + 64 = 94 pixels wide when active and 2 ×
// 6 + 18 = 30 when idle.
double ScheduleTimelineLayout::activePieceWidth(int64_t g) { return 5.0 * log2p1(g) + 64.0; }
double ScheduleTimelineLayout::idlePieceWidth(int64_t g) { return 2.0 * log2p1(g) + 18.0; }

ScheduleTimelineLayout ScheduleTimelineLayout::build(const QList<ScheduleTimelineInterval>& intervals,
                                                     double minWidth) {
    ScheduleTimelineLayout out;
    // A NaN, infinite or negative minimum counts as 0.
    const double floorWidth = std::isfinite(minWidth) ? std::max(0.0, minWidth) : 0.0;
    if (intervals.isEmpty()) {
        out.width = floorWidth;
        return out;
    }

    std::vector<Normalized> items;
    items.reserve(size_t(intervals.size()));
    // Starting with 0 keeps the wait before the first step on the axis.
    std::vector<int64_t> points{0};
    int64_t maxEnd = 0;
    int64_t maxStart = 0;
    bool anyOpen = false;
    for (const ScheduleTimelineInterval& in : intervals) {
        const Normalized n{clampSeconds(in.start), clampSeconds(in.duration)};
        items.push_back(n);
        points.push_back(n.start);
        maxStart = std::max(maxStart, n.start);
        if (n.duration > 0) {
            points.push_back(n.start + n.duration);
            maxEnd = std::max(maxEnd, n.start + n.duration);
        } else {
            anyOpen = true;
        }
    }
    int64_t openEnd = maxEnd;
    if (anyOpen) {
        // std::lround rounds halves away from zero.
        const int64_t pad = std::lround(double(std::max(maxEnd, kMinOpenExtension)) / double(kOpenExtensionDivisor));
        // With one step ending at 300 and an open one starting at 240, the pad is 300 / 3 = 100
        // and the shared end is max(300, 240 + 100) = 340. The minimum extension gives even the
        // latest-starting open step some length.
        openEnd = std::max(maxEnd, maxStart + std::max(pad, kMinOpenExtension));
        points.push_back(openEnd);
    }
    // The lookup below needs sorted points, and removing duplicates avoids pieces of zero length
    // that would still take up width.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    std::vector<double> pos(points.size(), 0.0);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const int64_t a = points[k];
        const int64_t b = points[k + 1];
        // As each start and end is a cut point, a step that overlaps a piece covers all of it. A
        // step that merely touches its edge does not count.
        const bool active = std::any_of(items.begin(), items.end(), [&](const Normalized& n) {
            return n.start < b && n.endForLayout(openEnd) > a;
        });
        pos[k + 1] = pos[k] + (active ? activePieceWidth(b - a) : idlePieceWidth(b - a));
    }
    const double sum = pos.back();
    out.width = std::max(floorWidth, sum);
    if (sum > 0 && sum < out.width) {
        // All positions grow by the same factor, so proportions hold and the last point lands on
        // the full width.
        const double scale = out.width / sum;
        for (double& p : pos) p *= scale;
    }
    auto positionOf = [&](int64_t t) {
        // Each time asked for was added as a point above, so the search finds it exactly and never
        // runs off the end. A new kind of edge would need its own point.
        const auto it = std::lower_bound(points.begin(), points.end(), t);
        return pos[size_t(it - points.begin())];
    };
    out.ranges.reserve(intervals.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const double left = positionOf(items[i].start);
        const double right = positionOf(items[i].endForLayout(openEnd));
        out.ranges.push_back(ScheduleTimelineRange{int(i), left, std::max(0.0, right - left)});
    }
    return out;
}

}  // namespace halvo
