/*
 * Makes the keys and display texts of support screens. A HeldIdempotencyKey builds its key through
 * supportIdempotencyKey and hands out the same one on retries until succeeded() is called or the
 * scope changes. Labels are translated at each call, so they follow the language active at that
 * moment.
 */
#include "core/support/SupportKeys.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace halvo {

namespace {

QByteArray secureRandomBytes(int n) {
    QByteArray out(n, '\0');
    // The system generator draws from the operating system's secure source.
    for (int i = 0; i < n; ++i) out[i] = char(QRandomGenerator::system()->generate() & 0xFF);
    return out;
}

// n / unit to one decimal, an exact half rounded up, in integers (printf rounds to even).
QString tenths(int64_t n, int64_t unit) {
    // Adding half a unit before the division rounds halves up: 1280 bytes give (12800 + 512) /
    // 1024 = 13, shown as 1.3 KB.
    const int64_t t = (n * 10 + unit / 2) / unit;
    return QString::number(t / 10) + u'.' + QString::number(t % 10);
}

}  // namespace

QString supportIdempotencyKey(const QString& operation, const Clock& clock,
                              const std::function<QByteArray(int)>& randomBytes) {
    const QByteArray random = randomBytes ? randomBytes(12) : secureRandomBytes(12);
    // A source that returns more than 12 bytes is cut to 12; one that returns fewer gives a
    // shorter key.
    return QStringLiteral("halvox-") + operation + u'-' + QString::number(ts::toEpochMicros(clock.now())) + u'-' +
           QString::fromLatin1(random.left(12).toHex());
}

QString supportFormatBytes(int64_t n) {
    // Counts below 1024, negative ones included, are shown as plain bytes, so tenths() never gets
    // a negative number.
    if (n < 1024) return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576) return tenths(n, 1024) + QStringLiteral(" KB");
    // Above ~9e17 bytes n × 10 would overflow: drop the tenths' precision there.
    if (n > std::numeric_limits<int64_t>::max() / 10) return QString::number(n / 1048576) + QStringLiteral(".0 MB");
    return tenths(n, 1048576) + QStringLiteral(" MB");
}

QString supportStatusLabel(const QString& status) {
    if (status == QLatin1String("new")) return QCoreApplication::translate("Support", "Received");
    if (status == QLatin1String("open")) return QCoreApplication::translate("Support", "In progress");
    if (status == QLatin1String("waiting_for_customer"))
        return QCoreApplication::translate("Support", "Waiting for you");
    if (status == QLatin1String("resolved")) return QCoreApplication::translate("Support", "Resolved");
    if (status == QLatin1String("closed")) return QCoreApplication::translate("Support", "Closed");
    QString raw = status;
    // replace edits the string in place, hence the copy; "on_hold" becomes "on hold".
    return raw.replace(u'_', u' ');
}

QString localizedSupportCategoryName(const SupportCategory& c) {
    if (c.key == QLatin1String("account")) return QCoreApplication::translate("Support", "Account and access");
    if (c.key == QLatin1String("app")) return QCoreApplication::translate("Support", "App or website");
    if (c.key == QLatin1String("connectivity")) return QCoreApplication::translate("Support", "Connectivity");
    if (c.key == QLatin1String("device")) return QCoreApplication::translate("Support", "Device problem");
    if (c.key == QLatin1String("general")) return QCoreApplication::translate("Support", "General help");
    return c.name;
}

QString HeldIdempotencyKey::take(const QString& operation, const QString& scope, const Clock& clock) {
    // The operation is not compared: with a held key and an equal scope, the old key comes back
    // even for another operation. Separate operations therefore need separate holders, or
    // succeeded() in between.
    if (!m_key || m_scope != scope) {
        m_key = supportIdempotencyKey(operation, clock);
        m_scope = scope;
    }
    return *m_key;
}

}  // namespace halvo
