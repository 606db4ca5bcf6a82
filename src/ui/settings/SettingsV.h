#pragma once
// The app-wide settings page: theme, language, app lock, locations and the version.
#include "app/l10n/AppLocale.h"
#include "app/theme/ThemeController.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace halvo {

class AppLockService;
class AdaptiveGrid;

// The app-lock row: always off on this platform, and it cannot be switched.
class AppLockSettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit AppLockSettingsSection(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    QLabel* m_title;
    QLabel* m_subtitle;
};

class SettingsV final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString versionText;                  // version and build joined by "+"
        std::function<void()> openLocations;  // pushes the locations manager; none hides the tap
    };
    SettingsV(ThemeController& theme, Options options, QWidget* parent = nullptr);

    // The native name of the locale's language (the same in every interface language).
    static QString languageName(const std::optional<AppLocale>& locale);
    static QString themeModeLabel(ThemeMode mode);

    int gridColumns() const;

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    void showThemePicker();
    void showLanguagePicker();

    ThemeController& m_theme;
    Options m_options;
    QWidget* m_layoutHost = nullptr;
    AdaptiveGrid* m_grid = nullptr;
    QList<QLabel*> m_sectionTitles;
    QLabel* m_themeTitle = nullptr;
    QLabel* m_themeValue = nullptr;
    QLabel* m_languageTitle = nullptr;
    QLabel* m_languageValue = nullptr;
    QLabel* m_locTitle = nullptr;
    QLabel* m_locSubtitle = nullptr;
    QLabel* m_aboutTitle = nullptr;
    QLabel* m_aboutValue = nullptr;
};

}  // namespace halvo
