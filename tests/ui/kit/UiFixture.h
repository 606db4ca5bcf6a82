#pragma once
// A window that dialogs and notices open over, with the theme installed.
#include "ui/kit/Navigator.h"
#include "ui/theme/ThemeManager.h"

#include <QApplication>
#include <QTest>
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
        Navigator::setHost(window.get());
    }
    ~UiHost() { Navigator::setHost(nullptr); }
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

}  // namespace halvo::test
