#pragma once
// A module's settings hub ("Device settings"): its identity and reach, a banner while the
// local link is missing, and cards of rows gated by the module's capabilities. Rows open the
// module's settings screens through the navigator; those that need the local link carry a
// lock mark while it is missing and ask the local-link guard first. Four rows act on their
// own: the network and MQTT reads, the local password and the module's clock.
#include "ui/module/settings/ModuleSettingsRules.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QPointer>

class QLabel;
class QScrollArea;

namespace halvo {

class AdaptiveGrid;
class HomeLinks;

namespace modsettings {
class ConnectionChip;
class SettingRow;
}  // namespace modsettings

class ModuleSettingsV final : public ModulePage {
    Q_OBJECT
public:
    // The network read waits this long for the module.
    static constexpr std::chrono::seconds kNetworkReadLimit{5};

    ModuleSettingsV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links = nullptr);

    // The local-link guard: true when the link is connected and the module has a local
    // address; otherwise shows why and answers false.
    bool _ensureLocalConnection(const ModuleVM& module);
    // The row of that key, none when the module does not show it.
    modsettings::SettingRow* row(modsettings::HubRow row) const;
    int columnCount() const;
    bool isBannerShown() const;
    QString titleText() const;
    QString subtitleText() const;
    modsettings::ConnectionChip* chip() const { return m_chip; }

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    struct Step {
        std::optional<Screen> open;
        ScreenArgs args;
        QString info;
        QString toast;
    };
    static QCoro::Task<Step> networkRead(ScreenContext ctx, ModuleVM module);
    static QCoro::Task<Step> mqttRead(ScreenContext ctx, ModuleVM module);
    static QCoro::Task<Step> localPassword(ScreenContext ctx, ModuleVM module);
    static QCoro::Task<Step> setTime(ScreenContext ctx, ModuleVM module);

    // Remakes the cards; with `keepSameCards`, cards equal to those shown stay as they are.
    void rebuild(bool keepSameCards = false);
    void updateChip();
    void onRow(modsettings::HubRow row);
    void apply(const Step& step);
    void open(Screen screen, ScreenArgs args);

    QPointer<HomeLinks> m_links;
    QWidget* m_body = nullptr;
    QWidget* m_typeIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    modsettings::ConnectionChip* m_chip = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    AdaptiveGrid* m_grid = nullptr;
    QWidget* m_gridHost = nullptr;
    QList<modsettings::SettingRow*> m_rows;
    QList<modsettings::HubCard> m_cards;
};

}  // namespace halvo
