// A location's own module sheet (tap or "Assign modules"): ticks start from the stored
// assignment, Save changes only this location for the listed modules, Cancel nothing. The
// locations page and sheets edit the stored preferences as they are at the time of the
// edit, so a sync stored meanwhile is not overwritten.
#include "ui/home/HomeFixture.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/ObservedBox.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "ui/kit/UiFixture.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/locations/HomeLocationModulesSheet.h"
#include "ui/locations/HomeLocationsV.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace halvo::test {

namespace {

QCoro::Task<std::optional<QString>> modulesRigName(std::optional<QString> name) { co_return name; }

struct ModulesRig {
    UiHost host{{900, 700}};
    StoreChanges changes;
    std::shared_ptr<HomeLocationsPrefsDao> dao =
        memoryLocationsDao(std::make_shared<ObservedBox>(std::make_shared<MemoryBox>(), &changes));
    std::optional<QString> typedName;
    HomeLocationsV* page = nullptr;

    explicit ModulesRig(QList<ModuleVM> modules = {module(QStringLiteral("a"), QStringLiteral("Alpha")),
                                                   module(QStringLiteral("velto-b"), QStringLiteral("Beta")),
                                                   module(QStringLiteral("c"), QStringLiteral("Gamma"))}) {
        HomeLocationsPrefs p;
        p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), QStringLiteral("Kitchen"), 0, 1, 1}, 1);
        p = p.upsertLocation(HomeLocation{QStringLiteral("garden"), QStringLiteral("Garden"), 1, 1, 1}, 1);
        p = p.setModuleLocationIds(QStringLiteral("a"), {QStringLiteral("kitchen")});
        p = p.setModuleLocationIds(QStringLiteral("c"), {QStringLiteral("kitchen"), QStringLiteral("garden")});
        dao->set(p);
        page = new HomeLocationsV(
            dao, &changes, modules, [this](std::optional<QString>) { return modulesRigName(typedName); }, {},
            host.window.get());
        page->resize(600, 500);
        page->show();
    }
    HomeLocationModulesSheet* sheet() const {
        return qobject_cast<HomeLocationModulesSheet*>(host.overlay(QStringLiteral("homeLocationModules")));
    }
    QStringList of(const QString& mid) const { return dao->get().locationIdsForModule(mid); }
    // Another installation's locations arrive (as the sync stores them).
    void syncAddsRoof() {
        HomeLocationsPrefs p = dao->get();
        dao->set(p.upsertLocation(HomeLocation{QStringLiteral("roof"), QStringLiteral("Roof"), 5, 1, 1}, 1));
    }
};

}  // namespace

class TestLocationModules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A tap on a location's row opens its sheet; Save moves only this location.
    void tapAssignsModules() {
        ModulesRig r;
        QListWidget* list = r.page->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(r.sheet());
        QCOMPARE(r.sheet()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Kitchen"));
        QVERIFY(r.sheet()->row(QStringLiteral("a"))->isChecked());
        QVERIFY(!r.sheet()->row(QStringLiteral("b"))->isChecked());
        QVERIFY(r.sheet()->row(QStringLiteral("c"))->isChecked());
        r.sheet()->row(QStringLiteral("a"))->click();
        r.sheet()->row(QStringLiteral("b"))->click();
        r.sheet()->findChild<QAbstractButton*>(QStringLiteral("locationModulesSave"))->click();
        QTRY_COMPARE(r.of(QStringLiteral("b")), QStringList{"kitchen"});
        QVERIFY(r.of(QStringLiteral("a")).isEmpty());
        QCOMPARE(r.of(QStringLiteral("c")), (QStringList{"kitchen", "garden"}));  // its other location stays
        QCOMPARE(r.page->countText(QStringLiteral("kitchen")), QStringLiteral("2 modules"));
    }

    void cancelAndNoModules() {
        ModulesRig r;
        const HomeLocationsPrefs before = r.dao->get();
        r.page->assignModules(QStringLiteral("garden"));
        QTRY_VERIFY(r.sheet());
        r.sheet()->row(QStringLiteral("a"))->click();
        r.sheet()->findChild<QAbstractButton*>(QStringLiteral("locationModulesCancel"))->click();
        QTRY_VERIFY(!r.sheet());
        QCOMPARE(r.dao->get(), before);

        ModulesRig empty(QList<ModuleVM>{});
        empty.page->assignModules(QStringLiteral("kitchen"));
        QTRY_VERIFY(empty.sheet());
        QCOMPARE(empty.sheet()->findChild<QLabel*>(QStringLiteral("locationModulesEmpty"))->text(),
                 QStringLiteral("No modules available"));
    }

    // The page redraws only for a write that changed its own record: a module's packets,
    // other records and a write of the same preferences leave the list as drawn.
    void redrawsOnlyForItsChangedRecord() {
        ModulesRig r;
        QPointer<QListWidget> drawn = r.page->list();
        QVERIFY(drawn);
        r.changes.post({QStringLiteral("states"), QStringLiteral("M9"), QStringLiteral("M9")});
        r.changes.post({QStringLiteral("default"), QStringLiteral("app_state"), QString()});
        r.dao->set(r.dao->get());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(r.page->list(), drawn.data());

        r.syncAddsRoof();
        QTRY_VERIFY(!drawn);
        QCOMPARE(r.page->list()->count(), 3);
    }

    // Locations stored by the sync while the page or a sheet is open survive their edits,
    // and the page shows them.
    void editsKeepWhatWasStoredMeanwhile() {
        ModulesRig r;
        r.syncAddsRoof();
        QTRY_COMPARE(r.page->list()->count(), 3);
        r.typedName = QStringLiteral("Cellar");
        r.page->renameLocation(QStringLiteral("garden"));
        QTRY_COMPARE(r.dao->get().locations.size(), 3);
        QStringList names;
        for (const HomeLocation& l : r.dao->get().orderedLocations()) names << l.name;
        QCOMPARE(names, (QStringList{"Kitchen", "Cellar", "Roof"}));

        auto task = showHomeLocationAssignment(r.dao, module(QStringLiteral("a"), QStringLiteral("Alpha")), {});
        auto* sheet = qobject_cast<HomeLocationAssignmentSheet*>(r.host.overlay(QStringLiteral("homeLocationAssignment")));
        QVERIFY(sheet);
        HomeLocationsPrefs p = r.dao->get();
        r.dao->set(p.upsertLocation(HomeLocation{QStringLiteral("attic"), QStringLiteral("Attic"), 9, 1, 1}, 1));
        sheet->findChild<QAbstractButton*>(QStringLiteral("locationAssignSave"))->click();
        runSync(std::move(task));
        QVERIFY(r.dao->get().locationIds().contains(QStringLiteral("attic")));
    }
};

HALVO_TEST(TestLocationModules)

}  // namespace halvo::test

#include "tst_location_modules.moc"
