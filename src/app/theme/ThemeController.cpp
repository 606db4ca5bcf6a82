/*
 * Loads, stores and applies the user's theme mode and language. Both setters follow one path:
 * update the member, write the box, tell the host, emit the signal, so a slot that reads the
 * controller already sees the new value. The box and the host may each be null, and that step is
 * then skipped.
 */
#include "app/theme/ThemeController.h"

#include "app/l10n/Localization.h"
#include "core/util/ServiceRegistry.h"

namespace halvo {

namespace {
const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kLocaleKey = QStringLiteral("locale");
}  // namespace

// These names are also what gets stored, so they must match parseThemeMode; a name changed only
// here would be read back as System.
QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light: return QStringLiteral("light");
    case ThemeMode::Dark: return QStringLiteral("dark");
    case ThemeMode::System: break;
    }
    return QStringLiteral("system");
}

ThemeController::ThemeController(IKeyValueBox* box, IThemeHost* host, QObject* parent)
    : QObject(parent), m_box(box), m_host(host) {}

ThemeController* ThemeController::to() { return ServiceRegistry::find<ThemeController>(); }

// The comparison is exact: a missing value, a non-text value or "Dark" with a capital all give
// System.
ThemeMode ThemeController::parseThemeMode(const std::optional<Json>& stored) {
    if (!stored || !stored->is_string()) return ThemeMode::System;
    const std::string& s = stored->get_ref<const std::string&>();
    if (s == "light") return ThemeMode::Light;
    if (s == "dark") return ThemeMode::Dark;
    return ThemeMode::System;
}

std::optional<QString> ThemeController::readText(const QString& key) const {
    if (!m_box) return std::nullopt;
    const auto v = m_box->get(key);
    if (!v || !v->is_string()) return std::nullopt;
    return toQ(v->get_ref<const std::string&>());
}

void ThemeController::onInit() {
    m_mode = parseThemeMode(m_box ? m_box->get(kThemeModeKey) : std::nullopt);
    if (m_host) m_host->applyThemeMode(m_mode);
    // Emitted even when nothing was stored, unlike localeChanged below, which needs a stored
    // choice.
    Q_EMIT themeModeChanged(m_mode);

    // A value of another kind (an edited file) counts as never chosen.
    const auto stored = readText(kLocaleKey);
    m_locale = stored ? AppLocale::fromStoredText(*stored) : std::nullopt;
    if (m_locale) {
        applyLocale();
        Q_EMIT localeChanged();
    }
}

QCoro::Task<> ThemeController::setThemeMode(ThemeMode mode) {
    m_mode = mode;
    if (m_box) m_box->put(kThemeModeKey, jsonText(themeModeName(mode)));
    if (m_host) m_host->applyThemeMode(mode);
    Q_EMIT themeModeChanged(mode);
    co_return;
}

QCoro::Task<> ThemeController::setLocale(AppLocale locale) {
    // Both codes are normalised before anything uses them, so the member, the stored text and the
    // host get the same form.
    locale.languageCode = AppLocale::canonicalLanguage(locale.languageCode);
    locale.countryCode = AppLocale::canonicalCountry(locale.countryCode);
    m_locale = locale;
    if (m_box) m_box->put(kLocaleKey, jsonText(locale.storedText()));
    applyLocale();
    Q_EMIT localeChanged();
    co_return;
}

void ThemeController::applyLocale() {
    // Comes before the host call, because IThemeHost::applyLocale expects the formatting locale
    // and the translator to be in place.
    Localization::apply(m_locale);
    if (m_host) m_host->applyLocale(m_locale);
}

}  // namespace halvo
