#include "ui/shell/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace halvo::ui {

namespace {
class FirstFrameFilter : public QObject {
public:
    FirstFrameFilter(QWidget* widget, std::function<bool()> shows, std::function<void()> fn)
        : QObject(widget), m_shows(std::move(shows)), m_fn(std::move(fn)) {
        widget->installEventFilter(this);
        // A widget inside a window is drawn in its window's frames, whether or not its own
        // area gets a paint event of its own (an opaque child may cover all of it).
        if (QWidget* top = widget->window(); top != widget) top->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // A top-level widget paints its whole tree while handling UpdateRequest.
        if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) && m_fn &&
            (!m_shows || m_shows())) {
            // Run after this paint has finished and reached the window.
            QTimer::singleShot(0, parent(), std::exchange(m_fn, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<bool()> m_shows;
    std::function<void()> m_fn;
};
}  // namespace

void onFirstFrame(QWidget* window, std::function<void()> fn) { new FirstFrameFilter(window, {}, std::move(fn)); }

void onFirstFrameShowing(QWidget* window, std::function<bool()> shows, std::function<void()> fn) {
    new FirstFrameFilter(window, std::move(shows), std::move(fn));
}

}  // namespace halvo::ui
