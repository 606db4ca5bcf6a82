#pragma once
// Which text set the client shows and the installed translator that provides it.
// Texts are English in the sources (tr()); the Persian, German and Arabic sets are compiled
// Qt Linguist files embedded under ":/i18n/".
#include "app/l10n/AppLocale.h"

#include <QObject>
#include <QStringList>

class QTranslator;

namespace halvo {

class Localization {
public:
    // The languages with a text set, in the order the resolution tries them.
    static const QStringList& supportedLanguages();  // "ar", "de", "en", "fa"
    static bool isSupported(const AppLocale& locale);
    // The text set's language for a stored choice: English when none was chosen; a
    // language without a text set falls back to the first supported one.
    static QString resolveLanguage(const std::optional<AppLocale>& locale);

    // Makes the language current: the default formatting locale, then the translator.
    // Installing the translator posts LanguageChange to every widget, so open pages
    // retranslate at once. Returns the resolved text-set language.
    static QString apply(const std::optional<AppLocale>& locale);
    // The language of the installed text set ("en" before any apply).
    static QString activeLanguage();
};

}  // namespace halvo
