#pragma once
// The dashboard preferences of this computer in the default key-value box.
#include "core/prefs/DashboardPrefs.h"
#include "store/IKeyValueBox.h"

#include <memory>

namespace halvo {

class DashboardPrefsDao {
public:
    explicit DashboardPrefsDao(std::shared_ptr<IKeyValueBox> box) : m_box(std::move(box)) {}

    // The default value when the key is absent or holds anything but a map.
    DashboardPrefs get() const {
        const std::optional<Json> v = m_box->get(key());
        if (!v || !v->is_object()) return DashboardPrefs{};
        return DashboardPrefs::fromMap(*v);
    }
    void set(const DashboardPrefs& prefs) { m_box->put(key(), prefs.toMap()); }
    void removeDevice(const QString& mid) { set(get().withoutModule(mid)); }

    static QString key() { return QStringLiteral("dashboard_prefs"); }

private:
    std::shared_ptr<IKeyValueBox> m_box;
};

}  // namespace halvo
