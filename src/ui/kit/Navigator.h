#pragma once
// The application's navigator: the window that dialogs open over and the page stack
// (push, pop, replace). Dialog functions find it themselves, so services and the command
// layer can open a dialog without a widget of their own.
#include <QPointer>
#include <QStackedWidget>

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

Q_SIGNALS:
    void pagesChanged();
};

class Navigator {
public:
    // The window dialogs cover; none until the application shows its window.
    static void setHost(QWidget* window);
    static QWidget* host();
};

}  // namespace halvo
