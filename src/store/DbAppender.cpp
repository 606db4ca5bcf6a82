#include "store/DbAppender.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/FileOps.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvo {

using fileops::sysError;
using fileops::writeAll;

DbAppender::DbAppender(QString path, std::chrono::milliseconds syncInterval)
    : m_path(std::move(path)), m_interval(syncInterval), m_syncCall([](int fd) { return ::fdatasync(fd); }) {
    m_thread = std::thread([this] { syncLoop(); });
}

DbAppender::~DbAppender() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
}

void DbAppender::open(bool needsNewline) {
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) throw AppError(sysError(QStringLiteral("Cannot open for writing"), m_path));
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_needsNewline = needsNewline;
}

void DbAppender::append(const std::string& lines) {
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0) throw AppError(QStringLiteral("The database file is not open"));
        struct stat sb {
        }, mb{};
        if (::fstat(m_fd, &sb) != 0 || (m_mirror >= 0 && ::fstat(m_mirror, &mb) != 0))
            throw AppError(sysError(QStringLiteral("Cannot stat"), m_path));
        std::string withEnd;
        const std::string* out = &lines;
        if (m_needsNewline) {
            // The last line of the file has no end; without one the next line would join it.
            withEnd = "\n" + lines;
            out = &withEnd;
        }
        if (!writeAll(m_fd, out->data(), out->size()) ||
            (m_mirror >= 0 && !writeAll(m_mirror, lines.data(), lines.size()))) {
            const QString message = sysError(QStringLiteral("Cannot write"), m_path);
            // Take back a partial line so that the next append starts on a line of its own,
            // and keep both files alike while mirroring.
            if (::ftruncate(m_fd, sb.st_size) != 0) m_needsNewline = true;
            if (m_mirror >= 0 && ::ftruncate(m_mirror, mb.st_size) != 0) {
                // The rewrite can no longer be trusted to hold every line.
                LogA::w(QStringLiteral("Database: the compaction's file could not be repaired"), message);
            }
            throw AppError(message);
        }
        m_needsNewline = false;
        if (m_capturing) m_captured += lines;
        ++m_appended;
    }
    m_wake.notify_one();
}

bool DbAppender::sync() {
    std::unique_lock lock(m_mutex);
    const quint64 target = m_appended;
    const quint64 failedBefore = m_failedAttempts;
    m_urgent = true;
    m_wake.notify_one();
    m_synced.wait(lock, [&] { return m_syncedUpTo >= target || m_stop || m_failedAttempts != failedBefore; });
    return m_syncedUpTo >= target;
}

void DbAppender::setSyncCall(std::function<int(int)> call) {
    std::lock_guard lock(m_mutex);
    m_syncCall = std::move(call);
}

void DbAppender::syncLoop() {
    using Clock = std::chrono::steady_clock;
    auto lastSync = Clock::now() - m_interval;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_appended != m_syncedUpTo; });
        if (!m_stop) {
            // At most one sync per interval, unless someone waits for one.
            m_wake.wait_until(lock, lastSync + m_interval, [&] { return m_stop || m_urgent; });
        }
        if (m_appended == m_syncedUpTo || m_fd < 0) {
            if (m_stop) return;
            m_syncedUpTo = m_appended;
            m_urgent = false;
            m_synced.notify_all();
            continue;
        }
        const quint64 target = m_appended;
        m_urgent = false;
        // A duplicate keeps the file open even if a compaction swaps it meanwhile: the
        // compaction syncs its new file itself.
        const int fd = ::dup(m_fd);
        const auto call = m_syncCall;
        lock.unlock();
        const bool ok = fd >= 0 && call(fd) == 0;
        const int err = errno;
        if (fd >= 0) ::close(fd);
        lastSync = Clock::now();
        lock.lock();
        // A failed sync leaves the lines unsynced: the next attempt follows one interval
        // later. One warning per run of failures, one note when it works again.
        if (!ok && !m_syncFailed) {
            errno = err;
            LogA::w(QStringLiteral("Database: sync failed; retrying every %1 ms").arg(m_interval.count()),
                    sysError(QStringLiteral("Cannot sync"), m_path));
        } else if (ok && m_syncFailed) {
            LogA::i(QStringLiteral("Database: sync works again"));
        }
        m_syncFailed = !ok;
        if (ok) m_syncedUpTo = std::max(m_syncedUpTo, target);
        else ++m_failedAttempts;
        m_synced.notify_all();
        // Closing makes one last attempt; a disk that still fails does not hold it up.
        if (m_stop && (m_appended == m_syncedUpTo || !ok)) return;
    }
}

void DbAppender::beginCapture() {
    std::lock_guard lock(m_mutex);
    m_capturing = true;
    m_captured.clear();
}

void DbAppender::endCapture() {
    std::lock_guard lock(m_mutex);
    m_capturing = false;
    m_captured.clear();
    m_captured.shrink_to_fit();
}

std::string DbAppender::takeCaptured() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_captured, {});
}

void DbAppender::mirrorTo(int fd, const std::function<void(int, const std::string&)>& finish) {
    std::lock_guard lock(m_mutex);
    finish(fd, m_captured);
    m_mirror = fd;
    m_capturing = false;
    m_captured.clear();
    m_captured.shrink_to_fit();
}

void DbAppender::switchToMirror() {
    int old = -1;
    {
        std::lock_guard lock(m_mutex);
        old = std::exchange(m_fd, std::exchange(m_mirror, -1));
        m_needsNewline = false;
    }
    if (old >= 0) ::close(old);
}

void DbAppender::stopMirror() {
    std::lock_guard lock(m_mutex);
    m_mirror = -1;
}

}  // namespace halvo
