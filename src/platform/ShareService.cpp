/*
 * Writes shared bytes to a file in a private temporary folder and passes its path to a callback
 * that opens it. The first share creates the folder, and m_dir keeps it, so the files outlive the
 * call and go with the service object. The title goes through shareFileName first, so only its
 * cleaned last path part names the file.
 */
#include "platform/ShareService.h"

#include "core/util/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace halvo {

QString shareFileName(const QString& name) {
    QString base = name;
    // A separator that is absent gives -1, so the larger index is the last separator of either
    // kind: a/b\c.txt gives 3 and leaves c.txt.
    const qsizetype cut = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    if (cut >= 0) base = base.mid(cut + 1);
    QString clean;
    for (const QChar ch : base)
        if (ch.category() != QChar::Other_Control) clean += ch;
    clean = clean.trimmed();
    // Cut at whole characters so no half of a UTF-8 sequence or surrogate pair is left.
    while (clean.toUtf8().size() > 255) {
        // The limit counts UTF-8 bytes but chop counts UTF-16 units: of 200 two-byte letters, 73
        // are dropped to reach 254 bytes.
        qsizetype drop = 1;
        if (clean.size() >= 2 && clean.back().isLowSurrogate()) drop = 2;
        clean.chop(drop);
    }
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")) return QStringLiteral("attachment");
    return clean;
}

DesktopShareService::DesktopShareService(std::function<bool(const QString&)> open) : m_open(std::move(open)) {}

DesktopShareService::~DesktopShareService() = default;

QString DesktopShareService::folder() const { return m_dir ? m_dir->path() : QString(); }

QCoro::Task<> DesktopShareService::shareFile(QByteArray bytes, QString mimeType, QString title) {
    Q_UNUSED(mimeType);
    if (!m_dir) {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/halvo-share-XXXXXX"));
        if (!dir->isValid()) throw AppError(QStringLiteral("Could not prepare the file"));
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Kept only once it is valid, so after a failure the next share tries again.
        m_dir = std::move(dir);
    }
    // One sub-folder per share keeps two attachments of the same name apart.
    const QString sub = m_dir->path() + u'/' + QString::number(++m_count);
    if (!QDir().mkpath(sub)) throw AppError(QStringLiteral("Could not prepare the file"));
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = sub + u'/' + shareFileName(title);
    QFile file(path);
    // NewOnly refuses an existing file, and a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        throw AppError(QStringLiteral("Could not save the file"));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!m_open || !m_open(path)) throw AppError(QStringLiteral("Could not open the file"));
    co_return;
}

}  // namespace halvo
