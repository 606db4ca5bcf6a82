#pragma once
// The sheet that picks the modules of one location: a tick per module of the page's list,
// Cancel and Save. It stores nothing itself; Save hands the ticked ids back.
#include "core/module/ModuleVM.h"
#include "core/prefs/HomeLocationsPrefs.h"
#include "ui/kit/DialogOverlay.h"

#include <QSet>
#include <memory>
#include <optional>

class QCheckBox;

namespace halvo {

class HomeLocationModulesSheet final : public DialogOverlay {
    Q_OBJECT
public:
    // selection: normalised module ids ticked at first; result: set by Save.
    HomeLocationModulesSheet(QWidget* host, HomeLocation location, QList<ModuleVM> modules, QSet<QString> selection,
                             std::shared_ptr<std::optional<QSet<QString>>> result);

    QCheckBox* row(const QString& mid) const;
    const QSet<QString>& selection() const { return m_ticked; }
    void save();

private:
    QSet<QString> m_ticked;
    std::shared_ptr<std::optional<QSet<QString>>> m_result;
};

// Shows the sheet over the window: the ticked normalised ids after Save, none otherwise.
QCoro::Task<std::optional<QSet<QString>>> showHomeLocationModules(HomeLocation location, QList<ModuleVM> modules,
                                                                  QSet<QString> selection);

}  // namespace halvo
