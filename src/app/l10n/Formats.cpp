/*
 * Turns dates, moments and durations into text through ICU. The date and time functions pass a
 * skeleton to formatMoment or formatDay, which look up the locale's pattern in bestPattern and
 * render it with formatWith. The English weekday form skips the lookup and uses a fixed pattern.
 * The locale is read anew from the default QLocale on each call, so a language change shows at the
 * next call; only patterns are kept between calls. Invalid dates give an empty text.
 */
#include "app/l10n/Formats.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>
#include <memory>
#include <vector>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace halvo::formats {

namespace {

icu::Locale appLocale() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(QLocale().bcp47Name().toStdString(), status);
    // A language tag that ICU cannot read falls back to English, so callers always get a usable
    // locale.
    return U_FAILURE(status) ? icu::Locale::getEnglish() : locale;
}

QString qFromIcu(const icu::UnicodeString& s) {
    // Both string types hold UTF-16, so the units are copied as they are; the explicit length is
    // needed because getBuffer() does not promise a terminating zero.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}
icu::UnicodeString icuFromQ(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

// The pattern of a skeleton in a locale; generators are costly, patterns are kept.
QString bestPattern(const icu::Locale& locale, const QString& skeleton) {
    static QHash<QString, QString> cache;
    // The locale is part of the key, as in "de|yMMMd", so patterns of one language are not served
    // to another after a switch.
    const QString key = QString::fromLatin1(locale.getName()) + u'|' + skeleton;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(locale, status));
    // On failure the skeleton itself serves as the pattern. It is not put in the cache, so the
    // next call tries ICU again.
    if (U_FAILURE(status) || !gen) return skeleton;
    const icu::UnicodeString pattern = gen->getBestPattern(icuFromQ(skeleton), status);
    if (U_FAILURE(status)) return skeleton;
    const QString out = qFromIcu(pattern);
    cache.insert(key, out);
    return out;
}

// Formats a moment with a pattern in a locale, in the given time zone.
QString formatWith(const icu::Locale& locale, const QString& pattern, qint64 msecsSinceEpoch, const QTimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat fmt(icuFromQ(pattern), locale, status);
    if (U_FAILURE(status)) return {};
    const QByteArray zoneId = zone.isValid() ? zone.id() : QTimeZone::systemTimeZoneId();
    // The formatter takes ownership of the zone object, so it must not be deleted here.
    fmt.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    fmt.format(UDate(msecsSinceEpoch), out);
    return qFromIcu(out);
}

QString formatMoment(const QString& skeleton, const QDateTime& when) {
    if (!when.isValid()) return {};
    const icu::Locale locale = appLocale();
    // The moment is shown in its own time zone, not converted to the system's.
    return formatWith(locale, bestPattern(locale, skeleton), when.toMSecsSinceEpoch(), when.timeZone());
}

// A calendar date as the app's language writes it: the date's noon in UTC, shown in UTC,
// so no zone moves it to another day.
QString formatDay(const QString& skeleton, const QDate& date) {
    if (!date.isValid()) return {};
    const icu::Locale locale = appLocale();
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    return formatWith(locale, bestPattern(locale, skeleton), noon.toMSecsSinceEpoch(), QTimeZone::utc());
}

}  // namespace

QString patternFor(const QString& skeleton) { return bestPattern(appLocale(), skeleton); }

QString hourMinute(const QDateTime& when) { return formatMoment(QStringLiteral("Hm"), when); }
QString monthDay(const QDate& date) { return formatDay(QStringLiteral("MMMd"), date); }
QString numericDate(const QDate& date) { return formatDay(QStringLiteral("yMd"), date); }
QString mediumDate(const QDate& date) { return formatDay(QStringLiteral("yMMMd"), date); }
QString longDate(const QDate& date) { return formatDay(QStringLiteral("yMMMMd"), date); }
QString monthDayTime(const QDateTime& when) { return formatMoment(QStringLiteral("MMMdjm"), when); }

QString englishWeekdayDayMonth(const QDate& date) {
    if (!date.isValid()) return {};
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    // A literal pattern rather than a skeleton: bestPattern could reorder the parts, and this text
    // must keep weekday, day, month.
    return formatWith(icu::Locale::getEnglish(), QStringLiteral("EEE d MMM"), noon.toMSecsSinceEpoch(),
                      QTimeZone::utc());
}

QString durationWords(std::chrono::seconds duration) {
    // The parts are computed from the absolute value and the sign is put in front at the end, so a
    // negative duration does not get a minus on every part.
    const int64_t total = std::llabs(duration.count());
    // For 3725 seconds: h = 1, m = 62 % 60 = 2, s = 5.
    const int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat fmt(appLocale(), UMEASFMT_WIDTH_WIDE, status);
    // Each ICU failure here ends in the clock form, which needs no ICU, so the caller still gets a
    // readable duration.
    if (U_FAILURE(status)) return durationClock(duration);
    std::vector<icu::Measure> parts;
    parts.reserve(3);
    // A Measure adopts its unit. When an earlier step has failed no Measure is built, so the unit
    // has to be deleted here or it would leak.
    auto add = [&](int64_t v, icu::MeasureUnit* unit) {
        if (U_SUCCESS(status)) parts.emplace_back(icu::Formattable(v), unit, status);
        else delete unit;
    };
    if (h) add(h, icu::MeasureUnit::createHour(status));
    if (m) add(m, icu::MeasureUnit::createMinute(status));
    // Seconds are added for a zero duration too, so the list passed to ICU is never empty: 0 gives
    // only seconds, 3600 only the hour.
    if (s || parts.empty()) add(s, icu::MeasureUnit::createSecond(status));
    if (U_FAILURE(status)) return durationClock(duration);
    icu::UnicodeString out;
    icu::FieldPosition pos;
    fmt.formatMeasures(parts.data(), int32_t(parts.size()), out, pos, status);
    if (U_FAILURE(status)) return durationClock(duration);
    return (duration.count() < 0 ? QStringLiteral("-") : QString()) + qFromIcu(out);
}

QString durationClock(std::chrono::seconds duration) {
    const int64_t total = std::llabs(duration.count());
    // Two digits are a minimum, not a limit: -3725 seconds give "-01:02:05" and 360000 give
    // "100:00:00".
    return QStringLiteral("%1%2:%3:%4")
        .arg(duration.count() < 0 ? QStringLiteral("-") : QString())
        .arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace halvo::formats
