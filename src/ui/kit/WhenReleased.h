#pragma once
// Pages remade from a live module's reports (about one a second) wait while a mouse button is
// held: a press held for a tile's or a row's menu lost its widget, and the menu, when the page
// was remade under it.
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace halvo {

// Runs `apply` at once when no mouse button is held, else once every button is up again.
// `waiting` belongs to `context` and keeps a held press from queuing more than one wait.
inline void applyWhenReleased(QObject* context, bool& waiting, std::function<void()> apply) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) return apply();
    if (waiting) return;
    waiting = true;
    QTimer::singleShot(50, context, [context, &waiting, apply = std::move(apply)] {
        waiting = false;
        applyWhenReleased(context, waiting, apply);
    });
}

}  // namespace halvo
