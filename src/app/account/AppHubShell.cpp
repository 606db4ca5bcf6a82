/*
 * Answers the connection hub's questions about the app by asking the sign-in object, the mode
 * service, the settings record and the address source at each call. Nothing is cached here, so a
 * new user or a changed switch shows at the next read. Sources missing from Deps get defaults in
 * the constructor or are looked up in the registry, and notices go on to the notice sink.
 */
#include "app/account/AppHubShell.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "app/modes/NoticeSink.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "store/AppStateDao.h"
#include "store/ServerUrl.h"

namespace halvo {

using namespace std::chrono;

AppHubShell::AppHubShell(Deps deps) : m_deps(std::move(deps)) {
    if (!m_deps.serverUrl) m_deps.serverUrl = [] { return server_url(); };
    if (!m_deps.appState) {
        m_deps.appState = []() -> std::optional<AppState> {
            const AppStateDao* dao = ServiceRegistry::find<AppStateDao>();
            if (!dao) return std::nullopt;
            // A failed read is logged and then looks like a missing record to the callers.
            try {
                return dao->get();
            } catch (...) {
                LogA::w(QStringLiteral("App state could not be read"), errorText(std::current_exception()));
                return std::nullopt;
            }
        };
    }
}

// The QPointer becomes null when its object is destroyed; from then on the registered one is used.
Auth* AppHubShell::auth() const { return m_deps.auth ? m_deps.auth.data() : Auth::I(); }
DemoModeService* AppHubShell::modes() const { return m_deps.modes ? m_deps.modes.data() : DemoModeService::I(); }

bool AppHubShell::isDemoMode() const { return modes() && modes()->isDemoMode(); }
bool AppHubShell::isOfflineMode() const { return modes() && modes()->isOfflineMode(); }

std::optional<HubUser> AppHubShell::currentUser() const {
    const Auth* a = auth();
    if (!a || !a->currentUser()) return std::nullopt;
    const UserModel& u = *a->currentUser();
    return HubUser{u.uid.value_or(QString()), u.token.value_or(QString())};
}

QString AppHubShell::serverUrl() const { return m_deps.serverUrl(); }

// Without a record, or with the switch unset, the answer is false.
bool AppHubShell::remoteDisabled() const {
    const auto s = m_deps.appState();
    return s && s->disableRemote.value_or(false);
}

bool AppHubShell::localDisabled() const {
    const auto s = m_deps.appState();
    return s && s->disableLocal.value_or(false);
}

void AppHubShell::toast(const QString& text, bool isLong) {
    showServiceNotice(text, ServiceNoticeKind::toast, isLong ? seconds(4) : seconds(2));
}

void AppHubShell::info(const QString& text) { showServiceNotice(text, ServiceNoticeKind::dialog, milliseconds(0)); }

}  // namespace halvo
