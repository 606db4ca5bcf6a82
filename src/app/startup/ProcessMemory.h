#pragma once
// Heap settings of the process, made before its threads start.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halvo::startup {

// glibc gives a thread that meets a busy heap an arena of its own (up to eight per core),
// and what it frees stays resident there: the store's writer, the pool thread that reads the
// module list and the network thread each kept their own after start-up. One heap for all
// (small blocks still come from each thread's own cache without the lock) held a signed-in
// home with 200 modules 1.5 MB lower; two arenas saved nothing reliable.
inline void limitMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace halvo::startup
