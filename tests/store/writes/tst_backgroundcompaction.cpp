// Compaction runs beside the writes: lines written while it rewrites the file must end up
// in the new file, and a process killed at any step of it must lose nothing.
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "store/DocumentDb.h"
#include "ReopenCheck.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace halvo;
using halvo::test::TempDir;

namespace {
using Step = DocumentDb::CompactionStep;

// A store whose writes are in the file when they return, so a killed process keeps them
// (module states are queued: tst_queued_writes).
const QString kStore = db::configsStore();

Json record(const QString& mid, int v, int pad = 0) {
    Json j = Json::object();
    j["mid"] = toStd(mid);
    j["v"] = v;
    if (pad > 0) j["pad"] = std::string(static_cast<size_t>(pad), 'x');
    return j;
}

// Ten records, then six rewrites of the first: the sixth write starts a compaction.
void fillAndStartCompaction(DocumentDb& db) {
    for (int i = 0; i < 10; ++i)
        db.setData(kStore, record(QStringLiteral("A%1").arg(i), 0), QStringLiteral("A%1").arg(i));
    for (int v = 1; v <= 6; ++v) db.setData(kStore, record(QStringLiteral("A0"), v), QStringLiteral("A0"));
}

// Written while the compaction is held after writing its snapshot: more than the part
// carried over under the lock, and a deletion.
void writeMeanwhile(DocumentDb& db) {
    for (int i = 0; i < 1500; ++i)
        db.setData(kStore, record(QStringLiteral("B%1").arg(i), i, 100), QStringLiteral("B%1").arg(i));
    db.deleteDocs(kStore, FilterData(record(QStringLiteral("A1"), 0)));
}

// The content fillAndStartCompaction and writeMeanwhile leave, with the C records when withC.
QString checkContent(const DocumentDb& db, bool withC) {
    auto v = [&](const QString& key) -> std::optional<int> {
        const auto d = db.doc(kStore, key);
        if (!d) return std::nullopt;
        return d->at("v").get<int>();
    };
    if (v(QStringLiteral("A0")) != 6) return QStringLiteral("A0 lost its last write");
    if (v(QStringLiteral("A1"))) return QStringLiteral("A1 came back");
    for (int i = 2; i < 10; ++i)
        if (v(QStringLiteral("A%1").arg(i)) != 0) return QStringLiteral("A%1 lost").arg(i);
    for (int i = 0; i < 1500; ++i)
        if (v(QStringLiteral("B%1").arg(i)) != i) return QStringLiteral("B%1 lost").arg(i);
    for (int i = 0; i < 10; ++i)
        if (v(QStringLiteral("C%1").arg(i)).has_value() != withC) return QStringLiteral("C%1 wrong").arg(i);
    const qint64 expected = 9 + 1500 + (withC ? 10 : 0);
    if (db.recordCount() != expected)
        return QStringLiteral("%1 records instead of %2").arg(db.recordCount()).arg(expected);
    return {};
}

int countLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(f.readAll().count('\n'));
}
}  // namespace

class TestBackgroundCompaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Writes return while the compaction is held; afterwards the new file holds them, once
    // each, and the counters start from that file.
    void writesDuringCompactionReachTheNewFile() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        std::atomic<bool> release{false}, held{false};
        db->setCompactionProbe([&](Step s) {
            if (s == Step::TempWritten) {
                held = true;
                test::waitForFlag(release);
            }
            return true;
        });
        fillAndStartCompaction(*db);
        QVERIFY(db->isCompacting());
        QVERIFY(test::waitForFlag(held));
        writeMeanwhile(*db);
        for (int i = 0; i < 10; ++i)
            db->setData(kStore, record(QStringLiteral("C%1").arg(i), i), QStringLiteral("C%1").arg(i));
        release = true;
        db->waitForCompaction();
        QVERIFY(!db->isCompacting());
        QVERIFY(!QFile::exists(DocumentDb::tempPathFor(path)));
        const QString content = checkContent(*db, true);
        QVERIFY2(content.isEmpty(), qPrintable(content));
        // Meta, the ten records of the snapshot, then every later line.
        QCOMPARE(db->lineCount(), 1 + 10 + 1500 + 1 + 10);
        QCOMPARE(countLines(path), db->lineCount());
        QCOMPARE(db->obsoleteCount(), 1);
        // Appends go on into the new file.
        db->setData(kStore, record(QStringLiteral("A0"), 6), QStringLiteral("A0"));
        QCOMPARE(countLines(path), db->lineCount());
        db.reset();
        auto again = DocumentDb::open(path);
        const QString reread = checkContent(*again, true);
        QVERIFY2(reread.isEmpty(), qPrintable(reread));
    }

    // On the UI thread a large database's snapshot is taken over several turns of the event
    // loop; records rewritten, removed or added between them (before and after the place the
    // snapshot has reached) come out as last written, in the new file too.
    void writesBetweenSnapshotSlicesReachTheNewFile() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        const auto key = [](int i) { return QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')); };
        constexpr int n = 5000;
        QHash<QString, int> expected;
        const auto put = [&](const QString& k, int v) {
            db->setData(kStore, record(k, v), k);
            expected.insert(k, v);
        };
        for (int i = 0; i < n; ++i) put(key(i), 0);
        for (int v = 1; !db->isCompacting(); ++v) put(key(0), v);
        for (int turn = 1; db->isCompacting() && turn < 2000; ++turn) {
            put(key(0), -turn);
            put(key(n - 1), turn);
            put(QStringLiteral("A%1").arg(turn), turn);  // before every old key
            put(QStringLiteral("Z%1").arg(turn), turn);  // after every old key
            const QString gone = key(1 + (turn * 7919) % (n - 2));
            db->deleteDocs(kStore, FilterData(record(gone, expected.value(gone))));
            expected.remove(gone);
            QCoreApplication::processEvents();
        }
        db->waitForCompaction();
        QVERIFY(!db->isCompacting());
        const auto check = [&](const DocumentDb& d) -> QString {
            if (d.recordCount() != expected.size())
                return QStringLiteral("%1 records instead of %2").arg(d.recordCount()).arg(expected.size());
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const auto doc = d.doc(kStore, it.key());
                if (!doc || doc->at("v").get<int>() != it.value()) return it.key() + QStringLiteral(" is wrong");
            }
            return {};
        };
        const QString failure = test::checkNowAndReopened(db, path, check);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A compaction that fails (the folder refuses the temporary file) leaves every line in
    // the old file and is not retried on the next write.
    void failedCompactionLosesNothing() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        // A folder in the way of the temporary file.
        QVERIFY(QDir().mkpath(DocumentDb::tempPathFor(path) + QStringLiteral("/x")));
        fillAndStartCompaction(*db);
        db->waitForCompaction();
        db->setData(kStore, record(QStringLiteral("A0"), 6), QStringLiteral("A0"));
        QVERIFY(!db->isCompacting());
        QCOMPARE(countLines(path), 18);
        QVERIFY_THROWS_EXCEPTION(AppError, db->compact());
        db.reset();
        QCOMPARE(DocumentDb::open(path)->doc(kStore, QStringLiteral("A0"))->at("v").get<int>(), 6);
    }

    // A child process writes, compacts and is killed at the step; the file it leaves must
    // hold every write that returned.
    void killedAtEachStepLosesNothing_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("rewrite written") << int(Step::TempWritten);
        QTest::newRow("rewrite synced") << int(Step::TempSynced);
        QTest::newRow("later lines carried over, not renamed") << int(Step::CaughtUp);
        QTest::newRow("renamed, folder not synced") << int(Step::Renamed);
        QTest::newRow("folder synced") << int(Step::FolderSynced);
    }
    void killedAtEachStepLosesNothing() {
        QFETCH(int, step);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // The child: no test macros here, only exit codes.
            try {
                auto db = DocumentDb::open(path);
                std::atomic<bool> release{false}, atStep{false}, wroteC{false};
                db->setCompactionProbe([&](Step s) {
                    if (s == Step::TempWritten && !test::waitForFlag(release)) ::_exit(4);
                    if (int(s) == step) {
                        atStep = true;
                        if (!test::waitForFlag(wroteC)) ::_exit(5);
                        ::raise(SIGKILL);
                    }
                    return true;
                });
                fillAndStartCompaction(*db);
                writeMeanwhile(*db);
                release = true;
                if (!test::waitForFlag(atStep)) ::_exit(6);
                for (int i = 0; i < 10; ++i)
                    db->setData(kStore, record(QStringLiteral("C%1").arg(i), i),
                                QStringLiteral("C%1").arg(i));
                wroteC = true;
                db->waitForCompaction();
                ::_exit(3);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 qPrintable(QStringLiteral("child ended with %1").arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)));
        auto db = DocumentDb::open(path);
        QVERIFY(db->movedAsidePath().isEmpty());
        const QString content = checkContent(*db, true);
        QVERIFY2(content.isEmpty(), qPrintable(content));
    }
};
HALVO_TEST(TestBackgroundCompaction)
#include "tst_backgroundcompaction.moc"
