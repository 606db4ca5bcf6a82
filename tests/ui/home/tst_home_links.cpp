// The hub's link values as the home screen hears of them: every `changed` rebuilds the
// module list, so one change of a local socket must give one signal, not one per hub signal.
#include "net/hub/DeviceList.h"
#include "net/hub/LocalConnections.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "ui/kit/HomeLinks.h"

#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {
QCoro::Task<LocalWebSocketAuth> homeLinksPlainAuth(QUrl url, QString, QString) {
    co_return LocalWebSocketAuth{url, {}};
}
}  // namespace

class TestHomeLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneChangedPerLocalStatusChange() {
        FakeModule module;
        QVERIFY(module.start());
        FakeClock clock;
        ConnectionTransitionJournal journal(clock);
        DeviceList::Hooks listHooks;
        listHooks.clock = &clock;
        DeviceList devices(listHooks);
        LocalConnections::Hooks hooks;
        hooks.clock = &clock;
        hooks.journal = &journal;
        hooks.credentials = homeLinksPlainAuth;
        LocalConnections local(devices, hooks);
        HubHomeLinks links(&local, nullptr, nullptr);
        QSignalSpy changed(&links, &HomeLinks::changed);

        WsListEntry entry;
        entry.mid = QStringLiteral("M1");
        entry.ip = module.address();
        entry.detection = Detection::manualIp;
        entry.show = true;
        devices.put(entry);
        runSync(local._reconcile());
        QTRY_VERIFY(local.isLocalConnected(QStringLiteral("M1")));
        QCOMPARE(toString(links.directState(QStringLiteral("M1"))), toString(PhoneDirectConnectionState::connected));

        changed.clear();
        module.closeAll(1000);
        QTRY_VERIFY(local.localConnectionStatusFor(QStringLiteral("M1")) == WSReconnectStatus::disconnected);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(toString(links.directState(QStringLiteral("M1"))), toString(PhoneDirectConnectionState::reconnecting));

        // The socket's own reconnect: connecting, then connected, one signal each.
        changed.clear();
        clock.advance(5300ms);  // the reconnect delay and its jitter
        QTRY_VERIFY(local.isLocalConnected(QStringLiteral("M1")));
        QCOMPARE(changed.size(), 2);
    }
};

HALVO_TEST(TestHomeLinks)
#include "tst_home_links.moc"
