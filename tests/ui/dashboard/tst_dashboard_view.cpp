// The card dashboard driven by object names: favorites through the item menu and taps,
// rooms, the section manager, the 720-pixel limit, stored choices kept against changes
// made elsewhere, tiles updated in place, and the home screen's switch into it.
#include "core/dashboard/DashboardItems.h"
#include "store/DashboardPrefsDao.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/home/HomeFixture.h"
#include "ui/home/HomeNotices.h"
#include "ui/home/HomeView.h"
#include "ui/home/dashboard/DashboardTiles.h"
#include "ui/home/dashboard/HomeDashboardV.h"
#include "ui/kit/Buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <limits>

using namespace halvo;

namespace {

// A home-control module "Villa" (m1): outputs 0..6 (2 locked), scenes 1..5.
ModuleVM villa() {
    // Seven outputs and five scenes are more than even the wide dashboard shows, six and four, so
    // both limits can be tested. Output 0 starts on, and no output has a name, so id 0 is titled
    // "Output 1".
    QList<ModuleDOut> outs;
    for (int i = 0; i < 7; ++i)
        outs << test::output(i, i == 0 ? 1 : 0, {}, i == 2 ? std::optional<int64_t>(1) : std::nullopt);
    ModuleVM vm = test::module(QStringLiteral("m1"), QStringLiteral("Villa"), outs);
    vm.dashboard_purpose = ModuleVM::PurposeHomeControl;
    QList<SceneM> scenes;
    // Scene ids start at 1, the lowest id the dashboard accepts for a scene.
    for (int i = 1; i <= 5; ++i) {
        SceneM s;
        s.id = i;
        scenes << s;
    }
    vm.scenes = shareList(scenes);
    return vm;
}

// No dashboard purpose is set here, yet the module's single output still appears among the home
// controls, which adds one to the tile counts.
ModuleVM other() { return test::module(QStringLiteral("m2"), QStringLiteral("Shed"), {test::output(0, 0)}); }

// The second id is left unset, since the outputs, scenes and modules referred to here need at most
// one.
DashboardItemRef ref(const char* type, const char* mid, std::optional<int64_t> id = {}) {
    return {QString::fromLatin1(type), QString::fromLatin1(mid), id, std::nullopt};
}

// Holds a dashboard together with everything it reads and reports to. The view gets raw pointers
// to dao, links and clock, and its callbacks capture this, so a board must stay in place once
// built.
struct Board {
    test::UiHost host;
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>();
    DashboardPrefsDao dao{box};
    StaticHomeLinks links;
    test::FakeClock clock;
    QList<QPair<QString, int64_t>> switched;
    QStringList opened;
    HomeDashboardV* view;

    explicit Board(int width = 900, QList<ModuleVM> modules = {villa(), other()}) : host({width, 700}) {
        // Only m1 is given a link state; m2 keeps whatever StaticHomeLinks answers for a module it
        // was not told about.
        links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        DashboardDeps d;
        d.prefs = &dao;
        d.links = &links;
        d.clock = &clock;
        d.switchOutput = [this](const ModuleVM& vm, int64_t id) { switched.append({vm.mid, id}); };
        d.openModule = [this](const ModuleVM& vm) { opened << vm.mid; };
        view = new HomeDashboardV(std::move(d), host.window.get());
        view->setModules(std::move(modules));
        // Gives the view its width and height before it is first shown; a test that changes the
        // sections calls place again.
        place();
        view->show();
    }
    void place() {
        QApplication::processEvents();  // rebuilt sections are laid out before they are measured
        // The height is derived from the window's width, so a window resized by a test needs
        // another call before anything is grabbed.
        view->setGeometry(0, 0, host.window->width(), view->heightForWidth(host.window->width()));
        QApplication::processEvents();
    }
    // Gives null when no such child exists, which lets tests turn the result into a bool to ask
    // whether a part was built.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return view->findChild<T*>(name);
    }
    // The pointer is good until the sections are built again, so tests fetch the tile anew after
    // changing favorites, rooms or links.
    DashboardItemTile* tile(const char* section, const DashboardItemRef& r) const {
        return view->tile(QString::fromLatin1(section), r);
    }
    // Counts by object name, for example "dashboardTile_controls_output|". The closing bar ends
    // the type, so a longer type with the same beginning is not counted.
    int tilesIn(const char* section, const char* type) const {
        int n = 0;
        for (auto* t : view->findChildren<DashboardItemTile*>())
            if (t->objectName().startsWith(
                    QStringLiteral("dashboardTile_%1_%2|").arg(QLatin1String(section), QLatin1String(type))))
                ++n;
        return n;
    }
    // Rows count from 0 and their meaning depends on the menu that is open. A failed check returns
    // from this helper alone; the calling test goes on to its own next check.
    void chooseInPicker(int row) {
        QWidget* picker = nullptr;
        QTRY_VERIFY((picker = host.overlay(QStringLiteral("dPicker"))));
        auto* r = picker->findChild<QWidget*>(QStringLiteral("pickerRow_%1").arg(row));
        QVERIFY(r);
        QTest::mouseClick(r, Qt::LeftButton);
    }
};

// The horizontal span of what is painted in the band [top, bottom) of a widget, compared
// with the colour at its top-left corner (the widget's own background).
QPair<int, int> inkSpan(QWidget* w, int top, int bottom, int fromX = 0, int toX = -1) {
    const QImage img = w->grab().toImage();
    // The pixel at (1, 1) is taken as background. Nothing may be painted there, or the comparison
    // below is made against the wrong colour.
    const QRgb bg = img.pixel(1, 1);
    // A negative toX means up to the right edge; as with bottom, the end itself is not included.
    if (toX < 0) toX = img.width();
    // With nothing painted in the band the result is {image width, -1}, so a negative second value
    // tells the caller that there was no ink.
    int left = img.width(), right = -1;
    // Rows are clamped to the image but columns are not, so fromX and toX must lie within it. A
    // pixel counts when its grey value is more than 60 away from the background, which leaves out
    // faint edge pixels.
    for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qAbs(qGray(img.pixel(x, y)) - qGray(bg)) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The home screen in the dashboard mode over a list of modules.
struct DashboardHome {
    test::UiHost host{{900, 700}};
    // Must stay declared before model: members are initialised in declaration order, and model is
    // built from source.
    std::shared_ptr<test::MapSource> source;
    ModuleListModel model;
    StaticHomeLinks links;
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>();
    DashboardPrefsDao dao{box};
    HomeView* view = nullptr;

    // Fills the source inside the initialiser list, so the model is created over a source that
    // already has its modules.
    static std::shared_ptr<test::MapSource> holding(const QList<ModuleVM>& modules) {
        auto s = std::make_shared<test::MapSource>();
        for (const ModuleVM& vm : modules) s->put(vm);
        return s;
    }
    // entries is the answer to whether the device list has anything in it, separate from modules.
    // True with an empty list is the case of hidden entries.
    explicit DashboardHome(const QList<ModuleVM>& modules, bool entries = false)
        : source(holding(modules)), model(source) {
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        // Captured by value because the parameter is gone once the constructor returns, while the
        // view may ask later.
        deps.hasDeviceEntries = [entries] { return entries; };
        deps.homeUiMode = [] { return HomeUiMode::dashboardPreview; };
        deps.dashboardPrefs = &dao;
        view = new HomeView(deps, host.window.get());
        view->resize(host.window->size());
        view->show();
        // Waits here so that a test starts with the modules already read, not in the middle of
        // loading.
        QTRY_VERIFY(model.isLoaded());
    }
};

}  // namespace

// Tests that need a dashboard build their own board or home screen with a fresh preference box, so
// stored favorites and rooms do not pass from one test to the next.
class TestDashboardView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void favoriteFromItemMenuThenTap() {
        Board b;
        // The hint stands in the favorites section while nothing is stored there, which is the
        // starting point this test needs.
        QVERIFY(b.find(QStringLiteral("dashboardFavoritesHint")));
        DashboardItemTile* control = b.tile("controls", ref("output", "m1", 0));
        QVERIFY(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Menu);
        b.chooseInPicker(0);  // "Add to favorites"
        QTRY_COMPARE(b.dao.get().favorites, (QList<DashboardItemRef>{ref("output", "m1", 0)}));
        // Storing the favorite changes the sections; this lets them be laid out before the new
        // tile is looked up and given keys.
        b.place();
        DashboardItemTile* fav = b.tile("favorites", ref("output", "m1", 0));
        QVERIFY(fav);
        QCOMPARE(fav->item().title, QStringLiteral("Output 1"));
        QTest::keyClick(fav, Qt::Key_Return);
        QCOMPARE(b.switched, (QList<QPair<QString, int64_t>>{{QStringLiteral("m1"), 0}}));

        // The same menu now removes it; Shift+F10 opens it too.
        QTest::keyClick(fav, Qt::Key_F10, Qt::ShiftModifier);
        // The same row 0 as before: the entry flips between adding and removing according to what
        // is stored.
        b.chooseInPicker(0);
        QTRY_VERIFY(b.dao.get().favorites.isEmpty());
    }

    // The add-item sheet's stars show each item's favourite state as the sheet opened:
    // an outline star adds, a filled one removes.
    void addItemSheetStarsShowTheFavorites() {
        Board b;
        // Searches anew on each call, because the sheet is closed and opened again during the
        // test. A sheet that is not open gives an empty list, which the waits below can poll.
        const auto stars = [&b] {
            QList<IconButton*> found;
            QWidget* sheet = b.host.overlay(QStringLiteral("dashboardAddItemSheet"));
            if (sheet)
                for (auto* s : sheet->findChildren<IconButton*>())
                    if (s->objectName().startsWith(QLatin1String("dashboardAddItemStar_"))) found << s;
            return found;
        };
        const auto filled = [&stars] {
            int n = 0;
            for (IconButton* s : stars()) n += s->glyph() == Glyph::StarFilled;
            return n;
        };
        b.view->showAddItemSheet();
        QTRY_VERIFY(!stars().isEmpty());
        QCOMPARE(filled(), 0);
        IconButton* first = stars().first();
        QCOMPARE(first->toolTip(), QStringLiteral("Add favorite"));
        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_COMPARE(b.dao.get().favorites.size(), 1);
        QTest::keyClick(b.host.overlay(QStringLiteral("dashboardAddItemSheet")), Qt::Key_Escape);
        // Waits until the closed sheet is gone; otherwise the next search could find the old sheet
        // with the stars it opened with.
        QTRY_VERIFY(!b.host.overlay(QStringLiteral("dashboardAddItemSheet")));
        b.place();

        b.view->showAddItemSheet();
        QTRY_VERIFY(!stars().isEmpty());
        QCOMPARE(filled(), 1);
        for (IconButton* s : stars())
            QCOMPARE(s->toolTip(), s->glyph() == Glyph::StarFilled ? QStringLiteral("Remove favorite")
                                                                     : QStringLiteral("Add favorite"));
    }

    void lockedAndUnreachableTilesDoNothingOnTap() {
        Board b;
        // Output 2 is the locked one, and m1 is connected, so the lock alone must stop the tap.
        DashboardItemTile* locked = b.tile("controls", ref("output", "m1", 2));
        QVERIFY(locked);
        QCOMPARE(locked->item().stateText, QStringLiteral("Locked"));
        QVERIFY2(locked->accessibleName().endsWith(QStringLiteral(", Locked")), qPrintable(locked->accessibleName()));
        QTest::keyClick(locked, Qt::Key_Return);
        QVERIFY(b.switched.isEmpty());

        b.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::unavailable);
        // Fetched after the link change, since the sections may have been built again. Output 0
        // has no lock, so here only the link stands in the way of switching.
        DashboardItemTile* off = b.tile("controls", ref("output", "m1", 0));
        QVERIFY(off && !off->item().reachable);
        QCOMPARE(off->toolTip(), QStringLiteral("Villa is unreachable"));
        // Screen readers are told what the tile paints, the unreachable state included.
        QVERIFY2(off->accessibleName().startsWith(QStringLiteral("Output 1, ")), qPrintable(off->accessibleName()));
        QVERIFY2(off->accessibleName().endsWith(QStringLiteral(", Unreachable")), qPrintable(off->accessibleName()));
        QCOMPARE(off->accessibleDescription(), QStringLiteral("Villa is unreachable"));
        QTest::mouseClick(off, Qt::LeftButton);
        QTest::keyClick(off, Qt::Key_Return);
        QVERIFY(b.switched.isEmpty());
        // The menu still opens, and "Open module" opens it.
        QTest::keyClick(off, Qt::Key_Menu);
        // Row 2 is "Open module", which needs no link, whereas row 0 is the favorite entry.
        b.chooseInPicker(2);
        QTRY_COMPARE(b.opened, QStringList{QStringLiteral("m1")});
    }

    void aPacketUpdatesTheTileInPlace() {
        Board b;
        // Both addresses are kept for comparison: after the update they must be the same tile
        // objects, the changed one showing new state text and its neighbour left alone.
        DashboardItemTile* first = b.tile("controls", ref("output", "m1", 0));
        DashboardItemTile* second = b.tile("controls", ref("output", "m1", 1));
        ModuleVM changed = villa();
        QList<ModuleDOut> outs = changed.outputs();
        outs[0].state = 0;
        changed.douts = shareList(outs);
        b.view->setModules({changed, other()});
        QCOMPARE(b.tile("controls", ref("output", "m1", 0)), first);
        QCOMPARE(b.tile("controls", ref("output", "m1", 1)), second);
        QCOMPARE(first->item().stateText, QStringLiteral("Off"));
    }

    void rooms() {
        Board b;
        QVERIFY(!b.view->shownSections().contains(QStringLiteral("rooms")));
        // A room's id is the clock's time in milliseconds written as text, so a fixed clock makes
        // it known in advance: 1700000000123.
        b.clock.setNow(ts::fromEpochMillis(1700000000123));
        // A name of spaces alone trims to nothing, so no room is made and no id comes back.
        QVERIFY(!b.view->addRoomNamed(QStringLiteral("   ")));
        const auto id = b.view->addRoomNamed(QStringLiteral("  Kitchen "));
        QCOMPARE(id, std::optional<QString>(QStringLiteral("1700000000123")));
        // value(0) gives a default room when the list is empty, so a missing room ends in a failed
        // comparison rather than an out-of-range access.
        QCOMPARE(b.dao.get().rooms.value(0).name, QStringLiteral("Kitchen"));
        QVERIFY(b.find(QStringLiteral("dashboardRoomEmpty")));

        // A blank new name is ignored and the old one stays.
        b.view->renameRoom(*id, QStringLiteral("  "));
        QCOMPARE(b.dao.get().rooms.value(0).name, QStringLiteral("Kitchen"));
        b.view->renameRoom(*id, QStringLiteral(" Hall "));
        QCOMPARE(b.dao.get().rooms.value(0).name, QStringLiteral("Hall"));

        const DashboardItemRef lamp = ref("output", "m1", 1);
        b.view->addItemToRoom(*id, lamp);
        // Adding the same item twice must leave a single entry in the room.
        b.view->addItemToRoom(*id, lamp);
        QCOMPARE(b.dao.get().rooms.value(0).items, QList<DashboardItemRef>{lamp});
        b.place();
        // A room's section is named "room" followed by its id, here "room1700000000123".
        QVERIFY(b.tile(qPrintable(QStringLiteral("room") + *id), lamp));
        // The lamp is made a favorite as well, so the last check can show that deleting the room
        // takes away the room's entry and not the favorite.
        b.view->toggleFavorite(lamp);

        b.view->confirmDelete(*id);
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = b.host.overlay(QStringLiteral("appDialogConfirm"))));
        auto* confirm = dlg->findChild<QPushButton*>(QStringLiteral("confirmButton"));
        QCOMPARE(confirm->text(), QStringLiteral("Delete"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(b.dao.get().rooms.isEmpty());
        QCOMPARE(b.dao.get().favorites, QList<DashboardItemRef>{lamp});
    }

    void roomPickerAsksForARoomFirst() {
        Board b;
        // With no room stored, a name is asked for before any picker opens. The item has to be
        // carried through both steps and end up in the room just made.
        b.view->pickRoomForItem(ref("output", "m1", 1));
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = b.host.overlay(QStringLiteral("dEditName2"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QTest::keyClicks(field, QStringLiteral("Porch"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(b.dao.get().rooms.size(), 1);
        // Then the picker: "Add room", then the new room.
        b.chooseInPicker(1);
        QTRY_COMPARE(b.dao.get().rooms.value(0).items, QList<DashboardItemRef>{ref("output", "m1", 1)});
    }

    void sectionManagerStoresHideAndMove() {
        Board b;
        QVERIFY(b.view->shownSections().contains(QStringLiteral("favorites")));
        b.view->showSectionsSheet();
        QTRY_VERIFY(b.host.overlay(QStringLiteral("dashboardSectionsSheet")));
        auto* sheet = b.host.overlay(QStringLiteral("dashboardSectionsSheet"));
        // In the starting order alerts stands first and allModules last, so neither has a step to
        // take in that direction.
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("dashboardSectionUp_alerts"))->isEnabled());
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("dashboardSectionDown_allModules"))->isEnabled());
        auto* favorites = sheet->findChild<QCheckBox*>(QStringLiteral("dashboardSectionVisible_favorites"));
        // On the box itself: a check box takes clicks only on its box and text.
        QTest::mouseClick(favorites, Qt::LeftButton, {}, QPoint(8, favorites->height() / 2));
        // Compared without waiting, so the choice must already be stored when the click returns.
        QCOMPARE(b.dao.get().hiddenSections, QStringList{QStringLiteral("favorites")});
        QVERIFY(!b.view->shownSections().contains(QStringLiteral("favorites")));
        // The check box is looked up by name again instead of using the earlier pointer, since the
        // sheet may replace its rows after a change.
        QTRY_VERIFY(!sheet->findChild<QCheckBox*>(QStringLiteral("dashboardSectionVisible_favorites"))->isChecked());

        QTest::mouseClick(sheet->findChild<QWidget*>(QStringLiteral("dashboardSectionDown_alerts")), Qt::LeftButton);
        // favorites is hidden by now but keeps its place in the order, so one step down swaps
        // alerts with it.
        QCOMPARE(b.dao.get().sectionOrder.mid(0, 2),
                 (QStringList{QStringLiteral("favorites"), QStringLiteral("alerts")}));
        // The first half guards the second: while the rows are being replaced the button can be
        // missing for a moment.
        QTRY_VERIFY(sheet->findChild<QWidget*>(QStringLiteral("dashboardSectionUp_alerts")) &&
                    sheet->findChild<QWidget*>(QStringLiteral("dashboardSectionUp_alerts"))->isEnabled());
        // A step past the end changes nothing.
        b.view->moveSection(QStringLiteral("allModules"), 1);
        QCOMPARE(b.dao.get().sectionOrder.last(), QStringLiteral("allModules"));
        QTest::keyClick(sheet, Qt::Key_Escape);
    }

    void widthLimit_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // Counts for villa alone, whose seven outputs and five scenes exceed both limits: four and
        // two below 720 pixels, six and four from 720 on.
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("scenes");
        QTest::newRow("719") << 719 << false << 4 << 2;
        QTest::newRow("720") << 720 << true << 6 << 4;
    }
    void widthLimit() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Board b(width);
        QCOMPARE(b.view->isWide(), wide);
        // In the narrow layout these buttons must not exist at all; a hidden button would still be
        // found and fail the check.
        QCOMPARE(bool(b.find(QStringLiteral("dashboardAddButton"))), wide);
        QCOMPARE(bool(b.find(QStringLiteral("dashboardFavoritesAdd"))), wide);
        // m2 counts as home control too (its one output).
        QCOMPARE(b.tilesIn("controls", "output"), QTest::currentDataTag() == QLatin1String("719") ? 4 + 1 : 6 + 1);
        QTEST(b.tilesIn("controls", "scene"), "scenes");
        QFETCH(int, outputs);
        Q_UNUSED(outputs);
    }

    // The scene tiles of the home control and the items offered to add keep to the scenes
    // and schedules a module can hold (ids 1..100 and 1..99): a stray id is not offered.
    void scenesKeepToTheModulesBounds_data() {
        QTest::addColumn<QList<qint64>>("ids");  // of the scenes and the schedules
        QTest::addColumn<QList<qint64>>("tiles");
        QTest::addColumn<QList<qint64>>("offeredScenes");
        QTest::addColumn<QList<qint64>>("offeredSchedules");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        QTest::newRow("within") << QList<qint64>{1, 2, 99} << QList<qint64>{1, 2, 99} << QList<qint64>{1, 2, 99}
                                << QList<qint64>{1, 2, 99};
        // Of the scenes, 0, -1, the largest integer and 101 drop out, leaving 100 and 7; schedules
        // end at 99, so only 7 stays. The order also matters: taking the wide layout's first four
        // before filtering would leave 100 alone and lose 7.
        QTest::newRow("out of range first") << QList<qint64>{0, -1, kMax, 100, 101, 7} << QList<qint64>{100, 7}
                                            << QList<qint64>{100, 7} << QList<qint64>{7};
    }
    void scenesKeepToTheModulesBounds() {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, tiles);
        QFETCH(QList<qint64>, offeredScenes);
        QFETCH(QList<qint64>, offeredSchedules);
        ModuleVM vm = villa();
        vm.protocolGeneration = 1;
        QList<SceneM> scenes;
        QList<ScheduleM> schedules;
        for (const qint64 id : ids) {
            SceneM s;
            s.id = id;
            scenes << s;
            ScheduleM c;
            c.id = id;
            schedules << c;
        }
        vm.scenes = shareList(scenes);
        vm.scheds = shareList(schedules);
        Board b(1000, {vm});
        // Tile names are split at the bars and the third field, index 2, is the id. The expected
        // lists keep the modules' order, so the tiles must too.
        QList<qint64> shown;
        for (auto* t : b.view->findChildren<DashboardItemTile*>())
            if (t->objectName().startsWith(QStringLiteral("dashboardTile_controls_scene|")))
                shown << t->objectName().section(u'|', 2, 2).toLongLong();
        QCOMPARE(shown, tiles);
        QList<qint64> scenesOffered, schedulesOffered;
        for (const DashboardItemRef& r : dashboard::availableRefs({vm})) {
            // A reference without an id would appear as -1, which is in none of the expected
            // lists.
            if (r.type == QLatin1String("scene")) scenesOffered << r.id.value_or(-1);
            if (r.type == QLatin1String("schedule")) schedulesOffered << r.id.value_or(-1);
        }
        QCOMPARE(scenesOffered, offeredScenes);
        QCOMPARE(schedulesOffered, offeredSchedules);
    }

    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("columns");
        // The whole cells that fit, held between 1 and 4: 700 / 168 gives 4, 1500 / 220 gives 6
        // and is cut to 4, 100 / 300 gives 0 and is raised to 1, and 500 / 240 gives 2.
        QTest::newRow("700 / 168") << 700 << 168 << 4;
        QTest::newRow("1500 / 220 capped") << 1500 << 220 << 4;
        QTest::newRow("narrower than one") << 100 << 300 << 1;
        QTest::newRow("500 / 240") << 500 << 240 << 2;
    }
    void gridColumns() {
        QFETCH(int, width);
        QFETCH(int, min);
        QTEST(DashboardGrid::columnsFor(width, min), "columns");
    }

    void moduleRemovedElsewhereStaysGone() {
        Board b;
        b.view->toggleFavorite(ref("module", "m2"));
        b.view->toggleFavorite(ref("output", "m2", 0));
        // The device list forgets m2 while the dashboard is shown.
        b.dao.removeDevice(QStringLiteral("m2"));
        // This write has to start from what is stored now. Made from a copy taken before the
        // removal, it would bring both m2 references back.
        b.view->toggleFavorite(ref("output", "m1", 0));
        QCOMPARE(b.dao.get().favorites, QList<DashboardItemRef>{ref("output", "m1", 0)});
    }

    void screenshots_data() { test::addShotRowsByWidth({400, 1000}); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        test::applyShotMode(dark, lang);
        ModuleVM shed = other();
        shed.name = QStringLiteral("Garden shed");
        Board b(width, {villa(), shed});
        b.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        b.view->toggleFavorite(ref("output", "m1", 0));
        b.view->toggleFavorite(ref("output", "m2", 0));
        b.view->toggleFavorite(ref("scene", "m1", 1));
        // The returned optional is dereferenced below without a check, which relies on the name
        // not being blank.
        const auto room = b.view->addRoomNamed(QStringLiteral("Living room"));
        // Output 2 is locked, so the picture includes a locked tile next to favorites that can be
        // switched.
        b.view->addItemToRoom(*room, ref("output", "m1", 2));
        // Makes the window as tall as the sections need at this width, so the whole dashboard is
        // in the picture.
        b.host.window->resize(width, b.view->heightForWidth(width));
        b.place();
        test::saveShot(b.view, QStringLiteral("dashboard_") + QString::fromLatin1(QTest::currentDataTag()));
        test::resetShotMode();
    }

    // The dashboard's texts are English in every language; in a right-to-left layout they
    // still stand at the reading start, next to their icons, not at the far side.
    void textsStandAtTheReadingStartInRtl() {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // Runs on an early return from a failed check too, so the mirrored direction does not
        // reach the tests that follow.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        Board b;
        // The constructor placed the view before showing it. It is measured again now that it is
        // visible, so the grabs below see its settled geometry.
        b.place();
        int titles = 0;
        for (QLabel* title : b.view->findChildren<QLabel*>(QStringLiteral("dashboardSectionTitle"))) {
            if (!title->isVisible()) continue;
            ++titles;
            const auto ink = inkSpan(title, 0, title->height());
            // The leftmost ink must already be past the middle, so the whole text stands in the
            // right half of its label.
            QVERIFY2(ink.first > title->width() / 2, qPrintable(title->text()));
        }
        // Guards against an empty run: with no visible title the loop would have checked nothing.
        QVERIFY(titles > 0);

        DashboardItemTile* tile = b.tile("controls", ref("output", "m1", 1));
        QVERIFY(tile);
        // The title row, between the state at the left and the icon at the right.
        const int w = tile->width();
        // Scans the second quarter of the height and leaves out 60 pixels at the left and 70 at
        // the right. On a tile 300 wide that means columns 60 to 229, and the last ink must lie
        // beyond 200.
        const auto ink = inkSpan(tile, tile->height() / 4, tile->height() / 2, 60, w - 70);
        QVERIFY(ink.second >= 0);
        QVERIFY2(ink.second > w - 100, "tile title not next to its icon");
    }

    // As the app starts: the stored mode is the dashboard before any module is read. The
    // home list places the dashboard itself and must give it the height its sections need
    // once they are shown.
    void dashboardFromTheStartGetsItsHeight() {
        DashboardHome home({villa(), other()});
        auto* view = home.view;
        auto& source = home.source;
        auto& model = home.model;
        HomeDashboardV* board = view->dashboard();
        QVERIFY(board);
        QTRY_VERIFY(board->tile(QStringLiteral("controls"), ref("output", "m1", 0)));
        // Checked before the comparison, because a height of 0 could match a needed height of 0
        // while the sections are still missing.
        QTRY_VERIFY(board->height() > 0);
        // Both sides are evaluated on each retry, so the check follows the sections if they are
        // still changing while it waits.
        QTRY_COMPARE(board->height(), board->heightForWidth(board->width()));

        // A module that arrives later rebuilds the sections: the dashboard grows with them.
        ModuleVM third = villa();
        // Being a copy of villa it keeps the home control purpose, so its outputs join the
        // controls section and add to the height; the new id makes it a separate module.
        third.mid = QStringLiteral("m3");
        third.name = QStringLiteral("Annex");
        // Put into the source first, so that the refresh that follows has a new module to read.
        source->put(third);
        (void)model.refresh();
        QTRY_VERIFY(board->tile(QStringLiteral("controls"), ref("output", "m3", 0)));
        QTRY_COMPARE(board->height(), board->heightForWidth(board->width()));
    }

    // Every entry of the device list hidden, no module and no card: the dashboard says that
    // no module was found instead of leaving the page blank.
    void onlyHiddenEntriesShowTheHint() {
        // No modules, but the device list is reported as not empty.
        DashboardHome home({}, true);
        auto* view = home.view;
        QVERIFY(view->dashboard());
        auto* hint = view->findChild<WDeviceNotFound*>();
        QVERIFY(hint);
        QTRY_VERIFY(hint->isVisible());
        QVERIFY(!view->dashboard()->isVisible());
    }

    void homeScreenSwitchesByStoredMode() {
        test::UiHost host({900, 700});
        auto source = std::make_shared<test::MapSource>();
        source->put(villa());
        ModuleListModel model{source};
        StaticHomeLinks links;
        auto box = std::make_shared<MemoryBox>();
        DashboardPrefsDao dao{box};
        HomeUiMode mode = HomeUiMode::classic;
        StoreChanges changes;
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        // Captured by reference, so assigning mode later changes the answer; the view asks again
        // only when something tells it to.
        deps.homeUiMode = [&mode] { return mode; };
        deps.changes = &changes;
        deps.storedStateChanged = test::isHomeStateWrite;
        deps.dashboardPrefs = &dao;
        auto* view = new HomeView(deps, host.window.get());
        view->resize(host.window->size());
        view->show();
        QTRY_VERIFY(model.isLoaded());
        QVERIFY(!view->dashboard());

        // Assigned before the change is posted, because the view reads the mode in response to the
        // post.
        mode = HomeUiMode::dashboardPreview;
        changes.post(test::homeStateWrite());
        QTRY_VERIFY(view->dashboard());
        QTRY_VERIFY(view->dashboard()->tile(QStringLiteral("controls"), ref("output", "m1", 0)));
        // The classic blocks are folded away until the list is opened.
        QApplication::processEvents();
        ModuleSectionV* block = view->block(QStringLiteral("m1"));
        // The block may not have been built yet or may exist hidden; either counts as folded away.
        QVERIFY(!block || !block->isVisible());
        auto* toggle = view->findChild<QPushButton*>(QStringLiteral("dashboardClassicToggle"));
        QVERIFY(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The block is asked for anew on each retry, since it may be created only after the toggle
        // is clicked.
        QTRY_VERIFY(view->block(QStringLiteral("m1")) && view->block(QStringLiteral("m1"))->isVisible());

        mode = HomeUiMode::classic;
        changes.post(test::homeStateWrite());
        // Going back to the classic mode must remove the dashboard, so dashboard() gives null
        // again, and show the blocks without the toggle.
        QTRY_VERIFY(!view->dashboard());
        QTRY_VERIFY(view->block(QStringLiteral("m1"))->isVisible());
    }
};

HALVO_TEST(TestDashboardView)
#include "tst_dashboard_view.moc"
