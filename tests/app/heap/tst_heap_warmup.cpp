// The start-up's heap warm-up: pages mapped on its own thread serve the next allocations of
// another thread without a page fault each, until it is released. A folder of its own, so the
// heap is fresh: nothing freed by earlier cases hides the faults the first case counts.
#include "app/startup/ProcessMemory.h"
#include "support/TestRegistry.h"

#include <QtTest>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

using namespace halvo;

namespace {
long threadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Allocates and writes `bytes` in page-sized blocks, kept until the holder goes.
struct Filled {
    explicit Filled(std::size_t bytes) {
        for (std::size_t at = 0; at < bytes; at += 4096) {
            auto* block = static_cast<char*>(std::malloc(4000));
            block[0] = 1;
            block[3999] = 1;
            blocks.push_back(block);
        }
    }
    ~Filled() {
        for (char* block : blocks) std::free(block);
    }
    std::vector<char*> blocks;
};

constexpr std::size_t kMb = std::size_t(1) << 20;
}  // namespace

class HeapWarmupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // As the client's main() does before its threads start: one heap for all threads, so the
    // warm-up's thread maps pages of the heap the UI thread allocates from.
    void initTestCase() { startup::limitMallocArenas(); }

    void warmPagesServeTheNextAllocations() {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
        QSKIP("counts glibc's heap pages; the sanitizer build has an allocator of its own");
#endif
        std::vector<char> settle(64 * 1024);  // the test's own first allocations
        // Without it, 4 MB of fresh blocks fault most of their pages in.
        long before = threadFaults();
        auto cold = std::make_unique<Filled>(4 * kMb);
        const long coldFaults = threadFaults() - before;
        QVERIFY2(coldFaults > 512, qPrintable(QString::number(coldFaults)));

        auto warm = startup::HeapWarmup::start(8 * kMb);
        QTRY_VERIFY(warm->touched() >= 8 * kMb);
        before = threadFaults();
        auto served = std::make_unique<Filled>(4 * kMb);
        const long warmFaults = threadFaults() - before;
        qInfo("faults of 4 MB of blocks: %ld cold, %ld warm", coldFaults, warmFaults);
        QVERIFY2(warmFaults < coldFaults / 8,
                 qPrintable(QStringLiteral("%1 against %2").arg(warmFaults).arg(coldFaults)));
        warm->release();
        warm->release();  // again: nothing left to do
    }

    // Released at once (the thread may still run) or only by its end: it waits for the thread
    // and frees what it kept.
    void releaseWhileRunningAndOnDestruction() {
        auto first = startup::HeapWarmup::start(32 * kMb);
        first->release();
        QVERIFY(first->touched() >= 32 * kMb);
        { auto second = startup::HeapWarmup::start(kMb); }
    }
};
HALVO_TEST(HeapWarmupTest)

#include "tst_heap_warmup.moc"
