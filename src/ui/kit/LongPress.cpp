/*
 * Turns a right-click, the menu key and Shift+F10 on a widget into one call with a global
 * position. An event filter, created as a child of the widget it watches, answers these events and
 * consumes them; it lets the rest through.
 */
#include "ui/kit/LongPress.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace halvo {

namespace {
class ContextRequest final : public QObject {
public:
    ContextRequest(QWidget* w, std::function<void(QPoint)> open) : QObject(w), m_widget(w), m_open(std::move(open)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The keypad flag is ignored, but Shift must be the sole other modifier:
            // Ctrl+Shift+F10 passes through.
            const bool shiftF10 = k->key() == Qt::Key_F10 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
            if (!shiftF10 && k->key() != Qt::Key_Menu) return false;
            // On some desktops the menu key sends a context-menu event as well: one menu.
            m_keyOpened = k->key() == Qt::Key_Menu;
            open(m_widget->mapToGlobal(m_widget->rect().center()));
            return true;
        }
        if (e->type() == QEvent::ContextMenu) {
            auto* c = static_cast<QContextMenuEvent*>(e);
            const bool echo = m_keyOpened && c->reason() == QContextMenuEvent::Keyboard;
            m_keyOpened = false;
            if (!echo)
                open(c->reason() == QContextMenuEvent::Mouse ? c->globalPos()
                                                            : m_widget->mapToGlobal(m_widget->rect().center()));
            return true;
        }
        // Cleared one event-loop turn later, so a context-menu event sent along with the release
        // still counts as the echo.
        if (e->type() == QEvent::KeyRelease && m_keyOpened) QTimer::singleShot(0, this, [this] { m_keyOpened = false; });
        return false;
    }

private:
    void open(QPoint at) {
        if (m_open) m_open(at);
    }
    QWidget* m_widget;
    std::function<void(QPoint)> m_open;
    bool m_keyOpened = false;
};
}  // namespace

// A second call on the same w puts its filter in front, and that one takes the requests.
void onContextRequest(QWidget* w, std::function<void(QPoint)> open) {
    if (w) new ContextRequest(w, std::move(open));
}

}  // namespace halvo
