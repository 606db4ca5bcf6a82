#pragma once
// The older per-user alarm alerts of one module: which of two alarm events reach the
// signed-in user over push, SMS and call. It reads the module's record from the backend and
// saves the module's whole list back with this user's entries replaced; the save is bound
// to the user it was loaded for.
#include "core/json/Json.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <QHash>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class WSwitch;

class NotificationSettingsV final : public PageBase {
    Q_OBJECT
public:
    // "module.get": the reply's "params".
    using Load = std::function<QCoro::Task<Json>(QString mid)>;
    // "module.notif_user_set" with the whole list.
    using Save = std::function<QCoro::Task<Json>(QString mid, Json values)>;
    using CurrentUser = std::function<std::optional<QString>()>;

    static constexpr std::chrono::milliseconds kSaveLimit{5000};

    NotificationSettingsV(const ScreenContext& ctx, QString mid, Load load, Save save, CurrentUser currentUser,
                          QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isLoaded() const { return m_loaded; }
    WSwitch* toggle(const QString& type, const QString& channel) const;
    void save();

protected:
    void retranslate() override;

private:
    void loadModule();
    void buildSwitches();
    void setBusy(bool busy);
    QCoro::Task<Json> send(Json values);

    ScreenContext m_ctx;
    QString m_mid;
    Load m_load;
    Save m_save;
    CurrentUser m_currentUser;
    std::optional<QString> m_uid;  // the user the switches were loaded for
    QList<Json> m_notifs;
    bool m_busy = true;
    bool m_loaded = false;
    QWidget* m_body;
    QVBoxLayout* m_col;
    QHash<QString, WSwitch*> m_switches;  // "<type>:<channel>"
    QList<QLabel*> m_rowTitles;
    QList<QLabel*> m_switchTitles;
    QPushButton* m_saveButton = nullptr;
};

}  // namespace halvo
