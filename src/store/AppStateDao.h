#pragma once
// Reads the app state record from the default key-value box. The client has no operation
// that writes it.
#include "core/prefs/AppState.h"
#include "store/IKeyValueBox.h"
#include "store/ObservedBox.h"

#include <memory>

namespace halvo {

class AppStateDao {
public:
    explicit AppStateDao(std::shared_ptr<IKeyValueBox> box) : m_box(std::move(box)) {}

    // Every default when the key is absent; throws AppError when it holds another type.
    AppState get() const {
        const std::optional<Json> v = m_box->get(QStringLiteral("app_state"));
        return AppState::fromMap(v && !v->is_null() ? *v : Json::object());
    }
    // True when a batch of the store's typed changes wrote the app state (or cleared its box).
    bool concerns(const QList<StoreChange>& batch) const {
        return ObservedBox::touches(batch, m_box->name(), QStringLiteral("app_state"));
    }

private:
    std::shared_ptr<IKeyValueBox> m_box;
};

}  // namespace halvo
