#pragma once
// What the connection hub needs of the application shell: the app mode, the signed-in
// user, the backend address, the app's own switches and the user's notices. The account
// side implements it and registers it at start-up; tests pass a fake. Every read is
// answered from memory at once: the hub calls these on its hot path and never waits.
#include <QString>
#include <optional>

namespace halvo {

// The signed-in user as the hub reads it. Both texts may be empty; readers trim them.
struct HubUser {
    QString id;
    QString token;
};

class IHubShell {
public:
    virtual ~IHubShell() = default;

    // App mode.
    virtual bool isDemoMode() const = 0;
    virtual bool isOfflineMode() const = 0;
    bool shouldBlockRemoteCalls() const { return isDemoMode() || isOfflineMode(); }
    // "demo", "offline" or "normal", for log lines.
    QString appModeName() const {
        if (isDemoMode()) return QStringLiteral("demo");
        if (isOfflineMode()) return QStringLiteral("offline");
        return QStringLiteral("normal");
    }

    // The signed-in user, or nullopt when nobody is signed in (or the account service is
    // not there yet).
    virtual std::optional<HubUser> currentUser() const = 0;
    // The user's id trimmed; nullopt when nobody is signed in or the id is blank.
    std::optional<QString> currentUserId() const {
        const auto user = currentUser();
        if (!user) return std::nullopt;
        const QString id = user->id.trimmed();
        if (id.isEmpty()) return std::nullopt;
        return id;
    }

    // The backend base URL as it stands now (a changed setting applies to the next use).
    virtual QString serverUrl() const = 0;

    // The app's own settings record: "disable_remote" / "disable_local" are true. No record,
    // or a record without the key, is false. A record that cannot be read counts as false
    // as well (the implementation logs it).
    virtual bool remoteDisabled() const = 0;
    virtual bool localDisabled() const = 0;

    // A floating information notice for 2 s, or 4 s when long. Returns at once; without a
    // window nothing is shown.
    virtual void toast(const QString& text, bool isLong = false) = 0;
    // An information dialog with the text and one confirm button; not waited for.
    virtual void info(const QString& text) = 0;
};

}  // namespace halvo
