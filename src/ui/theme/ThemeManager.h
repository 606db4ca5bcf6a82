#pragma once
// Pushes the current theme and language into the running application: palette, proxy style
// (no application style sheet), the font and the layout direction. Installed once at start-up
// as the ThemeController's host.
#include "app/theme/ThemeController.h"

#include <QObject>
#include <optional>

namespace halvo {

class ThemeManager final : public QObject, public IThemeHost {
    Q_OBJECT
public:
    // The one manager of the process (created on first use).
    static ThemeManager& instance();

    // Registers the embedded fonts and applies the light theme; safe to call again.
    void ensureInstalled();
    // Becomes the controller's host and applies its current choices (nullptr: defaults).
    void attach(ThemeController* controller);

    void applyThemeMode(ThemeMode mode) override;
    void applyLocale(const std::optional<AppLocale>& locale) override;

    // Applies a brightness directly (tests and the system-mode follow-up).
    void applyDark(bool dark);
    ThemeMode mode() const { return m_mode; }

Q_SIGNALS:
    void themeApplied(bool dark);

private:
    ThemeManager() = default;
    bool systemPrefersDark() const;

    bool m_installed = false;
    std::optional<bool> m_applied;  // the brightness in effect
    ThemeMode m_mode = ThemeMode::System;
};

}  // namespace halvo
