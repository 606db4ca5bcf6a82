/*
 * Words the age of a moment in the user's language, such as "5 minutes ago", and tells whether a
 * count takes the language's "one" plural form. Both go through ICU objects that are made on first
 * use and kept per thread. Where ICU cannot serve the locale, the age becomes a plain date and the
 * plural test a comparison with 1.
 */
#include "ui/home/RelativeTime.h"

#include <QDateTime>
#include <QLocale>
#include <memory>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace halvo {

namespace {

icu::Locale activeLocale() { return icu::Locale(QLocale().bcp47Name().toUtf8().constData()); }

// A formatter costs a walk through the locale's data; the home's blocks ask for one on every
// age they show, so each thread keeps the last language's formatter until the language changes.
template <typename T>
struct PerLanguage {
    QString language;
    std::unique_ptr<T> value;
};

// The cache owns the result, so use it before the language changes on this thread. Null when ICU
// has no formatter; a failure is not cached, so the next call tries again.
const icu::RelativeDateTimeFormatter* relativeFormatter() {
    thread_local PerLanguage<icu::RelativeDateTimeFormatter> cached;
    const QString language = QLocale().bcp47Name();
    if (cached.value && cached.language == language) return cached.value.get();
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::RelativeDateTimeFormatter>(activeLocale(), status);
    cached.language = language;
    cached.value = U_SUCCESS(status) ? std::move(made) : nullptr;
    return cached.value.get();
}

const icu::PluralRules* pluralRules() {
    thread_local PerLanguage<icu::PluralRules> cached;
    const QString language = QLocale().bcp47Name();
    if (cached.value && cached.language == language) return cached.value.get();
    UErrorCode status = U_ZERO_ERROR;
    // forLocale hands over ownership, so the pointer goes straight into a unique_ptr and is freed
    // on failure too.
    std::unique_ptr<icu::PluralRules> made(icu::PluralRules::forLocale(activeLocale(), status));
    cached.language = language;
    cached.value = U_SUCCESS(status) ? std::move(made) : nullptr;
    return cached.value.get();
}

QString fromIcu(const icu::UnicodeString& s) {
    // The length is passed because ICU's buffer need not end in a zero; QString copies the
    // characters.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

}  // namespace

QString relativeAgo(Micros then, Micros now) {
    // A moment in the future, as from clocks that disagree, counts as 0 seconds ago.
    const int64_t secs = std::max<int64_t>(0, (ts::toEpochMillis(now) - ts::toEpochMillis(then)) / 1000);
    double amount = double(secs);
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // Largest unit first, whole units only: 90 s is 1 minute, 45 days are 1 month, and 364 days
    // are still 12 months.
    if (secs >= 365 * 86400) amount = double(secs / (365 * 86400)), unit = UDAT_REL_UNIT_YEAR;
    else if (secs >= 30 * 86400) amount = double(secs / (30 * 86400)), unit = UDAT_REL_UNIT_MONTH;
    else if (secs >= 86400) amount = double(secs / 86400), unit = UDAT_REL_UNIT_DAY;
    else if (secs >= 3600) amount = double(secs / 3600), unit = UDAT_REL_UNIT_HOUR;
    else if (secs >= 60) amount = double(secs / 60), unit = UDAT_REL_UNIT_MINUTE;
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter* fmt = relativeFormatter();
    icu::UnicodeString out;
    // A negative amount means the past.
    if (fmt) fmt->formatNumeric(-amount, unit, out, status);
    if (!fmt || U_FAILURE(status))
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(then)), QLocale::ShortFormat);
    return fromIcu(out);
}

bool pluralIsOne(int64_t count) {
    const icu::PluralRules* rules = pluralRules();
    if (!rules) return count == 1;
    // Clamped because a plain cast could wrap: 4294967297 would become 1 and read as singular.
    return rules->select(int32_t(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX))) == icu::UnicodeString(u"one");
}

}  // namespace halvo
