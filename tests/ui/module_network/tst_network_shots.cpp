// Pictures of the network set-up and internet connection pages in both languages and
// themes, at phone and wide widths, for review.
#include "NetworkRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/module/network/CloudSettingsV.h"
#include "ui/module/network/ModuleNetworkSettingsV.h"
#include "ui/module/network/NetworkParts.h"

using namespace halvo;
using namespace halvo::test;

// The pictures of one size share a single rig and follow one another in order; the next size
// builds its own, so its device, navigator and window start fresh.
class NetworkShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once after the last data row, so the shot mode doesn't stay set for whatever runs later
    // in the same process.
    void cleanupTestCase() { resetShotMode(); }

    void pages_data() { addShotRows(); }
    void pages() {
        shootAtEachSize([](const QString& tag, QSize size) {
            NetworkRig rig(size);
            ModuleVM vm = rig.module();
            vm.statusFlags = StatusFlags(StatusFlags::remoteAccessEnabled);
            rig.put(vm);
            // The reply has to be in place before the scan button is pressed. Its networks run
            // from -48 down to -88, with one of encryption 0 and one whose name strains the width
            // of its row.
            rig.device.setReply(QStringLiteral("sys.wifi_scan_sync"),
                                js(R"({"params":{"items":[{"ssid":"Home Network 5G","rssi":-48,"encryption":3},)"
                                   R"({"ssid":"Office","rssi":-63,"encryption":4},)"
                                   R"({"ssid":"Cafe free Wi-Fi with a very long name","rssi":-74,"encryption":0},)"
                                   R"({"ssid":"Far","rssi":-88,"encryption":3}]}})"));
            ScreenArgs args = ScreenArgs::record(
                QStringLiteral("M1"),
                LConfigM::fromMap(js(R"({"ssid":"Office","password":"secret","ips":"192.168.1.50","rc":2})")));
            args.text = rig.device.address();
            rig.navigator->open(Screen::moduleNetworkSettings, args);
            rig.click(QStringLiteral("wifi-scan-button"));
            // The press starts the scan and the reply arrives over loopback, so the list has to be
            // waited for.
            QTRY_VERIFY_WITH_TIMEOUT(rig.named(QStringLiteral("wifi-network-Office")), kLoopback);
            // Jumps the fade to its end; a picture taken during it would catch the list half
            // drawn.
            rig.named<ModuleNetworkSettingsV>(QStringLiteral("moduleNetworkSettingsPage"))->scanFade()->finish();
            saveShot(rig.window.get(), QStringLiteral("network_setup_station_") + tag);
            rig.click(QStringLiteral("network-mode-hotspot"));
            rig.click(QStringLiteral("network-save-button"));
            saveShot(rig.window.get(), QStringLiteral("network_setup_hotspot_") + tag);
            // The cloud page starts from the first page again, not on top of the set-up form.
            rig.navigator->backToFirst();

            rig.navigator->open(Screen::cloudSettings, ScreenArgs::module(QStringLiteral("M1")));
            rig.click(QStringLiteral("cloudSettingsPage.dangerZone"));
            saveShot(rig.window.get(), QStringLiteral("cloud_settings_") + tag);
        });
    }
};

HALVO_TEST(NetworkShotsTest)
#include "tst_network_shots.moc"
