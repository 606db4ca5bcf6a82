#pragma once
// A key-value box that tells the store's typed change events what each write touched
// (store = the box's name, key = the entry), so a view of one preference record follows
// that record's changes whoever wrote them.
#include "store/IKeyValueBox.h"
#include "store/StoreChanges.h"

#include <QPointer>
#include <memory>

namespace halvo {

class ObservedBox final : public IKeyValueBox {
public:
    ObservedBox(std::shared_ptr<IKeyValueBox> inner, StoreChanges* changes)
        : m_inner(std::move(inner)), m_changes(changes) {}

    QString name() const override { return m_inner->name(); }
    std::optional<Json> get(const QString& key) const override { return m_inner->get(key); }
    void put(const QString& key, Json value) override {
        m_inner->put(key, std::move(value));
        post({name(), key, {}, StoreChangeKind::upsert});
    }
    void remove(const QString& key) override {
        m_inner->remove(key);
        post({name(), key, {}, StoreChangeKind::remove});
    }
    void clear() override {
        m_inner->clear();
        post({name(), {}, {}, StoreChangeKind::clear});
    }
    QStringList keys() const override { return m_inner->keys(); }

    // True when a change of the batch is the box's entry key, or clears the box.
    static bool touches(const QList<StoreChange>& batch, const QString& box, const QString& key) {
        for (const StoreChange& c : batch)
            if (c.store == box && (c.key == key || c.kind == StoreChangeKind::clear)) return true;
        return false;
    }

private:
    void post(StoreChange change) {
        if (m_changes) m_changes->post(std::move(change));
    }

    std::shared_ptr<IKeyValueBox> m_inner;
    QPointer<StoreChanges> m_changes;
};

}  // namespace halvo
