#pragma once
// Small POSIX file helpers of the store: whole writes, folder syncs and the crash-safe
// replacement of a file (temporary file synced, renamed over it, folder synced).
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace halvo::fileops {

// "<what> <path>: <strerror(errno)>".
QString sysError(const QString& what, const QString& path);
// Writes everything (retrying on EINTR); false with errno set on failure.
bool writeAll(int fd, const char* data, size_t size);
// Like writeAll, but throws AppError naming path.
void writeAllOrThrow(int fd, const char* data, size_t size, const QString& path);
// Makes a rename or creation in path's folder durable. Throws AppError.
void syncFolderOf(const QString& path);
// Replaces path with bytes so that a crash leaves the old or the new content whole; the
// new file has the given mode from its first byte. Throws AppError.
void replaceFile(const QString& path, const QByteArray& bytes, mode_t mode);

}  // namespace halvo::fileops
