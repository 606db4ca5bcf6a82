#include "app/startup/ProcessMemory.h"

#include <cstdlib>
#include <vector>

namespace halvo::startup {

namespace {
// Below glibc's smallest threshold for blocks of their own mapping, so every block comes
// from the heap itself.
constexpr std::size_t kWarmBlock = 64 * 1024 - 64;
constexpr std::size_t kWarmPage = 4096;
}  // namespace

std::unique_ptr<HeapWarmup> HeapWarmup::start(std::size_t bytes) {
    return std::unique_ptr<HeapWarmup>(new HeapWarmup(bytes));
}

HeapWarmup::HeapWarmup(std::size_t bytes) {
#if defined(__GLIBC__)
    m_thread = std::thread([this, bytes] {
        std::vector<char*> blocks;
        blocks.reserve(bytes / kWarmBlock + 1);
        std::size_t touched = 0;
        while (touched < bytes) {
            auto* block = static_cast<char*>(std::malloc(kWarmBlock));
            if (!block) break;
            for (std::size_t at = 0; at < kWarmBlock; at += kWarmPage) block[at] = 0;
            blocks.push_back(block);
            touched += kWarmBlock;
        }
        // The last block, cut from the heap's top after all others, stays as the guard above
        // them: freed, they join into free memory inside the heap instead of its top, which
        // glibc would trim at once.
        if (!blocks.empty()) {
            m_guard = blocks.back();
            blocks.pop_back();
        }
        for (char* block : blocks) std::free(block);
        m_touched = touched;
    });
#else
    (void)bytes;
#endif
}

void HeapWarmup::release() {
    if (m_released) return;
    m_released = true;
    if (m_thread.joinable()) m_thread.join();
    std::free(m_guard);
    m_guard = nullptr;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

HeapWarmup::~HeapWarmup() { release(); }

}  // namespace halvo::startup
