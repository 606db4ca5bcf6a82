#pragma once
// Each user's home-location preferences in the default key-value box, with the flag that
// tells the sync service a local change of the synced part still awaits the backend.
#include "core/prefs/HomeLocationsPrefs.h"
#include "store/IKeyValueBox.h"
#include "store/StoreChanges.h"

#include <functional>
#include <memory>
#include <optional>

namespace halvo {

class HomeLocationsPrefsDao {
public:
    using UserIdProvider = std::function<std::optional<QString>()>;
    using ChangeHook = std::function<void(bool immediate)>;

    HomeLocationsPrefsDao(std::shared_ptr<IKeyValueBox> box, UserIdProvider currentUser)
        : m_box(std::move(box)), m_currentUser(std::move(currentUser)) {}

    // The provider's id; an empty one counts as nobody.
    std::optional<QString> currentUserId() const;
    // The current user's preferences; the default value when nobody is signed in.
    HomeLocationsPrefs get() const;
    // The default value when the key is absent or holds anything but a map.
    HomeLocationsPrefs getForUser(const QString& uid) const;
    bool hasPendingSync(const QString& uid) const;
    // Compact JSON of the normalized synced part: equal exactly when version, locations
    // and assignments (in order) are equal.
    static QString syncedFingerprint(const HomeLocationsPrefs& prefs);

    // Stores the normalized preferences of the current user (nothing without one). A
    // change of the synced part marks it pending and calls the change hook.
    void set(const HomeLocationsPrefs& prefs);
    // A module forgotten on this computer: out of its manual orders; the account's
    // assignment of the module to locations is synced to every computer and stays.
    void removeDeviceLocally(const QString& mid);
    // Applies the backend's synced part unless the stored synced part or the pending flag
    // moved away from what the caller saw: nullopt when skipped, else whether the stored
    // preferences changed. Clears the pending flag whenever it applies.
    std::optional<bool> applySyncedSettingsIfUnchanged(const QString& uid, const Json& syncedMap,
                                                       const QString& expectedFingerprint, bool expectedPending);

    void setChangeHook(ChangeHook hook) { m_changeHook = std::move(hook); }

    // True when a batch of typed store changes wrote the current user's preferences (or
    // cleared their box).
    bool concerns(const QList<StoreChange>& batch) const;

    static QString prefsKey(const QString& uid) { return QStringLiteral("home_locations_prefs_v2.") + uid; }
    static QString pendingKey(const QString& uid) { return QStringLiteral("home_locations_sync_pending_v1.") + uid; }

private:
    std::shared_ptr<IKeyValueBox> m_box;
    UserIdProvider m_currentUser;
    ChangeHook m_changeHook;
};

}  // namespace halvo
