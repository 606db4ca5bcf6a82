#pragma once
// When the automatic collection sync may fetch a module's configuration or collection
// again. One record per module and method: a failing fetch waits 2, 5, 10, 20, then 30 s;
// a module that says a feature is not enabled is not asked again until the revisions it
// reports (or its capability bits) change. Kept in memory only, for the whole process.
#include "core/json/Json.h"
#include "core/time/Clock.h"

#include <QHash>
#include <QString>
#include <chrono>
#include <optional>

namespace halvo {

// What the capability bits say about a collection. `required` collections exist on every
// module; the others are the answer for an optional one.
enum class CollectionCapability { required, enabled, disabled, unknown };
QString toString(CollectionCapability c);  // "CollectionCapability.enabled"

// "<revision>:<configVersion>:<configFlags>", each absent part written "unknown".
QString collectionSyncRevision(std::optional<int64_t> revision, std::optional<int64_t> configVersion = std::nullopt,
                               std::optional<int64_t> configFlags = std::nullopt);

// "<mid>:<method>", "unknown" for a request without a method.
QString automaticSyncKey(const QString& mid, const Json& request);

// A 403 whose "msg" (else "message") says "not enabled" or "disabled", any case.
bool isFeatureDisabledRpcError(const std::optional<Json>& error);

class AutomaticSyncBackoff {
public:
    static constexpr std::chrono::seconds kDelays[] = {std::chrono::seconds(2), std::chrono::seconds(5),
                                                       std::chrono::seconds(10), std::chrono::seconds(20),
                                                       std::chrono::seconds(30)};

    explicit AutomaticSyncBackoff(Clock* clock = nullptr) : m_clock(clock) {}

    // True when a fetch may start now; the key is then in flight until fail() or succeed().
    // A fetch of another revision asked for while one is in flight is refused but
    // remembered (the newest one): takeNewer() hands it to the fetch in flight.
    bool tryStart(const QString& key, const QString& syncRevision);
    // After the key's fetch of `fetched` ended: the newest other revision asked for while
    // it was in flight, once; nullopt when none was (and while a fetch is in flight).
    std::optional<QString> takeNewer(const QString& key, const QString& fetched);
    // The wait before the next fetch of this revision (zero when none applies).
    std::chrono::seconds fail(const QString& key, const QString& syncRevision, bool untilRevisionChanges = false);
    // Forgets the key's failures after a successful fetch.
    void succeed(const QString& key);

    struct Attempt {
        QString revision;
        bool inFlight = false;
        bool disabled = false;
        int failures = 0;
        std::optional<Micros> nextAllowed;
    };
    std::optional<Attempt> attempt(const QString& key) const;

private:
    Micros now() const;

    Clock* m_clock;
    QHash<QString, Attempt> m_attempts;
    QHash<QString, QString> m_newer;
};

}  // namespace halvo
