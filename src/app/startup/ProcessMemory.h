#pragma once
// Heap settings of the process, made before its threads start.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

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

// Maps the first megabytes of the one heap on a thread of its own while start-up runs: every
// page the heap grows by is otherwise first touched, and faulted in, on the UI thread that
// builds the window (a fifth of its time before the home's first frame). The touched blocks
// are freed behind a small guard block, so they stay in the heap as free memory the next
// allocations are cut from instead of going back to the system at once; release() (or the
// destructor) frees the guard and hands unused pages back. Without glibc it does nothing.
// What start-up maps ahead: about what the UI thread's heap grows by up to the home's first
// frame with a few hundred cached modules.
inline constexpr std::size_t kStartHeapWarmup = std::size_t(8) << 20;

class HeapWarmup {
public:
    static std::unique_ptr<HeapWarmup> start(std::size_t bytes);
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // Waits for the thread if it still runs (it takes a few milliseconds), then lets the heap
    // shrink again. Safe to call more than once.
    void release();
    // Bytes that were touched (for tests and measurements; 0 until the thread is done).
    std::size_t touched() const { return m_touched.load(); }

private:
    explicit HeapWarmup(std::size_t bytes);
    std::thread m_thread;
    void* m_guard = nullptr;
    std::atomic<std::size_t> m_touched{0};
    bool m_released = false;
};

}  // namespace halvo::startup
