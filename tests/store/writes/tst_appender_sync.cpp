// A failed fdatasync leaves the appended lines unsynced: the appender says so once, tries
// again after its interval, and counts them synced only when a sync succeeds.
#include "core/log/LogA.h"
#include "store/DbAppender.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTest>
#include <atomic>
#include <cerrno>

using namespace halvo;
using halvo::test::TempDir;

namespace {
// An empty database file in the folder.
QString emptyFile(const TempDir& dir) {
    const QString path = dir.file(QStringLiteral("database.db"));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) ? path : QString();
}

int countLogged(const QString& start) {
    int n = 0;
    for (const LogA::Entry& e : LogA::entries())
        if (e.message.startsWith(start)) ++n;
    return n;
}
}  // namespace

class TestAppenderSync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
    }

    void failedSyncIsRetriedAndNotCounted() {
        TempDir dir;
        const QString path = emptyFile(dir);
        auto failuresLeft = std::make_shared<std::atomic<int>>(2);
        auto calls = std::make_shared<std::atomic<int>>(0);
        {
            // Attempts come only when asked for (and the first at once), not by the clock.
            DbAppender appender(path, std::chrono::hours(1));
            appender.setSyncCall([failuresLeft, calls](int) {
                ++*calls;
                if (failuresLeft->fetch_sub(1) > 0) {
                    errno = EIO;
                    return -1;
                }
                return 0;
            });
            appender.open(false);
            appender.append("{\"a\":1}\n");
            QList<bool> results;
            while (results.size() < 5 && (results.isEmpty() || !results.last())) results << appender.sync();
            QVERIFY(!results.first());
            QVERIFY(results.last());
            QCOMPARE(calls->load(), 3);
            QCOMPARE(countLogged(QStringLiteral("Database: sync failed")), 1);
            QCOMPARE(countLogged(QStringLiteral("Database: sync works again")), 1);
            // Synced lines need no further call.
            QVERIFY(appender.sync());
            QCOMPARE(calls->load(), 3);
        }
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("{\"a\":1}\n"));
    }

    // Retries go on by themselves, one per interval, until one succeeds.
    void retriesWithoutAWaiter() {
        TempDir dir;
        const QString path = emptyFile(dir);
        auto failuresLeft = std::make_shared<std::atomic<int>>(3);
        auto calls = std::make_shared<std::atomic<int>>(0);
        DbAppender appender(path, std::chrono::milliseconds(5));
        appender.setSyncCall([failuresLeft, calls](int) {
            ++*calls;
            return failuresLeft->fetch_sub(1) > 0 ? -1 : 0;
        });
        appender.open(false);
        appender.append("{}\n");
        QTRY_COMPARE(calls->load(), 4);
        QVERIFY(appender.sync());
        QCOMPARE(calls->load(), 4);
    }

    // A disk that never syncs does not hold up closing.
    void closingWithAFailingDisk() {
        TempDir dir;
        const QString path = emptyFile(dir);
        auto appender = std::make_unique<DbAppender>(path, std::chrono::milliseconds(5));
        appender->setSyncCall([](int) { return -1; });
        appender->open(false);
        appender->append("{}\n");
        QVERIFY(!appender->sync());
        appender.reset();
        QCOMPARE(countLogged(QStringLiteral("Database: sync failed")), 1);
    }
};

HALVO_TEST(TestAppenderSync)
#include "tst_appender_sync.moc"
