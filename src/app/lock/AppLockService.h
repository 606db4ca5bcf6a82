#pragma once
// The app lock. On this platform it is always disabled: no lock screen is ever shown and
// its gate passes pages through; the service still follows the lifecycle so the time spent
// in the background is known.
#include "core/time/Clock.h"
#include "store/ISecretStore.h"

#include <QObject>
#include <optional>

namespace halvo {

class AppLockService final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kLockAfter{300};

    AppLockService(ISecretStore& secrets, Clock& clock, QObject* parent = nullptr);

    // Reads the stored PIN keys (their values are not used here) and settles the flags.
    void reload();
    bool enabled() const { return m_enabled; }
    bool locked() const { return m_locked; }
    std::optional<Micros> backgroundedAt() const { return m_backgroundedAt; }

    void markBackgrounded();
    // True when the lock step ran (never on this platform).
    bool handleResumed();

Q_SIGNALS:
    void changed();

private:
    ISecretStore& m_secrets;
    Clock& m_clock;
    bool m_enabled = false;
    bool m_locked = false;
    std::optional<Micros> m_backgroundedAt;
};

}  // namespace halvo
