#pragma once
// The information page of one module: identity, fault alerts, connectivity, cellular modem
// and system data, with copyable rows. Refresh asks the module's status once; a long press
// (or the menu key) on it follows the module live, one status request a second, never a
// second one while the last is still out. Share copies a plain-text report or saves it as
// a text file. The page keeps its last data when the module leaves the list.
#include "ui/module/ModuleInfoRules.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QLabel;
class QScrollArea;

namespace halvo {

class HomeLinks;
class Timer;

class ModuleInfoV final : public ModulePage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLiveInterval{1000};

    // status: one status request of the module (true when its state was stored).
    using StatusRequest = std::function<QCoro::Task<bool>(ModuleVM)>;
    ModuleInfoV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links, StatusRequest status,
                QWidget* parent = nullptr);

    bool _isLive() const;
    void _toggleLive();
    // One status request now.
    void refresh();
    // Copies the value and says so.
    void _copy(const QString& label, const QString& text);
    QString reportText() const;
    // Puts the report on the clipboard.
    void copyReport();
    // Writes the report to a text file; false when it cannot be written.
    bool saveReport(const QString& path);
    // Status requests started and not yet finished.
    int requestsOut() const { return m_out; }

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    void rebuild();
    // The body for the module's last report, not yet shown; null without a module.
    QWidget* makeBody();
    void tick();
    void shareInfo();
    void updateBar();
    moduleinfo::Links links() const;

    HomeLinks* m_links;
    StatusRequest m_status;
    Timer* m_live = nullptr;
    int m_out = 0;
    QLabel* m_liveBadge;
    class RefreshButton* m_refresh;
    QWidget* m_share;
    QLabel* m_footer;
    QScrollArea* m_scroll;
};

}  // namespace halvo
