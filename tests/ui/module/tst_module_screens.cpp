// The module screens on the page road: the current-generation screen's sections, group
// filter and actions; the legacy screen's guarded rows and Set time; the information page's
// live polling; the output and input editors' saves.
#include "ModuleFixture.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/home/DeviceCard.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/IoEditorRules.h"
#include "ui/module/ModuleDetailsV.h"
#include "ui/module/ModuleDetailsV2.h"
#include "ui/module/ModuleDinsEV.h"
#include "ui/module/ModuleDinsV.h"
#include "ui/module/ModuleDoutsEV.h"
#include "ui/module/ModuleInfoV.h"
#include "ui/sensors/SensorCards.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace halvo::test::modulefx;
namespace ml = halvo::modulelayout;

namespace {

// A navigator host whose routes record what was opened (a plain named page each).
struct ScreenRig : NavHost {
    // One entry for each route opened, in order, such as "groups:m1". A route with an id adds it
    // after a slash, as in "groups:m1/2".
    QStringList opened;
    // Handed to the pages by each test. A test that also needs the pages to react to changes of
    // the link points ctx.links at it, and does so before it opens the page.
    StaticHomeLinks links;
    explicit ScreenRig(QSize size = {900, 700}) : NavHost(size) {
        // The factory keeps a pointer to this rig, so the rig must stay where it was built and not
        // be copied or moved.
        navigator->setFactory([this](Screen s, const ScreenArgs& a) -> QWidget* {
            opened << screenKey(s) + u':' + a.mid + (a.id ? u'/' + QString::number(*a.id) : QString());
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("route.") + screenKey(s));
            return w;
        });
    }
    // Stands for a report from the module: the new state goes into the source and the refresh is
    // then run to its end. A test may call it again with a changed module while a page is open.
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
    // Builds the real page with the rig's context and pushes it directly, without the route
    // factory, so it adds nothing to the opened list. The events are processed before it returns,
    // which lets the page show and lay itself out. The pointer is good only until the page is
    // closed.
    template <typename Page, typename... A>
    Page* open(A&&... args) {
        auto* page = new Page(ctx, std::forward<A>(args)...);
        navigator->push(page);
        QCoreApplication::processEvents();
        return page;
    }
};

// Output 2 is visible but in no group, so it is the one tile that "No group" shows. Group 1 also
// names output 3, which is hidden, to test the empty box.
ModuleVM groupedModule() {
    ModuleVM vm = gen1();
    vm.douts = shareList<ModuleDOut>({out(0, QStringLiteral("Lamp")), out(1), out(2), out(3, {}, 0, 1)});
    vm.dins = shareList<ModuleDIn>({in(0, QStringLiteral("Door"))});
    vm.groups = shareList<GroupM>({group(1, QStringLiteral("Lights"), {item(1, 0), item(2, 0), item(1, 3)}),
                                   group(2, QStringLiteral("Pumps"), {item(1, 1)})});
    return vm;
}

// A status request the test finishes by hand.
struct StatusProbe {
    // Counts the requests as they start, including one that has not been answered yet.
    int calls = 0;
    // Without a gate a request succeeds at once. With one it stays out until the gate's answered
    // signal, whose value becomes its result.
    QuestionGate* gate = nullptr;
    // The returned function reads the gate through the probe on each call, so a test can set or
    // clear it after the page was opened.
    ModuleInfoV::StatusRequest request() {
        return [this](ModuleVM) -> QCoro::Task<bool> {
            ++calls;
            if (gate) co_return co_await qCoro(gate, &QuestionGate::answered);
            co_return true;
        };
    }
};

}  // namespace

// Each test builds its own rig, so modules, opened routes and messages do not carry over from one
// to the next. The tests that change the theme and language of the whole application set them back
// at their end.
class TestModuleScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentGenerationSections() {
        ScreenRig rig;
        rig.put(groupedModule());
        auto* page = rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("groupSection-1")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("groupSection-2")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("ungroupedSection")));
        // A hidden member leaves an empty box of the member's size.
        QWidget* g1 = page->findChild<QWidget*>(QStringLiteral("groupSection-1"));
        // Tiles are found by object names made of their kind, the module's id and their own id:
        // "out-m1-0" is output 0 of module m1.
        QVERIFY(g1->findChild<QWidget*>(QStringLiteral("out-m1-0")));
        QVERIFY(g1->findChild<QWidget*>(QStringLiteral("in-m1-0")));
        QCOMPARE(g1->findChildren<QWidget*>(QStringLiteral("emptyMember")).size(), 1);

        // Calls what a choice in the menu leads to, without opening the menu; the keyboard test
        // further down goes through the menu itself.
        page->applyGroupChoice({ml::GroupMenuEntry::Kind::NoGroup, 0, QString()});
        // The lookup follows at once, with no events run in between, so the rebuild must take the
        // old sections out of the page before applyGroupChoice returns.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("groupSection-1")));
        QWidget* grid = page->findChild<QWidget*>(QStringLiteral("outputGrid"));
        QVERIFY(grid);
        QVERIFY(grid->findChild<QWidget*>(QStringLiteral("out-m1-2")));
        // In a group a hidden output leaves an empty box, but the grid of ungrouped outputs has no
        // tile for it.
        QVERIFY(!grid->findChild<QWidget*>(QStringLiteral("out-m1-3")));

        page->applyGroupChoice({ml::GroupMenuEntry::Kind::Group, 2, QStringLiteral("Pumps")});
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("groupSection-2")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("groupSection-1")));
        // Manage is not a filter: it opens the groups screen for this module.
        page->applyGroupChoice({ml::GroupMenuEntry::Kind::Manage, 0, QString()});
        QCOMPARE(rig.opened.last(), QStringLiteral("groups:m1"));
    }

    // The page says when its module cannot be reached, and its output tiles take no taps
    // then (also after a rebuild); back on the link, both go back.
    void outputTilesWaitForTheLink() {
        ScreenRig rig;
        // The page gets the links through the context here, so the changes made below with
        // setDirect can reach it while it is open.
        rig.ctx.links = &rig.links;
        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        rig.put(groupedModule());
        auto* page = rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        auto* notice = page->findChild<QLabel*>(QStringLiteral("moduleDetailsV2.moduleLink"));
        QVERIFY(notice);
        // Looks the tile up anew on each call, because a rebuild may replace the widget and a kept
        // pointer would then be stale.
        auto tile = [page] { return page->findChild<QWidget*>(QStringLiteral("out-m1-0")); };
        // isVisibleTo asks whether the notice would show if the page did, so the answer does not
        // depend on the state of the window.
        QVERIFY(!notice->isVisibleTo(page));
        QVERIFY(tile()->isEnabled());

        // The checks that follow do not wait, so the page has to react to the change of link
        // within this call.
        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(notice->isVisibleTo(page));
        QVERIFY(!notice->text().isEmpty());
        QVERIFY(!page->isModuleReachable());
        QVERIFY(!tile()->isEnabled());
        // A rebuild (another filter) makes its tiles off too.
        page->applyGroupChoice({ml::GroupMenuEntry::Kind::NoGroup, 0, QString()});
        auto ungrouped = [page] { return page->findChild<QWidget*>(QStringLiteral("out-m1-2")); };
        QVERIFY(ungrouped() && !ungrouped()->isEnabled());

        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        QVERIFY(!notice->isVisibleTo(page));
        // The tile made while the link was down must be switched on again too, without another
        // rebuild.
        QVERIFY(ungrouped()->isEnabled());
    }

    // The sensor cards stay, marked as the module's last report while it cannot be reached
    // (also after a rebuild), and unmarked once it is back.
    void sensorsMarkedWhileUnreachable() {
        ScreenRig rig;
        rig.ctx.links = &rig.links;
        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        ModuleVM vm = gen1();
        vm.sensors_v1 = shareList<SensorVM1>({sensor(1, 2)});
        rig.put(vm);
        auto* page = rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        auto card = [page] { return page->findChild<DeviceCard3*>(QStringLiteral("sensorCard-1")); };
        // The mark is read from the end of the accessible description, so this also checks that a
        // screen reader is told the values are old.
        const auto marked = [&card] { return card()->accessibleDescription().endsWith(QStringLiteral(" (not current)")); };
        QVERIFY(card());
        QVERIFY(card()->isCurrent() && !marked());

        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(!card()->isCurrent() && marked());
        ModuleVM warmer = vm;
        warmer.sensors_v1 = shareList<SensorVM1>({sensor(1, 3)});
        // The count is taken before the report and the test waits for it to grow. Without that
        // wait the checks below could look at the card from before the rebuild and prove nothing
        // about the new one.
        const int redraws = page->redraws();
        rig.put(warmer);
        QTRY_VERIFY(page->redraws() > redraws);
        QVERIFY(card());
        QVERIFY(!card()->isCurrent() && marked());

        rig.links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        QVERIFY(card()->isCurrent() && !marked());
    }

    void groupMenuByKeyboard() {
        ScreenRig rig;
        rig.put(groupedModule());
        auto* page = rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        auto* title = page->findChild<QAbstractButton*>(QStringLiteral("groupTitle-1"));
        QVERIFY(title);
        // The title must have the focus first, as the Return key is meant to reach it the way it
        // does for a user moving with Tab.
        title->setFocus(Qt::TabFocusReason);
        QTest::keyClick(title, Qt::Key_Return);
        QMenu* menu = nullptr;
        // The menu may open only after the key event is done, so the search is repeated until the
        // menu exists and is visible.
        QTRY_VERIFY((menu = rig.window->findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible());
        // All groups, divider, Lights, Pumps, divider, No group, divider, Manage groups.
        QAction* noGroup = menu->findChild<QAction*>(QStringLiteral("menuEntry_5"));
        QVERIFY(noGroup);
        QCOMPARE(noGroup->text(), QStringLiteral("No group"));
        QAction* manage = menu->findChild<QAction*>(QStringLiteral("menuEntry_7"));
        QVERIFY(manage);
        QCOMPARE(manage->text(), QStringLiteral("Manage groups"));
        QVERIFY(!manage->icon().isNull());  // the settings icon before it
        QVERIFY(noGroup->icon().isNull());
        // Triggers the entry directly and then closes the menu by hand. The filter is waited for
        // below because the page may apply the choice only once the menu has gone.
        noGroup->trigger();
        menu->hide();
        QTRY_COMPARE(page->groupFilter(), std::optional<int64_t>(ml::kNoGroup));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("ungroupedSection")));
    }

    // The same actions are placed in a bar or in a panel depending on the window's width. Both
    // rows run the same clicks, so neither layout may lose an action.
    void actionsOpenTheirScreens_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("bar");
        QTest::newRow("phone: bottom bar") << 600 << QStringLiteral("module-detail-bottom-actions");
        QTest::newRow("wide: action panel") << 1000 << QStringLiteral("module-detail-wide-actions");
    }
    void actionsOpenTheirScreens() {
        QFETCH(int, width);
        QFETCH(QString, bar);
        ScreenRig rig(QSize(width, 700));
        ModuleVM vm = groupedModule();
        // Without this the Schedules action is not offered and its button would not be found.
        vm.sched_enabled = 1;
        rig.put(vm);
        auto* page = rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        QTRY_VERIFY(page->findChild<QWidget*>(bar));
        const QStringList keys{"settings", "history", "ifThen", "schedules"};
        for (const QString& k : keys) {
            auto* b = page->findChild<QAbstractButton*>(QStringLiteral("action.") + k);
            QVERIFY2(b, qPrintable(k));
            // The click covers the page with a route, which the loop below pops again. A pop that
            // fails ends the test there, so the loop cannot run forever.
            b->click();
            // Back on the module's page: a covered page takes no clicks.
            while (rig.top() != page) QVERIFY(rig.stack->pop());
        }
        // Comparing the whole list also shows that each click opened exactly one screen, and in
        // this order.
        QCOMPARE(rig.opened, (QStringList{"moduleSettings:m1", "events:m1", "rules:m1", "schedules:m1"}));
    }

    void leavingModuleGoesBackToFirst() {
        ScreenRig rig;
        rig.put(groupedModule());
        rig.open<ModuleDetailsV2>(ScreenArgs::module(QStringLiteral("m1")), &rig.links);
        QCOMPARE(rig.topName(), QStringLiteral("moduleDetailsV2"));
        // Removing the module from the source is followed by a refresh, and the open page must
        // then close by itself, down to the first page of the stack.
        rig.source->remove(QStringLiteral("m1"));
        runSync(rig.modules->refresh());
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    // The older module's output rows switch only while the module can be reached.
    void legacyOutputsWaitForTheLink() {
        ScreenRig rig;
        rig.ctx.links = &rig.links;
        // The module keeps reporting its local status as disconnected throughout this test. The
        // rows follow the direct connection set through the links instead.
        ModuleVM vm = gen0(ModuleType::DOVA, WSReconnectStatus::disconnected);
        vm.douts = shareList<ModuleDOut>({out(0), out(1)});
        rig.put(vm);
        auto* page = rig.open<ModuleDetailsV>(ScreenArgs::module(QStringLiteral("m0")), &rig.links, LegacyLocalCalls{});
        // Counts the switches that can be used by adding each row's enabled state as 0 or 1.
        const auto enabledRows = [page] {
            int n = 0;
            for (auto* row : page->findChildren<SubModuleSwitchV*>()) n += row->isEnabled();
            return n;
        };
        QCOMPARE(page->findChildren<SubModuleSwitchV*>().size(), 2);
        // No direct state has been set yet, and that must count as unreachable, with both rows
        // off.
        QCOMPARE(enabledRows(), 0);
        rig.links.setDirect(QStringLiteral("m0"), PhoneDirectConnectionState::connected);
        QTRY_COMPARE(enabledRows(), 2);
        rig.links.setDirect(QStringLiteral("m0"), PhoneDirectConnectionState::unavailable);
        QTRY_COMPARE(enabledRows(), 0);
    }

    void legacyRowsFollowTheLink() {
        ScreenRig rig;
        ModuleVM vm = gen0(ModuleType::DOVA, WSReconnectStatus::disconnected);
        vm.douts = shareList<ModuleDOut>({out(0)});
        rig.put(vm);
        int timeSets = 0;
        LegacyLocalCalls calls;
        // Takes the place of the real call and only counts, so the test can tell a question that
        // was asked from a time that was really set.
        calls.setTime = [&timeSets](ModuleVM) -> QCoro::Task<> {
            ++timeSets;
            co_return;
        };
        auto* page = rig.open<ModuleDetailsV>(ScreenArgs::module(QStringLiteral("m0")), &rig.links, calls);
        auto* setTime = page->findChild<QAbstractButton*>(QStringLiteral("row.setTime"));
        auto* info = page->findChild<QAbstractButton*>(QStringLiteral("row.deviceInfo"));
        QVERIFY(setTime && info);
        // Set time needs the local link and is off without it, while the information row stays
        // usable.
        QVERIFY(!setTime->isEnabled());
        QVERIFY(info->isEnabled());
        // A tap that races the link's drop only explains.
        page->runRow(ml::LegacyRow::SetTime);
        QCOMPARE(rig.ui.infos,
                 QStringList{QStringLiteral("To change this setting, connect to the device local Wi\u2011Fi")});
        QCOMPARE(timeSets, 0);
        info->click();
        QCOMPARE(rig.opened.last(), QStringLiteral("moduleInfo:m0"));
        while (rig.top() != page) QVERIFY(rig.stack->pop());

        vm.localStatus = WSReconnectStatus::connected;
        rig.put(vm);
        // The button is looked up again after the new report, because the rows may have been made
        // anew with the changed link.
        setTime = page->findChild<QAbstractButton*>(QStringLiteral("row.setTime"));
        QTRY_VERIFY(setTime->isEnabled());
        // The first attempt is declined: the question is asked but no time is set. The second is
        // accepted. The full list of toasts is compared, so the declined attempt must not have
        // left one.
        rig.ui.confirmAnswer = false;
        setTime->click();
        QTRY_COMPARE(rig.ui.questions.size(), 1);
        QCOMPARE(timeSets, 0);
        rig.ui.confirmAnswer = true;
        setTime->click();
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Device time set")});
        QCOMPARE(timeSets, 1);
    }

    // The legacy rows are white in every theme: in dark, right to left, their titles are
    // dark and start on the right even for a name in Latin letters.
    void legacyRowsReadOnWhite() {
        // Dark theme with Persian, a right to left language, is the hard case here: the theme's
        // light text would vanish on the white rows, and a Latin name would tend to start on the
        // left.
        applyShotMode(true, QStringLiteral("fa"));
        {
            // The block ends the life of the rig and its widgets before the mode is reset, so the
            // reset does not restyle a page that is still open.
            ScreenRig rig;
            ModuleVM vm = gen0(ModuleType::DOVA, WSReconnectStatus::connected);
            vm.douts = shareList<ModuleDOut>({out(0, QStringLiteral("Door motor"))});
            vm.tmpr = 21.5;
            rig.put(vm);
            auto* page =
                rig.open<ModuleDetailsV>(ScreenArgs::module(QStringLiteral("m0")), &rig.links, LegacyLocalCalls{});
            auto* row = page->findChild<QWidget*>(QStringLiteral("outRow-m0:0"));
            QVERIFY(row);
            auto* title = row->findChild<QLabel*>(QStringLiteral("rowTitle"));
            auto* reading = page->findChild<QLabel*>(QStringLiteral("temperature.title"));
            QVERIFY(title && reading);
            for (QLabel* l : {title, reading}) {
                // Lightness runs from 0 to 255, so a value below 100 means dark text.
                QVERIFY2(l->palette().color(QPalette::WindowText).lightness() < 100, qPrintable(l->objectName()));
                // The mask drops the vertical part of the alignment. AlignAbsolute matters because
                // Qt otherwise swaps left and right in a right to left layout; with it, right
                // means the right edge of the screen.
                QCOMPARE(l->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute),
                         Qt::AlignRight | Qt::AlignAbsolute);
            }
        }
        resetShotMode();
    }

    // The large readings keep all their ink: no glyph ("%" above all) is cut at the
    // label's edge, in the font the row draws them in.
    void legacyReadingsKeepTheirInk_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("fa") << QStringLiteral("fa");
    }
    void legacyReadingsKeepTheirInk() {
        QFETCH(QString, language);
        applyShotMode(false, language);
        {
            ScreenRig rig;
            ModuleVM vm = gen0(ModuleType::DOVA, WSReconnectStatus::connected);
            // The value has a decimal, so the label has to hold a longer text than a whole number
            // would need.
            vm.tmpr = 23.2;
            vm.hmdt = 48;
            rig.put(vm);
            auto* page =
                rig.open<ModuleDetailsV>(ScreenArgs::module(QStringLiteral("m0")), &rig.links, LegacyLocalCalls{});
            for (const char* name : {"temperature", "humidity"}) {
                auto* l = page->findChild<QLabel*>(QString::fromLatin1(name));
                QVERIFY2(l && l->isVisible(), name);
                // The label is drawn into an image and its first pixel is taken as the background
                // that the edge is compared with. Width and height are read from the image, not
                // the label, so the loop also fits a scaled display.
                const QImage img = l->grab().toImage();
                // Ink cut by the label's rectangle reaches its last column (the reading
                // stands at the label's right end in every language).
                const QColor bg = img.pixelColor(0, 0);
                for (int x : {img.width() - 1})
                    for (int y = 0; y < img.height(); ++y) {
                        const QColor c = img.pixelColor(x, y);
                        // Adds up the differences in red, green and blue. On a white background a
                        // pixel of 240, 240, 240 differs by 45 and passes, while 230, 230, 230
                        // differs by 75 and counts as ink.
                        const int d = std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                                      std::abs(c.blue() - bg.blue());
                        QVERIFY2(d < 60, qPrintable(QStringLiteral("%1 (%2) inks at column %3, row %4")
                                                        .arg(QString::fromLatin1(name), l->text())
                                                        .arg(x)
                                                        .arg(y)));
                    }
            }
        }
        resetShotMode();
    }

    void legacyModuleTurningCurrentLeaves() {
        ScreenRig rig;
        ModuleVM vm = gen0(ModuleType::KORA, WSReconnectStatus::connected);
        rig.put(vm);
        rig.open<ModuleDetailsV>(ScreenArgs::module(QStringLiteral("m0")), &rig.links, LegacyLocalCalls{});
        // The same module now reports the current generation, which the legacy page cannot show.
        // The page leaves for the first page and does not open the other screen in its place.
        vm.protocolGeneration = 1;
        rig.put(vm);
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    // A report that changes only the inputs' states updates the cards where they stand: the
    // same card keeps the keys and the list its place; other inputs remake the list.
    void inputsUpdateInPlace() {
        // The window is only 300 high so that twelve cards do not fit and the list has to scroll.
        ScreenRig rig({900, 300});
        ModuleVM vm = gen1();
        QList<ModuleDIn> ins;
        for (int i = 0; i < 12; ++i) ins << in(i, QStringLiteral("In %1").arg(i));
        vm.dins = shareList(ins);
        rig.put(vm);
        auto* page = rig.open<ModuleDinsV>(ScreenArgs::module(QStringLiteral("m1")));
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("inputsScroll"));
        // QPointer becomes null when its widget is deleted. That makes it the test for "the same
        // card" after the first report and for "a new list" after the second.
        QPointer<DeviceCard> card = page->findChild<DeviceCard*>(QStringLiteral("in-m1-9"));
        QVERIFY(scroll && card);
        card->setFocus();
        scroll->ensureWidgetVisible(card);
        QApplication::processEvents();
        const int y = scroll->verticalScrollBar()->value();
        // If the list stood at the top, the later check that it kept its place would pass even
        // after a reset to 0.
        QVERIFY(y > 0);
        QVERIFY(!card->isOn());

        // Only the state of input 9 changes; the inputs and their names stay the same, which is
        // the case that must not remake the cards.
        ins[9].state = 1;
        vm.dins = shareList(ins);
        rig.put(vm);
        QApplication::processEvents();
        QVERIFY(card);
        QVERIFY(card->isOn());
        QCOMPARE(card->fields().value, QStringLiteral("On"));
        QVERIFY(card->hasFocus());
        QCOMPARE(scroll->verticalScrollBar()->value(), y);

        // A thirteenth input changes the list itself. The old card must be gone and the new input
        // must have one.
        ins << in(12, QStringLiteral("In 12"));
        vm.dins = shareList(ins);
        rig.put(vm);
        QApplication::processEvents();
        QVERIFY(!card);
        QVERIFY(page->findChild<DeviceCard*>(QStringLiteral("in-m1-12")));
    }

    void livePollsOncePerSecondWithoutPilingUp() {
        ScreenRig rig;
        rig.put(gen1());
        StatusProbe probe;
        QuestionGate gate;
        auto* page = rig.open<ModuleInfoV>(ScreenArgs::module(QStringLiteral("m1")), &rig.links, probe.request());
        auto* refresh = page->findChild<QWidget*>(QStringLiteral("moduleInfoV.refresh"));
        QVERIFY(refresh);
        refresh->setFocus(Qt::TabFocusReason);
        // The Menu key on the focused refresh button turns live polling on, and pressed again
        // turns it off.
        QTest::keyClick(refresh, Qt::Key_Menu);
        QVERIFY(page->_isLive());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("moduleInfoV.liveBadge"))->isVisible());
        // The rig's clock is moved by hand, so the seconds pass at once and the number of requests
        // is exact.
        rig.clock.advance(std::chrono::milliseconds(1000));
        QCOMPARE(probe.calls, 1);
        rig.clock.advance(std::chrono::milliseconds(1000));
        QCOMPARE(probe.calls, 2);
        // A slow module: ticks wait for the request that is out.
        probe.gate = &gate;
        rig.clock.advance(std::chrono::milliseconds(1000));
        QCOMPARE(probe.calls, 3);
        // Five more ticks pass while the third request is still out, and none of them may start
        // another.
        rig.clock.advance(std::chrono::milliseconds(5000));
        QCOMPARE(probe.calls, 3);
        // Answers the waiting request. The events are then processed so that the page sees it end
        // before the next tick comes.
        Q_EMIT gate.answered(true);
        QCoreApplication::processEvents();
        probe.gate = nullptr;
        // One tick gives one request: the five that were skipped are not made up for.
        rig.clock.advance(std::chrono::milliseconds(1000));
        QCOMPARE(probe.calls, 4);
        // The toggle stops it.
        QTest::keyClick(refresh, Qt::Key_Menu);
        QVERIFY(!page->_isLive());
        rig.clock.advance(std::chrono::milliseconds(3000));
        QCOMPARE(probe.calls, 4);
        // Enter refreshes once; closing the page while live stops the requests.
        QTest::keyClick(refresh, Qt::Key_Return);
        QCOMPARE(probe.calls, 5);
        QTest::keyClick(refresh, Qt::Key_Menu);
        // The page is closed while live. The deferred deletion is then delivered by hand, so the
        // page is really gone when the clock moves on, and its polling must have ended with it.
        rig.navigator->close(page);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rig.clock.advance(std::chrono::milliseconds(3000));
        QCOMPARE(probe.calls, 5);
    }

    void infoCopiesAndReports() {
        ScreenRig rig;
        ModuleVM vm = gen1();
        vm.localIp = QStringLiteral("10.0.0.5");
        // Two bits are set, and the list below must show one alert for each. The LL suffix makes
        // the value a 64-bit number, wide enough to keep the highest of them positive.
        vm.statusFlags = StatusFlags(0x80000000LL | 0x1000000);
        rig.put(vm);
        StatusProbe probe;
        auto* page = rig.open<ModuleInfoV>(ScreenArgs::module(QStringLiteral("m1")), &rig.links, probe.request());
        QStringList alerts;
        for (auto* l : page->findChildren<QLabel*>(QStringLiteral("alert"))) alerts << l->text();
        QCOMPARE(alerts, (QStringList{"Fatal error reported", "Low memory"}));
        auto* ip = page->findChild<QAbstractButton*>(QStringLiteral("copy.LocalIp"));
        QVERIFY(ip);
        // A click on a row copies the value alone, without its label, and the snackbar says which
        // one was copied.
        ip->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10.0.0.5"));
        QCOMPARE(rig.ui.snackbars.last(), QStringLiteral("Local IP copied"));
        // Every row is read as "label: value", a row without a label as its value alone.
        for (auto* row : page->findChildren<QAbstractButton*>())
            QVERIFY2(!row->accessibleName().startsWith(u':'), qPrintable(row->accessibleName()));
        page->copyReport();
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Serial number: m1\n")));
        const QString path = QDir::temp().filePath(QStringLiteral("halvo-report-test.txt"));
        QVERIFY(page->saveReport(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold the same text as the page's report, read back as UTF-8.
        QCOMPARE(QString::fromUtf8(f.readAll()), page->reportText());
        f.remove();
        // The folder does not exist, so the file cannot be opened for writing. The failure has to
        // come back as false and also be told to the user.
        QVERIFY(!page->saveReport(QStringLiteral("/nonexistent-dir/x.txt")));
        QCOMPARE(rig.ui.infos.last(), QStringLiteral("The report could not be saved."));
    }

    void outputEditorSavesOnce() {
        ScreenRig rig;
        int requests = 0;
        std::optional<Json> sent;
        QuestionGate gate;
        ModuleVM vm = gen1();
        ModuleDOut o = out(3, QStringLiteral("Pump"));
        // Gives the record a held hidden flag of 0, which must come back in the sent text. The
        // record has no ul, so none is sent.
        o.hd = 0;
        const DoutM1 record = ioeditor::doutRecord(o);
        // The request is counted and its record kept before the wait, so both can be checked while
        // the save is still out. The gate then decides between success and failure.
        auto save = [&](DoutM1 d) -> QCoro::Task<Outcome> {
            ++requests;
            sent = d.toMap();
            const bool ok = co_await qCoro(&gate, &QuestionGate::answered);
            co_return ok ? Outcome::success() : Outcome::failure(QStringLiteral("Error sending data"));
        };
        auto* page = rig.open<ModuleDoutsEV>(record, save);
        auto* name = page->findChild<WTextField*>(QStringLiteral("nodeName"));
        QVERIFY(name);
        name->lineEdit()->setFocus();
        // Selecting all first makes the typed name replace "Pump" and not add to it.
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Well"));
        page->save();
        // The second call comes while the first request is unanswered and must be ignored, so the
        // count stays at 1.
        page->save();
        QCOMPARE(requests, 1);
        QCOMPARE(dumpJsonQ(*sent), QStringLiteral(R"({"i":3,"n":"Well","ss":1,"inv":0,"hd":0})"));
        QVERIFY(page->isSaving());
        // After a failure the editor stays open with the typed name, so that nothing has to be
        // entered again.
        Q_EMIT gate.answered(false);
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(rig.topName(), QStringLiteral("moduleDoutsEV"));
        QCOMPARE(name->value(), QStringLiteral("Well"));
        // Once the failed request has ended, saving is possible again and sends a second one. No
        // toast may have appeared by then; "Saved" comes only with the success below.
        page->save();
        QCOMPARE(requests, 2);
        QCOMPARE(rig.ui.toasts, QStringList());
        Q_EMIT gate.answered(true);
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Saved")});
    }

    void inputEditorFields() {
        ScreenRig rig;
        std::optional<Json> sent;
        auto save = [&](DinM1 d) -> QCoro::Task<Outcome> {
            sent = d.toMap();
            co_return Outcome::success();
        };
        const QList<ModuleDOut> outs{out(0), out(1), out(2), out(3)};
        auto* page = rig.open<ModuleDinsEV>(ioeditor::dinRecord(in(2, QStringLiteral("Door"))), outs, save);
        // The field names carry the input's id 2, while the caption counts from 1 and reads "Input
        // 3 type".
        auto* type = page->findChild<WDropDown*>(QStringLiteral("input:type2"));
        auto* output = page->findChild<WDropDown*>(QStringLiteral("input:output2"));
        QVERIFY(type && output);
        QCOMPARE(type->caption(), QStringLiteral("Input 3 type"));
        // The input has no link, so the field starts at the output with the input's own id, and
        // output 2 exists.
        QCOMPARE(output->value().toLongLong(), 2);
        // Renamed without touching the output: no link is sent.
        auto* name = page->findChild<WTextField*>(QStringLiteral("n"));
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Gate"));
        page->save();
        QTRY_VERIFY(sent);
        // The field showed output 2, yet the record has no "o": a default that was only displayed
        // must not become a link.
        QCOMPARE(dumpJsonQ(*sent), QStringLiteral(R"({"i":2,"n":"Gate","t":0})"));
    }

    // Save answers untouched: the input and output editors send their record as it is.
    void untouchedSaveSends() {
        ScreenRig rig;
        std::optional<Json> sent;
        auto saveIn = [&](DinM1 d) -> QCoro::Task<Outcome> {
            sent = d.toMap();
            co_return Outcome::success();
        };
        const QList<ModuleDOut> outs{out(0), out(1), out(2)};
        auto* in2 = rig.open<ModuleDinsEV>(ioeditor::dinRecord(in(2, QStringLiteral("Door"))), outs, saveIn);
        auto* save = in2->findChild<QPushButton*>(QStringLiteral("moduleDinsEV.save"));
        // The button must be enabled from the start, with nothing edited. It is clicked with the
        // mouse so that the button's own path to the save is tested, not just the method.
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(sent);
        QCOMPARE(dumpJsonQ(*sent), QStringLiteral(R"({"i":2,"n":"Door","t":0})"));
        // The first editor has to be closed before the second opens, so that the second stands
        // alone on the first page.
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));

        // Without this the wait for the second save would be met at once by the record of the
        // first.
        sent.reset();
        auto saveOut = [&](DoutM1 d) -> QCoro::Task<Outcome> {
            sent = d.toMap();
            co_return Outcome::success();
        };
        ModuleDOut o = out(3, QStringLiteral("Pump"));
        o.hd = 0;
        auto* out3 = rig.open<ModuleDoutsEV>(ioeditor::doutRecord(o), saveOut);
        save = out3->findChild<QPushButton*>(QStringLiteral("moduleDoutsEV.save"));
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(sent);
        // The startup state and inv are written from what the fields show, and the held hidden
        // flag goes along unchanged.
        QCOMPARE(dumpJsonQ(*sent), QStringLiteral(R"({"i":3,"n":"Pump","ss":1,"inv":0,"hd":0})"));
    }
};
// As the class with Q_OBJECT stands in a .cpp file, the .moc include below has to stay after it.
HALVO_TEST(TestModuleScreens)

#include "tst_module_screens.moc"
