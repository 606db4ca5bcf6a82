/*
 * Narrows each published list's delta to one module id, using a kept copy and a listed flag to
 * choose the signals.
 */
#include "net/vm/ModuleWatch.h"

namespace halvo {

ModuleWatch::ModuleWatch(ModuleListModel* list, QString mid, QObject* parent)
    : QObject(parent), m_list(list), m_mid(std::move(mid)) {
    if (!list) return;
    if (const ModuleVM* vm = list->find(m_mid)) {
        m_last = *vm;
        m_listed = true;
    }
    connect(list, &ModuleListModel::listChanged, this, &ModuleWatch::follow);
}

const ModuleVM* ModuleWatch::module() const { return m_list ? m_list->find(m_mid) : nullptr; }

void ModuleWatch::follow(const ModuleListDelta& delta) {
    const ModuleVM* vm = module();
    if (!vm) {
        // Later lists may lack the module too; the flag makes left() fire once per departure.
        if (m_listed) {
            m_listed = false;
            Q_EMIT left();
        }
        return;
    }
    // A module that came back counts as changed even when the list did not rebuild it.
    if (m_listed && !delta.changed.contains(m_mid)) return;
    m_listed = true;
    // On first sight there is no kept copy, so both sides match and generationChanged() stays
    // silent.
    const int before = m_last ? m_last->protocolGeneration : vm->protocolGeneration;
    m_last = *vm;
    if (before != vm->protocolGeneration) Q_EMIT generationChanged(before, vm->protocolGeneration);
    Q_EMIT changed();
}

}  // namespace halvo
