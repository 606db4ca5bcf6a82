#pragma once
// Heap settings of the process, made before its threads start.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halvo::startup {

// A few heaps, not one per thread and not one for all. glibc gives a thread that meets a
// busy heap an arena of its own (up to eight per core), and what it frees stays resident
// there. One heap for all threads made the threads that work beside the UI thread during
// start-up (the store's opening and module list, the fonts, the log patterns) and the UI
// thread building the window wait on each other's heap lock: a signed-in home with 200
// cached modules had its list ~25 ms later and its first frame ~20 ms later than with a
// few heaps, which keep about 1 MB more once the start-up's free memory is handed back.
inline constexpr int kMallocArenas = 4;

inline void limitMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kMallocArenas);
#endif
}

// Hands the free memory at the top and inside of every heap back to the system: once after
// the first screen, when start-up's parsing and building has freed most of what it took.
inline void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace halvo::startup
