// The list that makes its rows only near the view: a hundred thousand rows cost a screenful
// of widgets, scrolling makes the next ones and lets the far ones go, the row on screen stays
// put while guessed heights turn into real ones, and the keys walk the rows in order.
#include "UiFixture.h"
#include "support/TestRegistry.h"
#include "ui/kit/LazyRowList.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;

namespace lazyrows {

constexpr int kRows = 100000;

// Rows of a given height; every third without anything to focus when headings is set.
struct Rig {
    QWidget window;
    LazyRowList* list;
    int realHeight = 40;
    int guess = 40;
    bool headings = false;
    std::function<void(int)> clicked;

    explicit Rig(int rows = kRows) {
        window.resize(400, 600);
        auto* col = new QVBoxLayout(&window);
        col->setContentsMargins(0, 0, 0, 0);
        list = new LazyRowList(QStringLiteral("rows"), &window);
        col->addWidget(list);
        list->setRowMaker([this](int row) { return make(row); }, [this](int, int) { return guess; });
        list->resetRows(rows);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window focused the first row's button; a focused row is kept made.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        settle();
    }
    QWidget* make(int row) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("row-%1").arg(row));
        w->setFixedHeight(realHeight);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        if (headings && row % 3 == 0) {
            l->addWidget(new QLabel(QStringLiteral("Heading %1").arg(row), w));
        } else {
            auto* b = new QPushButton(QStringLiteral("Row %1").arg(row), w);
            b->setObjectName(QStringLiteral("button-%1").arg(row));
            b->setFocusPolicy(Qt::StrongFocus);
            QObject::connect(b, &QPushButton::clicked, w, [this, row] {
                if (clicked) clicked(row);
            });
            l->addWidget(b);
        }
        return w;
    }
    // Lets the later turns make the rows around the view.
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
    int focusedRow() const { return list->rowOf(QApplication::focusWidget()); }
    // Where a row's widget stands in the view.
    int yOf(int row) const {
        QWidget* w = list->rowWidget(row);
        return w ? w->y() : INT_MIN;
    }
};

}  // namespace lazyrows

using namespace lazyrows;

class TestLazyRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyRowsNearTheViewAreMade() {
        Rig rig;
        const int perView = 600 / 40;
        QCOMPARE(rig.list->rowCount(), kRows);
        QVERIFY(rig.list->rowWidget(0));
        QVERIFY(rig.list->rowWidget(perView));
        QVERIFY(!rig.list->rowWidget(kRows - 1));
        // A screen and the room around it, not the list.
        QVERIFY2(rig.list->madeCount() <= 4 * perView, qPrintable(QString::number(rig.list->madeCount())));
        QCOMPARE(rig.list->findChildren<QPushButton*>().size(), rig.list->madeCount());
        QCOMPARE(rig.list->verticalScrollBar()->maximum(), kRows * 40 - 600);

        // Scrolling far makes the rows there and lets the first ones go.
        rig.list->verticalScrollBar()->setValue(50000 * 40);
        QVERIFY(rig.list->rowWidget(50000));
        QCOMPARE(rig.yOf(50000), 0);
        QVERIFY(!rig.list->rowWidget(0));
        rig.settle();
        QVERIFY(rig.list->rowWidget(50000 + perView + 2));
        QVERIFY(rig.list->madeCount() <= 6 * perView);
        QCOMPARE(rig.list->findChildren<QPushButton*>().size(), rig.list->madeCount());

        rig.list->verticalScrollBar()->setValue(rig.list->verticalScrollBar()->maximum());
        rig.settle();
        QVERIFY(rig.list->rowWidget(kRows - 1));
        QCOMPARE(rig.yOf(kRows - 1) + 40, 600);
        QVERIFY(rig.list->madeTotal() < 20 * perView);
    }

    // Rows that turn out taller than guessed: the row at the top of the view stays at the top
    // while the rows above it are made, and the list grows by what they measured.
    void rowOnScreenStaysWhileGuessesBecomeHeights() {
        Rig rig(1000);
        rig.realHeight = 80;
        rig.list->resetRows(1000);
        rig.settle();
        QCOMPARE(rig.yOf(0), 0);
        QCOMPARE(rig.yOf(3), 240);
        rig.list->verticalScrollBar()->setValue(500 * 40);
        rig.settle();
        const auto [first, last] = rig.list->visibleRows();
        QVERIFY(first >= 440 && first <= 500);
        const int y = rig.yOf(first);
        for (int step = 0; step < 5; ++step) {
            rig.list->verticalScrollBar()->setValue(rig.list->verticalScrollBar()->value() - 1);
            rig.settle();
        }
        QCOMPARE(rig.yOf(first), y + 5);
        QVERIFY(rig.list->rowWidget(first - 5));
        QCOMPARE(rig.yOf(first - 1), rig.yOf(first) - 80);
    }

    void keysWalkTheRows() {
        Rig rig;
        rig.headings = true;
        rig.list->resetRows(kRows);
        rig.settle();
        QVERIFY(rig.list->focusRow(1));
        QCOMPARE(rig.focusedRow(), 1);
        // Down and Up go row by row, over the headings.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(rig.focusedRow(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(rig.focusedRow(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(rig.focusedRow(), 2);
        // Tab follows the row order, also into rows made after the ones below them.
        rig.list->verticalScrollBar()->setValue(30000 * 40);
        rig.settle();
        rig.list->verticalScrollBar()->setValue(0);
        rig.settle();
        QVERIFY(rig.list->focusRow(7));
        for (int row : {8, 10, 11, 13}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(rig.focusedRow(), row);
        }
        // End reaches the last row that takes the focus (the last is a heading), made and
        // shown; the focused row stays made when the view leaves it.
        const int lastButton = kRows - 2;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(rig.focusedRow(), lastButton);
        QVERIFY(rig.yOf(lastButton) >= 0 && rig.yOf(lastButton) + 40 <= 600);
        rig.list->verticalScrollBar()->setValue(0);
        rig.settle();
        QCOMPARE(rig.focusedRow(), lastButton);
        QVERIFY(rig.list->rowWidget(lastButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(rig.focusedRow(), 1);
        rig.settle();
        QVERIFY(!rig.list->rowWidget(lastButton));
    }

    // A row's own click that replaces every row (a page rebuilding its list) ends cleanly.
    void clickThatReplacesTheRows() {
        Rig rig(50);
        int clicks = 0;
        rig.clicked = [&](int) {
            ++clicks;
            rig.list->resetRows(40);
        };
        auto* button = rig.list->findChild<QPushButton*>(QStringLiteral("button-2"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QCOMPARE(rig.list->rowCount(), 40);
        QCOMPARE(rig.list->findChildren<QPushButton*>(QStringLiteral("button-2")).size(), 1);
        rig.settle();
    }

    void emptyWidgetFillsTheView() {
        Rig rig(0);
        auto* empty = new QLabel(QStringLiteral("Nothing"));
        rig.list->setEmptyWidget(empty);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->size(), rig.list->viewport()->size());
        rig.list->resetRows(3);
        QVERIFY(!empty->isVisible());
        QVERIFY(rig.list->rowWidget(2));
    }
};
HALVO_TEST(TestLazyRows)
#include "tst_lazy_rows.moc"
