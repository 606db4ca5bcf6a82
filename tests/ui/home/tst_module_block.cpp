// A module block's header: a click opens the module, a long press or the context menu
// opens the menu with Settings, Locations, Hide and Remove, and the crash badge follows the
// device list; the update banner of an outdated module opens the update over a local link.
#include "HomeFixture.h"
#include "app/l10n/Localization.h"
#include "net/hub/DeviceList.h"
#include "support/TestRegistry.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/ModuleSectionV.h"
#include "ui/kit/DevCrashBadge.h"
#include "ui/kit/UiFixture.h"
#include "ui/notify/NotificationCard.h"

#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace halvo;
using halvo::test::module;
using halvo::test::output;

namespace {

// Fixture for one module block in an 800 by 600 host window, with a log of the commands it starts.
// The callbacks capture this, so a Block must stay where it was built: a copy's widget would still
// write to the first object's log. Each log entry is the command, a colon and the module's mid, as
// in "hide:velto-m1".
struct Block {
    halvo::test::UiHost host{{800, 600}};
    DeviceList devices{DeviceList::Hooks{}};
    QStringList calls;
    ModuleSectionV* block = nullptr;

    // Without an argument the block shows velto-m1 with output 0 switched off. A module passed in
    // must keep that mid, because header() and the tests find widgets by names that contain it.
    explicit Block(std::optional<ModuleVM> vm = std::nullopt) {
        ModuleSectionDeps deps;
        deps.openUpdate = [this](const ModuleVM& m) { calls << QStringLiteral("update:") + m.mid; };
        deps.openModule = [this](const ModuleVM& vm) { calls << QStringLiteral("open:") + vm.mid; };
        // Builds a logging coroutine for the menu entries that return a task. The captures live in
        // the closure and not in the coroutine frame, so the body finishes without suspending; a
        // co_await in front of the log line would need copies of them first.
        auto record = [this](const QString& what) {
            return [this, what](ModuleVM vm) -> QCoro::Task<> {
                calls << what + QStringLiteral(":") + vm.mid;
                co_return;
            };
        };
        deps.menu.settings = [this](const ModuleVM& vm) { calls << QStringLiteral("settings:") + vm.mid; };
        deps.menu.locations = record(QStringLiteral("locations"));
        deps.menu.hide = record(QStringLiteral("hide"));
        deps.menu.remove = record(QStringLiteral("remove"));
        // The block gets the address of the fixture's own list, so a later devices.put() in a test
        // reaches this block.
        deps.devices = &devices;
        // The host window is the parent and owns the block, which is why the fixture has no delete
        // for it.
        block = new ModuleSectionV(vm.value_or(module("velto-m1", "Hall", {output(0, 0)})), deps, host.window.get());
        block->resize(500, 300);
        block->show();
        // Delivers the events posted by show(), so that geometry and visibility are settled before
        // a test clicks or looks up a child.
        QApplication::processEvents();
    }
    QWidget* header() const { return block->findChild<QWidget*>(QStringLiteral("moduleHeader-velto-m1")); }
    // Gives null both for a missing menu and for one that exists but is hidden, so a polled menu()
    // waits until the popup can really be clicked.
    QMenu* menu() const {
        QMenu* m = host.window->findChild<QMenu*>(QStringLiteral("popupMenu"));
        return m && m->isVisible() ? m : nullptr;
    }
    // Picks a menu entry by its position from 0, so 2 is Hide. A failed check in here returns from
    // choose() only; the calling test goes on to its own comparisons.
    void choose(int index) {
        QTRY_VERIFY(menu());
        QMenu* m = menu();
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().at(index)).center());
        // Looks for the object itself and not through menu(), which would already be satisfied by
        // a hidden popup. Once it is gone, a later lookup by the same name can't find the old
        // menu.
        QTRY_VERIFY(!host.window->findChild<QMenu*>(QStringLiteral("popupMenu")));
    }
};

}  // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name with _data.
// The tests build their own Block, so no log or device list carries over between them.
class TestModuleBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickOpensLongPressMenus() {
        Block b;
        QTest::mouseClick(b.header(), Qt::LeftButton);
        QCOMPARE(b.calls, QStringList{"open:velto-m1"});
        // A long press opens the menu at the press and not the module.
        const QPoint at(30, 20);
        QTest::mousePress(b.header(), Qt::LeftButton, {}, at);
        // The button is still down here. The block has no fake clock, so the check polls while the
        // real long-press delay runs out.
        QTRY_VERIFY(b.menu());
        QCOMPARE(ModuleSectionV::_tapPos, b.header()->mapToGlobal(at));
        QStringList labels;
        for (QAction* a : b.menu()->actions()) labels << a->text();
        // The order matters as well as the words, since choose() and the entry column of
        // contextMenuAndKeys_data() count positions in this list.
        QCOMPARE(labels, QStringList({"Settings", "Locations", "Hide", "Remove"}));
        // The release comes while the menu is open. If it counted as a click, a second
        // "open:velto-m1" would stand in the list compared below.
        QTest::mouseRelease(b.header(), Qt::LeftButton, {}, at);
        b.choose(2);
        QTRY_COMPARE(b.calls, QStringList({"open:velto-m1", "hide:velto-m1"}));
    }

    // Positions 0, 1 and 3 of the menu; position 2, Hide, is covered by the long-press test.
    void contextMenuAndKeys_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("call");
        QTest::newRow("settings") << 0 << "settings:velto-m1";
        QTest::newRow("locations") << 1 << "locations:velto-m1";
        QTest::newRow("remove") << 3 << "remove:velto-m1";
    }
    void contextMenuAndKeys() {
        QFETCH(int, entry);
        QFETCH(QString, call);
        Block b;
        QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(5, 5), b.header()->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers at once and doesn't take ownership, so the event can live on the
        // stack.
        QApplication::sendEvent(b.header(), &ev);
        b.choose(entry);
        QTRY_COMPARE(b.calls, QStringList{call});
        // Enter on the focused header opens the module.
        b.header()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.header(), Qt::Key_Return);
        QCOMPARE(b.calls.last(), QStringLiteral("open:velto-m1"));
    }

    void dismissedMenuDoesNothing() {
        Block b;
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), b.header()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b.header(), &ev);
        QTRY_VERIFY(b.menu());
        QTest::keyClick(b.menu(), Qt::Key_Escape);
        // Waiting for the popup to be destroyed gives a wrongly started command time to reach the
        // log before it is checked for being empty.
        QTRY_VERIFY(!b.host.window->findChild<QMenu*>(QStringLiteral("popupMenu")));
        QVERIFY(b.calls.isEmpty());
    }

    // The link pill sits on the header: its click opens the connectivity sheet only, and
    // the header neither opens the module nor starts its long press.
    void pillClickOpensOnlyTheSheet() {
        Block b;
        auto* pill = b.block->findChild<DeviceLinkStatus*>();
        QVERIFY(pill && pill->isVisible());
        QTest::mousePress(pill, Qt::LeftButton);
        // Must be checked between press and release, because a release could already have stopped
        // a long-press timer. It covers every QTimer below the block, so another running timer
        // there would fail it too.
        for (QTimer* t : b.block->findChildren<QTimer*>()) QVERIFY(!t->isActive());
        QTest::mouseRelease(pill, Qt::LeftButton);
        QTRY_VERIFY(b.host.window->findChild<QWidget*>(QStringLiteral("connectivitySheetOverlay")));
        QVERIFY(b.calls.isEmpty());
        QVERIFY(!b.menu());
    }

    // The banner shows only while the firmware is old; a tap opens the update when the local
    // socket is connected and says why not otherwise, in both layouts.
    void updateBanner_data() {
        QTest::addColumn<bool>("redesign");
        QTest::addColumn<bool>("local");
        QTest::newRow("classic, local") << false << true;
        QTest::newRow("classic, cloud only") << false << false;
        QTest::newRow("card, local") << true << true;
        QTest::newRow("card, cloud only") << true << false;
    }
    void updateBanner() {
        QFETCH(bool, redesign);
        QFETCH(bool, local);
        ModuleVM vm = module("velto-m1", "Hall", {output(0, 0)});
        vm.type = ModuleType::DOVA;
        vm.v = QStringLiteral("3.10+00");
        vm.localStatus = local ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
        Block b(vm);
        b.block->setRedesign(redesign);
        QApplication::processEvents();
        // Looked up after setRedesign(), so the pointer belongs to the layout under test.
        auto* banner = b.block->findChild<NotificationCard*>(QStringLiteral("updateBanner-velto-m1"));
        QVERIFY(banner && banner->isVisible());
        QCOMPARE(banner->text(), QStringLiteral("Update device software"));
        QTest::mouseClick(banner, Qt::LeftButton);
        if (local) {
            QCOMPARE(b.calls, QStringList{"update:velto-m1"});
        } else {
            QVERIFY(b.calls.isEmpty());
            QWidget* info = nullptr;
            // The assignment sits inside the polled expression, so each try repeats the lookup and
            // info holds the dialog as soon as it exists.
            QTRY_VERIFY((info = b.host.window->findChild<QWidget*>(QStringLiteral("dInfo"))));
            QTest::keyClick(info, Qt::Key_Escape);
            QTRY_VERIFY(!b.host.window->findChild<QWidget*>(QStringLiteral("dInfo")));
        }
        vm.v = QStringLiteral("3.12+05");
        b.block->setModule(vm);
        // Uses the pointer found before setModule(), so the banner has to be hidden by the update
        // and not deleted at once.
        QVERIFY(!banner->isVisible());
    }

    // A language change while the home is open words the classic cards' states anew, not only
    // after the next packet.
    void classicCardsFollowTheLanguage() {
        Block b(module("velto-m1", "Hall", {output(0, 0), output(1, 1)}));
        b.block->setRedesign(false);
        QApplication::processEvents();
        // Finds the card anew on each call, so it doesn't depend on cards surviving a language
        // change. A missing card gives an empty string, which matches none of the expected words.
        auto value = [&b](int id) {
            auto* card = b.block->findChild<DeviceCard*>(QStringLiteral("out-velto-m1-%1").arg(id));
            return card ? card->fields().value : QString();
        };
        QCOMPARE(value(0), QStringLiteral("Off"));
        // The language is global to the process. The guard also runs when a failed comparison
        // returns early, so German can't leak into later tests.
        const auto restore = qScopeGuard([] { Localization::apply(std::nullopt); });
        Localization::apply(AppLocale{QStringLiteral("de"), {}});
        QApplication::processEvents();
        QCOMPARE(value(0), QStringLiteral("Aus"));
        QCOMPARE(value(1), QStringLiteral("Ein"));
        Localization::apply(std::nullopt);
        QApplication::processEvents();
        QCOMPARE(value(0), QStringLiteral("Off"));
    }

    void crashBadgeFollowsTheDeviceList() {
        Block b;
        auto* badge = b.block->findChild<DevCrashBadge*>();
        QVERIFY(badge && !badge->warning());
        // The list keys the module without its "velto-" prefix.
        WsListEntry e;
        e.mid = QStringLiteral("m1");
        CoredumpWarning w;
        w.crashAt = ts::fromEpochMillis(1704067200000);
        w.valid = true;
        e.coredumpWarning = w;
        b.devices.put(e);
        // Compared right after put() without running the event loop, so the badge has to follow
        // the list synchronously.
        QVERIFY(badge->warning() == std::optional<CoredumpWarning>(w));
        e.coredumpWarning.reset();
        // The entry stays in the list and only its warning is gone; the badge must clear on that,
        // without the entry being removed.
        b.devices.put(e);
        QVERIFY(!badge->warning());
    }
};

// The moc file included below holds the meta object of the Q_OBJECT class declared in this .cpp;
// without it the program doesn't link.
HALVO_TEST(TestModuleBlock)
#include "tst_module_block.moc"
