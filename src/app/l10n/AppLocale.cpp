/*
 * Converts a language choice between its stored text and the AppLocale record, and makes a QLocale
 * from it. Deprecated codes are replaced both on reading and on output, so a record whose fields
 * were set directly still yields current codes.
 */
#include "app/l10n/AppLocale.h"

namespace halvo {

QString AppLocale::canonicalLanguage(const QString& code) {
    static const QHash<QString, QString> deprecated{
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("tl"), QStringLiteral("fil")},
    };
    // The match is exact and case-sensitive; a code that is not listed comes back unchanged.
    return deprecated.value(code, code);
}

QString AppLocale::canonicalCountry(const QString& code) {
    static const QHash<QString, QString> deprecated{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return deprecated.value(code, code);
}

QString AppLocale::storedText() const {
    return canonicalLanguage(languageCode) + QLatin1Char('_') + canonicalCountry(countryCode);
}

std::optional<AppLocale> AppLocale::fromStoredText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const qsizetype sep = t.indexOf(QLatin1Char('_'));
    AppLocale l;
    l.languageCode = canonicalLanguage(sep < 0 ? t : t.left(sep));
    // The first "_" splits the text: "iw_IL" gives "he" and "IL", while "fa_" and "fa" both leave
    // the country empty.
    if (sep >= 0) l.countryCode = canonicalCountry(t.mid(sep + 1));
    return l;
}

QLocale AppLocale::toQLocale() const {
    const QString lang = canonicalLanguage(languageCode);
    // Without a country only the language is passed, and QLocale picks the country itself.
    return QLocale(countryCode.isEmpty() ? lang : lang + QLatin1Char('_') + canonicalCountry(countryCode));
}

}  // namespace halvo
