/*
 * Converts between ISO-8601 text and microsecond instants. Parsing matches one regular expression,
 * checks the fields and joins them into wall-clock microseconds, from which the zone offset is
 * then taken off. Formatting splits epoch microseconds into days and a remainder and prints the
 * fields. Qt is asked only for local time in whole seconds, so the microseconds never pass through
 * QDateTime.
 */
#include "core/time/Timestamp.h"

#include "core/time/IntegerTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace halvo::ts {

namespace {

using namespace std::chrono;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    // Division truncates toward zero; the 399 makes it round down, so y = -1 gives era -1 and yoe
    // 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t y;
    unsigned m, d;
};
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing. On an era's last day, doe 146096, this is (146096 -
    // 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {y + (m <= 2), m, d};
}

QString formatFields(int64_t epochUs, bool utcSuffix) {
    const int64_t days = floorDiv(epochUs, 86400LL * 1000000);
    // Needs days rounded down: -1 us is day -1 with rest 86399999999, never a negative time of
    // day.
    const int64_t rest = epochUs - days * 86400LL * 1000000;
    const Civil c = civilFromDays(days);
    const int64_t secs = rest / 1000000;
    const int64_t us = rest % 1000000;
    QString out = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                      .arg(c.y, 4, 10, QLatin1Char('0'))
                      .arg(c.m, 2, 10, QLatin1Char('0'))
                      .arg(c.d, 2, 10, QLatin1Char('0'))
                      .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                      .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
                      .arg(secs % 60, 2, 10, QLatin1Char('0'))
                      .arg(us / 1000, 3, 10, QLatin1Char('0'));
    if (us % 1000 != 0) out += QStringLiteral("%1").arg(us % 1000, 3, 10, QLatin1Char('0'));
    if (utcSuffix) out += u'Z';
    return out;
}

}  // namespace

std::optional<Micros> parseIso8601(const QString& text) {
    // The year gives back digits that month and day need, so "20240102" reads as 2024, 01, 02. \z,
    // unlike $, refuses a trailing newline.
    static const QRegularExpression re(
        QStringLiteral("^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
                       "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
                       "\\s?(Z|z|[+-]\\d\\d(?::?\\d\\d)?)?)?\\z"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int64_t y = m.captured(1).toLongLong();
    const int mo = m.captured(2).toInt();
    const int d = m.captured(3).toInt();
    const int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int s = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Cut, then padded to six digits, so "5" means 500000 us.
    QString frac = m.captured(7).left(6);
    while (frac.size() < 6) frac += u'0';
    const int64_t us = frac.toLongLong();
    // Hour 24 passes and carries into the next day in the sum below.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 24 || mi > 59 || s > 59) return std::nullopt;

    const int64_t wallUs =
        (daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s) *
            1000000 +
        us;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        // Local wall time: let Qt find the offset for that instant, carry the microseconds.
        const int64_t wallSecs = floorDiv(wallUs, 1000000);
        // UTC only splits the seconds into date and time here; the next line reads those same
        // fields as local time.
        const QDateTime asUtc = QDateTime::fromSecsSinceEpoch(wallSecs, QTimeZone::utc());
        const QDateTime local(asUtc.date(), asUtc.time(), Qt::LocalTime);
        if (!local.isValid()) return std::nullopt;
        return fromEpochMicros(local.toSecsSinceEpoch() * 1000000 + (wallUs - wallSecs * 1000000));
    }
    int64_t offsetSecs = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        // "+03:30" gives 12600 s, which is subtracted below: 12:00+03:30 is 08:30Z.
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        QString digits = zone.mid(1);
        digits.remove(u':');
        const int oh = digits.left(2).toInt();
        const int om = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        offsetSecs = sign * (oh * 3600 + om * 60);
    }
    return fromEpochMicros(wallUs - offsetSecs * 1000000);
}

QString formatIso8601Utc(Micros t) { return formatFields(toEpochMicros(t), true); }

QString formatIso8601Local(Micros t) {
    const int64_t us = toEpochMicros(t);
    const int64_t secs = floorDiv(us, 1000000);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
    const int64_t offset = local.offsetFromUtc();
    // Shifting the instant by the offset makes the UTC field arithmetic print local fields.
    return formatFields(us + offset * 1000000, false);
}

}  // namespace halvo::ts
