#pragma once
// One module of the shared module list, followed: a screen of one module holds a watch and
// hears only of its own module, not of every packet of every other module.
//
//   auto* watch = new ModuleWatch(ctx.modules, mid, this);
//   connect(watch, &ModuleWatch::changed, this, [this] { redraw(*watch->module()); });
//   connect(watch, &ModuleWatch::left, this, [this] { ... the module is gone ... });
#include "net/vm/ModuleListModel.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace halvo {

class ModuleWatch final : public QObject {
    Q_OBJECT
public:
    ModuleWatch(ModuleListModel* list, QString mid, QObject* parent = nullptr);

    const QString& mid() const { return m_mid; }
    // The module's view model in the list shown now, or null when it is not listed.
    const ModuleVM* module() const;
    // The last view model seen, kept after the module left the list.
    const std::optional<ModuleVM>& last() const { return m_last; }
    bool isListed() const { return module() != nullptr; }

Q_SIGNALS:
    // The module's view model was rebuilt, or the module (re)appeared in the list.
    void changed();
    // The module's protocol generation differs from the one seen before (changed() follows).
    void generationChanged(int from, int to);
    // The module is no longer in the list.
    void left();

private:
    void follow(const ModuleListDelta& delta);

    QPointer<ModuleListModel> m_list;
    QString m_mid;
    std::optional<ModuleVM> m_last;
    bool m_listed = false;
};

}  // namespace halvo
