// Module state snapshots are queued for the appender's thread while every other write
// reaches the file before it returns: the file must still hold every line in call order,
// a compaction running meanwhile must carry them over, and a disk that refuses them must
// neither cut a line in half nor keep it from the caller that can act on it.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/DbAppender.h"
#include "store/DocumentDb.h"
#include "ReopenCheck.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <memory>
#include <unistd.h>

using namespace halvo;
using halvo::test::TempDir;

namespace {
using Step = DocumentDb::CompactionStep;

Json stateOf(const QString& mid, int v) {
    Json j = Json::object();
    j["mid"] = toStd(mid);
    j["v"] = v;
    return j;
}

QByteArrayList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArrayList lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// "store/key=v" for a record line, "store/key deleted" for a deletion, the line itself else.
QStringList describe(const QByteArrayList& lines) {
    QStringList out;
    for (const QByteArray& line : lines) {
        const std::optional<Json> j = parseJson(line);
        if (!j || !j->contains("key")) {
            out << QString::fromUtf8(line);
            continue;
        }
        const QString head = toQ(j->at("store").get<std::string>()) + u'/' + toQ(j->at("key").get<std::string>());
        out << (j->contains("deleted") ? head + QStringLiteral(" deleted")
                                       : head + u'=' + QString::number(j->at("value").at("v").get<int>()));
    }
    return out;
}

std::optional<int> valueOf(const DocumentDb& db, const QString& store, const QString& key) {
    const auto d = db.doc(store, key);
    if (!d) return std::nullopt;
    return d->at("v").get<int>();
}

QString blankFile(const TempDir& dir) {
    const QString path = dir.file(QStringLiteral("database.db"));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) ? path : QString();
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestQueuedWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
    }

    // Queued state lines and written-at-once lines of other stores, deletions among them,
    // land in call order; the database destroyed without a sync (as at a crash of the
    // caller's code path, short of a kill) keeps every one, and reopens to the same content.
    void orderAndContentSurviveAReopen() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        const QString a = QStringLiteral("A"), b = QStringLiteral("B");
        QStringList expected{QStringLiteral(R"({"version":1,"docdb":1})")};
        {
            auto db = DocumentDb::open(path);
            const auto state = [&](const QString& key, int v) {
                db->setData(db::statesStore(), stateOf(key, v), key);
                expected << QStringLiteral("states/%1=%2").arg(key).arg(v);
            };
            const auto config = [&](const QString& key, int v) {
                db->setData(db::configsStore(), stateOf(key, v), key);
                expected << QStringLiteral("configs/%1=%2").arg(key).arg(v);
            };
            state(a, 1);
            config(a, 1);
            state(b, 1);
            state(a, 2);
            QCOMPARE(db->deleteDocs(db::statesStore(), FilterData(stateOf(b, 1))), 1);
            expected << QStringLiteral("states/B deleted");
            // Merged writes of a state go the same way.
            db->patchData(db::statesStore(), a, stateOf(a, 3));
            expected << QStringLiteral("states/A=3");
            config(b, 1);
            // New records only: rewrites past a fifth of the file would compact it.
            for (int i = 0; i < 200; ++i) state(QStringLiteral("S%1").arg(i), i);
            state(b, 2);
        }
        QCOMPARE(describe(fileLines(path)), expected);
        auto again = DocumentDb::open(path);
        QCOMPARE(valueOf(*again, db::statesStore(), a), 3);
        QCOMPARE(valueOf(*again, db::statesStore(), QStringLiteral("S199")), 199);
        QCOMPARE(valueOf(*again, db::statesStore(), b), 2);
        QCOMPARE(valueOf(*again, db::configsStore(), b), 1);
        QCOMPARE(again->lineCount(), expected.size());
    }

    // Queued lines reach the file by themselves, soon, with nobody waiting for them.
    void queuedLinesAreWrittenWithoutASync() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        db->setData(db::statesStore(), stateOf(QStringLiteral("A"), 7), QStringLiteral("A"));
        QTRY_COMPARE_WITH_TIMEOUT(fileLines(path).size(), 2, 2000);
        QCOMPARE(describe(fileLines(path)).last(), QStringLiteral("states/A=7"));
    }

    // A compaction held after writing its rewrite, or while it mirrors the later lines into
    // it, meets queued state lines and lines written at once: the new file holds each,
    // counted once, and nothing is lost across a reopen.
    void compactionDuringQueuedWritesLosesNothing_data() {
        QTest::addColumn<int>("holdAt");
        QTest::newRow("rewrite written") << int(Step::TempWritten);
        QTest::newRow("mirroring") << int(Step::CaughtUp);
    }
    void compactionDuringQueuedWritesLosesNothing() {
        QFETCH(int, holdAt);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        std::atomic<bool> held{false}, release{false};
        db->setCompactionProbe([&](Step s) {
            if (int(s) == holdAt) {
                held = true;
                test::waitForFlag(release);
            }
            return true;
        });
        const auto key = [](int i) { return QStringLiteral("M%1").arg(i); };
        for (int i = 0; i < 10; ++i) db->setData(db::statesStore(), stateOf(key(i), 0), key(i));
        for (int v = 1; !db->isCompacting(); ++v) db->setData(db::statesStore(), stateOf(key(0), v), key(0));
        QVERIFY(test::waitForFlag(held));
        for (int round = 1; round <= 300; ++round) {
            for (int i = 0; i < 10; ++i) db->setData(db::statesStore(), stateOf(key(i), round), key(i));
            db->setData(db::configsStore(), stateOf(key(round), round), key(round));
        }
        db->deleteDocs(db::statesStore(), FilterData(stateOf(key(9), 300)));
        release = true;
        db->waitForCompaction();
        QVERIFY(!QFile::exists(DocumentDb::tempPathFor(path)));
        db->sync();
        // Every line the counters know of is in the new file, once.
        QCOMPARE(qint64(fileLines(path).size()), db->lineCount());
        const auto check = [&](const DocumentDb& d) -> QString {
            for (int i = 0; i < 9; ++i)
                if (valueOf(d, db::statesStore(), key(i)) != 300) return key(i) + QStringLiteral(" lost its last state");
            if (valueOf(d, db::statesStore(), key(9))) return QStringLiteral("the deleted state came back");
            for (int round = 1; round <= 300; ++round)
                if (valueOf(d, db::configsStore(), key(round)) != round) return key(round) + QStringLiteral(" lost");
            return {};
        };
        const QString failure = test::checkNowAndReopened(db, path, check);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A write that fails part-way is taken back whole. The caller of an append learns of
    // it; queued lines stay queued (sync() says they are not on disk), ahead of later lines,
    // until the disk takes them again.
    void failingWritesAreTakenBackAndReported() {
        TempDir dir;
        const QString path = blankFile(dir);
        auto failing = std::make_shared<std::atomic<bool>>(false);
        DbAppender appender(path, std::chrono::milliseconds(20));
        appender.setWriteCall([failing](int fd, const char* data, size_t size) {
            if (!failing->load()) return ::write(fd, data, size) == ssize_t(size);
            // Half of it reaches the file, then the disk is full.
            (void)!::write(fd, data, size / 2);
            errno = ENOSPC;
            return false;
        });
        appender.open(false);
        appender.append("{\"a\":1}\n");
        failing->store(true);
        appender.appendQueued("{\"q\":1}\n");
        QVERIFY_THROWS_EXCEPTION(AppError, appender.append("{\"a\":2}\n"));
        // From here the disk takes nothing at all: the writer thread's half line stands in
        // the file from its write until it is taken back, and a look at the file then would
        // see it. Set under the appender's lock, after any attempt under way has ended.
        appender.setWriteCall([](int, const char*, size_t) {
            errno = ENOSPC;
            return false;
        });
        QVERIFY(!appender.sync());
        QCOMPARE(contentOf(path), QByteArray("{\"a\":1}\n"));
        // The writer's own attempts fail too, and say so once.
        appender.appendQueued("{\"q\":2}\n");
        QTest::qWait(100);
        QCOMPARE(contentOf(path), QByteArray("{\"a\":1}\n"));
        int warnings = 0;
        for (const LogA::Entry& e : LogA::entries())
            if (e.message.startsWith(QStringLiteral("Database: a write failed"))) ++warnings;
        QCOMPARE(warnings, 1);

        appender.setWriteCall(
            [](int fd, const char* data, size_t size) { return ::write(fd, data, size) == ssize_t(size); });
        appender.append("{\"a\":3}\n");
        QVERIFY(appender.sync());
        QCOMPARE(contentOf(path), QByteArray("{\"a\":1}\n{\"q\":1}\n{\"q\":2}\n{\"a\":3}\n"));
    }
};

HALVO_TEST(TestQueuedWrites)
#include "tst_queued_writes.moc"
