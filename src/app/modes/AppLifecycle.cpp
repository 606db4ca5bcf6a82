#include "app/modes/AppLifecycle.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"

namespace halvo {

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle* self = new AppLifecycle;
    return *self;
}

void AppLifecycle::addResumeStep(QString name, ResumeStep step) { m_steps.append({std::move(name), std::move(step)}); }

void AppLifecycle::backgrounded() {
    LogA::i(QStringLiteral("[APP] in background"));
    m_foreground = false;
    Q_EMIT foregroundChanged(false);
}

QCoro::Task<> AppLifecycle::resumed() {
    LogA::i(QStringLiteral("[APP] in foreground"));
    m_foreground = true;
    Q_EMIT foregroundChanged(true);
    const auto steps = m_steps;
    for (const auto& [name, step] : steps) {
        try {
            co_await step();
        } catch (...) {
            LogA::e(QStringLiteral("Failed to resume ") + name + QStringLiteral(": ") + errorText(std::current_exception()));
        }
    }
}

void AppLifecycle::resetForTests() {
    m_steps.clear();
    m_foreground = true;
}

}  // namespace halvo
