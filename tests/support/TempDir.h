#pragma once
// A temporary folder for one test, removed afterwards. QStandardPaths test mode (set by the
// test main) keeps the real user folders out of reach as well.
#include <QDir>
#include <QTemporaryDir>

namespace halvo::test {

class TempDir {
public:
    TempDir() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Path of a fixture under tests/data.
QString dataFile(const QString& relative);

}  // namespace halvo::test
