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
#include <vector>

namespace halvo {

using fileops::sysError;
using fileops::writeAll;

DbAppender::DbAppender(QString path, std::chrono::milliseconds syncInterval)
    : m_path(std::move(path)),
      m_interval(syncInterval),
      m_syncCall([](int fd) { return ::fdatasync(fd); }),
      m_writeCall([](int fd, const char* data, size_t size) { return writeAll(fd, data, size); }) {
    m_thread = std::thread([this] { syncLoop(); });
    m_writer = std::thread([this] { writeLoop(); });
}

DbAppender::~DbAppender() {
    {
        std::lock_guard queue(m_queueMutex);
        m_stopWriter = true;
    }
    m_queueWake.notify_all();
    // The writer writes what is still queued before it ends; the sync thread then syncs it.
    m_writer.join();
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
    struct stat sb {};
    if (::fstat(fd, &sb) != 0) {
        ::close(fd);
        throw AppError(sysError(QStringLiteral("Cannot stat"), m_path));
    }
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_needsNewline = needsNewline;
    m_end = sb.st_size;
    m_endKnown = true;
}

void DbAppender::append(const std::string& lines) {
    std::lock_guard lock(m_mutex);
    if (std::optional<QString> error = writeLocked(lines)) throw AppError(*error);
}

void DbAppender::appendQueued(std::string_view lines) {
    bool wake = false;
    {
        std::lock_guard queue(m_queueMutex);
        // A queue that holds lines already has the writer's attention.
        wake = m_queue.empty();
        m_queue.append(lines);
    }
    if (wake) m_queueWake.notify_one();
}

bool DbAppender::flush() {
    std::lock_guard lock(m_mutex);
    return !writeLocked({});
}

std::optional<QString> DbAppender::writeLocked(std::string_view lines) {
    std::string queued;
    {
        std::lock_guard queue(m_queueMutex);
        queued.swap(m_queue);
    }
    if (queued.empty()) return lines.empty() ? std::nullopt : writeToFile(lines);
    const size_t queuedSize = queued.size();
    queued.append(lines);
    const std::optional<QString> error = writeToFile(queued);
    std::lock_guard queue(m_queueMutex);
    if (error) {
        // Back to the front of the queue, ahead of what was queued meanwhile; the caller's
        // own lines were never queued.
        queued.resize(queuedSize);
        queued.append(m_queue);
        m_queue.swap(queued);
        if (!m_queueFailed)
            LogA::w(QStringLiteral("Database: a write failed; the queued lines are tried again every %1 ms")
                        .arg(m_interval.count()),
                    *error);
        if (m_queue.size() > kMaxQueuedBytes) {
            LogA::e(QStringLiteral("Database: %1 queued lines could not be written and are dropped")
                        .arg(std::count(m_queue.begin(), m_queue.end(), '\n')),
                    *error);
            m_queue.clear();
        }
    } else if (m_queueFailed) {
        LogA::i(QStringLiteral("Database: the queued lines were written"));
    }
    m_queueFailed = error.has_value();
    return error;
}

std::optional<QString> DbAppender::writeToFile(std::string_view data) {
    if (m_fd < 0) return QStringLiteral("The database file is not open");
    if (!m_endKnown) {
        struct stat sb {};
        if (::fstat(m_fd, &sb) != 0) return sysError(QStringLiteral("Cannot stat"), m_path);
        m_end = sb.st_size;
        m_endKnown = true;
    }
    std::string withEnd;
    std::string_view out = data;
    if (m_needsNewline) {
        // The last line of the file has no end; without one the next line would join it.
        withEnd.reserve(data.size() + 1);
        withEnd += '\n';
        withEnd += data;
        out = withEnd;
    }
    if (!m_writeCall(m_fd, out.data(), out.size()) ||
        (m_mirror >= 0 && !m_writeCall(m_mirror, data.data(), data.size()))) {
        const QString message = sysError(QStringLiteral("Cannot write"), m_path);
        // Take back a partial line so that the next write starts on a line of its own, and
        // keep both files alike while mirroring.
        if (::ftruncate(m_fd, m_end) != 0) {
            m_needsNewline = true;
            m_endKnown = false;
            // What stays of the line must not follow a compaction into its new file.
            if (m_capturing) m_captureBroken = true;
        }
        if (m_mirror >= 0 && ::ftruncate(m_mirror, m_mirrorEnd) != 0) {
            // The rewrite can no longer be trusted to hold every line.
            m_mirrorEnd = -1;
            LogA::w(QStringLiteral("Database: the compaction's file could not be repaired"), message);
        }
        return message;
    }
    m_needsNewline = false;
    m_end += static_cast<off_t>(out.size());
    if (m_mirror >= 0 && m_mirrorEnd >= 0) m_mirrorEnd += static_cast<off_t>(data.size());
    ++m_appended;
    // Only a sync thread that waits for lines needs telling; one that waits out its interval
    // takes them when it is over.
    if (m_syncIdle) {
        m_syncIdle = false;
        m_wake.notify_one();
    }
    return std::nullopt;
}

bool DbAppender::sync() {
    const bool written = flush();
    std::unique_lock lock(m_mutex);
    const quint64 target = m_appended;
    const quint64 failedBefore = m_failedAttempts;
    m_urgent = true;
    m_wake.notify_one();
    m_synced.wait(lock, [&] { return m_syncedUpTo >= target || m_stop || m_failedAttempts != failedBefore; });
    return written && m_syncedUpTo >= target;
}

void DbAppender::writeLoop() {
    std::unique_lock queue(m_queueMutex);
    for (;;) {
        m_queueWake.wait(queue, [&] { return m_stopWriter || !m_queue.empty(); });
        if (m_queue.empty()) return;
        // The lines queued in the next moments go into the same write; after a failure the
        // next attempt waits an interval.
        if (!m_stopWriter)
            m_queueWake.wait_for(queue, m_queueFailed ? m_interval : kQueueDelay, [&] { return m_stopWriter; });
        queue.unlock();
        const bool written = flush();
        queue.lock();
        if (!written && m_stopWriter) {
            if (!m_queue.empty())
                LogA::e(QStringLiteral("Database: %1 queued lines could not be written before closing")
                            .arg(std::count(m_queue.begin(), m_queue.end(), '\n')));
            return;
        }
    }
}

void DbAppender::setSyncCall(std::function<int(int)> call) {
    std::lock_guard lock(m_mutex);
    m_syncCall = std::move(call);
}

void DbAppender::setWriteCall(std::function<bool(int, const char*, size_t)> call) {
    std::lock_guard lock(m_mutex);
    m_writeCall = std::move(call);
}

void DbAppender::syncLoop() {
    using Clock = std::chrono::steady_clock;
    auto lastSync = Clock::now() - m_interval;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_syncIdle = true;
        m_wake.wait(lock, [&] { return m_stop || m_appended != m_syncedUpTo; });
        m_syncIdle = false;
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
    // The queued lines are in the snapshot the compaction takes next: written now, they are
    // not carried over as well (which would be harmless, only miscounted).
    (void)writeLocked({});
    m_capturing = true;
    // A failed write left part of a line that could not be taken back: the capture must
    // not start inside it.
    struct stat sb {};
    if (!m_endKnown && m_fd >= 0 && ::fstat(m_fd, &sb) == 0) {
        m_end = sb.st_size;
        m_endKnown = true;
    }
    m_captureBroken = !m_endKnown;
    // A last line without its end gets it from the next append: the captured lines start
    // after that newline.
    m_copied = m_end + (m_needsNewline ? 1 : 0);
}

void DbAppender::endCapture() {
    std::lock_guard lock(m_mutex);
    m_capturing = false;
    m_captureBroken = false;
}

namespace {
// Copies [from, to) of in to the end of out.
void copyRange(int in, off_t from, off_t to, int out, const QString& inPath, const QString& outPath) {
    std::vector<char> buf(static_cast<size_t>(std::min<off_t>(to - from, 1 << 20)));
    while (from < to) {
        const ssize_t got = ::pread(in, buf.data(), static_cast<size_t>(std::min<off_t>(to - from, off_t(buf.size()))),
                                    from);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw AppError(sysError(QStringLiteral("Cannot read"), inPath));
        fileops::writeAllOrThrow(out, buf.data(), static_cast<size_t>(got), outPath);
        from += got;
    }
}
}  // namespace

size_t DbAppender::copyCaptured(int in, int out, const QString& outPath) {
    off_t from = 0, to = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_captureBroken) throw AppError(QStringLiteral("A write failed during the compaction"));
        from = m_copied;
        to = m_end;
    }
    if (to <= from) return 0;
    // Only this thread moves m_copied, and the bytes up to m_end are whole lines that no
    // append changes any more.
    copyRange(in, from, to, out, m_path, outPath);
    std::lock_guard lock(m_mutex);
    m_copied = to;
    return static_cast<size_t>(to - from);
}

void DbAppender::mirrorTo(int in, int out, const QString& outPath) {
    std::lock_guard lock(m_mutex);
    if (m_captureBroken) throw AppError(QStringLiteral("A write failed during the compaction"));
    if (m_end > m_copied) copyRange(in, m_copied, m_end, out, m_path, outPath);
    const off_t outEnd = ::lseek(out, 0, SEEK_END);
    if (outEnd < 0) throw AppError(sysError(QStringLiteral("Cannot seek"), outPath));
    m_copied = m_end;
    m_mirror = out;
    m_mirrorEnd = outEnd;
    m_capturing = false;
}

void DbAppender::switchToMirror() {
    int old = -1;
    {
        std::lock_guard lock(m_mutex);
        old = std::exchange(m_fd, std::exchange(m_mirror, -1));
        m_needsNewline = false;
        m_end = m_mirrorEnd;
        m_endKnown = m_mirrorEnd >= 0;
    }
    if (old >= 0) ::close(old);
}

void DbAppender::stopMirror() {
    std::lock_guard lock(m_mutex);
    m_mirror = -1;
}

}  // namespace halvo
