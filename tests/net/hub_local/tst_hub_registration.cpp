#include "app/startup/StartupHooks.h"
#include "core/util/ServiceRegistry.h"
#include "net/hub/WsHub.h"
#include "store/KeyValueBoxes.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Start-up registers the hub after the module authentication; the hub keeps its list in
// the box "ws_hub" itself, so a sign-out erases that box and nothing else.
class TestHubRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        ServiceRegistry::reset();
        KeyValueBoxes::closeAll();
    }

private:
    TempDir m_dir;  // outlives the boxes' last write in cleanup()

private Q_SLOTS:

    void registeredHubKeepsItsOwnBox() {
        KeyValueBoxes::setDirectory(m_dir.path());
        startup::StartupContext ctx;
        ctx.secrets = std::make_shared<MemorySecretStore>();
        startup::hooks::registerLocalAuthService(ctx);
        startup::hooks::registerWsHub(ctx);
        WsHub* hub = WsHub::I();
        QVERIFY(hub);

        // No discovery here: a scan would send multicast outside the test's reach.
        KeyValueBoxes::open(KeyValueBoxes::kWsHub)->put(DeviceList::kMdnsEnabledKey, false);
        KeyValueBoxes::open(KeyValueBoxes::kAppStorage)->put(QStringLiteral("other"), 1);
        runSync(hub->init([] {}));
        runSync(hub->devices().hideDevice(QStringLiteral("velto-X1"), std::nullopt, QStringLiteral("10.1.1.1")));
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kWsHub)->contains(DeviceList::kDevicesKey));
        QVERIFY(!KeyValueBoxes::find(KeyValueBoxes::kAppStorage)->contains(DeviceList::kDevicesKey));

        runSync(hub->reset());
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kWsHub)->keys().isEmpty());
        QCOMPARE(KeyValueBoxes::find(KeyValueBoxes::kAppStorage)->keys(), QStringList{QStringLiteral("other")});
    }
};

HALVO_TEST(TestHubRegistration)
#include "tst_hub_registration.moc"
