#pragma once
// The window's page stack (push, pop, replace) and the window dialogs open over. Screens
// do not use the stack directly: they open and close pages through the Navigator
// (ui/nav), which owns it. Dialog functions find the window themselves through
// WindowHost, so services can open a dialog without a widget of their own.
//
// Only the page on top works: a pushed page takes the keyboard (its first input, else its
// first control), and every covered page is disabled, so neither a key, a shortcut nor a
// focus call of its own redraw can reach it while it is hidden. Popping gives the uncovered
// page the focus it had.
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <functional>

namespace halvo {

class PageStack final : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);
    void push(QWidget* page);
    // Removes and deletes the top page; false when only the first page is left.
    bool pop();
    void replace(QWidget* page);
    // Makes page the first page in place of the one there (which goes); the pages above
    // stay, and it shows when the old first page showed.
    void setFirst(QWidget* page);
    bool canPop() const { return count() > 1; }
    // Gives the top page the keyboard (its first input or control), unless a dialog or
    // sheet over the pages holds it: for a dialog that closes after what it returned
    // focus to went away.
    void focusTop();
    // The stack a widget sits in, or nullptr.
    static PageStack* of(const QWidget* w);

    // The user asked to go back (app bar arrow, Escape, Alt+Left): the handler decides
    // (a page with unsaved changes asks first); without one the top page is popped.
    void requestBack();
    void setBackHandler(std::function<void()> handler) { m_backHandler = std::move(handler); }

Q_SIGNALS:
    void pagesChanged();

protected:
    // Escape and Alt+Left that no page took go back.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // After the top page went: focus back where it was on the page now shown.
    void restoreFocus();
    // Enables the page shown and disables every covered one.
    void coverOthers();
    // The control the page chose (when it showed or was built), else its first input or
    // control; nothing when it holds the keys already.
    void giveFocus(QWidget* page);

    std::function<void()> m_backHandler;
    // Covered page -> its focused widget, and that widget's name for when the page redrew it.
    struct KeptFocus {
        QPointer<QWidget> widget;
        QString name;
    };
    QHash<QWidget*, KeptFocus> m_focusOf;
};

class WindowHost {
public:
    // The window dialogs cover; none until the application shows its window.
    static void setHost(QWidget* window);
    static QWidget* host();
};

}  // namespace halvo
