#pragma once
// Helpers of the write tests: a content check in memory and after a reopen, and a wait
// for another thread's flag.
#include "store/DocumentDb.h"

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <unistd.h>

namespace halvo::test {

// Empty when check passes both times; else what failed, and where.
inline QString checkNowAndReopened(std::shared_ptr<DocumentDb>& db, const QString& path,
                                   const std::function<QString(const DocumentDb&)>& check) {
    if (const QString now = check(*db); !now.isEmpty()) return QStringLiteral("in memory: ") + now;
    db.reset();
    const auto again = DocumentDb::open(path);
    if (!again->movedAsidePath().isEmpty()) return QStringLiteral("the reopened file was moved aside");
    const QString reread = check(*again);
    return reread.isEmpty() ? reread : QStringLiteral("reopened: ") + reread;
}

// Waits (without an event loop: the compaction's probes run on its thread) until flag is
// set; false after ms.
inline bool waitForFlag(const std::atomic<bool>& flag, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!flag.load()) {
        if (t.elapsed() > ms) return false;
        ::usleep(1000);
    }
    return true;
}

}  // namespace halvo::test
