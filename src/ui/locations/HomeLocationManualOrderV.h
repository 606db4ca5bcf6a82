#pragma once
// The page that puts the modules of one location scope in the user's own order: drag the
// rows, then Save stores the order and makes it the scope's sort mode.
#include "core/module/ModuleVM.h"

#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

class QListWidget;

namespace halvo {

class HomeLocationsPrefsDao;

class HomeLocationManualOrderV final : public QWidget {
    Q_OBJECT
public:
    // modules: every module of the home list; the page keeps those of the scope.
    HomeLocationManualOrderV(std::shared_ptr<HomeLocationsPrefsDao> dao, QString scopeId, const QString& scopeLabel,
                             const QList<ModuleVM>& modules, QWidget* parent = nullptr);

    // The module ids in the order shown.
    QStringList order() const;
    QListWidget* list() const { return m_list; }
    // Stores the order shown for the scope, sorts the scope by it and closes the page.
    void save();

private:
    std::shared_ptr<HomeLocationsPrefsDao> m_dao;
    QString m_scope;
    QListWidget* m_list = nullptr;
};

}  // namespace halvo
