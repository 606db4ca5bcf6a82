// The test helper that drives a coroutine: results, errors, and a task that outlives its
// guard time and finishes later (under the address sanitizer a stale stack write shows).
#include "core/util/AppError.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <qcoro/qcorotimer.h>

using namespace halvo;
using halvo::test::runSync;

namespace {
QCoro::Task<int> after(std::chrono::milliseconds delay, int value) {
    QTimer t;
    t.setSingleShot(true);
    t.start(delay);
    co_await t;
    if (value < 0) throw AppError(QStringLiteral("negative"));
    co_return value;
}
QCoro::Task<> voidAfter(std::chrono::milliseconds delay, bool* finished) {
    co_await after(delay, 1);
    *finished = true;
}
}  // namespace

class RunSyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultsAndErrors() {
        QCOMPARE(runSync(after(std::chrono::milliseconds(1), 7)), 7);
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(after(std::chrono::milliseconds(1), -1)));
        bool finished = false;
        runSync(voidAfter(std::chrono::milliseconds(1), &finished));
        QVERIFY(finished);
    }

    void taskOutlivingItsGuardFinishesSafely() {
        for (int round = 0; round < 3; ++round) {
            QVERIFY_THROWS_EXCEPTION(AppError, runSync(after(std::chrono::milliseconds(80), 5), 10));
            // Other stack frames take the place of the returned call while the task ends.
            volatile char scribble[512];
            for (auto& c : scribble) c = 'x';
            QTest::qWait(150);
        }
    }
};
HALVO_TEST(RunSyncTest)
#include "tst_runsync.moc"
