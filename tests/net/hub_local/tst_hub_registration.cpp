/*
 * Registers the hub through the start-up hooks, as the app does, and uses it with real boxes in a
 * temporary directory. One test checks which box the hub writes to and what reset() erases; the
 * other checks that failed address changes reach the notice sink with the right text and duration.
 * The sink, the registry and the boxes are shared by the whole process, so cleanup() clears them
 * after each test and data row.
 */
#include "app/modes/NoticeSink.h"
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
    // The sink goes first: the one set below captures a local list by reference, which is gone
    // once its test has returned.
    void cleanup() {
        setServiceNoticeSink({});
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
        // A key in another box serves as the control: it must still be there after reset().
        KeyValueBoxes::open(KeyValueBoxes::kAppStorage)->put(QStringLiteral("other"), 1);
        runSync(hub->init([] {}));
        runSync(hub->devices().hideDevice(QStringLiteral("velto-X1"), std::nullopt, QStringLiteral("10.1.1.1")));
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kWsHub)->contains(DeviceList::kDevicesKey));
        QVERIFY(!KeyValueBoxes::find(KeyValueBoxes::kAppStorage)->contains(DeviceList::kDevicesKey));

        runSync(hub->reset());
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kWsHub)->keys().isEmpty());
        QCOMPARE(KeyValueBoxes::find(KeyValueBoxes::kAppStorage)->keys(), QStringList{QStringLiteral("other")});
    }

    // The device list's failures reach the window's notices: adding or re-addressing a
    // module that cannot be read says so instead of closing the dialog in silence.
    void deviceListFailuresAreShown_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("seconds");
        // 300 is over 255, so this is refused as an address; the next row is well formed but gets
        // no answer. Both give the same notice.
        QTest::newRow("add: not an address") << true << "300.1.1.1" << "Config not available from 300.1.1.1" << 5;
        QTest::newRow("add: nothing answers") << true << "127.0.0.1:1" << "Config not available from 127.0.0.1:1" << 5;
        // Changing an address has its own wording and a shorter display time.
        QTest::newRow("change: nothing answers") << false << "127.0.0.1:1" << "No config from 127.0.0.1:1" << 3;
    }
    void deviceListFailuresAreShown() {
        QFETCH(bool, add);
        QFETCH(QString, address);
        QFETCH(QString, notice);
        QFETCH(int, seconds);
        KeyValueBoxes::setDirectory(m_dir.path());
        QStringList shown;
        setServiceNoticeSink([&](const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds duration) {
            // A mismatch returns from this lambda only, not from the test; the text is then not
            // collected, and the final comparison fails too.
            QCOMPARE(kind, ServiceNoticeKind::error);
            shown << QStringLiteral("%1 (%2 ms)").arg(text).arg(duration.count());
        });
        startup::StartupContext ctx;
        ctx.secrets = std::make_shared<MemorySecretStore>();
        startup::hooks::registerLocalAuthService(ctx);
        startup::hooks::registerWsHub(ctx);
        WsHub* hub = WsHub::I();
        QVERIFY(hub);
        KeyValueBoxes::open(KeyValueBoxes::kWsHub)->put(DeviceList::kMdnsEnabledKey, false);
        runSync(hub->init([] {}));
        // The change row needs an existing entry X1 to re-address.
        runSync(hub->devices().hideDevice(QStringLiteral("X1"), std::nullopt, QStringLiteral("10.1.1.1")));
        const bool stored = add ? runSync(hub->devices().addManualByIp(address))
                                : runSync(hub->devices().validateAndSetManualIp(QStringLiteral("X1"), address));
        QVERIFY(!stored);
        QCOMPARE(shown, QStringList{QStringLiteral("%1 (%2 ms)").arg(notice).arg(seconds * 1000)});
        runSync(hub->reset());
    }
};

HALVO_TEST(TestHubRegistration)
#include "tst_hub_registration.moc"
