#pragma once
// Hands a file to the desktop: the bytes are written to a private temporary folder of this
// run (readable by this user only) and opened with the desktop's handler for their type,
// from where the user opens them with another program or saves them elsewhere.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QTemporaryDir;

namespace halvo {

class ShareService {
public:
    virtual ~ShareService() = default;
    // Completes once the file is handed over; fails with a short message otherwise.
    virtual QCoro::Task<> shareFile(QByteArray bytes, QString mimeType, QString title) = 0;
};

// A name from outside as a file name of the private folder: its last path part without
// control characters, at most 255 UTF-8 bytes; "attachment" when nothing usable is left
// (also for "." and "..").
QString shareFileName(const QString& name);

class DesktopShareService final : public ShareService {
public:
    // open: hands the written file to the desktop; false when it could not.
    explicit DesktopShareService(std::function<bool(const QString& path)> open);
    ~DesktopShareService() override;

    QCoro::Task<> shareFile(QByteArray bytes, QString mimeType, QString title) override;
    // The private folder (empty before the first share).
    QString folder() const;

private:
    std::function<bool(const QString&)> m_open;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_count = 0;
};

}  // namespace halvo
