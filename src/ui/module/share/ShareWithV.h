#pragma once
// "Sharing": the accounts a module is shared with (its owner left out), sharing it with a
// further account by phone number, taking an account's access away, and handing the module
// over to another owner. Every operation is one backend call; the module is not asked.
#include "core/json/Json.h"
#include "ui/nav/Screen.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <QList>
#include <QString>
#include <optional>

class QVBoxLayout;

namespace halvo {

class RPC_Remote_Service;

// One account with access to the module, as the backend lists it.
struct ShareUser {
    std::optional<QString> name;
    QString id;
    QString phone;
    QString role;  // "owner" marks the owner

    bool isOwner() const { return role == QLatin1String("owner"); }
    // Fails on an item that is no map or holds a value of the wrong kind.
    static ShareUser fromMap(const Json& map);
    // For logs: role, phone, id and name.
    QString toString() const;
    bool operator==(const ShareUser&) const = default;
};

class ShareWithV final : public PageBase {
    Q_OBJECT
public:
    ShareWithV(const ScreenContext& ctx, const ScreenArgs& args);

    // The accounts of a get_users reply in its order, the owner left out. Fails when the
    // reply's "params" is not a list.
    static QList<ShareUser> usersOf(const Json& reply);

    const QString& mid() const { return m_mid; }
    const QList<ShareUser>& users() const { return m_users; }
    bool isBusy() const { return m_busy; }
    bool sectionsShown() const { return m_sectionsShown; }

    void _init();
    void _onShare();
    void _onTransfer();
    void _onRemove(ShareUser user);

protected:
    void retranslate() override;

private:
    // The phone dialog: starts with "09", left to right, the phone keyboard.
    static QCoro::Task<std::optional<QString>> askPhone();
    RPC_Remote_Service* remote() const;
    void setBusy(bool busy);
    void failed(std::exception_ptr error, std::chrono::seconds shown);
    void redraw();

    ScreenContext m_ctx;
    QString m_mid;
    QList<ShareUser> m_users;
    bool m_busy = true;
    bool m_sectionsShown = true;
    QVBoxLayout* m_column;
};

}  // namespace halvo
