#include "store/KeyValueBox.h"

#include "core/log/LogA.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace halvo {

namespace {
std::optional<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// The box content of a file's bytes: a JSON object; with allowNull, null counts as empty.
std::optional<Json> parseBox(const QByteArray& bytes, bool allowNull) {
    auto j = parseJson(bytes);
    if (!j) return std::nullopt;
    if (j->is_object()) return j;
    if (allowNull && j->is_null()) return Json::object();
    return std::nullopt;
}

// QSaveFile writes "<file>.XXXXXX" beside the file; a kill during a save leaves it behind.
// Each box removes its own when it loads, before it writes again.
void removeStaleSaves(const QString& dir, const QString& name) {
    static const QRegularExpression leftover(QStringLiteral("\\.(?:json|bak)\\.[A-Za-z0-9]{6}\\z"));
    const QDir d(dir);
    const QStringList candidates =
        d.entryList({name + QStringLiteral(".json.*"), name + QStringLiteral(".bak.*")}, QDir::Files | QDir::Hidden);
    for (const QString& file : candidates) {
        const QString tail = file.mid(name.size());
        const auto m = leftover.match(tail);
        if (!m.hasMatch() || m.capturedStart() != 0) continue;
        if (QFile::remove(d.filePath(file)))
            LogA::i(QStringLiteral("Key-value box \"%1\": removed %2, left by an interrupted save").arg(name, file));
    }
}

bool saveAtomically(const QString& path, const QByteArray& text) {
    // QSaveFile writes a temporary file and renames it over the target, so a crash
    // leaves either the old or the new file, never a torn one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(text) != text.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
}  // namespace

std::shared_ptr<KeyValueBox> KeyValueBox::openIn(const QString& dir, const QString& name) {
    std::shared_ptr<KeyValueBox> box(new KeyValueBox(dir, name));
    box->load();
    return box;
}

KeyValueBox::KeyValueBox(QString dir, QString name) : m_dir(std::move(dir)), m_name(std::move(name)) {}

KeyValueBox::~KeyValueBox() {
    if (m_dirty) flush();
}

QString KeyValueBox::filePath() const { return QDir(m_dir).filePath(m_name + QStringLiteral(".json")); }
QString KeyValueBox::backupPath() const { return QDir(m_dir).filePath(m_name + QStringLiteral(".bak")); }

void KeyValueBox::load() {
    QDir().mkpath(m_dir);
    removeStaleSaves(m_dir, m_name);
    const auto main = readAll(filePath());
    if (!main) {
        // A new box (or a main file that vanished): the backup may still hold the content.
        if (const auto bak = readAll(backupPath()); bak && !bak->isEmpty()) {
            if (auto content = parseBox(*bak, true)) m_map = std::move(*content);
        }
        writeFiles(QByteArray::fromStdString(dumpJson(m_map)));
        return;
    }
    if (auto content = parseBox(*main, false)) {
        m_map = std::move(*content);
        // Mend a damaged or missing backup now, so one bad write later cannot leave both
        // files unreadable.
        const auto bak = readAll(backupPath());
        if (!bak || !parseBox(*bak, false)) saveAtomically(backupPath(), *main);
        return;
    }
    LogA::w(QStringLiteral("Key-value box \"%1\" is unreadable; restoring it from its backup").arg(m_name));
    // Keep the unreadable bytes beside the box rather than overwrite them unseen.
    if (!main->isEmpty()) saveAtomically(filePath() + QStringLiteral(".unreadable"), *main);
    const auto bak = readAll(backupPath());
    if (bak && !bak->isEmpty()) {
        if (auto content = parseBox(*bak, true)) {
            m_map = std::move(*content);
        } else {
            LogA::w(QStringLiteral("Backup of key-value box \"%1\" is unreadable too; starting empty").arg(m_name));
        }
    }
    const QByteArray text = QByteArray::fromStdString(dumpJson(m_map));
    if (!saveAtomically(filePath(), text)) LogA::w(QStringLiteral("Could not write key-value box \"%1\"").arg(m_name));
    // A backup that was missing is created; a good one already holds this text.
    if (!bak || bak->isEmpty() || !parseBox(*bak, true)) saveAtomically(backupPath(), text);
}

std::optional<Json> KeyValueBox::get(const QString& key) const {
    auto it = m_map.find(toStd(key));
    if (it == m_map.end()) return std::nullopt;
    return *it;
}

void KeyValueBox::put(const QString& key, Json value) {
    std::string k = toStd(key);
    // Writing a value again as it stands rewrites no file: start-up puts several values
    // that rarely change, and each rewrite waits for the disk twice. Compared as written,
    // so 1.0 over 1 or another key order is still a change.
    if (const auto it = m_map.find(k); it != m_map.end() && it->type() == value.type() &&
                                       dumpJson(*it) == dumpJson(value))
        return;
    m_map[std::move(k)] = std::move(value);
    changed();
}

void KeyValueBox::remove(const QString& key) {
    if (m_map.erase(toStd(key)) > 0) changed();
}

void KeyValueBox::clear() {
    m_map = Json::object();
    changed();
}

QStringList KeyValueBox::keys() const {
    QStringList out;
    for (auto it = m_map.begin(); it != m_map.end(); ++it) out.append(toQ(it.key()));
    return out;
}

void KeyValueBox::changed() {
    m_dirty = true;
    if (m_flushQueued) return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushQueued = false;
            flush();
        },
        Qt::QueuedConnection);
}

void KeyValueBox::flush() {
    if (!m_dirty) return;
    m_dirty = false;
    if (!writeFiles(QByteArray::fromStdString(dumpJson(m_map)))) {
        LogA::w(QStringLiteral("Could not write key-value box \"%1\"").arg(m_name));
        m_dirty = true;  // the next change or flush tries again
    }
}

bool KeyValueBox::writeFiles(const QByteArray& text) {
    // Main file first, then the backup: at every moment at least one of them is whole.
    if (!saveAtomically(filePath(), text)) return false;
    return saveAtomically(backupPath(), text);
}

}  // namespace halvo
