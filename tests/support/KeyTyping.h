#pragma once
// Keys as the window delivers them: to whatever widget has the keyboard at that moment, so
// a test sees the keys go astray when something else took the focus meanwhile. Text of any
// script (QTest::keyClicks sends Latin-1 only).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <functional>

namespace halvo::test {

// One key press and release to the focus widget; false when no widget had the keyboard.
inline bool pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return false;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(now, &release);
    }
    return true;
}

// Types text one character at a time; between two characters `between` runs (a module
// that reports, a page that redraws). The number of characters that found no focus.
inline int typeText(const QString& text, const std::function<void()>& between = {}) {
    int lost = 0;
    for (const QChar ch : text) {
        const auto key = ch == u' ' ? Qt::Key_Space : static_cast<Qt::Key>(ch.toUpper().unicode());
        if (!pressKey(key, Qt::NoModifier, QString(ch))) ++lost;
        if (between) between();
    }
    return lost;
}

// Types text of any script into one widget, whether it has the focus or not.
inline void typeInto(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        const auto key = ch == u' ' ? Qt::Key_Space : static_cast<Qt::Key>(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace halvo::test
