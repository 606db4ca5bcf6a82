// A long home list makes its blocks as they come near the visible part: the first screens
// at once, the rest while scrolling or tabbing, in list order, without the view jumping.
#include "support/TestRegistry.h"
#include "ui/home/HomeFixture.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace halvo;
using halvo::test::MapSource;
using halvo::test::module;
using halvo::test::output;

namespace {

QString midAt(int i) { return QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')); }

struct LongHome {
    std::shared_ptr<MapSource> source = std::make_shared<MapSource>();
    ModuleListModel model{source};
    StaticHomeLinks links;
    std::unique_ptr<HomeView> view;

    // count modules; module i has outputsOf(i) outputs.
    LongHome(int count, const std::function<int(int)>& outputsOf, bool redesign = true) {
        ThemeManager::instance().ensureInstalled();
        for (int i = 0; i < count; ++i) {
            // Reached directly: every block takes input and shows its link pill.
            links.setDirect(midAt(i), PhoneDirectConnectionState::connected);
            QList<ModuleDOut> outs;
            for (int o = 0; o < outputsOf(i); ++o) outs << output(o, o % 2);
            source->put(module(midAt(i), QStringLiteral("Module %1").arg(i), outs));
        }
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        deps.moduleSectionRedesign = [redesign] { return redesign; };
        view = std::make_unique<HomeView>(deps);
        view->resize(700, 600);
        view->show();
        QTRY_VERIFY(model.isLoaded());
        QTRY_COMPARE(int(view->body()->findChildren<ModuleSectionV*>().size()), count);
        QApplication::processEvents();
    }
    ModuleSectionV* block(int i) const { return view->block(midAt(i)); }
    QScrollArea* scroll() const { return view->findChild<QScrollArea*>(QStringLiteral("homeScroll")); }
    QScrollBar* bar() const { return scroll()->verticalScrollBar(); }
    // Blocks that cross the visible part of the list.
    QList<ModuleSectionV*> visible(int count) const {
        QList<ModuleSectionV*> out;
        const int top = bar()->value(), bottom = top + scroll()->viewport()->height();
        for (int i = 0; i < count; ++i)
            if (block(i)->y() < bottom && block(i)->geometry().bottom() >= top) out << block(i);
        return out;
    }
};

}  // namespace

class TestLongHomeList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocksAreMadeNearTheView() {
        LongHome home(60, [](int) { return 2; });
        // The first screens are there with their tiles; the end of the list is not made.
        QVERIFY(home.block(0)->isBuilt());
        QVERIFY(home.block(0)->findChild<RedesignedOutputTile*>(QStringLiteral("out-m00-1")));
        QVERIFY(!home.block(59)->isBuilt());
        QVERIFY(!home.block(59)->findChild<QWidget*>());
        // A module far down changes before its block is made: the block shows the change.
        home.source->put(module(midAt(59), QStringLiteral("Renamed"), {output(0, 1), output(1, 0), output(2, 1)}));
        halvo::test::runSync(home.model.refresh());
        QVERIFY(!home.block(59)->isBuilt());

        // Made over a few turns of the event loop, those on screen first.
        home.bar()->setValue(home.bar()->maximum());
        QTRY_VERIFY(home.block(59)->isBuilt());
        for (ModuleSectionV* b : home.visible(60)) QTRY_VERIFY2(b->isBuilt(), qPrintable(b->objectName()));
        // (Changes reach the made blocks once per frame.)
        QTRY_COMPARE(home.block(59)->findChild<QLabel*>(QStringLiteral("moduleName-m59"))->text(),
                     QStringLiteral("Renamed"));
        auto* tile = home.block(59)->findChild<RedesignedOutputTile*>(QStringLiteral("out-m59-2"));
        QVERIFY(tile && tile->isVisible() && tile->isOn());
        // Made blocks stand one under the other, none over another.
        int lastBottom = -1;
        for (int i = 0; i < 60; ++i) {
            QVERIFY2(home.block(i)->y() > lastBottom, qPrintable(midAt(i)));
            lastBottom = home.block(i)->geometry().bottom();
        }
    }

    // A page made before it is placed makes no block: its width is not the one it will
    // show. Shown, it makes the first blocks at once, before any frame.
    void blocksWaitForTheListOnScreen() {
        ThemeManager::instance().ensureInstalled();
        auto source = std::make_shared<MapSource>();
        ModuleListModel model{source};
        for (int i = 0; i < 20; ++i) source->put(module(midAt(i), QStringLiteral("Module %1").arg(i), {output(0, 1)}));
        halvo::test::runSync(model.refresh());
        HomeViewDeps deps;
        deps.modules = &model;
        HomeView view(deps);
        QCOMPARE(int(view.body()->findChildren<ModuleSectionV*>().size()), 20);
        QApplication::processEvents();
        for (const ModuleSectionV* b : view.body()->findChildren<ModuleSectionV*>())
            QVERIFY2(!b->isBuilt(), qPrintable(b->objectName()));
        view.resize(700, 600);
        view.show();
        QVERIFY(view.block(midAt(0))->isBuilt());
        QTRY_VERIFY(view.block(midAt(1))->isBuilt());
    }

    // The blocks on screen are made before the first frame; those only near it come in later
    // turns, after that frame, also when their stand-ins (a shape not seen yet) first
    // seemed to fit on screen.
    void blocksOnScreenBeforeTheFrameTheRestAfter() {
        ThemeManager::instance().ensureInstalled();
        auto source = std::make_shared<MapSource>();
        ModuleListModel model{source};
        QList<ModuleDOut> outs;
        for (int o = 0; o < 8; ++o) outs << output(o, o % 2);
        for (int i = 0; i < 12; ++i) source->put(module(midAt(i), QStringLiteral("Module %1").arg(i), outs));
        halvo::test::runSync(model.refresh());
        HomeViewDeps deps;
        deps.modules = &model;
        HomeView view(deps);
        view.resize(700, 600);
        view.show();  // makes the blocks on screen, before the first frame
        auto* scroll = view.findChild<QScrollArea*>(QStringLiteral("homeScroll"));
        const int bottom = scroll->viewport()->height();
        const ModuleSectionV* below = nullptr;
        for (int i = 0; i < 12; ++i) {
            const ModuleSectionV* b = view.block(midAt(i));
            if (b->y() < bottom) QVERIFY2(b->isBuilt(), qPrintable(b->objectName()));
            else if (!below) below = b;
        }
        QVERIFY(below);
        QVERIFY2(!below->isBuilt(), qPrintable(below->objectName()));
        // Near the view, it follows in a later turn without the user scrolling.
        QTRY_VERIFY(below->isBuilt());
    }

    // Blocks made above the view are taller than their stand-ins (their shape was never seen):
    // the block the user scrolled to stays in view.
    void viewKeepsItsPlaceWhenBlocksAboveAreMade() {
        LongHome home(60, [](int i) { return i < 10 ? 1 : 11; });
        QVERIFY(!home.block(40)->isBuilt());
        const int target = home.block(40)->y() + 4;
        home.bar()->setValue(target);
        QTRY_VERIFY(home.block(40)->isBuilt());
        QTRY_VERIFY(home.block(38)->isBuilt());
        QVERIFY2(home.visible(60).contains(home.block(40)),
                 qPrintable(
                     QStringLiteral("block at %1, view from %2").arg(home.block(40)->y()).arg(home.bar()->value())));
    }

    void tabOrderFollowsTheList_data() {
        QTest::addColumn<bool>("redesign");
        QTest::newRow("tiles") << true;
        QTest::newRow("classic cards") << false;
    }
    // Tab walks header, link status and outputs of each block in list order, whichever
    // block was made first and into blocks not made yet; Shift+Tab walks back the same way.
    void tabOrderFollowsTheList() {
        QFETCH(bool, redesign);
        const int count = 30;
        LongHome home(
            count, [](int) { return 2; }, redesign);
        QVERIFY(!home.block(count - 1)->isBuilt());
        QVERIFY(!home.block(count / 2)->isBuilt());
        // The end is made before the middle.
        home.bar()->setValue(home.bar()->maximum());
        QTRY_VERIFY(home.block(count - 1)->isBuilt());
        QVERIFY(!home.block(count / 2)->isBuilt());
        home.bar()->setValue(0);
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral("moduleHeader-") + midAt(i) << QStringLiteral("linkStatus-") + midAt(i)
                     << QStringLiteral("out-%1-0").arg(midAt(i)) << QStringLiteral("out-%1-1").arg(midAt(i));
        QWidget* first = home.block(0)->findChild<QWidget*>(QStringLiteral("moduleHeader-m00"));
        home.view->activateWindow();
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList walked{first->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(walked, expected);
        // The focused block was scrolled into view, made, and its neighbours with it.
        QVERIFY(home.visible(count).contains(home.block(count - 1)));
        QStringList back{walked.last()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back.prepend(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(back, expected);
    }
};

HALVO_TEST(TestLongHomeList)
#include "tst_long_home_list.moc"
