/*
 * Checks that RefreshNotifier queues its calls: notify() returns first, and the event loop later
 * runs the listeners that were subscribed at that moment and are still active. Listeners count
 * into captured local variables, so a subscription must end before its test returns.
 */
#include "core/util/RefreshNotifier.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

class TestRefreshNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliveredAfterTheCallerReturns() {
        int a = 0, b = 0;
        auto subA = RefreshNotifier::listen([&](PageToRefresh p) {
            QVERIFY(p == PageToRefresh::All);
            ++a;
        });
        RefreshNotifier::notify();
        RefreshNotifier::notify();
        QCOMPARE(a, 0);
        // Subscribed after those notifications: receives neither.
        auto subB = RefreshNotifier::listen([&](PageToRefresh) { ++b; });
        QTRY_COMPARE(a, 2);
        // One more pass gives a wrongly queued call the chance to reach b before it is checked.
        QCoreApplication::processEvents();
        QCOMPARE(b, 0);
        RefreshNotifier::notify();
        QTRY_COMPARE(b, 1);
        QCOMPARE(a, 3);
        subA.cancel();
        subB.cancel();
    }

    void cancelledOrContextGoneReceivesNothing() {
        int a = 0, b = 0, c = 0;
        auto subA = RefreshNotifier::listen([&](PageToRefresh) { ++a; });
        auto context = std::make_unique<QObject>();
        RefreshNotifier::listen([&](PageToRefresh) { ++b; }, context.get());
        // Throws after counting: the fault must not escape into the event loop and end the test.
        auto subC = RefreshNotifier::listen([&](PageToRefresh) {
            ++c;
            throw std::runtime_error("listener fault");
        });
        RefreshNotifier::notify();
        subA.cancel();  // already queued, still not delivered
        context.reset();
        // Waiting for c shows that delivery has taken place, which gives the zero counts below
        // their meaning.
        QTRY_COMPARE(c, 1);
        QCoreApplication::processEvents();
        QCOMPARE(a, 0);
        QCOMPARE(b, 0);
        QVERIFY(!subA.isActive());
        QCOMPARE(toString(PageToRefresh::All), QStringLiteral("PageToRefresh.All"));
        subC.cancel();
    }
};

HALVO_TEST(TestRefreshNotifier)
#include "tst_refreshnotifier.moc"
