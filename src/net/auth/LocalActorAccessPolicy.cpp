/*
 * Decides from four in-memory collections whether a module's assertion may be used and whether a
 * new one may be fetched now. Account membership, denials, failure counts and retry times share
 * the normalised id as key, so lookups must normalise first. A full account list makes the policy
 * known; until then it permits nothing, even after single additions. Fetch results feed back
 * through the mark methods, which set or lift denials and waits.
 */
#include "net/auth/LocalActorAccessPolicy.h"

#include <algorithm>

namespace halvo {

namespace {
const QString kPrefix = QStringLiteral("velto-");
constexpr std::chrono::seconds kFirstDelay{60};
constexpr std::chrono::seconds kMaxDelay{1800};

// Text form of a notice field: text as it is, a number by its JSON text, else empty.
QString fieldText(const Json& params, std::string_view key) {
    return json::scalarText(json::find(params, key)).value_or(QString());
}
}  // namespace

QString normalizeAccountModuleId(const QString& id) {
    QString s = id.trimmed();
    if (s.startsWith(kPrefix, Qt::CaseInsensitive)) s.remove(0, kPrefix.size());
    return s.toUpper();
}

std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& params) {
    if (!params.is_object()) return std::nullopt;
    const QString action = fieldText(params, "action").trimmed().toLower();
    // A numeric id is accepted through its text form. An id that is only the prefix normalises to
    // nothing and is rejected below.
    const QString mid = normalizeAccountModuleId(fieldText(params, "mid"));
    if (action != QLatin1String("added") && action != QLatin1String("removed")) return std::nullopt;
    if (mid.isEmpty()) return std::nullopt;
    return AccountDeviceListChange{action, mid};
}

LocalActorAccessPolicy::LocalActorAccessPolicy(Clock* clock) : m_clock(clock) {}

Clock& LocalActorAccessPolicy::clock() const { return m_clock ? *m_clock : Clock::defaultClock(); }

bool LocalActorAccessPolicy::canUseActorAssertion(const QString& mid) const {
    const QString id = normalizeAccountModuleId(mid);
    return m_known && m_account.contains(id) && !m_denied.contains(id);
}

bool LocalActorAccessPolicy::canRequestActorAssertion(const QString& mid) const {
    if (!canUseActorAssertion(mid)) return false;
    // No entry means no wait is pending; an entry whose time has come no longer blocks, though it
    // stays until success, denial or a list change removes it.
    auto it = m_retryAt.find(normalizeAccountModuleId(mid));
    return it == m_retryAt.end() || *it <= clock().now();
}

QSet<QString> LocalActorAccessPolicy::replaceAccountModules(const QStringList& moduleIds) {
    QSet<QString> next;
    for (const QString& raw : moduleIds) {
        const QString id = normalizeAccountModuleId(raw);
        if (!id.isEmpty()) next.insert(id);
    }
    // The departed ids must be gathered before m_account is overwritten.
    QSet<QString> removed;
    for (const QString& id : std::as_const(m_account))
        if (!next.contains(id)) removed.insert(id);
    m_account = next;
    // Denials and waits of modules still listed survive a refresh of the list; those of departed
    // modules go, so a module that returns later starts fresh. An empty list drops them all but
    // still counts as known.
    m_denied.intersect(m_account);
    m_failures.removeIf([&](QHash<QString, int>::iterator it) { return !m_account.contains(it.key()); });
    m_retryAt.removeIf([&](QHash<QString, Micros>::iterator it) { return !m_account.contains(it.key()); });
    m_known = true;
    return removed;
}

void LocalActorAccessPolicy::applyDeviceListChange(const AccountDeviceListChange& change) {
    const QString id = normalizeAccountModuleId(change.mid);
    if (id.isEmpty()) return;
    if (change.action == QLatin1String("added")) m_account.insert(id);
    else if (change.action == QLatin1String("removed")) m_account.remove(id);
    else return;
    // Either change lifts a denial and ends the wait, so a module added again can be tried at
    // once.
    m_denied.remove(id);
    forgetFailures(id);
}

void LocalActorAccessPolicy::markPermissionDenied(const QString& mid) {
    const QString id = normalizeAccountModuleId(mid);
    if (id.isEmpty()) return;
    // The id need not be in the account. Waits are dropped because the denial alone now blocks the
    // module.
    m_denied.insert(id);
    forgetFailures(id);
}

std::chrono::seconds LocalActorAccessPolicy::markTransientFailure(const QString& mid) {
    const QString id = normalizeAccountModuleId(mid);
    if (id.isEmpty() || !m_account.contains(id) || m_denied.contains(id)) return std::chrono::seconds{0};
    const int n = m_failures.value(id, 0);
    // Doubling stops well before it could overflow: 60 s << 5 already passes the cap.
    const auto delay = std::min(kMaxDelay, kFirstDelay * (int64_t{1} << std::min(n, 5)));
    // The waits run 60, 120, 240, 480 and 960 s, then 1800 s, as the sixth step's 1920 s is
    // capped. The count grows until forgetFailures resets it.
    m_failures.insert(id, n + 1);
    m_retryAt.insert(id, clock().now() + delay);
    return delay;
}

void LocalActorAccessPolicy::markRefreshSucceeded(const QString& mid) { forgetFailures(normalizeAccountModuleId(mid)); }

void LocalActorAccessPolicy::clear() {
    m_account.clear();
    m_denied.clear();
    m_failures.clear();
    m_retryAt.clear();
    m_known = false;
}

void LocalActorAccessPolicy::forgetFailures(const QString& id) {
    m_failures.remove(id);
    m_retryAt.remove(id);
}

}  // namespace halvo
