#include "ui/theme/ThemeManager.h"

#include "app/l10n/Localization.h"
#include "ui/theme/AppFonts.h"
#include "ui/theme/HalvoStyle.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace halvo {

namespace {

QPalette paletteFor(const ColorScheme& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, Theme::alpha(c.onSurfaceVariant, 0.72));
    p.setColor(QPalette::Button, c.surfaceContainerHigh);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::ToolTipBase, c.inverseSurface);
    p.setColor(QPalette::ToolTipText, c.onInverseSurface);
    p.setColor(QPalette::BrightText, c.onError);
    p.setColor(QPalette::Light, c.surfaceContainerLowest);
    p.setColor(QPalette::Midlight, c.surfaceContainerLow);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, c.shadow);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Theme::alpha(c.onSurface, 0.38));
    return p;
}

}  // namespace

ThemeManager& ThemeManager::instance() {
    static ThemeManager* m = new ThemeManager;  // lives for the process
    return *m;
}

void ThemeManager::ensureInstalled() {
    if (m_installed) return;
    m_installed = true;
    Theme::setFontFamily(appFontFamily());
    QApplication::setStyle(new HalvoStyle);
    applyDark(false);
}

void ThemeManager::attach(ThemeController* controller) {
    ensureInstalled();
    if (!controller) {
        applyThemeMode(ThemeMode::System);
        return;
    }
    controller->setHost(this);
    applyThemeMode(controller->themeMode());
    applyLocale(controller->locale());
}

bool ThemeManager::systemPrefersDark() const {
    // The platform's own palette tells whether the desktop runs dark.
    const QPalette sys = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    return sys.color(QPalette::Window).lightness() < 128;
}

void ThemeManager::applyThemeMode(ThemeMode mode) {
    ensureInstalled();
    m_mode = mode;
    applyDark(mode == ThemeMode::Dark || (mode == ThemeMode::System && systemPrefersDark()));
}

void ThemeManager::applyDark(bool dark) {
    // Start-up applies the light theme first and then the chosen one, most often the same:
    // that one touches no widget.
    if (m_applied == dark) {
        Q_EMIT themeApplied(dark);
        return;
    }
    m_applied = dark;
    Theme::setCurrent(dark);
    const ColorScheme& c = Theme::colors();
    QApplication::setFont(Theme::font(TextStyle::BodyMedium));
    const QPalette palette = paletteFor(c);
    QApplication::setPalette(palette);
    // Tool tips keep a palette of their own, taken once from the first application palette.
    QToolTip::setPalette(palette);
    // The style and many widgets paint from the theme, not from the palette: a widget whose
    // palette did not change (one that sets every role itself) repaints too.
    for (QWidget* w : QApplication::allWidgets()) w->update();
    Q_EMIT themeApplied(dark);
}

void ThemeManager::applyLocale(const std::optional<AppLocale>& /*locale*/) {
    // Direction follows the language of the text set shown, as the locale describes it.
    const QLocale shown(Localization::activeLanguage());
    QGuiApplication::setLayoutDirection(shown.textDirection() == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace halvo
