#include "app/lock/AppLockService.h"

namespace halvo {

AppLockService::AppLockService(ISecretStore& secrets, Clock& clock, QObject* parent)
    : QObject(parent), m_secrets(secrets), m_clock(clock) {}

void AppLockService::reload() {
    const auto hash = m_secrets.read(QStringLiteral("appLock.pinHash"));
    if (hash) (void)m_secrets.read(QStringLiteral("appLock.pinSalt"));
    // A PIN stored by another platform's build does not enable the lock here.
    m_enabled = false;
    m_locked = false;
    Q_EMIT changed();
}

void AppLockService::markBackgrounded() { m_backgroundedAt = m_clock.now(); }

bool AppLockService::handleResumed() {
    const auto since = m_backgroundedAt;
    m_backgroundedAt.reset();
    if (!m_enabled || !since) return false;
    if (m_clock.now() - *since < kLockAfter) return false;
    return false;  // the lock step has nothing to show on this platform
}

}  // namespace halvo
