/*
 * Announces each store change at once and also gathers changes into one batch, delivered by a
 * queued call.
 */
#include "store/StoreChanges.h"

#include <QMetaObject>

namespace halvo {

void StoreChanges::post(StoreChange change) {
    Q_EMIT recorded(change);
    if (!m_pending.contains(change)) m_pending.push_back(std::move(change));
    if (m_scheduled) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

bool StoreChanges::touches(const QList<StoreChange>& batch, const QString& mid) {
    for (const auto& c : batch) {
        if (c.kind == StoreChangeKind::clear || c.mid == mid) return true;
    }
    return false;
}

void StoreChanges::deliver() {
    // Flag and list are reset before the signal, so a change posted by a listener schedules a new
    // batch.
    m_scheduled = false;
    if (m_pending.isEmpty()) return;
    QList<StoreChange> batch;
    batch.swap(m_pending);
    Q_EMIT changed(batch);
}

}  // namespace halvo
