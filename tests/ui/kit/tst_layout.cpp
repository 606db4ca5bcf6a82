/*
 * Builds kit widgets in a test process and reads back their geometry, visibility, keyboard focus
 * and click results. Qt Test runs the private slots; where a slot has a partner ending in _data,
 * that partner fills a table first and the slot runs once per row, reading its columns with
 * QFETCH. The tests share no members: each one makes its own widgets, many of them under a UiHost
 * window. The usual order is build, set a geometry, show, process events, then measure, because Qt
 * delivers much layout work and deferred deletion through posted events. Where a test measures
 * without processing events, the immediate result is itself what it checks.
 */
#include "UiFixture.h"
#include "app/l10n/Localization.h"
#include "support/TestRegistry.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardColumn.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/DevCrashBadge.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"

#include <QBoxLayout>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace halvo;
using halvo::test::UiHost;

// Counts the layout's questions about its size.
class HintCountingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A QLayout asks its widgets for their hints when it works out sizes, so a count still at zero
    // shows that no layout pass has reached the label.
    QSize sizeHint() const override {
        ++hints;
        return QLabel::sizeHint();
    }
    // Layouts ask for the minimum through this separate virtual, so both are counted and neither
    // kind of question slips by.
    QSize minimumSizeHint() const override {
        ++hints;
        return QLabel::minimumSizeHint();
    }
    // Mutable because both overrides are const. Tests compare it with zero and not with an exact
    // number, since how often a layout asks is up to Qt.
    mutable int hints = 0;
};

// Q_OBJECT lets Qt Test find the slots by name. As the class is declared in a .cpp, its
// meta-object code comes in through the .moc include after the class.
class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows stand in pairs on both sides of a limit, and the limit itself belongs to the wider
    // class: 719 is phone with gutter 8, 720 is tablet with gutter 16. Writing > for >= would fail
    // at 720, 1100 and 1500.
    void gutters_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("gutter");
        QTest::addColumn<int>("sizeClass");
        QTest::newRow("719") << 719.0 << 8.0 << int(AdaptiveSizeClass::phone);
        QTest::newRow("720") << 720.0 << 16.0 << int(AdaptiveSizeClass::tablet);
        QTest::newRow("1099") << 1099.0 << 16.0 << int(AdaptiveSizeClass::tablet);
        QTest::newRow("1100") << 1100.0 << 24.0 << int(AdaptiveSizeClass::desktop);
        QTest::newRow("1499") << 1499.0 << 24.0 << int(AdaptiveSizeClass::desktop);
        QTest::newRow("1500") << 1500.0 << 32.0 << int(AdaptiveSizeClass::largeDesktop);
        // NaN compares false with any number, so its class depends on how the comparisons are
        // written. This row fixes the answer as the narrowest class.
        QTest::newRow("NaN") << std::nan("") << 8.0 << int(AdaptiveSizeClass::phone);
    }
    void gutters() {
        QFETCH(double, width);
        QFETCH(double, gutter);
        QFETCH(int, sizeClass);
        QCOMPARE(AdaptiveBreakpoints::gutterForWidth(width), gutter);
        // The enum goes through the table as int, so it needs no metatype of its own and a failure
        // prints a number.
        QCOMPARE(int(AdaptiveBreakpoints::sizeClassForWidth(width)), sizeClass);
    }

    // The test passes 900 and 960 as caps. They apply from the desktop and large desktop classes
    // on; a tablet width gives 840, which is neither argument, and a phone width has no cap,
    // written as infinity.
    void pageMaxWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("max");
        QTest::newRow("700") << 700.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("800") << 800.0 << 840.0;
        QTest::newRow("1200") << 1200.0 << 900.0;
        QTest::newRow("1600") << 1600.0 << 960.0;
    }
    void pageMaxWidth() {
        QFETCH(double, width);
        QFETCH(double, max);
        QCOMPARE(AdaptiveBreakpoints::pageMaxWidthForWidth(width, 900, 960), max);
    }

    // The content function must run again when the size class changes, not at each resize. Going
    // from 700 to 710 stays in the phone class and keeps the same label; going to 1200 crosses
    // into desktop and makes a second one.
    void layoutBuilderRebuildsOnSizeClassChange() {
        QList<AdaptiveMetrics> calls;
        // A QPointer turns null when its label is destroyed, which lets the end of the test see
        // that replaced content is deleted.
        QPointer<QLabel> first;
        AdaptiveLayoutBuilder b(
            [&calls](const AdaptiveMetrics& m) {
                calls.append(m);
                return new QLabel(QString::number(int(m.sizeClass)));
            },
            900, 960);
        b.resize(700, 400);
        b.show();
        // QTRY_COMPARE runs the event loop until the values match or time is up, so it does not
        // matter whether the content is built inside show() or a turn later.
        QTRY_COMPARE(calls.size(), 1);
        QVERIFY(calls[0].isPhone());
        QCOMPARE(calls[0].gutter, 8.0);
        first = qobject_cast<QLabel*>(b.content());
        QVERIFY(first);
        QCOMPARE(first->geometry(), b.rect());

        // Same class: the content stays and only follows the new size.
        b.resize(710, 400);
        // Waiting for the new width first gives the next check its meaning: the resize has been
        // taken in, and the count is still 1.
        QTRY_COMPARE(b.metrics().width, 710.0);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(b.content(), first.data());
        QCOMPARE(first->width(), 710);

        b.resize(1200, 400);
        QTRY_COMPARE(calls.size(), 2);
        QCOMPARE(int(calls[1].sizeClass), int(AdaptiveSizeClass::desktop));
        QCOMPARE(calls[1].maxPageWidth, 900.0);
        QVERIFY(b.content() != first.data());
        // The old label may be deleted a turn later than it is replaced, so this waits for the
        // pointer to clear.
        QTRY_VERIFY(!first);
    }

    // At most two columns are asked for, with 380 as the least item width. At 700 two items would
    // need 760, so one column is left; 800 has room for two; 2000 could hold more but stops at the
    // maximum.
    void gridColumns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("700") << 700.0 << 1;
        QTest::newRow("800") << 800.0 << 2;
        QTest::newRow("2000") << 2000.0 << 2;
        // An unbounded width and a width of zero both give one column, so a caller can divide by
        // the count.
        QTest::newRow("unbounded") << std::numeric_limits<double>::infinity() << 1;
        QTest::newRow("zero") << 0.0 << 1;
    }
    void gridColumns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(AdaptiveBreakpoints::gridColumnCount(2, width, 380), columns);
    }

    // With a gap of 12, a width of 800 gives (800 - 12) / 2 = 394 per item, and the second item
    // starts at 394 + 12 = 406. At 700 the items stack, and the second starts 12 below the first.
    void gridItemWidths() {
        AdaptiveGrid grid(380, 2, 12, 12);
        auto* a = new QLabel(QStringLiteral("a"));
        auto* b = new QLabel(QStringLiteral("b"));
        grid.addItem(a);
        grid.addItem(b);
        grid.resize(800, 200);
        grid.show();
        QCOMPARE(grid.columnCount(), 2);
        QCOMPARE(a->width(), (800 - 12) / 2);
        QCOMPARE(b->x(), (800 - 12) / 2 + 12);
        // A visible widget gets its resize event from within resize(), and no events are processed
        // before the checks, so the grid has to place its items during that call.
        grid.resize(700, 200);
        QCOMPARE(grid.columnCount(), 1);
        QCOMPARE(a->width(), 700);
        QCOMPARE(b->y(), a->height() + 12);
    }

    // 1099 and 1100 stand on the two sides of the limit. The 1200 row shows that width alone is
    // not enough: without a drawer there is no permanent panel.
    void permanentDrawer_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<bool>("centred");
        QTest::newRow("1099 with drawer") << 1099 << true << false << true;
        QTest::newRow("1100 with drawer") << 1100 << true << true << false;
        QTest::newRow("1200 without drawer") << 1200 << false << false << false;
    }
    // The title's alignment follows the width and not the drawer: it is centred at 1099, but
    // start-aligned at 1200 although that row has no drawer.
    void permanentDrawer() {
        QFETCH(int, width);
        QFETCH(bool, drawer);
        QFETCH(bool, permanent);
        QFETCH(bool, centred);
        UiHost host({width, 700});
        auto* s = new CScaffold(host.window.get());
        s->setAppBar(new CAppBar2(QStringLiteral("Home")));
        s->setBody(new QLabel(QStringLiteral("body")));
        if (drawer) s->setDrawer(new QLabel(QStringLiteral("drawer")));
        s->setGeometry(host.window->rect());
        s->show();
        QApplication::processEvents();
        QCOMPARE(s->hasPermanentDrawer(), permanent);
        // The panel is looked up by name in every row and read without a null check, so the
        // scaffold must create it even where it stays hidden.
        auto* panel = s->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-navigation"));
        QCOMPARE(panel->isVisible(), permanent);
        if (permanent) {
            // The three numbers belong together: a panel of 280 and a divider of 1 put the main
            // area at x = 281.
            QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-panel"))->width(), 280);
            QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-divider"))->width(), 1);
            QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-main"))->x(), 281);
        }
        // A slide-in drawer only where the drawer is not permanent.
        s->openDrawer();
        // Opening must do nothing when there is no drawer or when it already stands permanently.
        // Of the three rows, 1099 with a drawer is the one that expects an open drawer.
        QCOMPARE(s->isDrawerOpen(), drawer && !permanent);
        QCOMPARE(s->appBar()->isTitleCentered(), centred);
    }

    // The drawer moves between the permanent panel and the slide-in as the window's width
    // crosses the line; it is laid out only once a panel shows it, and shows with it. One
    // given as a maker is made only then, under the panel that shows it.
    void drawerShowsWhereverItStands_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("made");
        // Two ways to supply the drawer times four width paths give eight rows. Equal from and to
        // values mean that the limit is not crossed.
        for (const bool made : {false, true}) {
            const char* how = made ? "made when needed" : "given";
            QTest::addRow("narrow, %s", how) << 800 << 800 << made;
            QTest::addRow("wide, %s", how) << 1200 << 1200 << made;
            QTest::addRow("narrowed, %s", how) << 1200 << 800 << made;
            QTest::addRow("widened, %s", how) << 800 << 1200 << made;
        }
    }
    void drawerShowsWhereverItStands() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, made);
        UiHost host({from, 600});
        auto* s = new CScaffold(host.window.get());
        s->setAppBar(new CAppBar2(QStringLiteral("Home")));
        s->setBody(new QLabel(QStringLiteral("body")));
        QWidget* drawer = nullptr;
        HintCountingLabel* row = nullptr;
        int makes = 0;
        // Serves both ways of supplying a drawer. It stores the drawer and its row in the test's
        // locals and counts its calls, so the checks can tell a drawer not made yet (both pointers
        // null) from one that is made but hidden.
        const auto make = [&](QWidget* parent) {
            ++makes;
            drawer = new QWidget(parent);
            row = new HintCountingLabel(QStringLiteral("Settings"), drawer);
            (new QVBoxLayout(drawer))->addWidget(row);
            return drawer;
        };
        if (made) {
            s->setDrawerMaker(make);
        } else {
            // A given drawer is made here without a parent, so makes is already 1 before the
            // scaffold is shown.
            s->setDrawer(make(nullptr));
        }
        s->setGeometry(host.window->rect());
        s->show();
        QApplication::processEvents();
        // Taken from the breakpoint constant, so the expectation moves along if the limit is
        // changed.
        const bool wide = from >= AdaptiveBreakpoints::kPermanentDrawer;
        // A maker must not run in a narrow window before the drawer opens. In that case row is
        // still null, which is why the next check skips it.
        if (made) QCOMPARE(makes, wide ? 1 : 0);
        // Not laid out for a frame that does not show it.
        if (!made || wide) QCOMPARE(row->hints > 0, wide);
        // The test places the scaffold by hand, so after the window is resized the scaffold has to
        // be given the new rect as well.
        host.window->resize(to, 600);
        s->setGeometry(host.window->rect());
        QApplication::processEvents();
        // Where the window ends up narrow, the drawer must be out of sight until it is opened. It
        // can still be null here: a maker at 800 throughout has not run yet.
        if (!s->hasPermanentDrawer()) {
            QVERIFY(!drawer || !drawer->isVisible());
            s->openDrawer();
            QApplication::processEvents();
        }
        // Holds on all paths. In the narrowed case the maker ran for the permanent panel at 1200,
        // and opening the slide-in at 800 must reuse that drawer, not make another.
        QCOMPARE(makes, 1);
        QVERIFY(drawer->isVisible());
        QVERIFY(row->isVisible());
        // Being visible is not enough: a row that was shown without a layout pass could be too
        // narrow for its text.
        QVERIFY(row->width() >= row->sizeHint().width());
    }

    void permanentDrawerMirrorsInRtl() {
        UiHost host({1200, 700});
        // Set on the window before the scaffold is made, so the scaffold takes the direction over
        // from its parent and needs no call of its own.
        host.window->setLayoutDirection(Qt::RightToLeft);
        auto* s = new CScaffold(host.window.get());
        s->setAppBar(new CAppBar2(QStringLiteral("خانه")));
        s->setDrawer(new QLabel(QStringLiteral("drawer")));
        s->setGeometry(host.window->rect());
        s->show();
        QApplication::processEvents();
        // QRect::right() is x + width - 1, so a panel flush with the right edge of a 1200 wide
        // window ends at 1199. The main area then starts at 0.
        QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-navigation"))->geometry().right(), 1199);
        QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-main"))->x(), 0);
        // The start-aligned title sits at the right.
        QLabel* title = s->appBar()->titleLabel();
        // Allows 40 pixels for padding at the edge, so the check is about the side the title is on
        // and not its exact place.
        QVERIFY(title->geometry().right() > s->appBar()->width() - 40);
    }

    // A language of the other direction chosen at run time moves the drawer (permanent or
    // slid in, also while open) to the other edge without a new page.
    void drawerFollowsDirectionChange_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("slide-in") << 800;
        QTest::newRow("permanent") << 1200;
    }
    void drawerFollowsDirectionChange() {
        QFETCH(int, width);
        UiHost host({width, 600});
        auto* s = new CScaffold(host.window.get());
        s->setAppBar(new CAppBar2(QStringLiteral("Home")));
        s->setBody(new QLabel(QStringLiteral("body")));
        s->setDrawer(new QLabel(QStringLiteral("drawer")));
        s->setGeometry(host.window->rect());
        s->show();
        // Called in both rows. In the wide one the drawer is permanent, so nothing slides in and
        // the panel is visible anyway.
        s->openDrawer();
        QApplication::processEvents();
        const bool permanent = s->hasPermanentDrawer();
        // The drawer stands in a different panel in each mode, so the one to follow is chosen
        // after the scaffold has settled on its mode.
        auto* panel = s->findChild<QWidget*>(permanent ? QStringLiteral("cscaffold-permanent-navigation")
                                                       : QStringLiteral("cscaffold-drawer-panel"));
        QVERIFY(panel && panel->isVisible());
        // mapTo gives the position in the scaffold's coordinates, whatever widgets lie between the
        // scaffold and the panel.
        QCOMPARE(panel->mapTo(s, QPoint(0, 0)).x(), 0);
        host.window->setLayoutDirection(Qt::RightToLeft);
        QApplication::processEvents();
        // Follows the panel's last pixel column: at a width of 800 it has to land on 799. The test
        // then switches back, so both directions of the change are covered.
        QCOMPARE(panel->mapTo(s, QPoint(panel->width() - 1, 0)).x(), width - 1);
        if (permanent) QCOMPARE(s->findChild<QWidget*>(QStringLiteral("cscaffold-main"))->x(), 0);
        host.window->setLayoutDirection(Qt::LeftToRight);
        QApplication::processEvents();
        QCOMPARE(panel->mapTo(s, QPoint(0, 0)).x(), 0);
    }

    // The open drawer has the keys: its first row has the focus, Escape closes it from any
    // row and gives the focus back to what had it (the menu button); also for a drawer made
    // as it first opens.
    void escapeClosesTheDrawer_data() {
        QTest::addColumn<bool>("made");
        QTest::newRow("given") << false;
        QTest::newRow("made when opened") << true;
    }
    void escapeClosesTheDrawer() {
        QFETCH(bool, made);
        UiHost host({800, 600});
        auto* s = new CScaffold(host.window.get());
        auto* menu = new QPushButton(QStringLiteral("Menu"));
        s->setBody(menu);
        QList<QPushButton*> rows;
        const auto make = [&rows](QWidget* parent) {
            auto* drawer = new QWidget(parent);
            auto* col = new QVBoxLayout(drawer);
            for (const char* name : {"rowA", "rowB"}) {
                // The buttons are made in the order rowA, rowB. Qt's Tab order follows the order
                // of creation by default, which is what the Tab press below relies on.
                rows << new QPushButton(QString::fromLatin1(name), drawer);
                rows.last()->setObjectName(QString::fromLatin1(name));
                col->addWidget(rows.last());
            }
            return drawer;
        };
        if (made) {
            s->setDrawerMaker(make);
        } else {
            s->setDrawer(make(nullptr));
        }
        s->setGeometry(host.window->rect());
        s->show();
        // The menu button needs the focus before the drawer opens, or there would be nothing to
        // give it back to.
        menu->setFocus();
        s->openDrawer();
        QVERIFY(s->isDrawerOpen());
        // No events are processed after openDrawer(), so the focus must move within that call.
        // With a maker, rows is empty until then, so rows[0] also relies on the drawer being made
        // in the same call.
        QCOMPARE(QApplication::focusWidget(), rows[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows[1]);
        // Sent from the second row, so a close key tied to the first row alone would fail here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s->isDrawerOpen());
        QCOMPARE(QApplication::focusWidget(), menu);
    }

    void busyOverlayBlocksInput() {
        UiHost host;
        auto* s = new CScaffold(host.window.get());
        auto* button = new QPushButton(QStringLiteral("Press"));
        button->setObjectName(QStringLiteral("pageButton"));
        QSignalSpy spy(button, &QPushButton::clicked);
        s->setAppBar(new CAppBar2(QStringLiteral("Page")));
        s->setBody(button);
        s->setGeometry(host.window->rect());
        s->show();
        s->setBusy(true);
        QVERIFY(s->findChild<QWidget*>(QStringLiteral("cscaffold-busy"))->isVisible());
        // The point is worked out in window coordinates, so the click can go to whatever lies on
        // top there.
        const QPoint at = button->mapTo(host.window.get(), button->rect().center());
        // QTest sends a click to the widget it is given, whatever covers it. Asking childAt() for
        // the topmost widget copies what a real pointer would hit; clicking the button directly
        // would pass the overlay by.
        QTest::mouseClick(host.window->childAt(at), Qt::LeftButton, {},
                          host.window->childAt(at)->mapFrom(host.window.get(), at));
        QCOMPARE(spy.count(), 0);
        s->setBusy(false);
        QVERIFY(!s->findChild<QWidget*>(QStringLiteral("cscaffold-busy"))->isVisible());
        // The count of 1 also proves that the spy works, so the 0 before it was the overlay's
        // doing.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    // Three pages cover the three cases: the bottom page has nowhere to go back to, the second
    // shows the arrow, and the third has its own leading widget, which takes the arrow's place.
    void backArrowOnPushedPagesOnly() {
        UiHost host;
        auto* stack = new PageStack(host.window.get());
        stack->setGeometry(host.window->rect());
        stack->show();
        auto page = [](const QString& t, QWidget* leading = nullptr) {
            auto* s = new CScaffold;
            auto* bar = new CAppBar2(t);
            if (leading) bar->setLeading(leading);
            s->setAppBar(bar);
            return s;
        };
        auto* first = page(QStringLiteral("First"));
        stack->push(first);
        QApplication::processEvents();
        QVERIFY(!first->appBar()->backButton()->isVisible());
        auto* second = page(QStringLiteral("Second"));
        stack->push(second);
        QApplication::processEvents();
        QVERIFY(second->appBar()->backButton()->isVisible());
        auto* third = page(QStringLiteral("Third"), new QPushButton(QStringLiteral("Own")));
        stack->push(third);
        QApplication::processEvents();
        QVERIFY(!third->appBar()->backButton()->isVisible());
        stack->pop();
        QApplication::processEvents();
        // After pop() removes the third page, a click on the arrow must remove the second one with
        // no handler set by the test: the count goes from 3 to 2 to 1.
        QTest::mouseClick(second->appBar()->backButton(), Qt::LeftButton);
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->currentWidget(), first);
    }

    // Going back puts the keyboard where it was on the page that shows again, never on a
    // page still covered.
    void backRestoresFocus_data() {
        QTest::addColumn<bool>("keptGone");
        QTest::newRow("focused widget kept") << false;
        QTest::newRow("focused widget gone") << true;
    }
    void backRestoresFocus() {
        QFETCH(bool, keptGone);
        UiHost host;
        auto* stack = new PageStack(host.window.get());
        stack->setGeometry(host.window->rect());
        stack->show();
        auto page = [](const QString& name, int buttons) {
            auto* p = new QWidget;
            p->setObjectName(name);
            auto* l = new QVBoxLayout(p);
            for (int i = 0; i < buttons; ++i) {
                auto* b = new QPushButton(name + QString::number(i), p);
                b->setObjectName(name + QString::number(i));
                // Set explicitly because the default focus policy of a push button differs between
                // platforms, and the test needs it to take the focus everywhere.
                b->setFocusPolicy(Qt::StrongFocus);
                l->addWidget(b);
            }
            return p;
        };
        QWidget* first = page(QStringLiteral("first"), 2);
        stack->push(first);
        QWidget* middle = page(QStringLiteral("middle"), 3);
        stack->push(middle);
        QApplication::processEvents();
        // The last of three buttons is chosen on purpose: a stack that merely focused the first
        // control of the page would fail the kept case.
        auto* kept = middle->findChild<QPushButton*>(QStringLiteral("middle2"));
        kept->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), kept);
        QWidget* top = page(QStringLiteral("top"), 1);
        stack->push(top);
        QApplication::processEvents();
        top->findChild<QPushButton*>()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(top->isAncestorOf(QApplication::focusWidget()));
        // Deleted while its page is covered, so the stack must notice that the widget it
        // remembered is gone. A bare pointer would be dangling by the time of pop().
        if (keptGone) delete kept;
        QVERIFY(stack->pop());
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        // With the button gone, the page itself or anything in it will do. The focus must not fall
        // through to the first page, which is still covered.
        QVERIFY2(focus && (focus == middle || middle->isAncestorOf(focus)),
                 qPrintable(focus ? focus->objectName() : QStringLiteral("none")));
        if (!keptGone) QCOMPARE(focus, static_cast<QWidget*>(kept));
    }

    // Tab goes from a button over a page's scroll area straight to the first control inside
    // it, and Page Down from there still scrolls the area.
    void scrollAreaIsNoTabStop() {
        UiHost host({400, 300});
        auto* page = new QWidget(host.window.get());
        auto* l = new QVBoxLayout(page);
        auto* above = new QPushButton(QStringLiteral("Above"));
        l->addWidget(above);
        // A QScrollArea accepts Tab focus when it is created, and the test leaves its policy
        // alone, so taking it out of the Tab order is left to the application's own code.
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* body = new QWidget;
        auto* bl = new QVBoxLayout(body);
        auto* inside = new QPushButton(QStringLiteral("Inside"));
        bl->addWidget(inside);
        // Makes the content far taller than the 300 pixel window. Without it the scroll bar would
        // have no range and Page Down could not move it.
        bl->addSpacing(2000);
        area->setWidget(body);
        l->addWidget(area);
        page->setGeometry(host.window->rect());
        page->show();
        above->setFocusPolicy(Qt::StrongFocus);
        inside->setFocusPolicy(Qt::StrongFocus);
        above->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(above));
        QTest::keyClick(above, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(inside));
        // A push button does not use Page Down, so the key event travels up through its parents
        // until the scroll area handles it.
        QTest::keyClick(inside, Qt::Key_PageDown);
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }

    // Tab walks the app bar in reading order: the back arrow, then the actions from the one
    // at the reading start to the far end, whichever way the page reads.
    void appBarTabFollowsReadingOrder_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void appBarTabFollowsReadingOrder() {
        QFETCH(Qt::LayoutDirection, direction);
        UiHost host({600, 400});
        host.window->setLayoutDirection(direction);
        auto* stack = new PageStack(host.window.get());
        stack->setGeometry(host.window->rect());
        stack->show();
        // A plain page goes underneath first, because the back arrow shows on pushed pages and not
        // on the bottom one.
        stack->push(new QWidget);
        auto* s = new CScaffold;
        auto* bar = new CAppBar2(QStringLiteral("Page"));
        QList<QWidget*> added;
        for (const char* name : {"first", "second", "third"}) {
            added << new QPushButton(QString::fromLatin1(name));
            added.last()->setObjectName(QString::fromLatin1(name));
            bar->addAction(added.last());
        }
        s->setAppBar(bar);
        // Gives Tab a place to go outside the bar. The field has no object name, so leaving the
        // bar early shows up as an empty entry in the walk.
        s->setBody(new QLineEdit);
        stack->push(s);
        QApplication::processEvents();
        // Reading order on screen: the back arrow, then the actions as they stand.
        QList<QWidget*> reading = added;
        // The order is read from the positions on screen, not from the order of adding, so the
        // test does not fix which end addAction() fills first. Read right to left, the largest x
        // comes first.
        std::sort(reading.begin(), reading.end(), [&](QWidget* a, QWidget* b) {
            return direction == Qt::LeftToRight ? a->x() < b->x() : a->x() > b->x();
        });
        reading.prepend(bar->backButton());
        QVERIFY(bar->backButton()->isVisible());
        bar->backButton()->setFocus(Qt::TabFocusReason);
        QStringList walked{bar->backButton()->objectName()};
        // Four widgets need three Tab presses, as the walk begins on the back arrow.
        for (int i = 1; i < reading.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QStringList expected;
        for (QWidget* w : reading) expected << w->objectName();
        // Names are compared instead of pointers, so a failure shows which widget came at the
        // wrong step.
        QCOMPARE(walked, expected);
    }

    // An action its page hides leaves no hole: the others close up beside the far end.
    void appBarClosesUpAroundHiddenActions() {
        UiHost host({600, 400});
        auto* bar = new CAppBar2(QStringLiteral("Devices"), host.window.get());
        bar->setGeometry(0, 0, 600, 56);
        QList<QWidget*> actions;
        // The first action added stands at the far end and later ones go before it, so from left
        // to right the bar shows start, middle, end. The gap sums below depend on that.
        for (const char* name : {"end", "middle", "start"}) {
            actions << new QPushButton(QString::fromLatin1(name));
            bar->addAction(actions.last());
        }
        bar->show();
        QApplication::processEvents();
        // The - 1 is there because right() is the last pixel inside the widget: one at x = 10 with
        // width 20 has right() = 29, so a neighbour at 38 leaves a gap of 38 - 29 - 1 = 8.
        const int gap = actions[1]->x() - actions[2]->geometry().right() - 1;
        actions[1]->hide();
        QApplication::processEvents();
        // With the middle one hidden, its two neighbours must be one normal gap apart, not two
        // gaps and a button's width.
        QCOMPARE(actions[0]->x() - actions[2]->geometry().right() - 1, gap);
        actions[1]->show();
        QApplication::processEvents();
        QCOMPARE(actions[1]->x() - actions[2]->geometry().right() - 1, gap);
    }

    // A section decides its own mode from its children: a form control at any depth shown here
    // makes it a form, while plain rows make it a list with dividers.
    void sectionModes() {
        // A wrapper around a wrapper around a text field is a form.
        auto* inner = new QWidget;
        auto* il = new QVBoxLayout(inner);
        il->addWidget(new WTextField(QStringLiteral("name"), QString()));
        auto* outer = new QWidget;
        auto* ol = new QVBoxLayout(outer);
        ol->addWidget(inner);
        WSection form(QStringLiteral("Name"), {outer});
        QVERIFY(form.isFormMode());

        WSection list(QStringLiteral("Rows"), {new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")),
                                               new QLabel(QStringLiteral("c"))});
        QVERIFY(!list.isFormMode());
        // Dividers stand between rows and not around them, so three rows have two.
        QCOMPARE(list.findChildren<QWidget*>(QStringLiteral("sectionDivider")).size(), 2);

        WSection fields(std::nullopt,
                        {new WTextField(QStringLiteral("a"), QString()), new WTextField(QStringLiteral("b"), QString()),
                         new WTextField(QStringLiteral("c"), QString())});
        QVERIFY(fields.isFormMode());
        QVERIFY(fields.findChildren<QWidget*>(QStringLiteral("sectionDivider")).isEmpty());
        // The section gets the height it asks for. With spare height a layout could spread the
        // fields out, and the gap measured below would no longer be the section's own spacing.
        fields.resize(400, fields.sizeHint().height());
        fields.show();
        QApplication::processEvents();
        auto* a = fields.findChild<QLineEdit*>(QStringLiteral("aInput"));
        auto* b = fields.findChild<QLineEdit*>(QStringLiteral("bInput"));
        // Measured from the bottom of one input to the top of the next: if the first starts at 10
        // and is 40 high, the second must start at 64.
        QCOMPARE(b->mapTo(&fields, QPoint()).y() - (a->mapTo(&fields, QPoint()).y() + a->height()), 14);
        QVERIFY(!WSection::containsFormControl(new QWidget));  // empty wrapper
    }

    void toggleOnlyTheSwitchToggles() {
        QWidget form;
        auto* l = new QVBoxLayout(&form);
        auto* t = new WSwitchField(QStringLiteral("notify"), QStringLiteral("Notify me"));
        QSignalSpy edits(t, &WField::edited);
        l->addWidget(t);
        form.resize(400, 80);
        form.show();
        QApplication::processEvents();
        // A label that has no use for a click passes it on to its parent, so this also checks that
        // the field does not take it as a toggle.
        QTest::mouseClick(t->findChild<QLabel*>(QStringLiteral("notifyTitle")), Qt::LeftButton);
        QVERIFY(!t->value());
        QTest::mouseClick(t->switchButton(), Qt::LeftButton);
        QVERIFY(t->value());
        // One edit for two clicks: the click on the title must not report an edit either.
        QCOMPARE(edits.size(), 1);
        QCOMPARE(t->switchButton()->objectName(), QStringLiteral("notifySwitch"));
    }

    // When off, the avatar uses neutral colours whatever its tone; here the primary tone has no
    // effect. When on, the tone picks both the dot colour and the matching container colour for
    // the fill.
    void avatarColours() {
        AppIconAvatar off(Glyph::Output, SchemeTone::primary, false, true);
        QCOMPARE(off.dotColor(), Theme::colors().outlineVariant);
        QCOMPARE(off.fillColor(), Theme::colors().surfaceContainerHighest);
        AppIconAvatar on(Glyph::Output, SchemeTone::secondary, true, true);
        QCOMPARE(on.dotColor(), Theme::colors().secondary);
        QCOMPARE(on.fillColor(), Theme::colors().secondaryContainer);
        QCOMPARE(toString(SchemeTone::secondary), QStringLiteral("SchemeTone.secondary"));
    }

    void valueTextStaysLeftToRight() {
        QWidget page;
        // A child takes over its parent's direction unless it sets its own, so the value widget
        // has to set left to right itself.
        page.setLayoutDirection(Qt::RightToLeft);
        auto* v = new ValueText(QStringLiteral("192.168.4.1:80"), &page);
        QCOMPARE(v->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(v->text(), QStringLiteral("192.168.4.1:80"));
        // A QLabel guesses the format by default and could read a value with angle brackets as
        // markup. Plain text shows it as it is.
        QCOMPARE(v->textFormat(), Qt::PlainText);
    }

    // A wrapped right-to-left text with a long Latin name: at every width from the longest
    // word up, each line's ink stays inside the label's text box (its margins show what
    // spills) and no line falls below it. Numbers laid out left to right obey the same box.
    void wrappedTextInksInsideTheLabel_data() {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("ltrNumbers");
        QTest::newRow("right to left") << true << false;
        QTest::newRow("left to right") << false << false;
        QTest::newRow("numbers in right to left") << true << true;
    }
    void wrappedTextInksInsideTheLabel() {
        QFETCH(bool, rtl);
        QFETCH(bool, ltrNumbers);
        UiHost host;
        const QString text = QStringLiteral(
            "\u0634\u0628\u06A9\u0647\u200C\u0627\u06CC \u06A9\u0647 \u0645\u0627\u0698\u0648\u0644 \u0628\u0647 "
            "\u0622\u0646 \u0648\u0635\u0644 \u0645\u06CC\u200C\u0634\u0648\u062F: MyVeryLongHomeNetworkName-5G \u0648 "
            "\u0631\u0645\u0632 \u0639\u0628\u0648\u0631 \u0622\u0646 \u0631\u0627 \u0648\u0627\u0631\u062F "
            "\u06A9\u0646\u06CC\u062F \u062A\u0627 \u0645\u0627\u0698\u0648\u0644 \u0628\u062A\u0648\u0627\u0646\u062F "
            "\u0628\u0647 \u0627\u06CC\u0646\u062A\u0631\u0646\u062A \u0648\u0635\u0644 \u0634\u0648\u062F");
        const int pad = 12;
        const QFont font = Theme::font(TextStyle::BodyMedium);
        // The narrowest width to test: below the longest word, wrapping at spaces could not keep a
        // line inside the box. The 2 extra pixels are slack for rounding.
        const int longestWord = QFontMetrics(font).horizontalAdvance(QStringLiteral("MyVeryLongHomeNetworkName-5G")) + 2;
        QStringList spills;
        // Going up one pixel at a time through 220 widths moves the line breaks through many
        // positions, so a spill that occurs at a few widths is still met.
        for (int width = longestWord; width < longestWord + 220; ++width) {
            TintLabel label(text, font, roles::onSurface, host.window.get());
            label.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            label.setWordWrap(true);
            label.setLeftToRight(ltrNumbers);
            label.setContentsMargins(pad, pad, pad, pad);
            // The height is asked for the full width with both margins. For a text width of 200
            // the label is 224 wide and its text box covers x from 12 to 211.
            const int height = label.heightForWidth(width + 2 * pad);
            label.resize(width + 2 * pad, height);
            QImage img(label.size(), QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, which would otherwise be counted as ink.
            img.fill(Qt::transparent);
            // The text only: the window background would ink every pixel.
            label.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            // Start values outside the image, so the first inked pixel replaces them all.
            int left = img.width(), right = -1, bottom = -1;
            // Pixels with an alpha of 40 or less count as blank, so the faint edge of smoothed
            // glyphs is not taken for a spill.
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) > 40) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
            // If nothing was drawn, right is still -1. Without this check an empty picture would
            // pass as one with no spills.
            QVERIFY(right >= 0);
            // right and bottom are the last inked pixels, so reaching pad + width is already
            // outside: with a width of 200, 211 is inside and 212 is not. The message counts from
            // the left edge of the text box, so a negative start means ink in the left margin.
            if (left < pad || right >= pad + width || bottom >= height - pad)
                spills << QStringLiteral("width %1: ink %2..%3, bottom %4").arg(width).arg(left - pad).arg(right - pad).arg(bottom);
        }
        // Checked after the loop, so one failure lists all the widths that spill.
        QVERIFY2(spills.isEmpty(), qPrintable(spills.join(u'\n')));
    }

    // A list cleared from one of its own rows: the old rows (also those of a nested layout)
    // can no longer be found by name or seen at once, and are gone after the click returned.
    void clearedLayoutLeavesTheTreeAtOnce() {
        QWidget page;
        auto* list = new QVBoxLayout(&page);
        auto* row = new QPushButton(QStringLiteral("Remove"), &page);
        row->setObjectName(QStringLiteral("row.0"));
        list->addWidget(row);
        auto* inner = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("inner"), &page);
        label->setObjectName(QStringLiteral("row.1"));
        inner->addWidget(label);
        // The item for a nested layout has no widget of its own, so clearing must go down into it
        // to reach the label.
        list->addLayout(inner);
        page.show();
        QPointer<QWidget> oldRow(row), oldLabel(label);
        // The list is cleared while the clicked button is still sending its signal. Deleting the
        // button at that point would destroy the sender under its own handler, so deletion has to
        // wait.
        connect(row, &QPushButton::clicked, &page, [list] { clearLayout(list); });
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("row.0")));
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("row.1")));
        // Both widgets must still exist here: out of the tree and hidden, but not deleted yet.
        QVERIFY(oldRow && !oldRow->isVisible() && oldLabel && !oldLabel->isVisible());
        // Deferred deletes are asked for by type because processEvents() does not deliver them
        // when no event loop has been entered since they were posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldRow && !oldLabel);
        // A null layout must be accepted as nothing to clear.
        clearLayout(nullptr);
    }

    // A card placed in a shown column takes a click in the same turn, at its place in the
    // order, in a column with and without an empty state; the empty state goes at once and
    // a card its page hid stays hidden.
    void placedCardTakesAClickAtOnce_data() {
        QTest::addColumn<bool>("withEmptyState");
        QTest::newRow("with an empty state") << true;
        QTest::newRow("without one") << false;
    }
    void placedCardTakesAClickAtOnce() {
        QFETCH(bool, withEmptyState);
        test::UiHost host;
        auto* layout = new QVBoxLayout(host.window.get());
        auto* column = withEmptyState ? new CardColumn(QStringLiteral("list"), Glyph::Bolt)
                                      : new CardColumn(QStringLiteral("list"));
        layout->addWidget(column);
        host.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        // An empty list comes first, so the empty state, where there is one, is on screen before
        // the first card arrives.
        column->placeCards({});
        QCoreApplication::processEvents();
        QWidget* empty = column->findChild<QWidget*>(QStringLiteral("list.empty"));
        QCOMPARE(empty != nullptr, withEmptyState);
        if (empty) QVERIFY(empty->isVisible());

        auto* first = new QPushButton(QStringLiteral("first"));
        auto* hidden = new QPushButton(QStringLiteral("hidden"));
        // Qt tells a widget hidden by an explicit hide() from one that was not shown yet. The
        // column must do so too: first is also invisible before it is placed, yet has to appear.
        hidden->hide();
        QSignalSpy firstClicks(first, &QPushButton::clicked);
        // No events are processed between placing and the click, so the column has to show and lay
        // out the cards within this call.
        column->placeCards({first, hidden});
        QVERIFY(first->isVisible());
        QVERIFY(!hidden->isVisible());
        if (empty) QVERIFY(!empty->isVisible());
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(firstClicks.size(), 1);

        // A new card ahead of the old one: in its place and usable before the next turn.
        auto* second = new QPushButton(QStringLiteral("second"));
        QSignalSpy secondClicks(second, &QPushButton::clicked);
        column->placeCards({second, first});
        QVERIFY(second->isVisible());
        // Both cards have the column's coordinates, so this fails if the new card has not been
        // given its place yet.
        QVERIFY(second->geometry().bottom() < first->geometry().top());
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(secondClicks.size(), 1);
        // The earlier count is unchanged: the second click did not land on the card that used to
        // stand there.
        QCOMPARE(firstClicks.size(), 1);
    }

    void cardTapAndLongPress() {
        test::UiHost host;
        int taps = 0, longs = 0;
        AppCard::Options o;
        o.onTap = [&] { ++taps; };
        o.onLongPress = [&] { ++longs; };
        auto* card = new AppCard(new QLabel(QStringLiteral("card")), o, host.window.get());
        card->resize(200, 80);
        card->show();
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // The Menu key is the keyboard's way to the long press action, so it must call that
        // handler.
        QTest::keyClick(card, Qt::Key_Menu);
        QCOMPARE(longs, 1);
    }
    // The badge takes no room without a warning, shows the crash time in local time (left to
    // right inside right-to-left text) and follows a language switch while open.
    void crashBadge() {
        test::UiHost host;
        auto* row = new QWidget(host.window.get());
        auto* lay = new QHBoxLayout(row);
        lay->addWidget(new QLabel(QStringLiteral("Kitchen")));
        auto* badge = new DevCrashBadge(std::nullopt);
        lay->addWidget(badge);
        row->show();
        QVERIFY(!badge->isVisible());
        QVERIFY(badge->toolTip().isEmpty());

        // 2026-03-01 08:30 UTC is 12:00 in Tehran (the tests' time zone).
        const auto w = CoredumpWarning::fromJson(Json::parse(R"({"crashAt":"2026-03-01T08:30:00.000Z"})"));
        QVERIFY(w.has_value());
        badge->setWarning(w);
        QVERIFY(badge->isVisible());
        QVERIFY(badge->width() > 0);
        QVERIFY2(badge->toolTip().contains(QStringLiteral("12:00")), qPrintable(badge->toolTip()));
        // U+2066 is the left-to-right isolate, which keeps the time in order inside right-to-left
        // text.
        QVERIFY(badge->toolTip().contains(QChar(0x2066)));

        {
            // QVERIFY returns from the function when it fails. The guard puts the language back in
            // that case too, so later tests do not run in German.
            const auto restore = qScopeGuard([] { Localization::apply(std::nullopt); });
            Localization::apply(AppLocale{QStringLiteral("de"), {}});
            // Language changes reach widgets as posted events.
            QCoreApplication::processEvents();
            QVERIFY2(badge->toolTip().startsWith(QStringLiteral("Absturz")), qPrintable(badge->toolTip()));
        }
        // The guard has run at the end of the block, and that change also reaches the badge as a
        // posted event, so it must be processed before the text is read.
        QCoreApplication::processEvents();
        QVERIFY(badge->toolTip().startsWith(QStringLiteral("Crash reported: ")));

        // Taking the warning away must hide the badge again, the same state as one created without
        // a warning.
        badge->setWarning(std::nullopt);
        QVERIFY(!badge->isVisible());
    }
};

HALVO_TEST(TestLayout)
#include "tst_layout.moc"
