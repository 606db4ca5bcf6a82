#pragma once
// The user's theme mode and language: kept in the default key-value box and applied to the
// running application through a host that the UI layer provides (the app layer has no
// widgets). Observers follow the two values through the signals.
#include "app/l10n/AppLocale.h"
#include "store/IKeyValueBox.h"

#include <QObject>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

enum class ThemeMode { Light, Dark, System };
QString themeModeName(ThemeMode mode);  // "light", "dark", "system"

// Applies the choices to the running application (palette, style, translator, direction).
class IThemeHost {
public:
    virtual ~IThemeHost() = default;
    virtual void applyThemeMode(ThemeMode mode) = 0;
    // Called with the choice (none when the user never chose) after the default formatting
    // locale and the translator are in place.
    virtual void applyLocale(const std::optional<AppLocale>& locale) = 0;
};

class ThemeController : public QObject {
    Q_OBJECT
public:
    // box: the default key-value box, which outlives the controller.
    explicit ThemeController(IKeyValueBox* box, IThemeHost* host = nullptr, QObject* parent = nullptr);

    // The registered controller, or nullptr before start-up registered it.
    static ThemeController* to();

    // Start-up hook, run when the controller is registered: loads both choices.
    void onRegistered() { onInit(); }
    void onInit();

    ThemeMode themeMode() const { return m_mode; }
    // None means the user has never chosen a language.
    const std::optional<AppLocale>& locale() const { return m_locale; }

    QCoro::Task<> setThemeMode(ThemeMode mode);
    QCoro::Task<> setLocale(AppLocale locale);

    void setHost(IThemeHost* host) { m_host = host; }
    // Keeps a shared box alive as long as the controller.
    void keepAlive(std::shared_ptr<IKeyValueBox> box) { m_boxOwner = std::move(box); }

    static ThemeMode parseThemeMode(const std::optional<Json>& stored);

Q_SIGNALS:
    void themeModeChanged(halvo::ThemeMode mode);
    void localeChanged();

private:
    void applyLocale();
    std::optional<QString> readText(const QString& key) const;

    IKeyValueBox* m_box;
    std::shared_ptr<IKeyValueBox> m_boxOwner;
    IThemeHost* m_host;
    ThemeMode m_mode = ThemeMode::System;
    std::optional<AppLocale> m_locale;
};

}  // namespace halvo
