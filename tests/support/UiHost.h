#pragma once
// The window host of UI tests: a shown window that dialogs and notices open over, with the
// theme installed; NavHost adds the page stack, its navigator and a screen context over a
// fake module list and command UI.
#include "app/theme/ThemeController.h"
#include "net/commands/Commands.h"
#include "net/vm/ModuleListModel.h"
#include "support/FakeClock.h"
#include "support/FakeCommandUi.h"
#include "support/FakeModuleListSource.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "ui/kit/PageStack.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace halvo::test {

struct UiHost {
    std::unique_ptr<QWidget> window;
    explicit UiHost(QSize size = {900, 700}) {
        ThemeManager::instance().ensureInstalled();
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("testWindow"));
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        WindowHost::setHost(window.get());
    }
    ~UiHost() { WindowHost::setHost(nullptr); }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // The open overlay of that name (closed ones may linger until deleted).
    QWidget* overlay(const QString& name) const {
        for (QWidget* w : window->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }
};

// A window with the app's page stack: a first page "firstPage", the navigator, and a
// screen context of fakes (modules from `source`, questions answered by `ui`, `clock`).
struct NavHost : UiHost {
    std::shared_ptr<FakeModuleListSource> source = std::make_shared<FakeModuleListSource>();
    std::unique_ptr<ModuleListModel> modules = std::make_unique<ModuleListModel>(source);
    FakeCommandUi ui;
    // Commands over no store and no road: what they read is missing, what they send fails.
    std::unique_ptr<Commands> commands = std::make_unique<Commands>(CommandDeps{});
    FakeClock clock;
    // The theme and the home locations of a signed-in user "u1", kept in memory.
    MemoryBox themeBox{QStringLiteral("theme")};
    std::unique_ptr<ThemeController> theme = std::make_unique<ThemeController>(&themeBox);
    std::shared_ptr<HomeLocationsPrefsDao> homeLocations = std::make_shared<HomeLocationsPrefsDao>(
        std::make_shared<MemoryBox>(QStringLiteral("home_locations")),
        [] { return std::optional<QString>(QStringLiteral("u1")); });
    PageStack* stack;
    Navigator* navigator;
    ScreenContext ctx;

    explicit NavHost(QSize size = {900, 700}) : UiHost(size) {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack(window.get());
        layout->addWidget(stack);
        // A child added to a shown window shows on a later turn; the pages are shown (and can
        // take the keys) at once, as in the app's window.
        stack->show();
        auto* first = new QWidget;
        first->setObjectName(QStringLiteral("firstPage"));
        stack->push(first);
        navigator = new Navigator(stack);
        ctx.modules = modules.get();
        ctx.dialogs = &ui;
        ctx.commands = commands.get();
        ctx.clock = &clock;
        ctx.navigator = navigator;
        ctx.theme = theme.get();
        ctx.homeLocations = homeLocations;
    }
    ~NavHost() {
        // Pages go before the fakes they point at.
        window.reset();
    }
    QWidget* top() const { return navigator->top(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
};

}  // namespace halvo::test
