#pragma once
// The one navigator of the window: it owns the page stack, builds pages from screen ids
// through the routes (Routes.cpp) and closes them. Screens reach it as ctx.navigator.
//
//   ctx.navigator->open(Screen::schedules, ScreenArgs::module(mid));
//   // An editor opened for its result; none when the user went back without saving.
//   std::optional<GroupM> saved = co_await ctx.navigator->openForResult<GroupM>(Screen::groupEditor, args);
//   // In the editor, after a passing save: closes this page only, the opener gets the value.
//   ctx.navigator->finish(this, group);
//
// Back (the app bar arrow, Escape, Alt+Left) asks the top page first (LeaveCheck::mayLeave,
// which every page has), so an editor with changes can ask to discard them.
#include "ui/nav/Screen.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace halvo {

class PageStack;

class Navigator final : public QObject {
    Q_OBJECT
public:
    // Builds the page of a screen; null when none can be built for these arguments.
    using Factory = std::function<QWidget*(Screen, const ScreenArgs&)>;

    // Owned by the stack.
    explicit Navigator(PageStack* stack);
    ~Navigator() override;

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    PageStack* stack() const { return m_stack; }
    // The navigator of the stack a widget sits in, or null (for code that is not a screen
    // and was given no context, e.g. a dialog opened over a page).
    static Navigator* of(const QWidget* widget);

    // Opens the screen on top of the others; the page, or null when no route built one.
    QWidget* open(Screen screen, ScreenArgs args = {});
    // Puts a page built elsewhere on top.
    void push(QWidget* page);
    // Builds the screen's page and makes it the first page, in place of the one there (which
    // goes); the pages above stay, and it shows when the old first page showed. Null when no
    // route built one: the old first page stays.
    QWidget* openAsFirst(Screen screen, ScreenArgs args = {});
    // Makes a page built elsewhere the first page, as openAsFirst does.
    void setFirst(QWidget* page);
    // Opens the screen and completes once it has closed: with the value it was finished
    // with, none when it was closed otherwise (back, Escape, backToFirst, sign-out).
    template <typename T>
    QCoro::Task<std::optional<T>> openForResult(Screen screen, ScreenArgs args = {}) {
        std::optional<std::any> result = co_await openForAny(screen, std::move(args));
        if (result)
            if (const T* value = std::any_cast<T>(&*result)) co_return *value;
        co_return std::nullopt;
    }

    // The user's back on the top page: the page may refuse (LeaveCheck::mayLeave).
    void back();
    // Closes every page above the first one, without asking.
    void backToFirst();
    // Closes that page only, wherever it stands (never the first page); false when it is
    // not on the stack. Pages above it stay.
    bool close(QWidget* page);
    // Closes the page and hands the value to whoever opened it for a result.
    template <typename T>
    bool finish(QWidget* page, T value) {
        return closeWith(page, std::any(std::move(value)));
    }

    QWidget* top() const;
    int depth() const;

Q_SIGNALS:
    void opened(halvo::Screen screen, QWidget* page);

private:
    QCoro::Task<std::optional<std::any>> openForAny(Screen screen, ScreenArgs args);
    bool closeWith(QWidget* page, std::any value);

    PageStack* m_stack;
    Factory m_factory;
    QHash<QWidget*, std::shared_ptr<std::optional<std::any>>> m_results;
};

}  // namespace halvo
