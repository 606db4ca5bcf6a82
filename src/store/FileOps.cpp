/*
 * Turns failed system calls into an AppError whose text comes from errno, while the plain write
 * loop returns false and leaves errno to its caller. Replacing a file builds on the other helpers
 * and ends with the folder sync. No state is kept between calls.
 */
#include "store/FileOps.h"

#include "core/util/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvo::fileops {

QString sysError(const QString& what, const QString& path) {
    // The multi-argument arg() fills the places in one pass, so a path that itself contains "%3"
    // stays as it is.
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // One write may take only part: with size 10 and n 4, the next round starts 4 bytes on
        // with 6 left.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void writeAllOrThrow(int fd, const char* data, size_t size, const QString& path) {
    if (!writeAll(fd, data, size)) throw AppError(sysError(QStringLiteral("Cannot write"), path));
}

void syncFolderOf(const QString& path) {
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) throw AppError(sysError(QStringLiteral("Cannot open folder of"), path));
    const int rc = ::fsync(dfd);
    ::close(dfd);
    if (rc != 0) throw AppError(sysError(QStringLiteral("Cannot sync folder of"), path));
}

void replaceFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    const QString tmp = path + QStringLiteral(".tmp");
    const QByteArray tmpName = QFile::encodeName(tmp);
    // A leftover of an interrupted save could carry another mode: start afresh.
    if (::unlink(tmpName.constData()) != 0 && errno != ENOENT)
        throw AppError(sysError(QStringLiteral("Cannot remove"), tmp));
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw AppError(sysError(QStringLiteral("Cannot create"), tmp));
    // The umask trims the mode given to open: 0666 under umask 022 creates 0644, and fchmod then
    // sets 0666.
    const bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes.constData(), static_cast<size_t>(bytes.size())) &&
                    ::fsync(fd) == 0;
    // Built before close and unlink, which may overwrite errno.
    const QString failure = ok ? QString() : sysError(QStringLiteral("Cannot write"), tmp);
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmpName.constData());
        throw AppError(failure.isEmpty() ? sysError(QStringLiteral("Cannot close"), tmp) : failure);
    }
    if (::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString message = sysError(QStringLiteral("Cannot rename"), tmp);
        ::unlink(tmpName.constData());
        throw AppError(message);
    }
    // A throw from here comes after the rename, so path already names the new content.
    syncFolderOf(path);
}

}  // namespace halvo::fileops
