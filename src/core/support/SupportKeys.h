#pragma once
// Small helpers every support screen shares: the idempotency key of a support command,
// byte sizes, ticket status labels and category names.
#include "core/support/SupportRecords.h"
#include "core/time/Clock.h"

#include <QByteArray>
#include <functional>

namespace halvo {

// "halvox-" + operation + "-" + microseconds since 1970 + "-" + 24 lower-case hex digits of
// 12 bytes from a secure random source. randomBytes (tests) replaces that source.
QString supportIdempotencyKey(const QString& operation, const Clock& clock = Clock::defaultClock(),
                              const std::function<QByteArray(int)>& randomBytes = {});

// "1023 B", "1.5 KB", "1.0 MB": one decimal, halves rounded up, always a full stop.
QString supportFormatBytes(int64_t bytes);

// The label of a ticket status in the current language; an unknown status as sent, with
// "_" shown as spaces.
QString supportStatusLabel(const QString& status);

// The name of a category in the current language; unknown keys show the backend's name.
QString localizedSupportCategoryName(const SupportCategory& category);

// A key held across retries of one logical operation: made on first use, dropped after
// success. A key for another scope (a snapshot request id) replaces the held one.
class HeldIdempotencyKey {
public:
    QString take(const QString& operation, const QString& scope = {}, const Clock& clock = Clock::defaultClock());
    void succeeded() {
        m_key.reset();
        m_scope.clear();
    }
    const std::optional<QString>& key() const { return m_key; }

private:
    std::optional<QString> m_key;
    QString m_scope;
};

}  // namespace halvo
