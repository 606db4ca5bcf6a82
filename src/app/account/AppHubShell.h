#pragma once
// What the connection hub reads of the application: the app mode, the signed-in user, the
// backend address, the app's own switches, and the notices it shows.
#include "core/prefs/AppState.h"
#include "net/hub/IHubShell.h"

#include <QPointer>
#include <functional>

namespace halvo {

class Auth;
class DemoModeService;

class AppHubShell final : public IHubShell {
public:
    struct Deps {
        // None: the registered ones, looked up at each read (the hub is built before them).
        QPointer<Auth> auth;
        QPointer<DemoModeService> modes;
        // The app's settings record; none when it cannot be read. Default: the registered
        // AppStateDao (registered in a later start-up stage than this shell).
        std::function<std::optional<AppState>()> appState;
        std::function<QString()> serverUrl;  // default: server_url()
    };
    explicit AppHubShell(Deps deps);

    bool isDemoMode() const override;
    bool isOfflineMode() const override;
    std::optional<HubUser> currentUser() const override;
    QString serverUrl() const override;
    bool remoteDisabled() const override;
    bool localDisabled() const override;
    void toast(const QString& text, bool isLong = false) override;
    void info(const QString& text) override;

private:
    Auth* auth() const;
    DemoModeService* modes() const;
    Deps m_deps;
};

}  // namespace halvo
