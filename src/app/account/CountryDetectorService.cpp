/*
 * Turns locale names and a UTC offset into two-letter country codes and lets them vote. The
 * locales together give at most one vote and the offset at most one; detect adds them up and
 * returns the heavier code, or none if neither source knows a country. detectCountryCode feeds it
 * the system's values, while the other functions work on their arguments alone and keep no state
 * between calls beyond constant tables.
 */
#include "app/account/CountryDetectorService.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <map>
#include <vector>

namespace halvo {

// " de " gives "DE", while "GBR", "4" and the empty string give none. The empty string matters
// because localeCountry returns it for a name without a country.
std::optional<QString> CountryDetectorService::normalizeCountryCode(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}$"));
    const QString c = code.trimmed().toUpper();
    if (!pattern.match(c).hasMatch()) return std::nullopt;
    return c;
}

QString CountryDetectorService::localeCountry(const QString& localeName) {
    // "en-US", "en_US", "zh-Hant-TW", "en-US@calendar=…": the first two-letter part after
    // the language (a four-letter part is a script).
    const QString base = localeName.section(u'@', 0, 0).section(u'.', 0, 0);
    // "en_US.UTF-8" has been cut to "en_US" by now and splits into "en" and "US".
    const QStringList parts = base.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    QString country;
    // Starts at 1 because the language at 0 often has two letters too: "de" alone must not be read
    // as a country. "es-419" has no two-letter part and leaves the country empty.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2) {
            country = parts[i];
            break;
        }
    }
    static const std::map<QString, QString> retired{{QStringLiteral("BU"), QStringLiteral("MM")},
                                                    {QStringLiteral("DD"), QStringLiteral("DE")},
                                                    {QStringLiteral("FX"), QStringLiteral("FR")},
                                                    {QStringLiteral("TP"), QStringLiteral("TL")},
                                                    {QStringLiteral("YD"), QStringLiteral("YE")},
                                                    {QStringLiteral("ZR"), QStringLiteral("CD")}};
    // Upper case serves the lookup in the table; a code that is not retired is returned in the
    // case it came in, and normalizeCountryCode raises it later.
    const QString upper = country.toUpper();
    if (auto it = retired.find(upper); it != retired.end()) return it->second;
    return country;
}

// The first preferred locale with a valid country decides and later ones are not looked at. The
// primary locale counts only when none of them has one: "en", "de-AT", "fr-FR" give "AT".
std::optional<QString> CountryDetectorService::fromLocales(const QStringList& preferredLocales,
                                                           const QString& primaryLocale) {
    for (const QString& l : preferredLocales)
        if (auto c = normalizeCountryCode(localeCountry(l))) return c;
    return normalizeCountryCode(localeCountry(primaryLocale));
}

// One country stands for each listed offset, and the match is exact: 330 gives "IN", 331 gives
// none.
std::optional<QString> CountryDetectorService::fromTimeZoneOffset(int offsetMinutes) {
    static const std::map<int, const char*> table{{-720, "US"}, {-660, "AS"}, {-600, "US"}, {-570, "PF"}, {-540, "US"},
                                                  {-480, "US"}, {-420, "US"}, {-360, "US"}, {-300, "US"}, {-270, "VE"},
                                                  {-240, "BR"}, {-210, "CA"}, {-180, "AR"}, {-120, "BR"}, {-60, "CV"},
                                                  {0, "GB"},    {60, "FR"},   {120, "GR"},  {210, "IR"},  {240, "AE"},
                                                  {270, "AF"},  {300, "PK"},  {330, "IN"},  {345, "NP"},  {360, "BD"},
                                                  {390, "MM"},  {420, "TH"},  {480, "CN"},  {525, "AU"},  {540, "JP"},
                                                  {570, "AU"},  {600, "AU"},  {630, "AU"},  {660, "SB"},  {720, "NZ"},
                                                  {765, "NZ"},  {780, "FJ"},  {840, "KI"}};
    auto it = table.find(offsetMinutes);
    if (it == table.end()) return std::nullopt;
    return QString::fromLatin1(it->second);
}

std::optional<QString> CountryDetectorService::detect(const QStringList& preferredLocales, const QString& primaryLocale,
                                                      std::optional<int> offsetMinutes) {
    struct Tally {
        QString code;
        double weight = 0;
        int order = 0;
    };
    std::vector<Tally> tallies;  // in the order codes first received a vote
    // Adds the weight to the code's tally or opens a new one. Missing and invalid codes are
    // dropped here, so callers can pass a lookup's result straight in. A code voted for twice
    // keeps its lowest order.
    auto vote = [&](std::optional<QString> code, double weight, int order) {
        if (!code) return;
        const auto valid = normalizeCountryCode(*code);
        if (!valid) return;
        for (Tally& t : tallies) {
            if (t.code == *valid) {
                t.weight += weight;
                t.order = std::min(t.order, order);
                return;
            }
        }
        tallies.push_back({*valid, weight, order});
    };
    // With "de-DE" and 330, DE has 1.0 and IN 1.3, so IN is returned. With "en-IN" and 330, both
    // votes meet in one tally of 2.3.
    vote(fromLocales(preferredLocales, primaryLocale), 1.0, 0);
    if (offsetMinutes) vote(fromTimeZoneOffset(*offsetMinutes), 1.3, 1);
    if (tallies.empty()) return std::nullopt;
    const Tally* best = &tallies.front();
    for (const Tally& t : tallies) {
        if (&t == best) continue;
        // The margin of 0.0001 keeps rounding in the sums from deciding. Sums closer than that
        // count as equal, and the lower order, here the locale vote, wins.
        if (t.weight > best->weight + 0.0001) best = &t;
        else if (std::abs(t.weight - best->weight) <= 0.0001 && t.order < best->order) best = &t;
    }
    return best->code;
}

std::optional<QString> CountryDetectorService::detectCountryCode() {
    const QLocale system = QLocale::system();
    // offsetFromUtc is in seconds and includes daylight saving time, so the vote can change with
    // the season: a zone at 60 in winter votes FR, and at 120 in summer GR.
    const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    return detect(system.uiLanguages(), system.name(), offset);
}

}  // namespace halvo
