#pragma once
// The end of a window's first painted frame, as the start-up benchmarks time it, for the
// executable and for the benchmarks' minimal window alike. Header only: the minimal window
// links Qt Widgets and nothing of ours.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace halvo::ui {

// Fed the events an application's notify() delivers. A window's first update request can
// come before the window system has exposed it, and then paints nothing: the frame counts
// once a widget of the window has had a paint event, when the outermost event handling it
// happened in (the update request or the expose, which also flushes the frame to the window)
// has returned.
class PaintedFrameMark {
public:
    void watch(const QWidget* window) { m_window = window; }

    // Before the event is delivered.
    void entering(const QObject* receiver, const QEvent* event) {
        ++m_depth;
        if (m_window && event->type() == QEvent::Paint && receiver->isWidgetType() &&
            static_cast<const QWidget*>(receiver)->window() == m_window)
            m_painted = true;
    }

    // After it was handled: true once, as the first painted frame's handling ends.
    bool leaving() {
        --m_depth;
        if (m_depth > 0 || !m_painted || !m_window) return false;
        m_window = nullptr;
        return true;
    }

private:
    const QWidget* m_window = nullptr;
    int m_depth = 0;
    bool m_painted = false;
};

}  // namespace halvo::ui
