#pragma once
// The user's language choice as it is stored: a language code and an optional country.
// QLocale cannot say whether a country was chosen ("de" becomes de_DE), so the choice is
// kept in this small record and turned into a QLocale only where formatting needs one.
#include <QLocale>
#include <QString>
#include <optional>

namespace halvo {

struct AppLocale {
    QString languageCode;
    QString countryCode;  // empty: none chosen

    // Stored form: language, "_", country or nothing ("fa_", "en_US").
    QString storedText() const;
    // Reads the stored form; empty or blank text gives none. Codes are canonicalised.
    static std::optional<AppLocale> fromStoredText(const QString& text);
    // The language code with deprecated codes replaced ("iw" -> "he", "in" -> "id").
    static QString canonicalLanguage(const QString& code);
    static QString canonicalCountry(const QString& code);

    QLocale toQLocale() const;
    bool operator==(const AppLocale& o) const = default;
};

}  // namespace halvo
