/*
 * Checks how posted changes are gathered and delivered: the posts wait in a StoreChanges object, a
 * signal spy receives them as one batch when the event loop runs, and touches() then tells whether
 * that batch concerns a given module.
 */
#include "store/StoreChanges.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace halvo;

class TestStoreChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A burst within one event-loop turn reaches listeners as one batch, in order, with
    // exact repeats folded; the next turn starts a new batch.
    void oneBatchPerTurn() {
        StoreChanges changes;
        QSignalSpy spy(&changes, &StoreChanges::changed);
        changes.post({"states", "A", "A", StoreChangeKind::upsert});
        changes.post({"datas", "A_douts", "A", StoreChangeKind::upsert});
        changes.post({"states", "A", "A", StoreChangeKind::upsert});
        changes.post({"states", "B", "B", StoreChangeKind::remove});
        // Posting alone emits nothing; delivery needs the event loop, which first runs inside
        // wait().
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        const auto batch = spy.at(0).at(0).value<QList<StoreChange>>();
        // Four posts give three entries: the second upsert of A is folded into the first, which
        // keeps its place ahead of A_douts.
        QCOMPARE(batch.size(), 3);
        QCOMPARE(batch.at(0).key, QStringLiteral("A"));
        QCOMPARE(batch.at(1).key, QStringLiteral("A_douts"));
        QVERIFY(batch.at(2).kind == StoreChangeKind::remove);
        QVERIFY(StoreChanges::touches(batch, "B"));
        QVERIFY(!StoreChanges::touches(batch, "C"));

        changes.post({"states", "C", "C", StoreChangeKind::upsert});
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 2);
    }

    void clearTouchesEveryModule() {
        // A clear names no module, so it has to count as touching whichever one is asked about.
        QList<StoreChange> batch{{"datas", "", "", StoreChangeKind::clear}};
        QVERIFY(StoreChanges::touches(batch, "ANY"));
    }
};
HALVO_TEST(TestStoreChanges)
#include "tst_storechanges.moc"
