/*
 * Moves the application between foreground and background and wakes its services on return. Both
 * directions set the flag and tell WsHub before emitting foregroundChanged, so slots see the new
 * state. resumed() then awaits the hub, hands the update policy's task to runGuarded without
 * awaiting it, and awaits the added steps one by one. An exception from the hub or a step is
 * logged and the rest still runs.
 */
#include "app/modes/AppLifecycle.h"

#include "app/lock/AppLockService.h"
#include "app/update/AppUpdatePolicyService.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/Uncaught.h"
#include "net/hub/WsHub.h"

namespace halvo {

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle* self = new AppLifecycle;
    return *self;
}

void AppLifecycle::addResumeStep(QString name, ResumeStep step) { m_steps.append({std::move(name), std::move(step)}); }

void AppLifecycle::backgrounded() {
    LogA::i(QStringLiteral("[APP] in background"));
    m_foreground = false;
    WsHub::setAppForeground(false);
    if (auto* lock = ServiceRegistry::find<AppLockService>()) lock->markBackgrounded();
    Q_EMIT foregroundChanged(false);
}

QCoro::Task<> AppLifecycle::resumed() {
    LogA::i(QStringLiteral("[APP] in foreground"));
    m_foreground = true;
    WsHub::setAppForeground(true);
    Q_EMIT foregroundChanged(true);
    if (auto* lock = ServiceRegistry::find<AppLockService>()) lock->handleResumed();
    if (WsHub* hub = WsHub::I()) {
        try {
            co_await hub->handleAppResumed();
        } catch (...) {
            LogA::e(QStringLiteral("Failed to resume websocket connections: ") + errorText(std::current_exception()));
        }
    }
    // Later steps do not wait for each other.
    if (auto* policy = ServiceRegistry::find<AppUpdatePolicyService>()) runGuarded(policy->handleResumed());
    // Awaiting a step lets other code run, which may add or clear steps. Walking a copy keeps the
    // iterators and the running step's callable valid.
    const auto steps = m_steps;
    for (const auto& [name, step] : steps) {
        try {
            co_await step();
        } catch (...) {
            LogA::e(QStringLiteral("Failed to resume ") + name + QStringLiteral(": ") +
                    errorText(std::current_exception()));
        }
    }
}

void AppLifecycle::resetForTests() {
    m_steps.clear();
    m_foreground = true;
}

}  // namespace halvo
