// The frame hooks that the start-up benchmarks time: each fires once, right after the first
// frame painted (while what it waits for is shown), not at the frames before nor after it.
#include "support/TestRegistry.h"
#include "ui/shell/FirstFrame.h"
#include "ui/shell/PaintedFrameMark.h"

#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QtTest>

using namespace halvo;

namespace {
class FrameCounter final : public QObject {
public:
    explicit FrameCounter(QWidget* window) { window->installEventFilter(this); }
    int frames = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++frames;
        return false;
    }
};
}  // namespace

class FrameHookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firesAfterTheFirstFrameThatShowsIt() {
        QWidget window;
        window.resize(200, 100);
        FrameCounter counter(&window);
        bool shown = false;
        int calls = 0, framesAtCall = -1, framesWhenShown = -1;
        ui::onFirstFrameShowing(
            &window, [&shown] { return shown; },
            [&] {
                ++calls;
                framesAtCall = counter.frames;
            });
        window.show();
        QTRY_VERIFY(counter.frames >= 1);
        QTest::qWait(50);
        QCOMPARE(calls, 0);  // painted, but not what it waits for

        shown = true;
        framesWhenShown = counter.frames;
        window.update();
        QTRY_COMPARE(calls, 1);
        QCOMPARE(framesAtCall, framesWhenShown + 1);  // after that frame, before another

        window.update();
        QTRY_VERIFY(counter.frames > framesAtCall);
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // The executable's and the minimal window's mark, fed events as their notify() delivers
    // them: an update request before the window is exposed paints nothing; the frame ends
    // with the outermost handling in which a widget of that window painted.
    void paintedFrameMarkEndsWithTheHandlingThatPainted() {
        QWidget window, other;
        auto* child = new QWidget(&window);
        QEvent request(QEvent::UpdateRequest);
        QPaintEvent paint(QRect(0, 0, 10, 10));
        ui::PaintedFrameMark mark;
        mark.watch(&window);

        mark.entering(&window, &request);  // not exposed yet: nothing painted
        QVERIFY(!mark.leaving());
        mark.entering(&other, &request);  // another window's frame
        mark.entering(&other, &paint);
        QVERIFY(!mark.leaving());
        QVERIFY(!mark.leaving());

        mark.entering(&window, &request);
        mark.entering(child, &paint);
        QVERIFY(!mark.leaving());  // still painting (and flushing) that frame
        QVERIFY(mark.leaving());

        mark.entering(&window, &request);
        mark.entering(&window, &paint);
        QVERIFY(!mark.leaving());
        QVERIFY(!mark.leaving());  // once only
    }
};
HALVO_TEST(FrameHookTest)

#include "tst_frame_hook.moc"
