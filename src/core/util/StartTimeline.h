#pragma once
// The start-up timeline, for measuring: with HALVO_PRINT_START_TIMES set, each mark prints
// "start-mark NAME MS" to standard error, MS on the monotonic clock (the executable, its
// modules and their threads print on the same clock, so their marks line up; the executable
// also prints its UI thread's turns). scripts/start-timeline.py lays a run out.
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace halvo {

inline double startClockMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

inline void startMark(const char* name) {
    static const bool on = std::getenv("HALVO_PRINT_START_TIMES") != nullptr;
    if (on) std::fprintf(stderr, "start-mark %s %.2f\n", name, startClockMs());
}

}  // namespace halvo
