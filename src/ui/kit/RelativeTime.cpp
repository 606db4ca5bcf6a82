/*
 * Words an age such as "5 minutes ago" and tells whether a count takes the singular form, in the
 * language of the default QLocale. relativeAgo reduces two moments to a whole count of one unit
 * and passes it to agoPhrase, which fills a pattern from the table here when the language is
 * listed and otherwise asks ICU. pluralIsOne picks its source the same way. The ICU objects are
 * cached per thread and rebuilt when the language name changes; if ICU fails, both public paths
 * have a plain fallback.
 */
#include "ui/kit/RelativeTime.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace halvo {

namespace {

// The app's own languages carry their phrases and plural rules here, copied from the platform's
// locale data (a test holds them to it for every unit and a wide range of counts): ICU's
// relative-time formatter pulls in calendar symbols, a number formatter and plural rules, about
// 3.5 MB that the home screen kept resident for one short phrase. Any other language (and a
// language with a territory, whose digits or grouping may differ) still asks ICU.
constexpr int kRelUnits = int(AgeUnit::year) + 1;
// The order is the column order of the phrase rows below; kRelPlurals is the number of columns,
// not a form.
enum RelPlural { kRelZero, kRelOne, kRelTwo, kRelFew, kRelMany, kRelOther, kRelPlurals };

struct OwnRelLanguage {
    const char* bcp47;
    // ownRelNumber adds 0 to 9 to this, so the script's digits must be consecutive code points.
    char16_t zeroDigit;
    char16_t groupSeparator;
    RelPlural (*plural)(uint64_t n);
    // Past phrases per unit and plural form; an empty form uses "other".
    std::array<std::array<const char16_t*, kRelPlurals>, kRelUnits> past;
};

RelPlural oneOrOther(uint64_t n) { return n == 1 ? kRelOne : kRelOther; }
// Zero shares the form of 1 here, unlike in oneOrOther. The Persian rows fill in "other" alone, so
// this shows in pluralIsOne and not in the phrases.
RelPlural persianPlural(uint64_t n) { return n <= 1 ? kRelOne : kRelOther; }
RelPlural arabicPlural(uint64_t n) {
    const uint64_t tail = n % 100;
    if (n == 0) return kRelZero;
    if (n == 1) return kRelOne;
    if (n == 2) return kRelTwo;
    // Larger counts go by their last two digits: 103 is few and 111 is many, while 100, 101 and
    // 102 fit neither range and end as other.
    if (tail >= 3 && tail <= 10) return kRelFew;
    if (tail >= 11) return kRelMany;
    return kRelOther;
}

// clang-format off
const OwnRelLanguage kOwnRelLanguages[] = {
    {"en", u'0', u',', oneOrOther, {{
        {nullptr, u"{0} second ago", nullptr, nullptr, nullptr, u"{0} seconds ago"},
        {nullptr, u"{0} minute ago", nullptr, nullptr, nullptr, u"{0} minutes ago"},
        {nullptr, u"{0} hour ago", nullptr, nullptr, nullptr, u"{0} hours ago"},
        {nullptr, u"{0} day ago", nullptr, nullptr, nullptr, u"{0} days ago"},
        {nullptr, u"{0} month ago", nullptr, nullptr, nullptr, u"{0} months ago"},
        {nullptr, u"{0} year ago", nullptr, nullptr, nullptr, u"{0} years ago"},
    }}},
    {"de", u'0', u'.', oneOrOther, {{
        {nullptr, u"vor {0} Sekunde", nullptr, nullptr, nullptr, u"vor {0} Sekunden"},
        {nullptr, u"vor {0} Minute", nullptr, nullptr, nullptr, u"vor {0} Minuten"},
        {nullptr, u"vor {0} Stunde", nullptr, nullptr, nullptr, u"vor {0} Stunden"},
        {nullptr, u"vor {0} Tag", nullptr, nullptr, nullptr, u"vor {0} Tagen"},
        {nullptr, u"vor {0} Monat", nullptr, nullptr, nullptr, u"vor {0} Monaten"},
        {nullptr, u"vor {0} Jahr", nullptr, nullptr, nullptr, u"vor {0} Jahren"},
    }}},
    {"fa", u'\u06F0', u'\u066C', persianPlural, {{
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} ثانیه پیش"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} دقیقه پیش"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} ساعت پیش"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} روز پیش"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} ماه پیش"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} سال پیش"},
    }}},
    {"ar", u'\u0660', u'\u066C', arabicPlural, {{
        {u"قبل {0} ثانية", u"قبل ثانية واحدة", u"قبل ثانيتين", u"قبل {0} ثوانِ", u"قبل {0} ثانية", u"قبل {0} ثانية"},
        {u"قبل {0} دقيقة", u"قبل دقيقة واحدة", u"قبل دقيقتين", u"قبل {0} دقائق", u"قبل {0} دقيقة", u"قبل {0} دقيقة"},
        {u"قبل {0} ساعة", u"قبل ساعة واحدة", u"قبل ساعتين", u"قبل {0} ساعات", u"قبل {0} ساعة", u"قبل {0} ساعة"},
        {u"قبل {0} يوم", u"قبل يوم واحد", u"قبل يومين", u"قبل {0} أيام", u"قبل {0} يومًا", u"قبل {0} يوم"},
        {u"قبل {0} شهر", u"قبل شهر واحد", u"قبل شهرين", u"قبل {0} أشهر", u"قبل {0} شهرًا", u"قبل {0} شهر"},
        {u"قبل {0} سنة", u"قبل سنة واحدة", u"قبل سنتين", u"قبل {0} سنوات", u"قبل {0} سنة", u"قبل {0} سنة"},
    }}},
};
// clang-format on

const OwnRelLanguage* ownRelLanguage() {
    // Read on each call, so a change of the default locale takes effect with the next phrase.
    const QString name = QLocale().bcp47Name();
    for (const OwnRelLanguage& l : kOwnRelLanguages)
        if (name == QLatin1String(l.bcp47)) return &l;
    return nullptr;
}

// Digits in threes, as the locale's number format writes a whole count.
QString ownRelNumber(const OwnRelLanguage& l, uint64_t n) {
    QString digits = QString::number(n);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps it off the front of 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QChar(l.groupSeparator);
        out += QChar(char16_t(l.zeroDigit + (digits[i].unicode() - u'0')));
    }
    return out;
}

QString ownRelPhrase(const OwnRelLanguage& l, AgeUnit unit, uint64_t n) {
    // The unit's value is the row index, so the rows of each language must keep the order of
    // AgeUnit.
    const auto& forms = l.past[size_t(unit)];
    // Persian 1 selects "one", finds it empty and takes "other"; that last column must therefore
    // be filled in every row.
    const char16_t* pattern = forms[l.plural(n)] ? forms[l.plural(n)] : forms[kRelOther];
    QString out = QString::fromUtf16(pattern);
    const qsizetype at = out.indexOf(QLatin1String("{0}"));
    // Forms that say the count in words, such as the Arabic ones for 1 and 2, have no placeholder
    // and stay as they are.
    if (at >= 0) out.replace(at, 3, ownRelNumber(l, n));
    return out;
}

icu::Locale activeLocale() { return icu::Locale(QLocale().bcp47Name().toUtf8().constData()); }

// A formatter costs a walk through the locale's data; the home's blocks ask for one on every
// age they show, so each thread keeps the last language's formatter until the language changes.
template <typename T>
struct PerLanguage {
    QString language;
    std::unique_ptr<T> value;
};

// The cache keeps ownership: the pointer holds until this thread asks again under another
// language, so use it at once and do not store it.
const icu::RelativeDateTimeFormatter* relativeFormatter() {
    thread_local PerLanguage<icu::RelativeDateTimeFormatter> cached;
    const QString language = QLocale().bcp47Name();
    // A failed build leaves value null, so the next call tries again even if the language is the
    // same.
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
    // forLocale hands over ownership; taking it before the status is checked frees the object on
    // failure too.
    std::unique_ptr<icu::PluralRules> made(icu::PluralRules::forLocale(activeLocale(), status));
    cached.language = language;
    cached.value = U_SUCCESS(status) ? std::move(made) : nullptr;
    return cached.value.get();
}

// Both sides hold UTF-16 and the length is in code units, so the text is copied without conversion
// and outlives s.
QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

}  // namespace

QString agoPhrase(AgeUnit unit, int64_t count) {
    const uint64_t n = count < 0 ? 0 : uint64_t(count);
    if (const OwnRelLanguage* own = ownRelLanguage()) return ownRelPhrase(*own, unit, n);
    // Indexed by the unit's value, so the order must match AgeUnit.
    static constexpr URelativeDateTimeUnit kIcuUnits[kRelUnits] = {UDAT_REL_UNIT_SECOND, UDAT_REL_UNIT_MINUTE,
                                                                   UDAT_REL_UNIT_HOUR,   UDAT_REL_UNIT_DAY,
                                                                   UDAT_REL_UNIT_MONTH,  UDAT_REL_UNIT_YEAR};
    const icu::RelativeDateTimeFormatter* fmt = relativeFormatter();
    if (!fmt) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    // Negative zero still reads as the past.
    fmt->formatNumeric(-double(n), kIcuUnits[size_t(unit)], out, status);
    return U_FAILURE(status) ? QString() : fromIcu(out);
}

QString relativeAgo(Micros then, Micros now) {
    // Whole seconds, rounded down: 1999 ms is 1 second. A then later than now gives 0.
    const int64_t secs = std::max<int64_t>(0, (ts::toEpochMillis(now) - ts::toEpochMillis(then)) / 1000);
    int64_t amount = secs;
    AgeUnit unit = AgeUnit::second;
    // Largest unit first, each rounded down: 90 seconds is 1 minute. Months count 30 days and
    // years 365, so 360 to 364 days read as 12 months.
    if (secs >= 365 * 86400) amount = secs / (365 * 86400), unit = AgeUnit::year;
    else if (secs >= 30 * 86400) amount = secs / (30 * 86400), unit = AgeUnit::month;
    else if (secs >= 86400) amount = secs / 86400, unit = AgeUnit::day;
    else if (secs >= 3600) amount = secs / 3600, unit = AgeUnit::hour;
    else if (secs >= 60) amount = secs / 60, unit = AgeUnit::minute;
    QString phrase = agoPhrase(unit, amount);
    if (phrase.isEmpty())
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(then)), QLocale::ShortFormat);
    return phrase;
}

bool pluralIsOne(int64_t count) {
    // ICU's integer select takes 32 bits, so larger counts are held at the limit instead of
    // wrapping round to a small number.
    const int32_t n = int32_t(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
    // Widened before abs, since the magnitude of INT32_MIN does not fit in 32 bits. The sign is
    // dropped, so -1 is judged as 1.
    if (const OwnRelLanguage* own = ownRelLanguage()) return own->plural(uint64_t(std::abs(int64_t(n)))) == kRelOne;
    const icu::PluralRules* rules = pluralRules();
    if (!rules) return count == 1;
    // The form is compared, not the number: Russian files 21 under "one" as well.
    return rules->select(n) == icu::UnicodeString(u"one");
}

}  // namespace halvo
