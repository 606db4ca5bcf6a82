#pragma once
// Text forms of record fields for logs and debug strings: an absent value prints as "null",
// a real always shows its point ("25.0", "25.5").
#include <QLocale>
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

namespace halvo::text {

inline QString real(double v) {
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    bool plain = true;
    for (QChar c : s)
        if (!(c.isDigit() || c == u'-')) plain = false;
    if (plain) s += QLatin1String(".0");
    return s;
}

// The 1-based number shown for a 0-based id; the largest id does not overflow.
inline QString plusOne(int64_t id) {
    if (id == std::numeric_limits<int64_t>::max()) return QStringLiteral("9223372036854775808");
    return QString::number(id + 1);
}

inline QString of(const std::optional<int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
inline QString of(const std::optional<double>& v) { return v ? real(*v) : QStringLiteral("null"); }
inline QString of(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
inline QString of(const std::optional<bool>& v) {
    return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

}  // namespace halvo::text
