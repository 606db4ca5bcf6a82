#include "ui/shell/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace halvo::ui {

namespace {
class FirstFrameFilter : public QObject {
public:
    // inTurn: fn runs in the turn that painted the frame, as soon as its handling returns;
    // otherwise in a later turn, after what that turn left queued.
    FirstFrameFilter(QWidget* widget, std::function<bool()> shows, std::function<void()> fn, bool inTurn)
        : QObject(widget), m_shows(std::move(shows)), m_fn(std::move(fn)), m_inTurn(inTurn) {
        widget->installEventFilter(this);
        // A widget inside a window is drawn in its window's frames, whether or not its own
        // area gets a paint event of its own (an opaque child may cover all of it).
        if (QWidget* top = widget->window(); top != widget) top->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A top-level widget paints its whole tree while handling UpdateRequest.
        if ((event->type() != QEvent::UpdateRequest && event->type() != QEvent::Paint) || !m_fn ||
            (m_shows && !m_shows()))
            return false;
        std::function<void()> fn = std::exchange(m_fn, {});
        deleteLater();
        auto* top = qobject_cast<QWidget*>(watched);
        if (m_inTurn && event->type() == QEvent::UpdateRequest && top && top->isWindow()) {
            // The window paints (and flushes) the frame here and now, without us watching.
            top->removeEventFilter(this);
            QCoreApplication::sendEvent(top, event);
            fn();
            return true;
        }
        // Run after this paint has finished and reached the window.
        QTimer::singleShot(0, parent(), std::move(fn));
        return false;
    }

private:
    std::function<bool()> m_shows;
    std::function<void()> m_fn;
    bool m_inTurn;
};
}  // namespace

void onFirstFrame(QWidget* window, std::function<void()> fn) { new FirstFrameFilter(window, {}, std::move(fn), false); }

void onFirstFrameShowing(QWidget* window, std::function<bool()> shows, std::function<void()> fn) {
    new FirstFrameFilter(window, std::move(shows), std::move(fn), true);
}

}  // namespace halvo::ui
