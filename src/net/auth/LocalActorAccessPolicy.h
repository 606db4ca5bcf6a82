#pragma once
// Which modules may use or fetch a cloud-signed local actor assertion. Pure bookkeeping
// in memory: it sends and stores nothing. One instance belongs to the connection hub.
#include "core/json/Json.h"
#include "core/time/Clock.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace halvo {

// Module id as the account list and the assertion keys compare it: trimmed, a leading
// "velto-" in any letter case removed, upper-cased. Other places compare ids by other
// rules on purpose; use this one only for the account/assertion bookkeeping.
QString normalizeAccountModuleId(const QString& id);

// One change of the account's module list from a "DeviceListChanged" notice.
struct AccountDeviceListChange {
    QString action;  // "added" or "removed"
    QString mid;     // normalised, never empty
    bool operator==(const AccountDeviceListChange&) const = default;
};

std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& params);

class LocalActorAccessPolicy {
public:
    explicit LocalActorAccessPolicy(Clock* clock = nullptr);

    bool canUseActorAssertion(const QString& mid) const;
    bool canRequestActorAssertion(const QString& mid) const;

    // Returns the normalised ids that left the account set.
    QSet<QString> replaceAccountModules(const QStringList& moduleIds);
    void applyDeviceListChange(const AccountDeviceListChange& change);

    void markPermissionDenied(const QString& mid);
    // The wait before the next fetch; zero when nothing was recorded.
    std::chrono::seconds markTransientFailure(const QString& mid);
    void markRefreshSucceeded(const QString& mid);

    void clear();

    const QSet<QString>& accountModuleIds() const { return m_account; }
    bool accountListKnown() const { return m_known; }

private:
    Clock& clock() const;
    void forgetFailures(const QString& id);

    Clock* m_clock;
    QSet<QString> m_account;
    bool m_known = false;
    QSet<QString> m_denied;
    QHash<QString, int> m_failures;
    QHash<QString, Micros> m_retryAt;
};

}  // namespace halvo
