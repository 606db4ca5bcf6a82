// The sheet that puts one module into home locations: Save stores exactly the ticked
// locations for that module and leaves every other module's; Cancel stores nothing; a
// location created in the sheet is stored at once and kept after a Cancel, without the
// module; with no location at all the sheet offers to create one.
#include "ui/home/HomeFixture.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "support/TestRegistry.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/kit/UiFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace halvo;
using halvo::test::module;
using halvo::test::runSync;

namespace {

// Wraps a ready value as the task that the name prompt has to return; an empty optional stands for
// a cancelled prompt.
QCoro::Task<std::optional<QString>> answer(std::optional<QString> name) { co_return name; }

// The name callback captures `this`, so a Rig must stay in place and outlive the task of the sheet
// it opened.
struct Rig {
    halvo::test::UiHost host{{900, 700}};
    std::shared_ptr<HomeLocationsPrefsDao> dao = halvo::test::memoryLocationsDao();
    std::optional<QString> typedName;
    int asked = 0;

    // Seeds two locations, kitchen with order 0 and garden with order 1, with module a in kitchen
    // and module c in both. The preferences' methods return a changed copy, so each result is
    // assigned back, and nothing is stored before the final set().
    explicit Rig(bool withLocations = true) {
        if (!withLocations) return;
        HomeLocationsPrefs p;
        p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), QStringLiteral("Kitchen"), 0, 1, 1}, 1);
        p = p.upsertLocation(HomeLocation{QStringLiteral("garden"), QStringLiteral("Garden"), 1, 1, 1}, 1);
        p = p.setModuleLocationIds(QStringLiteral("a"), {QStringLiteral("kitchen")});
        p = p.setModuleLocationIds(QStringLiteral("c"), {QStringLiteral("kitchen"), QStringLiteral("garden")});
        dao->set(p);
    }
    QCoro::Task<> open(const QString& mid) {
        // `typedName` is read when the sheet asks, not when it opens, so a test can choose the
        // answer while the sheet is already showing. `asked` goes up even if the answer is a
        // cancel.
        return showHomeLocationAssignment(dao, module(mid, QStringLiteral("Module ") + mid), [this] {
            ++asked;
            return answer(typedName);
        });
    }
    // Searched anew on each call; null when there is no such overlay or it has another type.
    HomeLocationAssignmentSheet* sheet() const {
        return qobject_cast<HomeLocationAssignmentSheet*>(host.overlay(QStringLiteral("homeLocationAssignment")));
    }
    void click(const QString& name) const {
        auto* b = sheet()->findChild<QAbstractButton*>(name);
        // A failed check returns only from this helper: the failure is recorded, but the calling
        // test runs on.
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    QStringList locationsOf(const QString& mid) const { return dao->get().locationIdsForModule(mid); }
};

}  // namespace

class TestLocationAssignment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveStoresTheTickedLocations() {
        Rig r;
        auto task = r.open(QStringLiteral("velto-a"));  // the stored key is the bare id
        QVERIFY(r.sheet());
        // The ticks start from what is stored under "a", although the sheet was opened for
        // "velto-a".
        QVERIFY(r.sheet()->row(QStringLiteral("kitchen"))->isChecked());
        QVERIFY(!r.sheet()->row(QStringLiteral("garden"))->isChecked());
        QCOMPARE(r.sheet()->findChild<QLabel*>(QStringLiteral("locationAssignModule"))->text(),
                 QStringLiteral("Module velto-a"));
        // A click toggles the row: {kitchen} loses kitchen and gains garden, which leaves
        // {garden}.
        r.sheet()->row(QStringLiteral("kitchen"))->click();
        r.sheet()->row(QStringLiteral("garden"))->click();
        r.click(QStringLiteral("locationAssignSave"));
        // Waits for the sheet's task to end before the store is read.
        runSync(std::move(task));
        QCOMPARE(r.locationsOf(QStringLiteral("a")), QStringList{"garden"});
        QCOMPARE(r.locationsOf(QStringLiteral("c")), (QStringList{"kitchen", "garden"}));

        // Unticking every location takes the module out of all of them.
        auto again = r.open(QStringLiteral("c"));
        r.sheet()->row(QStringLiteral("kitchen"))->click();
        r.sheet()->row(QStringLiteral("garden"))->click();
        r.click(QStringLiteral("locationAssignSave"));
        runSync(std::move(again));
        QVERIFY(r.locationsOf(QStringLiteral("c")).isEmpty());
        // The module's entry is removed altogether, not kept with an empty list.
        QVERIFY(!r.dao->get().moduleLocationIdsByMid.contains(QStringLiteral("c")));
    }

    void cancelKeepsANewLocationOnly() {
        Rig r;
        const HomeLocationsPrefs before = r.dao->get();
        auto task = r.open(QStringLiteral("a"));
        // This tick is only a draft in the sheet and must be gone after Cancel.
        r.sheet()->row(QStringLiteral("garden"))->click();
        r.typedName = QStringLiteral("  Attic  ");
        r.click(QStringLiteral("locationAssignAdd"));
        // The new location is stored while the sheet is still open, which takes the count from 2
        // to 3.
        QTRY_COMPARE(r.dao->get().locations.size(), 3);
        const HomeLocation attic = r.dao->get().orderedLocations().last();
        QCOMPARE(attic.name, QStringLiteral("Attic"));
        QVERIFY(attic.id.startsWith(QStringLiteral("loc-")));
        // The next order after 0 and 1, which is also why Attic came last above.
        QCOMPARE(attic.order, 2);
        // The new row appears already ticked. The first half of the condition guards against a row
        // that isn't there yet.
        QTRY_VERIFY(r.sheet()->row(attic.id) && r.sheet()->row(attic.id)->isChecked());
        // A prompt that is cancelled adds nothing.
        r.typedName.reset();
        r.click(QStringLiteral("locationAssignAdd"));
        // One prompt for Attic and this cancelled one. Waiting for the count proves that the
        // prompt really ran before the unchanged size is checked.
        QTRY_COMPARE(r.asked, 2);
        QCOMPARE(r.dao->get().locations.size(), 3);

        r.click(QStringLiteral("locationAssignCancel"));
        runSync(std::move(task));
        QCOMPARE(r.locationsOf(QStringLiteral("a")), QStringList{"kitchen"});
        // Compares the whole assignment map, so a change to module c would show as well.
        QCOMPARE(r.dao->get().moduleLocationIdsByMid, before.moduleLocationIdsByMid);
    }

    void withoutLocationsTheSheetCreatesOne() {
        Rig r(false);
        auto task = r.open(QStringLiteral("a"));
        QVERIFY(r.sheet()->findChild<QLabel*>(QStringLiteral("locationAssignEmpty")));
        r.typedName = QStringLiteral("Office");
        r.click(QStringLiteral("locationAssignCreate"));
        // The test ticks nothing itself: the created location has to be selected on its own for
        // Save to assign it.
        QTRY_VERIFY(!r.sheet()->selection().isEmpty());
        r.click(QStringLiteral("locationAssignSave"));
        runSync(std::move(task));
        const HomeLocationsPrefs stored = r.dao->get();
        QCOMPARE(stored.locations.size(), 1);
        // The id is generated, so it is taken from the store instead of being spelled out.
        QCOMPARE(r.locationsOf(QStringLiteral("a")), QStringList{stored.locations.first().id});
    }
};

HALVO_TEST(TestLocationAssignment)
#include "tst_location_assignment.moc"
