/*
 * Keeps one process-wide table from box name to open box, so callers that ask for the same name
 * share one object and its pending changes. The folder is worked out only when a name is not in
 * the table yet. The table holds a shared pointer to each box, which keeps the box alive until
 * closeAll even when no caller holds it.
 */
#include "store/KeyValueBoxes.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace halvo {

namespace {
struct BoxesState {
    QString dir;
    QHash<QString, std::shared_ptr<KeyValueBox>> open;
};
BoxesState& state() {
    static BoxesState s;
    return s;
}
}  // namespace

std::shared_ptr<KeyValueBox> KeyValueBoxes::open(const QString& name) {
    auto& s = state();
    if (auto it = s.open.constFind(name); it != s.open.constEnd()) return *it;
    auto box = KeyValueBox::openIn(directory(), name);
    s.open.insert(name, box);
    return box;
}

QCoro::Task<std::shared_ptr<KeyValueBox>> KeyValueBoxes::openAsync(QString name) { co_return open(name); }

std::shared_ptr<KeyValueBox> KeyValueBoxes::find(const QString& name) { return state().open.value(name); }

QString KeyValueBoxes::directory() {
    auto& s = state();
    if (!s.dir.isEmpty()) return s.dir;
    if (QStandardPaths::isTestModeEnabled())
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("boxes"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("HALVO"));
}

void KeyValueBoxes::setDirectory(const QString& dir) { state().dir = dir; }

void KeyValueBoxes::flushAll() {
    for (const auto& box : std::as_const(state().open)) box->flush();
}

void KeyValueBoxes::closeAll() {
    // Flush first: a box that a caller still holds outlives the table, and flushAll could no
    // longer reach it.
    flushAll();
    state().open.clear();
}

}  // namespace halvo
