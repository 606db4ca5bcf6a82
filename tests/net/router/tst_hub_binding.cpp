// Frames handed over by the hub's sockets reach the router, the store and the hub's stream.
#include "RouterFixture.h"
#include "net/router/PacketRouterBinding.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Runs frames through the handlers that join the hub to the router, then checks both sides: what
// the router stored or called back, and what the hub sent out on wsStream. Qt Test calls init and
// cleanup around each test row, so each one gets a fresh fixture and hub. The hub is given a
// pointer to the fixture's clock, and the handlers are built from both objects, so the fixture has
// to exist first and go last.
class TestHubBinding : public QObject {
    Q_OBJECT
    std::unique_ptr<RouterFixture> f;
    std::unique_ptr<WsHub> hub;

private Q_SLOTS:
    void init() {
        f = std::make_unique<RouterFixture>();
        WsHub::Deps d;
        d.clock = &f->clock;
        hub = std::make_unique<WsHub>(std::move(d));
    }
    void cleanup() {
        // The hub goes first because its Deps were given a pointer to the clock inside the
        // fixture.
        hub.reset();
        f.reset();
    }

    void localFramesAreCheckedAgainstTheirSocket() {
        const WsHub::PacketHandler handler = packetHandlerFor(f->router.get(), hub.get());
        QSignalSpy stream(hub.get(), &WsHub::wsStream);
        const auto frame = [](const char* mid) {
            return WsMessage::fromText(dumpJsonQ(Json::object(
                {{"method", "NotifyData"},
                 {"params", Json::object({{"t", "douts"}, {"mid", mid}, {"_c", 1}, {"items", Json::array()}})}})));
        };
        handler(frame("M1"), true, QString::fromLatin1(RouterFixture::kLocalUrl), QStringLiteral("M1"));
        // A frame naming M2 on the socket of M1: the router stores nothing for it, yet the hub
        // still streams it, hence two stream packets and only one stored record.
        handler(frame("M2"), true, QString::fromLatin1(RouterFixture::kLocalUrl), QStringLiteral("M1"));
        QVERIFY(f->datasDoc(QStringLiteral("M1-douts")));
        QVERIFY(!f->datasDoc(QStringLiteral("M2-douts")));
        // Waits with the event loop running, so a signal that arrives through the event queue
        // still counts.
        QTRY_COMPARE(stream.count(), 2);
        const HubPacket first = stream.at(0).at(0).value<HubPacket>();
        QCOMPARE(first.message.utf8, frame("M1").utf8);
        QVERIFY(first.source.isLocal);
        QCOMPARE(first.source.mid, QStringLiteral("M1"));
        QCOMPARE(first.source.address(), QStringLiteral("192.168.7.20:80"));
    }

    // Listeners learn where each packet came from: the module's local socket or the cloud.
    void streamCarriesTheSource_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("address");
        QTest::newRow("local") << true << "M1"
                               << "192.168.7.20:80";
        QTest::newRow("cloud") << false << ""
                               << "cloud.example";
    }
    void streamCarriesTheSource() {
        QFETCH(bool, local);
        QFETCH(QString, mid);
        QFETCH(QString, address);
        const HubPacketHandler handler = cloudPacketHandlerFor(f->router.get(), hub.get());
        QSignalSpy stream(hub.get(), &WsHub::wsStream);
        HubInboundFrame frame;
        frame.message = WsMessage::fromText(QStringLiteral(
            R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"state","mid":"M1","douts":1}}})"));
        frame.isLocal = local;
        frame.sourceUrl = QString::fromLatin1(local ? RouterFixture::kLocalUrl : RouterFixture::kCloudUrl);
        // A cloud frame has no socket module. Its row expects an empty source mid although the
        // header names M1, so the source describes the connection, not the frame's content.
        if (local) frame.localMid = QStringLiteral("M1");
        handler(frame);
        QTRY_COMPARE(stream.count(), 1);
        const HubPacket p = stream.at(0).at(0).value<HubPacket>();
        QCOMPARE(p.message.utf8, frame.message.utf8);
        QCOMPARE(p.source.isLocal, local);
        QCOMPARE(p.source.mid, mid);
        QCOMPARE(p.source.url, frame.sourceUrl);
        QCOMPARE(p.source.address(), address);
    }

    void cloudFramesCarryTheAccountNoticeHandler() {
        const HubPacketHandler handler = cloudPacketHandlerFor(f->router.get(), hub.get());
        std::vector<AccountDeviceListChange> seen;
        HubInboundFrame frame;
        frame.message = WsMessage::fromText(
            QStringLiteral(R"({"method":"DeviceListChanged","params":{"action":"removed","mid":"ab1"}})"));
        frame.sourceUrl = QString::fromLatin1(RouterFixture::kCloudUrl);
        // The closure is kept in the frame and refers to seen, so both must outlive the handler
        // call. With no co_await in its body it finishes at once, and the size can be checked
        // without waiting.
        frame.onAccountDeviceListChanged = [&seen](AccountDeviceListChange c) -> QCoro::Task<> {
            seen.push_back(c);
            co_return;
        };
        handler(frame);
        QCOMPARE(int(seen.size()), 1);
        // Module ids reach the callback in normal form: ab1 is sent and AB1 arrives.
        QCOMPARE(seen.front().mid, QStringLiteral("AB1"));

        // Gone router: the frame is dropped.
        f->router.reset();
        handler(frame);
        QCOMPARE(int(seen.size()), 1);
    }
};

HALVO_TEST(TestHubBinding)
#include "tst_hub_binding.moc"
