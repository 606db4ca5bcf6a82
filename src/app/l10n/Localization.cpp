/*
 * Resolves a stored language choice to one of the text sets and makes it current for the process.
 * apply sets the default QLocale, swaps the installed translator and records the language that
 * activeLanguage reports. The translator and the language name are process-wide state.
 */
#include "app/l10n/Localization.h"

#include "core/log/LogA.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace halvo {

namespace {
std::unique_ptr<QTranslator> g_translator;
QString g_active = QStringLiteral("en");
}  // namespace

const QStringList& Localization::supportedLanguages() {
    static const QStringList langs{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                   QStringLiteral("fa")};
    return langs;
}

bool Localization::isSupported(const AppLocale& locale) {
    return supportedLanguages().contains(AppLocale::canonicalLanguage(locale.languageCode));
}

QString Localization::resolveLanguage(const std::optional<AppLocale>& locale) {
    if (!locale) return QStringLiteral("en");
    const QString lang = AppLocale::canonicalLanguage(locale->languageCode);
    // An unsupported choice such as "fr" gives "ar", the first in the list, whereas no choice at
    // all gives "en" above.
    return supportedLanguages().contains(lang) ? lang : supportedLanguages().first();
}

QString Localization::apply(const std::optional<AppLocale>& locale) {
    const QString lang = resolveLanguage(locale);
    // Formatting follows the stored language even when it has no text set.
    QLocale::setDefault(locale ? QLocale(AppLocale::canonicalLanguage(locale->languageCode)) : QLocale(lang));

    // The old translator is removed before it is destroyed and before the new one is loaded, so
    // texts of two languages never mix.
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator.get());
        g_translator.reset();
    }
    auto tr = std::make_unique<QTranslator>();
    if (tr->load(QStringLiteral(":/i18n/halvo_%1.qm").arg(lang))) {
        QCoreApplication::installTranslator(tr.get());
        // Installing does not pass ownership to the application; g_translator must keep the object
        // alive while it is in use.
        g_translator = std::move(tr);
    } else if (lang != QLatin1String("en")) {
        // A missing English set is no cause for a warning, since the source texts are already
        // English.
        LogA::w(QStringLiteral("No text set for language %1").arg(lang));
    }
    // Set even when no file could be loaded, so this names the resolved language, not proof of an
    // installed translator.
    g_active = lang;
    return lang;
}

QString Localization::activeLanguage() { return g_active; }

}  // namespace halvo
