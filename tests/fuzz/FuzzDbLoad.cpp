// dbload: database files of any content opened by the store. A file it cannot read is moved
// aside whole; one it reads keeps every record it read through a write and a reopen.
#include "FuzzKit.h"
#include "core/util/AppError.h"
#include "store/DocumentDb.h"
#include "store/IDb.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

namespace halvo::fuzz::dbload {

namespace {

const test::TempDir& folder() {
    static const test::TempDir* dir = new test::TempDir;
    return *dir;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void clearFolder() {
    QDir dir(folder().path());
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
}

QStringList everything(const DocumentDb& opened) {
    QStringList out;
    for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore(), QStringLiteral("_main")})
        for (const Json& v : opened.query(store)) out << store + u':' + dumpJsonQ(v);
    return out;
}

bool run(const QByteArray& input) {
    clearFolder();
    const QString path = QDir(folder().path()).filePath(QStringLiteral("database.db"));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        f.write(input);
    }
    bool accepted = false;
    QStringList before;
    try {
        std::shared_ptr<DocumentDb> first = DocumentDb::open(path);
        if (!first->movedAsidePath().isEmpty()) {
            // Refused whole: the bytes are kept beside, untouched.
            FUZZ_CHECK(readFile(first->movedAsidePath()) == input);
        } else {
            accepted = true;
        }
        try {
            before = everything(*first);
        } catch (const AppError&) {
            // A damaged record refuses its read; the rest of the file stays usable.
        }
        first->setData(db::datasStore(), Json{{"t", "fuzz"}, {"mid", "F1"}, {"v", 1}}, QStringLiteral("F1-fuzz"));
        first->waitForCompaction();
    } catch (const AppError&) {
        return false;
    }
    // What the store wrote, it reads back, with every record it read before.
    std::shared_ptr<DocumentDb> again = DocumentDb::open(path);
    FUZZ_CHECK(again->movedAsidePath().isEmpty());
    FUZZ_CHECK(again->doc(db::datasStore(), QStringLiteral("F1-fuzz")).has_value());
    QStringList after;
    try {
        after = everything(*again);
    } catch (const AppError&) {
        after.clear();
    }
    for (const QString& line : before) {
        if (line.startsWith(QLatin1String("datas:")) && line.contains(QLatin1String("\"F1\""))) continue;
        if (!after.contains(line)) std::fprintf(stderr, "fuzz: lost after reopen: %s\n", qPrintable(line.left(300)));
        FUZZ_CHECK(after.contains(line));
    }
    again->waitForCompaction();
    return accepted;
}

// Files as the store writes them, and the test fixtures.
QList<QByteArray> seeds() {
    QList<QByteArray> out;
    const QDir fixtures(dataDir() + QStringLiteral("/store"));
    for (const QString& f : fixtures.entryList({QStringLiteral("*.db")}, QDir::Files))
        out << readFile(fixtures.filePath(f));
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("database.db"));
    {
        auto made = DocumentDb::open(path);
        made->setData(db::configsStore(), Json{{"mid", "M1"}, {"_c", 3}, {"nodeName", "Garden"}}, QStringLiteral("M1"));
        made->setData(db::statesStore(), Json{{"mid", "M1"}, {"douts", 5}, {"uat", "2024-01-01T00:00:00.000Z"}},
                      QStringLiteral("M1"));
        made->setData(db::datasStore(), Json{{"t", "douts"}, {"mid", "M1"}, {"_c", 2}, {"items", Json::array()}},
                      QStringLiteral("M1-douts"));
        made->patchData(db::statesStore(), QStringLiteral("M1"), Json{{"douts", 7}});
        made->deleteDocs(db::configsStore());
        made->sync();
    }
    out << readFile(path);
    out << QByteArray();
    return out;
}

// Line-aware changes besides the usual ones: lines dropped, repeated, swapped or cut.
QByteArray mutate(const QByteArray& seed, QRandomGenerator& rng) {
    QList<QByteArray> lines = seed.split('\n');
    if (lines.size() < 2 || rng.bounded(3) == 0) return mutateBytes(seed, rng);
    const int at = rng.bounded(int(lines.size()));
    switch (rng.bounded(5)) {
    case 0: lines.removeAt(at); break;
    case 1: lines.insert(at, lines[rng.bounded(int(lines.size()))]); break;
    case 2: lines.swapItemsAt(at, rng.bounded(int(lines.size()))); break;
    case 3: lines[at] = lines[at].left(rng.bounded(int(lines[at].size()) + 1)); break;
    default: lines[at] = mutateJsonText(lines[at], rng);
    }
    return lines.join('\n');
}

const Registration kRegistered{Target{QStringLiteral("dbload"),
                                      QStringLiteral("database loader: files of any content opened, written and reopened"),
                                      seeds, mutate, run}};

}  // namespace

}  // namespace halvo::fuzz::dbload
