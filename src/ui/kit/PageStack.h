#pragma once
// The window's page stack (push, pop, replace) and the window dialogs open over. Screens
// do not use the stack directly: they open and close pages through the Navigator
// (ui/nav), which owns it. Dialog functions find the window themselves through
// WindowHost, so services can open a dialog without a widget of their own.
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
    bool canPop() const { return count() > 1; }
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

    std::function<void()> m_backHandler;
    QHash<QWidget*, QPointer<QWidget>> m_focusOf;  // covered page -> its focused widget
};

class WindowHost {
public:
    // The window dialogs cover; none until the application shows its window.
    static void setHost(QWidget* window);
    static QWidget* host();
};

}  // namespace halvo
