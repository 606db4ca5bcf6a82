// The device manager page over the real hub and its local sockets: what a card says of a
// module is what its socket found, against loopback peers the test starts.
#include "HubFixture.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/devices/DeviceCard.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/devices/DevicesV.h"

#include <QTcpServer>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

class TestDeviceManagerPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // A typed-in address whose port refuses is not "Reachable": once its socket has been
    // refused the card says "Offline". A module that answers at its address is connected.
    void refusedAddressIsNotReachable() {
        HubFixture f;
        f.box->put(DeviceList::kMdnsEnabledKey, false);
        runSync(f.hub->init([] {}));
        // A loopback port that refuses: a listener started here, then closed.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QString refusing = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
        gone.close();
        FakeModule answering;
        answering.setModuleId(QStringLiteral("OK1"));
        QVERIFY(answering.start());

        NavHost host({420, 800});
        HubDeviceManager port(f.hub.get(), nullptr);
        host.ctx.deviceManager = &port;
        auto* page = new DevicesV(host.ctx, &port);
        host.stack->push(page);
        const auto card = [page](const QString& mid) {
            return page->findChild<devices::DeviceCard*>(QStringLiteral("deviceCard.") + mid);
        };

        f.hub->devices().put(f.manualEntry(QStringLiteral("NO1"), refusing));
        runSync(f.hub->local()._reconcile());
        QTRY_COMPARE(port.localStatus(QStringLiteral("NO1")), std::optional(WSReconnectStatus::disconnected));
        QTRY_VERIFY(card(QStringLiteral("NO1")));
        QTRY_COMPARE(card(QStringLiteral("NO1"))->state().label, QStringLiteral("Offline"));
        QCOMPARE(card(QStringLiteral("NO1"))->state().kind, devices::StateKind::offline);

        QVERIFY(f.connectManual(answering, QStringLiteral("OK1")));
        QTRY_VERIFY(card(QStringLiteral("OK1")));
        QTRY_COMPARE(card(QStringLiteral("OK1"))->state().label, QStringLiteral("connected"));
        QCOMPARE(card(QStringLiteral("NO1"))->state().label, QStringLiteral("Offline"));
    }
};

HALVO_TEST(TestDeviceManagerPort)
#include "tst_device_manager_port.moc"
