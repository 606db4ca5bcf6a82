#pragma once
// The side menu of the home screen: brand and signed-in user, theme switch, the home
// location scopes with their sort mode, the ways to the other pages, and the account
// actions (log out, delete account). A permanent side panel on wide windows, else a
// pull-out drawer: the page scaffold decides.
#include "app/theme/ThemeController.h"
#include "core/prefs/HomeLocationsPrefs.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace halvo {

class Auth;
class IDb;
class HomeLocationsPrefsDao;
class StoreChanges;
struct ScreenContext;
class GlyphWidget;
class LocationDrawerSection;
class TintLabel;
class ThemeModeToggle;

// Empties the local module stores ("configs", "states", "datas", in this order) after a
// sign-out.
QCoro::Task<> deleteAllModuleCache(std::shared_ptr<IDb> db);

struct DrawerDeps {
    Auth* auth = nullptr;  // required: the user row and the account actions
    ThemeController* theme = nullptr;
    std::shared_ptr<HomeLocationsPrefsDao> locations;
    // Typed store changes: the locations section follows writes of the preferences.
    StoreChanges* changes = nullptr;
    std::shared_ptr<IDb> db;
    // The backend's account deletion (true: deleted).
    std::function<QCoro::Task<bool>()> deleteAccount;
    // Demo and offline mode: there is no account at the backend to delete.
    std::function<bool()> isSpecialMode;
    QString versionText;
    // Pages this drawer opens; a row whose page is not given is not shown.
    std::function<void()> openSettings;
    std::function<void()> openDevices;
    std::function<void()> openSupport;
    std::function<void()> openLocationsManager;
    std::function<void(const QString& scope)> openManualOrder;
    // Opens a link in the browser (default: the platform's).
    std::function<void(const QUrl&)> openUrl;
    // The dialogs and the notice; tests answer them (defaults: the shared dialogs and notice).
    std::function<QCoro::Task<std::optional<bool>>(QString question)> confirm;
    std::function<QCoro::Task<std::optional<bool>>(QString phone)> confirmDeleteAccount;
    std::function<void(const QString&)> notice;
};

class DrawerV final : public QWidget {
    Q_OBJECT
public:
    explicit DrawerV(DrawerDeps deps, QWidget* parent = nullptr);

    const HomeLocationsPrefs& prefs() const { return m_prefs; }
    LocationDrawerSection* locationSection() const { return m_locations; }

    // The flows behind the rows.
    QCoro::Task<> logOut();
    QCoro::Task<> deleteAccount();
    void openSettings();
    void openPrivacy();
    void setLocationScope(const QString& scope);
    void setSortMode(const QString& scope, HomeLocationSortMode mode);
    void closeDrawer();
    void loadLocations();

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void retranslate();
    void refreshUser();
    void rebuildLocations();

    DrawerDeps m_deps;
    HomeLocationsPrefs m_prefs;
    std::optional<HomeLocationsPrefs> m_drawn;  // what the locations section shows
    std::optional<QString> m_phone;             // of the user when the drawer was last drawn
    QVBoxLayout* m_list;
    int m_locationsAt = 0;
    LocationDrawerSection* m_locations = nullptr;
    QWidget* m_locationsDivider = nullptr;
    QLabel* m_brand;
    TintLabel* m_user;
    ThemeModeToggle* m_themeToggle;
    QList<std::pair<QLabel*, const char*>> m_texts;
    QWidget* m_deleteRow = nullptr;
    QLabel* m_versionTitle;
    QLabel* m_version;
};

// The drawer as start-up's services make it (the account, the theme, the location
// preferences, the database, the backend and the mode).
QWidget* createDrawerV(const ScreenContext& ctx, QWidget* parent = nullptr);

}  // namespace halvo
