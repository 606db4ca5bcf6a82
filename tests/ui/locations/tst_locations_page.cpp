// The locations page: a location created there gets the next order and a "loc-" id, a
// rename keeps id and order, a delete happens only when confirmed and takes the location
// out of the scope, the assignments, sort modes and manual orders, and dragging the first
// of three below the last gives second, third, first.
#include "ui/home/HomeFixture.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "support/TestRegistry.h"
#include "ui/locations/HomeLocationsV.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace halvo;
using halvo::test::module;

namespace {

QCoro::Task<std::optional<QString>> typed(std::optional<QString> name) { co_return name; }
QCoro::Task<bool> confirmed(bool yes) { co_return yes; }

// The page is declared last and so destroyed first, while the store and the answers its callbacks
// read through `this` still exist.
struct PageRig {
    std::shared_ptr<HomeLocationsPrefsDao> dao = halvo::test::memoryLocationsDao();
    std::optional<QString> name;
    // Holds the current name handed to the prompt. It is empty if no prompt ran, but also if one
    // ran without a current name.
    std::optional<QString> askedWith;
    bool confirm = true;
    std::unique_ptr<HomeLocationsV> page;

    // Ids are the names in lower case and orders follow the list, so {"Kitchen", "Garden"} gives
    // kitchen with 0 and garden with 1.
    explicit PageRig(QStringList locations) {
        ThemeManager::instance().ensureInstalled();
        HomeLocationsPrefs p;
        int order = 0;
        for (const QString& n : locations) p = p.upsertLocation(HomeLocation{n.toLower(), n, order++, 1, 1}, 1);
        // The first location gets everything that a delete has to clean up: both modules, a sort
        // mode, a manual order and the selection. An empty list has no first entry, so it is
        // skipped.
        if (!locations.isEmpty()) {
            const QString first = locations.first().toLower();
            p = p.setModuleLocationIds(QStringLiteral("a"), {first});
            p = p.setModuleLocationIds(QStringLiteral("b"), {first});
            p = p.withSortMode(first, HomeLocationSortMode::name).withManualOrder(first, {QStringLiteral("b")});
            p = p.withSelectedLocation(first);
        }
        dao->set(p);
        page = std::make_unique<HomeLocationsV>(
            dao, nullptr,
            QList<ModuleVM>{module(QStringLiteral("a"), QStringLiteral("A")), module(QStringLiteral("b"), {})},
            [this](std::optional<QString> current) {
                // Noted before the answer is given; `name` is read at that moment, so a test can
                // change it between prompts.
                askedWith = current;
                return typed(name);
            },
            [this](QString) { return confirmed(confirm); });
    }
    // Lists names by their order value, so a comparison checks both the content and the sequence.
    QStringList names() const {
        QStringList out;
        for (const HomeLocation& l : dao->get().orderedLocations()) out << l.name;
        return out;
    }
};

}  // namespace

class TestLocationsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createFromTheEmptyPage() {
        PageRig r({});
        QVERIFY(r.page->findChild<QLabel*>(QStringLiteral("locationsEmpty")));
        r.name = QStringLiteral("  Office ");
        r.page->addLocation();
        QTRY_COMPARE(r.names(), QStringList{"Office"});
        const HomeLocation l = r.dao->get().locations.first();
        QVERIFY(l.id.startsWith(QStringLiteral("loc-")));
        QCOMPARE(l.order, 0);
        QVERIFY(r.page->list());
        // Either outcome is accepted: the label is gone, or it still exists but is hidden.
        QVERIFY(!r.page->findChild<QLabel*>(QStringLiteral("locationsEmpty")) ||
                !r.page->findChild<QLabel*>(QStringLiteral("locationsEmpty"))->isVisible());
        // A cancelled prompt adds nothing.
        r.name.reset();
        r.page->addLocation();
        // A cancel leaves no change to wait for, so pending events are handled first to give a
        // wrong store the chance to show.
        QApplication::processEvents();
        QCOMPARE(r.names(), QStringList{"Office"});
    }

    void renameKeepsIdAndOrder() {
        PageRig r({QStringLiteral("Kitchen"), QStringLiteral("Garden")});
        // Both seeded modules are in the first location, none in the second.
        QCOMPARE(r.page->countText(QStringLiteral("kitchen")), QStringLiteral("2 modules"));
        QCOMPARE(r.page->countText(QStringLiteral("garden")), QStringLiteral("No modules"));
        r.name = QStringLiteral("Cellar");
        r.page->renameLocation(QStringLiteral("garden"));
        QTRY_COMPARE(r.names(), (QStringList{"Kitchen", "Cellar"}));
        // The prompt was given the old name to start from.
        QCOMPARE(r.askedWith, std::optional<QString>(QStringLiteral("Garden")));
        // The id stays "garden" although the name is now Cellar, so assignments that refer to it
        // stay valid.
        QCOMPARE(r.dao->get().orderedLocations().last().id, QStringLiteral("garden"));
    }

    void deleteOnlyWhenConfirmed() {
        PageRig r({QStringLiteral("Kitchen"), QStringLiteral("Garden")});
        r.confirm = false;
        r.page->deleteLocation(QStringLiteral("kitchen"));
        QApplication::processEvents();
        QCOMPARE(r.names(), (QStringList{"Kitchen", "Garden"}));
        r.confirm = true;
        r.page->deleteLocation(QStringLiteral("kitchen"));
        QTRY_COMPARE(r.names(), QStringList{"Garden"});
        const HomeLocationsPrefs p = r.dao->get();
        // The deleted location was the selected one, so the selection falls back to "all" instead
        // of naming an id that no longer exists.
        QCOMPARE(p.selectedLocationId, QStringLiteral("all"));
        // Module a was in kitchen only, so nothing is left for it.
        QVERIFY(p.locationIdsForModule(QStringLiteral("a")).isEmpty());
        QVERIFY(!p.sortModeByScope.contains(QStringLiteral("kitchen")));
        QVERIFY(!p.manualOrderByScope.contains(QStringLiteral("kitchen")));
    }

    // A row shows its actions: a click on the pencil renames, on the bin deletes (asked
    // first); F2 and Delete do the same for the current row; the grip is no action.
    void rowActions_data() {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("names");
        // Three targets in two directions give six rows; with the two keys below, which run left
        // to right only, there are eight.
        for (bool rtl : {false, true}) {
            const char* dir = rtl ? "right to left: " : "left to right: ";
            QTest::newRow(qPrintable(QString::fromLatin1(dir) + "pencil"))
                << rtl << "pencil" << QStringList{"Kitchen", "Cellar"};
            QTest::newRow(qPrintable(QString::fromLatin1(dir) + "bin")) << rtl << "bin" << QStringList{"Kitchen"};
            QTest::newRow(qPrintable(QString::fromLatin1(dir) + "grip"))
                << rtl << "grip" << QStringList{"Kitchen", "Garden"};
        }
        QTest::newRow("F2") << false << "F2" << QStringList{"Kitchen", "Cellar"};
        QTest::newRow("Delete") << false << "Delete" << QStringList{"Kitchen"};
    }
    void rowActions() {
        QFETCH(bool, rtl);
        QFETCH(QString, how);
        QFETCH(QStringList, names);
        PageRig r({QStringLiteral("Kitchen"), QStringLiteral("Garden")});
        r.page->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        r.page->resize(500, 400);
        r.page->show();
        // Set for the bin and grip rows too, so a click wrongly taken as a rename would show up as
        // Cellar.
        r.name = QStringLiteral("Cellar");
        QListWidget* list = r.page->list();
        // Row 1 is Garden. The page has been sized and shown by now, because the rectangle depends
        // on the laid out list.
        const QRect row = list->visualItemRect(list->item(1));
        QCOMPARE(list->item(1)->data(HomeLocationsV::kCountRole).toString(), QStringLiteral("No modules"));
        // Everything but pencil and bin falls through to drag. For the two key rows the value is
        // not used.
        const auto action = how == u"pencil" ? HomeLocationsV::RowAction::rename
                            : how == u"bin"  ? HomeLocationsV::RowAction::remove
                                             : HomeLocationsV::RowAction::drag;
        if (how == u"F2" || how == u"Delete") {
            // The keys act on the current row, so the row is made current before the key is sent.
            list->setCurrentRow(1);
            list->setFocus();
            QTest::keyClick(list, how == u"F2" ? Qt::Key_F2 : Qt::Key_Delete);
        } else {
            // The result is in the same coordinates as the row rectangle, those of the viewport,
            // which is why the click goes to the viewport and not to the list.
            const QRect hit = HomeLocationsV::rowActionRect(row, rtl, action);
            QVERIFY(row.contains(hit));
            // The actions sit at the reading end of the row.
            QVERIFY(rtl ? hit.center().x() < row.center().x() : hit.center().x() > row.center().x());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, hit.center());
        }
        QTRY_COMPARE(r.names(), names);
        // A rename would have recorded the old name here, so an empty value shows that the grip
        // opened no prompt.
        if (how == u"grip") QVERIFY(!r.askedWith);
    }

    void dragFirstBelowLast() {
        PageRig r({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        // The target counts positions before the row is taken out: with three rows, 3 means after
        // the last one, so One, Two, Three becomes Two, Three, One.
        r.page->moveLocation(0, 3);
        QCOMPARE(r.names(), (QStringList{"Two", "Three", "One"}));
        QList<int64_t> orders;
        for (const HomeLocation& l : r.dao->get().orderedLocations()) orders << l.order;
        // The move renumbers the locations from 0 without gaps instead of changing only the moved
        // one.
        QCOMPARE(orders, (QList<int64_t>{0, 1, 2}));
        // Rows carry the location's id under UserRole, here "one" for the row that moved to the
        // end.
        QCOMPARE(r.page->list()->item(2)->data(Qt::UserRole).toString(), QStringLiteral("one"));

        // What a drop in the list does: the row moves, the order follows.
        QListWidget* list = r.page->list();
        // The argument is evaluated first: One leaves index 2 and goes back in at 0. takeItem
        // hands the item's ownership to the caller and insertItem gives it back to the list.
        list->insertItem(0, list->takeItem(2));
        QTRY_COMPARE(r.names(), (QStringList{"One", "Two", "Three"}));
    }

    // Alt+Down/Up move the current row; it stays current in the list built after each
    // store, so the keys can move it on; at an end they do nothing.
    void keyboardMovesTheCurrentRow() {
        PageRig r({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        // Fetches the list on every press, because a pointer kept from before a move would refer
        // to the list that has since been replaced.
        const auto press = [&r](Qt::Key key) {
            QListWidget* list = r.page->list();
            QTest::keyClick(list, key, Qt::AltModifier);
        };
        r.page->list()->setCurrentRow(0);
        press(Qt::Key_Down);
        QTRY_COMPARE(r.names(), (QStringList{"Two", "One", "Three"}));
        // Waiting for the current row as well as the names makes sure the next key reaches the
        // rebuilt list with the moved row current.
        QTRY_COMPARE(r.page->list()->currentRow(), 1);
        press(Qt::Key_Down);
        QTRY_COMPARE(r.names(), (QStringList{"Two", "Three", "One"}));
        QTRY_COMPARE(r.page->list()->currentRow(), 2);
        press(Qt::Key_Down);
        // The row is already last, so there is no change to wait for; the pause lets a wrong move
        // show itself.
        QTest::qWait(20);
        QCOMPARE(r.names(), (QStringList{"Two", "Three", "One"}));
        // Also shows that the press at the end left the row current: One goes from index 2 back to
        // 1.
        press(Qt::Key_Up);
        QTRY_COMPARE(r.names(), (QStringList{"Two", "One", "Three"}));
    }
};

HALVO_TEST(TestLocationsPage)
#include "tst_locations_page.moc"
