/*
 * Keeps two box entries per user, the preferences map and a pending flag, and decides when each is
 * written. A local change is compared with the stored value through the fingerprint of the synced
 * part, and only a difference there raises the flag and calls the hook. A backend answer is
 * applied only against the state its caller saw, and then lowers the flag.
 */
#include "store/HomeLocationsPrefsDao.h"

namespace halvo {

std::optional<QString> HomeLocationsPrefsDao::currentUserId() const {
    std::optional<QString> uid = m_currentUser ? m_currentUser() : std::nullopt;
    if (!uid || uid->isEmpty()) return std::nullopt;
    return uid;
}

HomeLocationsPrefs HomeLocationsPrefsDao::get() const {
    const auto uid = currentUserId();
    return uid ? getForUser(*uid) : HomeLocationsPrefs{};
}

HomeLocationsPrefs HomeLocationsPrefsDao::getForUser(const QString& uid) const {
    const std::optional<Json> v = m_box->get(prefsKey(uid));
    if (!v || !v->is_object()) return HomeLocationsPrefs{};
    return HomeLocationsPrefs::fromMap(*v);
}

bool HomeLocationsPrefsDao::hasPendingSync(const QString& uid) const {
    const std::optional<Json> v = m_box->get(pendingKey(uid));
    // An absent or non-boolean value counts as not pending.
    return v && v->is_boolean() && v->get<bool>();
}

QString HomeLocationsPrefsDao::syncedFingerprint(const HomeLocationsPrefs& prefs) {
    return dumpJsonQ(prefs.normalized().toSyncedMap());
}

bool HomeLocationsPrefsDao::concerns(const QList<StoreChange>& batch) const {
    const std::optional<QString> uid = currentUserId();
    const QString box = m_box->name();
    for (const StoreChange& c : batch) {
        if (c.store != box) continue;
        // A clear of the box counts even with nobody signed in; a write of the pending flag alone
        // does not count.
        if (c.kind == StoreChangeKind::clear || (uid && c.key == prefsKey(*uid))) return true;
    }
    return false;
}

void HomeLocationsPrefsDao::set(const HomeLocationsPrefs& prefs) {
    const auto uid = currentUserId();
    if (!uid) return;
    // Read before the put below, or both fingerprints would come from the new value and no change
    // would be seen.
    const HomeLocationsPrefs previous = getForUser(*uid);
    const HomeLocationsPrefs next = prefs.normalized();
    m_box->put(prefsKey(*uid), next.toMap());
    if (syncedFingerprint(previous) != syncedFingerprint(next)) {
        // Set before the hook runs, so a hook that asks hasPendingSync finds the flag up.
        m_box->put(pendingKey(*uid), true);
        if (m_changeHook) m_changeHook(false);
    }
}

void HomeLocationsPrefsDao::removeDeviceLocally(const QString& mid) { set(get().withoutModuleInManualOrders(mid)); }

std::optional<bool> HomeLocationsPrefsDao::applySyncedSettingsIfUnchanged(const QString& uid, const Json& syncedMap,
                                                                          const QString& expectedFingerprint,
                                                                          bool expectedPending) {
    const HomeLocationsPrefs stored = getForUser(uid);
    // If the caller saw fingerprint A and a local edit has since stored B, the answer is dropped
    // and the flag stays up for that edit.
    if (syncedFingerprint(stored) != expectedFingerprint || hasPendingSync(uid) != expectedPending) return std::nullopt;
    const HomeLocationsPrefs next = stored.withSyncedMap(syncedMap);
    const Json before = stored.toMap();
    Json after = next.toMap();
    const bool changed = dumpJson(before) != dumpJson(after);
    // An answer that changes nothing writes nothing: screens following the record stay.
    if (changed) m_box->put(prefsKey(uid), std::move(after));
    // Comes after the preferences are stored, so an exception from that put leaves the flag as it
    // was.
    m_box->put(pendingKey(uid), false);
    return changed;
}

}  // namespace halvo
