#pragma once
// "SIM users": the phone numbers allowed to call the module, each with an optional name,
// read from the module's local configuration and written back after each change.
#include "core/module/LConfigM.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QPushButton;
class QVBoxLayout;

namespace halvo {

class SimUsersV final : public ModulePage {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kReadLimit{5};

    SimUsersV(const ScreenContext& ctx, const ScreenArgs& args);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    // The entries the list shows now.
    QList<SimUserM> shownUsers() const;

    void _onAddUser();
    void _onEditUser(SimUserM entry);
    void _onDeleteUser(SimUserM entry);

protected:
    void moduleChanged(const ModuleVM&) override {}
    void retranslate() override;

private:
    bool _hasLocalConnection();
    void _saveUsers(QList<SimUserM> users);
    void redrawList();
    void setSaving(bool saving);

    QVBoxLayout* m_list;
    QWidget* m_listHost;
    QPushButton* m_add;
    QWidget* m_spinner;
    std::optional<LConfigM> m_config;
    bool m_loading = true;
    bool m_saving = false;
};

}  // namespace halvo
