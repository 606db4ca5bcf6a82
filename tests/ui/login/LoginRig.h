#pragma once
// The root application in a window, over the account services of AccountRig (fake backend
// on 127.0.0.1), registered where pages find them.
#include "app/account/AppHubShell.h"
#include "core/util/ServiceRegistry.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/StateDao.h"
#include "support/AccountRig.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/PageStack.h"
#include "ui/login/LoginGetPhoneV.h"
#include "ui/shell/AppRoot.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QVBoxLayout>

namespace halvo::test {

template <typename T>
std::shared_ptr<T> borrowed(T* p) {
    return std::shared_ptr<T>(p, [](T*) {});
}

struct LoginRig {
    AccountRig acc;
    std::unique_ptr<QWidget> window;
    ui::MyApp* app = nullptr;

    explicit LoginRig(QSize size = {900, 760}) {
        ServiceRegistry::reset();
        // The phone page starts in the same country on every machine.
        ServiceRegistry::putValue(QStringLiteral("country"), QStringLiteral("US"));
        AppNotice::resetGuard();
        ThemeManager::instance().ensureInstalled();
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("testWindow"));
        window->resize(size);
        WindowHost::setHost(window.get());
        registerServices();
    }
    ~LoginRig() {
        WindowHost::setHost(nullptr);
        window.reset();
        ServiceRegistry::reset();
        AppNotice::resetGuard();
    }

    void registerServices() {
        ServiceRegistry::put<Auth>(borrowed(acc.auth.get()));
        ServiceRegistry::put<DemoModeService>(borrowed(acc.modes.get()));
        auto datas = std::make_shared<DataDao>(acc.db);
        auto configs = std::make_shared<ConfigDao>(acc.db);
        auto states = std::make_shared<StateDao>(acc.db);
        ServiceRegistry::put<DataDao>(datas);
        ServiceRegistry::put<ConfigDao>(configs);
        ServiceRegistry::put<StateDao>(states);
        AppHubShell::Deps shellDeps;
        shellDeps.auth = acc.auth.get();
        shellDeps.modes = acc.modes.get();
        shellDeps.appState = [] { return std::optional<AppState>(); };
        shellDeps.serverUrl = [b = acc.backend.baseUrl()] { return b; };
        ServiceRegistry::put<IHubShell>(std::make_shared<AppHubShell>(shellDeps));
        // The home screen reads the shared module list; no hub here, so modules show unreachable.
        auto list =
            std::make_shared<ModuleListModel>(std::make_shared<HomeModuleListService>(configs, states, datas, nullptr));
        list->subscribe(&acc.db->changes());
        ServiceRegistry::put<ModuleListModel>(list);
    }

    // Builds the root as start-up hands it over and shows the window.
    void start() {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app = new ui::MyApp(window.get());
        layout->addWidget(app);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    QWidget* current() const { return app->pages()->currentWidget(); }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // The open overlay of that name.
    QWidget* overlay(const QString& name) const {
        for (QWidget* w : window->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }
    QString noticeText() const {
        AppNoticeCard* c = AppNotice::current();
        return c ? c->text() : QString();
    }
};

}  // namespace halvo::test
