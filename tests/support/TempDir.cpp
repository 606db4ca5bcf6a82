/*
 * Resolves fixture names against the folder that the HALVO_TEST_DATA environment variable names.
 */
#include "support/TempDir.h"

namespace halvo::test {

QString dataFile(const QString& relative) {
    const QByteArray root = qgetenv("HALVO_TEST_DATA");
    return QDir(QString::fromLocal8Bit(root)).filePath(relative);
}

}  // namespace halvo::test
