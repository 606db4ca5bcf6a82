// The home screen over the shared module list: a change of one module reaches only that
// module's block, blocks come and go with their modules, the column layout follows the
// width, and the cloud indicator follows the app mode and the cloud socket.
#include "HomeFixture.h"
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "ui/home/BackendConnectionIcon.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/UiFixture.h"
#include "ui/sensors/SensorCards.h"
#include "ui/theme/FontPrimer.h"
#include "ui/theme/ThemeManager.h"

#include <QFuture>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <qcoro/qcorofuture.h>

using namespace halvo;
using halvo::test::homeStateWrite;
using halvo::test::isHomeStateWrite;
using halvo::test::MapSource;
using halvo::test::module;
using halvo::test::output;
using halvo::test::runSync;

namespace {

struct Home {
    std::shared_ptr<MapSource> source = std::make_shared<MapSource>();
    ModuleListModel model{source};
    StaticHomeLinks links;
    StoreChanges changes;
    std::unique_ptr<HomeView> view;
    bool deviceEntries = false;
    bool redesign = true;

    explicit Home(QStringList mids, int width = 1000, bool redesigned = true) : redesign(redesigned) {
        ThemeManager::instance().ensureInstalled();
        for (const QString& mid : mids)
            source->put(module(mid, QStringLiteral("Module ") + mid, {output(0, 0), output(1, 1)}));
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        deps.hasDeviceEntries = [this] { return deviceEntries; };
        deps.moduleSectionRedesign = [this] { return redesign; };
        deps.changes = &changes;
        deps.storedStateChanged = isHomeStateWrite;
        view = std::make_unique<HomeView>(deps);
        view->resize(width, 900);
        view->show();
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
    }
    ModuleSectionV* block(const QString& mid) const {
        return view->findChild<ModuleSectionV*>(QStringLiteral("module-") + mid);
    }
};

QCoro::Task<> untilFinished(QFuture<void> done) { co_await done; }
QCoro::Task<> finishedTask() { co_return; }

}  // namespace

class TestHomeView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneModuleChangeRedrawsOnlyItsBlock() {
        Home home({"a", "b", "c"});
        ModuleSectionV* a = home.block("a");
        ModuleSectionV* b = home.block("b");
        ModuleSectionV* c = home.block("c");
        QVERIFY(a && b && c);
        auto* tileB = b->findChild<RedesignedOutputTile*>(QStringLiteral("out-b-0"));
        QVERIFY(tileB && !tileB->isOn());
        const QRect aGeo = a->geometry();

        home.source->put(module("b", "Kitchen", {output(0, 1), output(1, 1)}));
        runSync(home.model.refreshModules({QStringLiteral("b")}));
        QTRY_VERIFY(!home.view->hasPending());
        QCOMPARE(b->updateCount(), 1);
        QCOMPARE(a->updateCount(), 0);
        QCOMPARE(c->updateCount(), 0);
        // The same block and tile widgets, updated in place.
        QCOMPARE(home.block("b"), b);
        QCOMPARE(b->findChild<RedesignedOutputTile*>(QStringLiteral("out-b-0")), tileB);
        QVERIFY(tileB->isOn());
        QCOMPARE(b->findChild<QLabel*>(QStringLiteral("moduleName-b"))->text(), QStringLiteral("Kitchen"));
        QCOMPARE(a->geometry(), aGeo);

        // A whole rebuild that changes nothing touches no block.
        runSync(home.model.refresh());
        QTRY_VERIFY(!home.view->hasPending());
        QCOMPARE(a->updateCount() + b->updateCount() + c->updateCount(), 1);
    }

    // Lists published one after another before the next frame are applied once, as the
    // last of them: a burst of packets redraws each block it touched once per frame.
    void changesBeforeAFrameApplyOnce() {
        Home home({"a", "b", "c"});
        ModuleSectionV* a = home.block("a");
        ModuleSectionV* b = home.block("b");
        QTRY_VERIFY(!home.view->hasPending());
        const ModuleVMList before = home.model.modules();
        for (int douts = 0; douts < 4; ++douts) {
            home.source->put(module("b", "Module b", {output(0, douts & 1), output(1, (douts >> 1) & 1)}));
            runSync(home.model.refreshModules({QStringLiteral("b")}));
        }
        // Each rebuild made b's view model alone: the others are the very ones shown before.
        const ModuleVMList after = home.model.modules();
        QCOMPARE(after->entries()[0].get(), before->entries()[0].get());
        QCOMPARE(after->entries()[2].get(), before->entries()[2].get());
        QVERIFY(after->entries()[1].get() != before->entries()[1].get());
        QVERIFY(home.view->hasPending());
        QTRY_VERIFY(!home.view->hasPending());
        QCOMPARE(b->updateCount(), 1);
        QCOMPARE(a->updateCount(), 0);
        QVERIFY(b->findChild<RedesignedOutputTile*>(QStringLiteral("out-b-0"))->isOn());
        QVERIFY(b->findChild<RedesignedOutputTile*>(QStringLiteral("out-b-1"))->isOn());
    }

    void blocksFollowTheList() {
        Home home({"a", "b", "c"}, 600);
        ModuleSectionV* c = home.block("c");
        const int cTop = c->y();
        home.source->remove(QStringLiteral("b"));
        runSync(home.model.refresh());
        QTRY_VERIFY(!home.block("b"));
        QCOMPARE(home.block("c"), c);
        QVERIFY(c->y() < cTop);
        QCOMPARE(c->updateCount(), 0);
        // An output that comes gets a tile, one that goes loses it.
        home.source->put(module("c", "Module c", {output(1, 1), output(5, 0)}));
        runSync(home.model.refreshModules({QStringLiteral("c")}));
        QTRY_VERIFY(!c->findChild<RedesignedOutputTile*>(QStringLiteral("out-c-0")));
        QVERIFY(c->findChild<RedesignedOutputTile*>(QStringLiteral("out-c-5")));
    }

    void layout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<int>("firstX");
        QTest::addColumn<int>("itemWidth");
        QTest::newRow("719: one column, gutter 8") << 719 << false << 8 << 703;
        QTest::newRow("720: two columns in 960, gutter 16") << 720 << true << 16 << 338;
        QTest::newRow("1100: two columns in 1120, gutter 24") << 1100 << true << 24 << 520;
        QTest::newRow("1600: centred in 1280, gutter 32") << 1600 << true << 192 << 602;
    }
    void layout() {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        QFETCH(int, firstX);
        QFETCH(int, itemWidth);
        Home home({"a", "b"}, width);
        auto* scroll = home.view->findChild<QScrollArea*>(QStringLiteral("homeScroll"));
        QCOMPARE(scroll->viewport()->width(), width);
        ModuleSectionV* a = home.block("a");
        ModuleSectionV* b = home.block("b");
        QCOMPARE(home.view->body()->geometry().twoColumns, twoColumns);
        QCOMPARE(a->x(), firstX);
        QCOMPARE(a->width(), itemWidth);
        QCOMPARE(b->width(), itemWidth);
        if (twoColumns) {
            QCOMPARE(b->y(), a->y());
            QCOMPARE(b->x(), a->x() + itemWidth + 12);
        } else {
            QCOMPARE(b->x(), a->x());
            QVERIFY(b->y() >= a->y() + a->height());
        }
        // Right to left: the first block stands at the right.
        home.view->setLayoutDirection(Qt::RightToLeft);
        QApplication::processEvents();
        if (twoColumns) QVERIFY(a->x() > b->x());
        QCOMPARE(a->x() + a->width(), width - firstX);
    }

    void hintOnlyWithNothingAtAll() {
        Home home({});
        auto* hint = home.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"));
        QVERIFY(hint->isVisible());
        home.deviceEntries = true;  // one rejected entry in the device list is enough
        runSync(home.model.refresh());
        home.view->applyModules(home.model.modules());
        QVERIFY(!hint->isVisible());
    }

    void unreachableBlockIsDimmedAndInert() {
        Home home({"a"});
        ModuleSectionV* a = home.block("a");
        QVERIFY(!a->isReachable());
        QVERIFY(!a->findChild<QWidget*>(QStringLiteral("moduleBody-a"))->isEnabled());
        home.links.setDirect(QStringLiteral("a"), PhoneDirectConnectionState::connected);
        QVERIFY(a->isReachable());
        QVERIFY(a->findChild<QWidget*>(QStringLiteral("moduleBody-a"))->isEnabled());
        QCOMPARE(a->findChild<DeviceLinkStatus*>()->model().chip, LinkPillModel::Chip::local);
        QCOMPARE(a->updateCount(), 0);  // a link change is not a module change
    }

    // In both layouts an unreachable module's outputs look unavailable (faded), its sensor
    // readings are marked as not current, and a tap
    // on one says so at once and sends nothing; once reachable the tap switches. Demo
    // modules have no link: no "Unreachable" pill, and they switch.
    void unreachableTapSaysSoAtOnce_data() {
        QTest::addColumn<bool>("redesigned");
        QTest::addColumn<bool>("demo");
        QTest::newRow("tiles") << true << false;
        QTest::newRow("classic cards") << false << false;
        QTest::newRow("demo tiles") << true << true;
        QTest::newRow("demo classic cards") << false << true;
    }
    void unreachableTapSaysSoAtOnce() {
        QFETCH(bool, redesigned);
        QFETCH(bool, demo);
        halvo::test::UiHost host;
        Home home({}, 1000, redesigned);
        QStringList sent;
        OutputCommands commands;
        commands.switchTap = [&sent](ModuleVM vm, int64_t id) -> QCoro::Task<> {
            sent << vm.mid + QLatin1Char('/') + QString::number(id);
            co_return;
        };
        HomeViewDeps deps;
        deps.modules = &home.model;
        deps.links = &home.links;
        deps.commands = commands;
        deps.moduleSectionRedesign = [redesigned] { return redesigned; };
        home.view = std::make_unique<HomeView>(deps, host.window.get());
        home.view->resize(1000, 700);
        home.view->show();
        if (demo) home.links.setAppMode(HomeAppMode::demo);
        ModuleVM hall = module("a", "Hall", {output(0, 0)});
        hall.uat = Clock::defaultClock().now() - std::chrono::microseconds(std::chrono::minutes(5));
        SensorVM1 temp;
        temp.id = 3;
        temp.name = QStringLiteral("Hall air");
        SensorValue reading;
        reading.t = SensorType_t::fromInt(2);
        reading.v = 21.5;
        temp.values << reading;
        hall.sensors_v1 = shareList<SensorVM1>({temp});
        home.source->put(hall);
        runSync(home.model.refresh());
        QTRY_VERIFY(home.block("a"));
        // The values shown are the last report: how old it is shows while unreachable.
        auto* age = home.view->findChild<QLabel*>(QStringLiteral("moduleAge-a"));
        QCOMPARE(age->isVisibleTo(home.view.get()), !demo);
        if (!demo) QVERIFY2(age->text().startsWith(QStringLiteral("Last reported ")), qPrintable(age->text()));
        // So are its readings: each sensor card says they are not current.
        auto* sensorCard = home.view->findChild<DeviceCard3*>(QStringLiteral("sensorCard-3"));
        QVERIFY(sensorCard);
        QCOMPARE(sensorCard->isCurrent(), demo);
        QCOMPARE(sensorCard->accessibleDescription().endsWith(QStringLiteral(" (not current)")), !demo);
        AppNotice::resetGuard();
        auto* out = home.view->findChild<OutputCell*>(QStringLiteral("out-a-0"));
        QVERIFY(out);
        auto* pill = home.view->findChild<DeviceLinkStatus*>(QStringLiteral("linkStatus-a"));
        QCOMPARE(pill->model().chip == LinkPillModel::Chip::unreachable, !demo);
        // Tiles fade with the body around them; classic cards fade themselves, and never
        // under an effect that would repaint the whole grid for one card.
        const auto underEffect = [&] {
            for (QWidget* w = out; w && w != home.view.get(); w = w->parentWidget())
                if (w->graphicsEffect()) return true;
            return false;
        };
        const auto faded = [&] {
            if (auto* card = qobject_cast<DeviceCard*>(out)) return card->isDimmed() && !underEffect();
            return underEffect();
        };
        QCOMPARE(faded(), !demo);
        QTest::mouseClick(out, Qt::LeftButton);
        if (demo) {
            QTRY_COMPARE(sent, QStringList{"a/0"});
            return;
        }
        QTRY_VERIFY(AppNotice::current());
        QCOMPARE(AppNotice::current()->text(), QStringLiteral("Cannot reach this device"));
        QVERIFY(sent.isEmpty());
        QTRY_VERIFY(!out->isPending());
        home.links.setDirect(QStringLiteral("a"), PhoneDirectConnectionState::connected);
        QVERIFY(!faded());
        QVERIFY(!age->isVisibleTo(home.view.get()));
        QVERIFY(sensorCard->isCurrent());
        QTest::mouseClick(out, Qt::LeftButton);
        QTRY_COMPARE(sent, QStringList{"a/0"});
    }

    // Offline mode with nothing found is no dead end: the hint says what the mode offers
    // and leads to signing in.
    void offlineModeSaysWhatItOffers_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("offline") << int(HomeAppMode::offline);
        QTest::newRow("normal") << int(HomeAppMode::normal);
    }
    void offlineModeSaysWhatItOffers() {
        QFETCH(int, mode);
        Home home({});
        home.links.setAppMode(HomeAppMode(mode));
        QList<HomeAppMode> taps;
        HomeViewDeps deps;
        deps.modules = &home.model;
        deps.links = &home.links;
        deps.hasDeviceEntries = [] { return false; };
        deps.onSpecialModeTap = [&taps](HomeAppMode m) { taps << m; };
        home.view = std::make_unique<HomeView>(deps);
        home.view->resize(600, 800);
        home.view->show();
        runSync(home.model.refresh());
        auto* hint = home.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"));
        QTRY_VERIFY(hint->isVisible());
        auto* signIn = hint->findChild<QPushButton*>(QStringLiteral("offlineSignIn"));
        QCOMPARE(signIn != nullptr, mode == int(HomeAppMode::offline));
        if (!signIn) return;
        QVERIFY(hint->findChild<QLabel*>(QStringLiteral("offlineModeHint"))->isVisible());
        QTest::mouseClick(signIn, Qt::LeftButton);
        QCOMPARE(taps, QList<HomeAppMode>{HomeAppMode::offline});
    }

    void layoutFlagChoosesTheBlocks() {
        // Without the stored flag: classic blocks with output cards, never dimmed.
        Home home({"a"}, 1000, false);
        ModuleSectionV* a = home.block("a");
        QVERIFY(!a->isRedesigned());
        auto* card = a->findChild<DeviceCard*>(QStringLiteral("out-a-1"));
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->height(), 86);
        QVERIFY(!a->findChild<RedesignedOutputTile*>());
        QVERIFY(a->findChild<QWidget*>(QStringLiteral("moduleBody-a"))->isEnabled());
        // The flag is read again when the app state is written: the same block turns into a
        // card of tiles, dimmed while the module cannot be reached.
        home.redesign = true;
        home.changes.post({QStringLiteral("states"), QStringLiteral("a"), QStringLiteral("a")});
        QCoreApplication::processEvents();
        QVERIFY(!a->isRedesigned());
        home.changes.post(homeStateWrite());
        QTRY_VERIFY(a->isRedesigned());
        QCOMPARE(home.block("a"), a);
        QVERIFY(a->findChild<RedesignedOutputTile*>(QStringLiteral("out-a-1")));
        QTRY_VERIFY(!a->findChild<DeviceCard*>());
        QVERIFY(!a->findChild<QWidget*>(QStringLiteral("moduleBody-a"))->isEnabled());
    }

    // The cached modules are on screen and switchable while the hub's start is still under
    // way (its first scan alone takes seconds); what the hub finds then reaches the list as
    // any later change does, and "no module found" waits for the start to end.
    void cachedModulesShowBeforeTheHubStarts() {
        ThemeManager::instance().ensureInstalled();
        auto source = std::make_shared<MapSource>();
        source->put(module("a", "Module a", {output(0, 0), output(1, 0)}));
        ModuleListModel model(source);
        QPromise<void> hubStarted;  // the hub's start ends when the test finishes this
        hubStarted.start();
        int hubStarts = 0;
        std::optional<int64_t> switched;
        // The module's socket stands while the start still runs (the scan comes last).
        StaticHomeLinks links;
        links.setDirect(QStringLiteral("a"), PhoneDirectConnectionState::connected);
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        deps.startHub = [&] {
            ++hubStarts;
            return untilFinished(hubStarted.future());
        };
        deps.commands.switchTap = [&](ModuleVM, int64_t id) {
            switched = id;
            return finishedTask();
        };
        HomeView view(deps);
        view.resize(1000, 900);
        view.show();
        QCOMPARE(hubStarts, 1);
        // At once: no turn of the event loop has passed since the screen was made.
        QVERIFY(model.isLoaded());
        QVERIFY(!view.findChild<FontPrimer*>());  // nothing to wait for: no fonts primed
        QCOMPARE(view.shownMids(), QStringList({QStringLiteral("a")}));
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        DeviceCard* card = nullptr;
        QTRY_VERIFY((card = view.findChild<DeviceCard*>(QStringLiteral("out-a-1"))) && card->isVisible());
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_COMPARE(switched, std::optional<int64_t>(1));

        // What the hub finds meanwhile (a module through its socket) reaches the list.
        source->put(module("b", "Module b", {output(0, 1)}));
        runSync(model.refresh());
        QCOMPARE(view.shownMids(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));

        // An empty cache says "no module found" only once the start has ended.
        source->remove(QStringLiteral("a"));
        source->remove(QStringLiteral("b"));
        runSync(model.refresh());
        QVERIFY(view.shownMids().isEmpty());
        auto* hint = view.findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"));
        QVERIFY(!hint->isVisible());
        hubStarted.finish();
        QTRY_VERIFY(hint->isVisible());
        QCOMPARE(hubStarts, 1);
    }

    // While the cached list is still being read, the home loads the fonts its blocks draw
    // with; it stops once the list is there.
    void fontsPrimedWhileTheListIsRead() {
        ThemeManager::instance().ensureInstalled();
        auto source = std::make_shared<MapSource>();
        source->put(module("a", "Module a", {output(0, 0)}));
        QPromise<void> read;
        read.start();
        source->gate = read.future();
        ModuleListModel model(source);
        StaticHomeLinks links;
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        HomeView view(deps);
        view.resize(1000, 900);
        view.show();
        QPointer<FontPrimer> primer = view.findChild<FontPrimer*>();
        QVERIFY(primer);
        QTRY_VERIFY(!primer || primer->primed() > 0);
        QVERIFY(!model.isLoaded());
        read.finish();
        QTRY_VERIFY(model.isLoaded());
        QTRY_VERIFY(!primer);
        QCOMPARE(view.shownMids(), QStringList({QStringLiteral("a")}));
    }

    void cloudIndicator_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("look");
        using L = BackendConnectionIcon::Look;
        QTest::newRow("demo") << int(HomeAppMode::demo) << int(WSReconnectStatus::connected) << int(L::demo);
        QTest::newRow("offline") << int(HomeAppMode::offline) << int(WSReconnectStatus::connected) << int(L::offline);
        QTest::newRow("connected") << int(HomeAppMode::normal) << int(WSReconnectStatus::connected) << int(L::cloud);
        QTest::newRow("connecting") << int(HomeAppMode::normal) << int(WSReconnectStatus::connecting)
                                    << int(L::spinner);
        QTest::newRow("closed") << int(HomeAppMode::normal) << int(WSReconnectStatus::closed) << int(L::cloudOff);
        QTest::newRow("disposed") << int(HomeAppMode::normal) << int(WSReconnectStatus::disposed) << int(L::cloudOff);
    }
    void cloudIndicator() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(int, look);
        Home home({});
        auto* icon = home.view->findChild<BackendConnectionIcon*>(QStringLiteral("backendConnectionIcon"));
        std::optional<WSReconnectStatus> tapped;
        icon->onCloudIconTap = [&](WSReconnectStatus s) { tapped = s; };
        home.links.setAppMode(HomeAppMode(mode));
        home.links.setBackend(WSReconnectStatus(status));
        QCOMPARE(int(icon->look()), look);
        QTest::keyClick(icon, Qt::Key_Space);
        QCOMPARE(tapped.has_value(), mode == int(HomeAppMode::normal));
    }
};

HALVO_TEST(TestHomeView)
#include "tst_home_view.moc"
