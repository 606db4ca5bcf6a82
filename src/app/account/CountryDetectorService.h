#pragma once
// Guesses this computer's country for the phone field: a vote of the preferred locales
// (weight 1.0) and of the UTC offset (weight 1.3), so the time zone wins when they differ.
#include <QString>
#include <QStringList>
#include <optional>

namespace halvo {

class CountryDetectorService {
public:
    // From the operating system's locales and the current offset.
    static std::optional<QString> detectCountryCode();

    // The vote over given inputs: each locale as its name ("de-DE", "en_US", "fa"), the
    // primary locale the same way, and the UTC offset in minutes when known.
    static std::optional<QString> detect(const QStringList& preferredLocales, const QString& primaryLocale,
                                         std::optional<int> offsetMinutes);
    static std::optional<QString> fromLocales(const QStringList& preferredLocales, const QString& primaryLocale);
    static std::optional<QString> fromTimeZoneOffset(int offsetMinutes);
    // Trimmed and upper-cased; kept only when it is two letters A-Z.
    static std::optional<QString> normalizeCountryCode(const QString& code);
    // The country part of a locale name, retired codes replaced ("DD" → "DE" …).
    static QString localeCountry(const QString& localeName);
};

}  // namespace halvo
