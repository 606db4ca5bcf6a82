// The frame hook that the start-up benchmarks time: it fires once, right after the first
// frame painted while what it waits for is shown, not at the frames before nor after it.
#include "support/TestRegistry.h"
#include "ui/shell/FirstFrame.h"

#include <QEvent>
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
};
HALVO_TEST(FrameHookTest)

#include "tst_frame_hook.moc"
