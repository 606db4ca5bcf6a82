#pragma once
// The screen of one legacy module: its link and last update, the reservoir prompt, a row
// per output and input, the temperature and humidity readings, schedules and rules, the
// update banner, and the settings rows. Rows that need the module's local link are enabled
// only while it is connected and check it again when used. The screen follows its module
// and returns to the first page when the module leaves the list or turns current-generation.
#include "core/module/LConfigM.h"
#include "ui/home/LegacyRows.h"
#include "ui/module/ModuleLayoutRules.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace halvo {

class BackendConnectionIcon;
class DeviceLinkStatus;
class HomeLinks;
class WLastUpdate;

// What the screen asks of the module over its local address.
struct LegacyLocalCalls {
    // The module's local configuration, none when it cannot be read in time.
    std::function<QCoro::Task<std::optional<LConfigM>>(ModuleVM)> readLocalConfig;
    // Sets the module's clock to this computer's; throws when that fails.
    std::function<QCoro::Task<>(ModuleVM)> setTime;
};

class ModuleDetailsV final : public ModulePage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLocalConfigLimit{5000};

    ModuleDetailsV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links, LegacyLocalCalls calls,
                   QWidget* parent = nullptr);

    // True with the local link; else tells the user to connect and answers false.
    bool _has_local_connection();
    void runRow(modulelayout::LegacyRow row);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void linkChanged(bool reachable) override;
    void retranslate() override;

private:
    void rebuild();
    void openNetworkSettings();
    void setTime();
    QString rowTitle(modulelayout::LegacyRow row) const;

    HomeLinks* m_links;
    LegacyLocalCalls m_calls;
    LegacyRowCommands m_rowCommands;
    DeviceLinkStatus* m_link = nullptr;
    WLastUpdate* m_lastUpdate = nullptr;
    BackendConnectionIcon* m_cloud = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

}  // namespace halvo
