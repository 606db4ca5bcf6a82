// The manual order page of a location scope: it opens in the scope's stored manual order
// whatever the scope sorts by now (modules without a place last), Save stores the order
// shown and makes manual the scope's sort mode, leaves other scopes alone and closes.
#include "ui/home/HomeFixture.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "support/TestRegistry.h"
#include "ui/locations/HomeLocationManualOrderV.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace halvo;
using halvo::test::module;

namespace {

// These tests fill an in-memory preference store, push a manual order page over a blank one,
// reorder its rows and call save(), then read the result back from the store. The rig and the page
// share one DAO, so a saved order is visible to the test at once. The seeded values are chosen to
// tell the outcomes apart: the stored order differs from the sort by name, one module has no
// place, and a second scope has its own sort mode.
struct OrderRig {
    std::shared_ptr<HomeLocationsPrefsDao> dao = halvo::test::memoryLocationsDao();
    QList<ModuleVM> modules;
    PageStack stack;

    OrderRig() {
        ThemeManager::instance().ensureInstalled();
        for (const char* mid : {"a", "b", "c", "d"})
            modules << module(QString::fromLatin1(mid), QStringLiteral("Module ") + QString::fromLatin1(mid));
        HomeLocationsPrefs p;
        p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), QStringLiteral("Kitchen"), 0, 1, 1}, 1);
        p = p.upsertLocation(HomeLocation{QStringLiteral("shed"), QStringLiteral("Shed"), 1, 1, 1}, 1);
        // b gets no location, so it must not turn up on the kitchen page.
        for (const char* mid : {"a", "c", "d"})
            p = p.setModuleLocationIds(QString::fromLatin1(mid), {QStringLiteral("kitchen")});
        // The order names two of the three kitchen modules, and velto-a is read back as a. The
        // page therefore shows d, a and then c, which has no stored place.
        p = p.withManualOrder(QStringLiteral("kitchen"), {QStringLiteral("d"), QStringLiteral("velto-a")});
        // Sorting by name would give a, c, d; seeing d, a, c proves that the page ignores the
        // current sort mode.
        p = p.withSortMode(QStringLiteral("kitchen"), HomeLocationSortMode::name);
        p = p.withSortMode(QStringLiteral("all"), HomeLocationSortMode::status);
        dao->set(p);
        // The blank page at the bottom makes a closed order page measurable: the count falls from
        // 2 to 1.
        stack.addWidget(new QWidget);
        stack.resize(600, 700);
    }
    HomeLocationManualOrderV* open(const QString& scope) {
        auto* page = new HomeLocationManualOrderV(dao, scope, QStringLiteral("Label"), modules);
        stack.push(page);
        return page;
    }
};

}  // namespace

class TestManualOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensInTheStoredOrderAndSavesTheShownOne() {
        OrderRig r;
        HomeLocationManualOrderV* page = r.open(QStringLiteral("kitchen"));
        QCOMPARE(page->order(), (QStringList{"d", "a", "c"}));
        // What a drag does: c to the top.
        QListWidget* list = page->list();
        // takeItem(2) takes c out of d, a, c and hands over its ownership; insertItem gives it
        // back to the list at the top.
        list->insertItem(0, list->takeItem(2));
        QCOMPARE(page->order(), (QStringList{"c", "d", "a"}));
        page->save();
        const HomeLocationsPrefs stored = r.dao->get();
        QCOMPARE(stored.manualOrderForScope(QStringLiteral("kitchen")), (QStringList{"c", "d", "a"}));
        QCOMPARE(stored.sortModeForScope(QStringLiteral("kitchen")), HomeLocationSortMode::manual);
        QCOMPARE(stored.sortModeForScope(QStringLiteral("all")), HomeLocationSortMode::status);
        // Closing may need the event loop, so this waits until just the blank page is left.
        QTRY_COMPARE(r.stack.count(), 1);
    }

    // The keyboard moves rows as a drag does: c up twice, then once more at the top.
    void keyboardMovesTheCurrentRow() {
        OrderRig r;
        HomeLocationManualOrderV* page = r.open(QStringLiteral("kitchen"));
        QListWidget* list = page->list();
        QVERIFY(list);
        QCOMPARE(page->order(), (QStringList{"d", "a", "c"}));
        list->setCurrentRow(2);
        // From row 2 the presses give d, c, a and then c, d, a; the third finds c at row 0 and
        // must neither wrap nor move it.
        for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(page->order(), (QStringList{"c", "d", "a"}));
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);  // without Alt: only the current row changes
        QCOMPARE(page->order(), (QStringList{"c", "d", "a"}));
        page->save();
        QCOMPARE(r.dao->get().manualOrderForScope(QStringLiteral("kitchen")), (QStringList{"c", "d", "a"}));
    }

    void emptyScopeSavesAnEmptyOrder() {
        OrderRig r;
        HomeLocationManualOrderV* page = r.open(QStringLiteral("shed"));
        // With no modules in the scope the page builds a label in place of the list, so list() is
        // null here.
        QVERIFY(!page->list());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("manualOrderEmpty")));
        page->save();
        const HomeLocationsPrefs stored = r.dao->get();
        QVERIFY(stored.manualOrderForScope(QStringLiteral("shed")).isEmpty());
        // Saving switches the sort mode even when there was nothing to order.
        QCOMPARE(stored.sortModeForScope(QStringLiteral("shed")), HomeLocationSortMode::manual);
        // The kitchen order is still the seeded one; c is missing because that page was never
        // saved here.
        QCOMPARE(stored.manualOrderForScope(QStringLiteral("kitchen")), (QStringList{"d", "a"}));
    }
};

HALVO_TEST(TestManualOrder)
#include "tst_manual_order.moc"
