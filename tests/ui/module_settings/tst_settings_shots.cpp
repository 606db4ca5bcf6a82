// Pictures of the settings hub and its forms in both languages and themes, at phone and
// wide widths, for review.
#include "SettingsRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/module/settings/DeviceSettingsV.h"
#include "ui/module/settings/ModbusSettingsV.h"
#include "ui/module/settings/SimUsersV.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Each theme and language row runs the same walk at two window sizes, with a new rig for each
// size, and saves a picture at every stop. The module's state is put first, then a screen is
// opened, then the window is saved. The Modbus and SIM user pages load from the reply set on the
// rig's device, while the MQTT and name pages are handed their values when they are opened.
class SettingsShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { resetShotMode(); }

    void pages_data() { addShotRows(); }
    void pages() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        // The size is part of the tag so that the two pictures of a screen get different names:
        // dark with a lang of "en" gives "en_dark_phone" at 390 wide, since 390 < 720, and
        // "en_dark_wide" at 1200.
        for (const QSize size : {QSize(390, 844), QSize(1200, 860)}) {
            const QString tag = QStringLiteral("%1_%2_%3").arg(lang, dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                           size.width() < 720 ? QStringLiteral("phone")
                                                                              : QStringLiteral("wide"));
            SettingsRig rig(size);
            ModuleVM vm = rig.module(ConfigFlags::simModem | ConfigFlags::mqtt | ConfigFlags::modbusSlave |
                                     ConfigFlags::securitySystem | ConfigFlags::ir);
            vm.type = ModuleType::PELI;
            // The hub is pictured with the local link down; the status changes to connected before
            // the pages that read from the device are opened.
            vm.localStatus = WSReconnectStatus::disconnected;
            rig.put(vm);
            rig.openScreen(Screen::moduleSettings);
            saveShot(rig.window.get(), QStringLiteral("module_settings_hub_") + tag);

            vm.localStatus = WSReconnectStatus::connected;
            rig.put(vm);
            // Set before either page opens, because their loading depends on it. The second user
            // has no "n", so the picture includes an entry without a name.
            rig.device.setReply(QStringLiteral("lconfig.get"),
                                Json{{"params",
                                      {{"msi", 1},
                                       {"msb", 9600},
                                       {"susers", Json::array({{{"ph", "989121234567"}, {"n", "Owner"}},
                                                               {{"ph", "4915112345678"}}})}}}});
            auto* modbus = qobject_cast<ModbusSettingsV*>(rig.openScreen(Screen::modbusSettings));
            // Waiting for the load keeps a half-filled page out of the picture.
            QTRY_VERIFY(modbus->isLoaded());
            saveShot(rig.window.get(), QStringLiteral("module_settings_modbus_") + tag);
            auto* sims = qobject_cast<SimUsersV*>(rig.openScreen(Screen::simUsers));
            QTRY_VERIFY(!sims->isLoading());
            saveShot(rig.window.get(), QStringLiteral("module_settings_sim_users_") + tag);
            rig.navigator->open(Screen::mqttSettings,
                                ScreenArgs::record(QStringLiteral("M1"),
                                                   LConfigM::fromMap(Json{{"mqe", 1}, {"mqs", "broker.lan"}, {"mqu", "home"}, {"mqp", "secret"}})));
            saveShot(rig.window.get(), QStringLiteral("module_settings_mqtt_") + tag);
            rig.navigator->push(new DeviceSettingsV(rig.ctx, ScreenArgs::module(QStringLiteral("M1")),
                                                    ConfigM::fromMap(Json{{"mid", "M1"}, {"nodeName", "Pump"}})));
            saveShot(rig.window.get(), QStringLiteral("module_settings_name_") + tag);
        }
    }
};

HALVO_TEST(SettingsShotsTest)
#include "tst_settings_shots.moc"
