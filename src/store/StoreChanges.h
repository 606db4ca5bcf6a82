#pragma once
// Typed change events of the local store. Every write records what it touched (store, key,
// module id, kind); the events of one event-loop turn reach listeners together as one
// batch, so a burst of packets costs one rebuild, and a listener can skip batches that do
// not name its module.
#include <QList>
#include <QObject>
#include <QString>

namespace halvo {

enum class StoreChangeKind { upsert, remove, clear };

struct StoreChange {
    QString store;  // "configs", "states", "datas", or a key-value box name
    QString key;    // the record key; empty for clear
    QString mid;    // the module id the record belongs to, when it has one
    StoreChangeKind kind = StoreChangeKind::upsert;

    bool operator==(const StoreChange& o) const {
        return kind == o.kind && store == o.store && key == o.key && mid == o.mid;
    }
};

class StoreChanges final : public QObject {
    Q_OBJECT
public:
    explicit StoreChanges(QObject* parent = nullptr) : QObject(parent) {}

    // Records a change; the batch is delivered on the next turn of the event loop.
    void post(StoreChange change);
    // True when any change of the batch concerns module mid (or clears a store).
    static bool touches(const QList<StoreChange>& batch, const QString& mid);

Q_SIGNALS:
    // The changes of one event-loop turn, in order, without exact repeats.
    void changed(const QList<StoreChange>& batch);
    // Each change at once, before the write that made it returns: for a cache of stored
    // values, which must never answer from a record that was just replaced.
    void recorded(const StoreChange& change);

private:
    void deliver();

    QList<StoreChange> m_pending;
    bool m_scheduled = false;
};

}  // namespace halvo
