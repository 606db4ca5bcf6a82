#pragma once
// "Network Setup" of one module: station (join a Wi-Fi network, optionally picked from the
// module's own scan) or hotspot, name and password, and, when the module already keeps a
// static address, that address and its gateway. Save sends one local "lconfig.set" with
// "reset": true (the module restarts) and closes the page once the module accepted it.
// Everything goes to the address the page was opened with, over the local link; while the
// module cannot be reached, the scan and Save wait for it.
//
// The module's remote-connection code is sent back as it was read, so moving a module to
// another network never switches its cloud access; a code the module did not report is
// left out.
#include "core/module/LConfigM.h"
#include "core/module/WifiNetworkM.h"
#include "net/commands/Outcome.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class CircularProgress;
class ModuleLinkLine;
class TintLabel;
class WTextField;

namespace netsetup {
class CrossFade;
class ModeCard;
}

class ModuleNetworkSettingsV final : public PageBase {
    Q_OBJECT
public:
    // The page's two roads to the module.
    struct Calls {
        // The module's scan; throws on any failure.
        std::function<QCoro::Task<QList<WifiNetworkM>>()> scan;
        // The save of the record; closes nothing.
        std::function<QCoro::Task<Outcome>(LConfigM)> save;
    };
    // Both through the module settings commands, to this address and module.
    static Calls callsFor(const ScreenContext& ctx, QString mid, QString address, QString label);

    static constexpr std::chrono::seconds kScanLimit{12};

    ModuleNetworkSettingsV(const ScreenContext& ctx, QString mid, LConfigM config, bool scanSupported, Calls calls,
                           QWidget* parent = nullptr);

    bool isAp() const { return m_isAp; }
    bool isAdvancedOpen() const { return m_advancedOpen; }
    bool canShowAdvancedNetwork() const;
    bool isScanning() const { return m_scanRunning; }
    bool isScanDone() const { return m_scanDone; }
    bool hasScanFailed() const { return m_scanFailed; }
    bool isSaving() const { return m_saving; }
    const QList<WifiNetworkM>& scanResults() const { return m_results; }
    const std::optional<WifiNetworkM>& selectedNetwork() const { return m_selected; }
    std::optional<QString> automaticGateway() const { return m_autoGateway; }
    // What follows the scan button changes with a short cross-fade.
    netsetup::CrossFade* scanFade() const { return m_scanFade; }

    WTextField* ssidField() const { return m_ssid; }
    WTextField* passwordField() const { return m_password; }
    WTextField* staticIpField() const { return m_ips; }
    WTextField* gatewayField() const { return m_ipg; }

    void setApMode(bool on);
    void scanForNetworks();
    void selectNetwork(const WifiNetworkM& network);
    // Save: checks the fields, then sends; nothing when a field is refused, a save runs or
    // the module cannot be reached.
    void onDone();
    // Back with changed fields asks to discard them, as every editor does.
    QCoro::Task<bool> mayLeave() override;

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the area under the scan button shows.
    enum class ScanShows { nothing, failure, noNetworks, networks, failureAndNetworks };

    bool hasInitialAdvancedNetwork() const;
    bool advancedNetworkActive() const;
    bool selectedNetworkIsOpen() const;
    void onSsidChanged(const QString& text);
    void onStaticIpChanged(const QString& text);
    void onGatewayChanged(const QString& text);
    void scanFinished(std::optional<QList<WifiNetworkM>> results, const QString& error);
    LConfigM record() const;
    // What the user can change on the page: mode, name, password, address, gateway.
    QStringList entered() const;
    // Shows the state: cards, labels and hints, the scan panel, the advanced box.
    void rebuild();
    void rebuildScanArea();
    void buildScanArea();

    ScreenContext m_ctx;
    QString m_mid;
    LConfigM m_config;
    bool m_scanSupported;
    Calls m_calls;
    ModuleLinkLine* m_link;

    bool m_isAp = false;
    bool m_advancedOpen = false;
    bool m_scanRunning = false;
    bool m_scanDone = false;
    bool m_scanFailed = false;
    bool m_saving = false;
    bool m_focusAfterScan = false;  // the scan was started from the keyboard
    QList<WifiNetworkM> m_results;
    QList<WifiNetworkM> m_rowsShow;  // the networks the rows on screen stand for
    std::optional<WifiNetworkM> m_selected;
    std::optional<QString> m_currentName;
    std::optional<QString> m_autoGateway;
    QStringList m_enteredAtStart;

    QPushButton* m_save;
    TintLabel* m_heading;
    TintLabel* m_subheading;
    netsetup::ModeCard* m_station;
    netsetup::ModeCard* m_hotspot;
    QWidget* m_scanPanel;
    QPushButton* m_scanButton;
    CircularProgress* m_scanSpinner;
    QWidget* m_scanArea;
    QVBoxLayout* m_scanAreaLayout;
    netsetup::CrossFade* m_scanFade;
    ScanShows m_scanShows = ScanShows::nothing;
    WTextField* m_ssid;
    WTextField* m_password;
    TintLabel* m_info;
    QPushButton* m_advancedButton;
    QWidget* m_advancedBox;
    WTextField* m_ips;
    WTextField* m_ipg;
};

}  // namespace halvo
