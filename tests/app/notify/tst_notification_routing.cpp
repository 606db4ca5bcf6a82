// Notification payloads: which ticket a payload names, the pending ticket until sign-in,
// the event history by module id, the bounds on outside input, the launch argument and
// the hand-over from a second start over the user's local socket.
#include "app/notify/NotificationRouting.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace halvo;

namespace notifyrouting {

// Drives notification payloads through NotificationRouting and compares what they open. The
// destinations are lambdas that append strings such as "ticket:<id>" or "events:<mid>" to a list,
// so one comparison checks the target, the id and the order. Refusals are seen through the log:
// warnings() counts the matching entries, and tests that use it clear the log first because it is
// shared by the process. Most cases are data rows, with a slot whose name ends in _data feeding
// the slot of the same name.
constexpr const char* kId = "3f2b8c1e-9a4d-4c2e-8f10-0123456789ab";

// The lambdas capture this, so a Router has to stay where it was built and must not be copied or
// moved. signedIn is read when routing asks for it, which lets a test flip it halfway. The empty
// fourth destination means there is no module list rebuild to wait for.
struct Router {
    bool signedIn = false;
    QStringList opened;
    NotificationRouting routing{NotificationDestinations{
        [this] { return signedIn; }, [this](const QString& id) { opened << QStringLiteral("ticket:") + id; },
        [this](const QString& mid) { opened << QStringLiteral("events:") + mid; }, {}}};

    // Runs the routing task to its end, so a test can check opened on the next line.
    void route(const QString& payload) { halvo::test::runSync(routing.handleNotificationPayload(payload)); }
};

// A module list rebuild that takes a while on the fake clock, and may fail.
QCoro::Task<> slowRebuild(QStringList* log, halvo::test::FakeClock* clock, bool fails) {
    *log << QStringLiteral("rebuilding");
    // Suspends until the test advances the fake clock by 50 ms; until then the log holds only
    // "rebuilding".
    co_await clock->sleep(std::chrono::milliseconds(50));
    // Thrown after the sleep, so the failure reaches the router from a resumed task and "rebuilt"
    // is never logged.
    if (fails) throw AppError(QStringLiteral("store closed"));
    *log << QStringLiteral("rebuilt");
}

// Counts by message prefix, so unrelated log entries don't disturb the expected numbers. A failed
// module list rebuild is counted here too.
int warnings() {
    int n = 0;
    for (const LogA::Entry& e : LogA::getLogs())
        if (e.message.startsWith(QStringLiteral("Ignoring invalid notification payload: "))) ++n;
    return n;
}

}  // namespace notifyrouting

using namespace notifyrouting;

class TestNotificationRouting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticketIds_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");
        const QString id = QString::fromLatin1(kId);
        const QString other = QStringLiteral("aaaaaaaa-bbbb-4ccc-9ddd-eeeeeeeeeeee");
        QTest::newRow("ticketId wins over deeplink")
            << QStringLiteral(R"({"type":"support","ticketId":"%1","deeplink":"/support/tickets/%2"})").arg(id, other) << id;
        // Surrounding spaces are trimmed but the case of the id is kept as sent.
        QTest::newRow("upper case, spaces kept out")
            << QStringLiteral(R"({"type":"support","ticketId":"  %1 "})").arg(id.toUpper()) << id.toUpper();
        // The version is the first digit of the third group: 4c2e in kId is accepted, 0c2e here is
        // not.
        QTest::newRow("version 0") << R"({"type":"support","ticketId":"3f2b8c1e-9a4d-0c2e-8f10-0123456789ab"})" << "";
        QTest::newRow("version 6") << R"({"type":"support","ticketId":"3f2b8c1e-9a4d-6c2e-8f10-0123456789ab"})" << "";
        // The variant is the first digit of the fourth group. The standard variant allows 8, 9, a
        // or b, so 8f10 passes and cf10 fails.
        QTest::newRow("variant c") << R"({"type":"support","ticketId":"3f2b8c1e-9a4d-4c2e-cf10-0123456789ab"})" << "";
        QTest::newRow("deeplink") << QStringLiteral(R"({"type":"support","deeplink":"/support/tickets/%1"})").arg(other) << other;
        // The path prefix matches in any case, and the id ends at the question mark.
        QTest::newRow("deeplink with query")
            << QStringLiteral(R"({"type":"support","deeplink":"/Support/Tickets/%1?x=1"})").arg(other) << other;
        QTest::newRow("deeplink with slash")
            << QStringLiteral(R"({"type":"support","deeplink":"/support/tickets/%1/messages"})").arg(other) << other;
        // An id must be followed by the end of the path or a separator; with an x glued on, it is
        // refused rather than cut short.
        QTest::newRow("deeplink glued") << QStringLiteral(R"({"type":"support","deeplink":"/support/tickets/%1x"})").arg(other) << "";
        QTest::newRow("deeplink without slash")
            << QStringLiteral(R"({"type":"support","deeplink":"support/tickets/%1"})").arg(other) << "";
        QTest::newRow("other prefix") << QStringLiteral(R"({"type":"support","deeplink":"/help/tickets/%1"})").arg(other) << "";
        // The type is compared with its case, so even a valid ticketId is ignored here.
        QTest::newRow("type Support") << QStringLiteral(R"({"type":"Support","ticketId":"%1"})").arg(id) << "";
    }
    void ticketIds() {
        QFETCH(QString, payload);
        QFETCH(QString, expected);
        // No id is compared as an empty string, which is how the refused rows write it.
        const std::optional<QString> got = supportTicketIdFromNotificationData(Json::parse(payload.toStdString()));
        QCOMPARE(got.value_or(QString()), expected);
    }

    void routes_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<int>("warned");
        const QString id = QString::fromLatin1(kId);
        QTest::newRow("ticket while signed in")
            << true << QStringLiteral(R"({"type":"support","ticketId":"%1"})").arg(id) << QStringList{"ticket:" + id} << 0;
        // A bad ticketId is not an error by itself: the mid is tried next and no warning is
        // logged.
        QTest::newRow("invalid ticket falls to the module")
            << true << R"({"type":"support","ticketId":"nope","mid":"VELTO-AB12"})" << QStringList{"events:VELTO-AB12"} << 0;
        // Signed out on purpose: a module's events open without a sign-in, unlike a ticket.
        QTest::newRow("Support with a module") << false << R"({"type":"Support","mid":"m1"})" << QStringList{"events:m1"} << 0;
        QTest::newRow("numeric mid") << false << R"({"mid":1234})" << QStringList{"events:1234"} << 0;
        QTest::newRow("no destination") << true << R"({"type":"support"})" << QStringList{} << 0;
        // Valid JSON that names no destination is dropped silently; text that does not parse, as
        // in the next row, is warned about.
        QTest::newRow("a list") << true << R"([{"mid":"m1"}])" << QStringList{} << 0;
        QTest::newRow("not JSON") << true << "{mid:" << QStringList{} << 1;
        QTest::newRow("empty") << true << "" << QStringList{} << 0;
        QTest::newRow("mid with a path") << true << R"({"mid":"../../x"})" << QStringList{} << 1;
        QTest::newRow("mid too long") << true << QStringLiteral(R"({"mid":"%1"})").arg(QString(129, u'a')) << QStringList{} << 1;
        // The padding alone exceeds 4096 characters, while the mid is one that opens in an earlier
        // row, so the size is what refuses it.
        QTest::newRow("payload over 4 KB")
            << true << QStringLiteral(R"({"mid":"m1","pad":"%1"})").arg(QString(4100, u'x')) << QStringList{} << 1;
    }
    void routes() {
        QFETCH(bool, signedIn);
        QFETCH(QString, payload);
        QFETCH(QStringList, opened);
        QFETCH(int, warned);
        LogA::clearEntries();
        Router r;
        r.signedIn = signedIn;
        r.route(payload);
        QCOMPARE(r.opened, opened);
        QCOMPARE(warnings(), warned);
        // The signed-out rows name no valid support ticket, so nothing may be left waiting.
        QVERIFY(!r.routing.pendingTicket());
    }

    // Before sign-in the latest ticket waits; the sign-in opens it once; signing out
    // leaves the slot alone.
    void pendingUntilSignIn() {
        Router r;
        // A valid version 1 id, so it really takes the slot before the second one replaces it.
        const QString first = QStringLiteral("11111111-1111-1111-8111-111111111111");
        const QString second = QString::fromLatin1(kId);
        r.route(QStringLiteral(R"({"type":"support","ticketId":"%1"})").arg(first));
        r.route(QStringLiteral(R"({"type":"support","ticketId":"%1"})").arg(second));
        QVERIFY(r.opened.isEmpty());
        QCOMPARE(r.routing.pendingTicket(), std::optional<QString>(second));
        r.routing.userChanged(std::nullopt);
        QCOMPARE(r.routing.pendingTicket(), std::optional<QString>(second));
        r.signedIn = true;
        r.routing.userChanged(QStringLiteral("u1"));
        QCOMPARE(r.opened, QStringList{QStringLiteral("ticket:") + second});
        // Repeating the same user opens nothing more, because the first call emptied the slot.
        r.routing.userChanged(QStringLiteral("u1"));
        QCOMPARE(r.opened.size(), 1);
    }

    // A module's events page opens only once the module list has been rebuilt from the
    // store; a rebuild that fails is the one warning and opens nothing. A ticket needs no
    // rebuild.
    void eventsWaitForTheModuleList_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("warned");
        QTest::newRow("rebuilt, then opened")
            << R"({"mid":"SIM1-0001"})" << false << QStringList{"rebuilding", "rebuilt", "events:SIM1-0001"} << 0;
        QTest::newRow("rebuild fails") << R"({"mid":"SIM1-0001"})" << true << QStringList{"rebuilding"} << 1;
        // The mid is present as well, yet the ticket wins and the log shows no "rebuilding".
        QTest::newRow("ticket")
            << QStringLiteral(R"({"type":"support","ticketId":"%1","mid":"m1"})").arg(QLatin1String(kId)) << false
            << QStringList{QStringLiteral("ticket:") + QLatin1String(kId)} << 0;
    }
    void eventsWaitForTheModuleList() {
        QFETCH(QString, payload);
        QFETCH(bool, fails);
        QFETCH(QStringList, expected);
        QFETCH(int, warned);
        LogA::clearEntries();
        halvo::test::FakeClock clock;
        // The rebuild and the destinations write to this one list, so its order proves that the
        // page opened after the rebuild. It and the clock are declared before the routing that
        // refers to them, and so outlive it.
        QStringList log;
        NotificationRouting routing(NotificationDestinations{
            [] { return true; }, [&log](const QString& id) { log << QStringLiteral("ticket:") + id; },
            [&log](const QString& mid) { log << QStringLiteral("events:") + mid; },
            [&log, &clock, fails] { return slowRebuild(&log, &clock, fails); }});
        // A QCoro task starts running at once, so by the time this returns the rebuild is already
        // asleep on the clock. The task is kept in order to finish it after the clock has moved.
        QCoro::Task<> routing1 = routing.handleNotificationPayload(payload);
        // Nothing opens while the list is still being built.
        QCOMPARE(log.filter(QStringLiteral("events:")), QStringList());
        clock.advance(std::chrono::milliseconds(50));
        // The failing row ends normally here too: the store error comes back as a logged warning,
        // not as an exception.
        halvo::test::runSync(std::move(routing1));
        QCOMPARE(log, expected);
        QCOMPARE(warnings(), warned);
    }

    void launchArgument_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("present");
        QTest::newRow("separate") << QStringList{"halvo", "--notification-payload", "{}"} << "{}" << true;
        QTest::newRow("joined") << QStringList{"halvo", "--notification-payload={\"a\":1}"} << "{\"a\":1}" << true;
        QTest::newRow("missing value") << QStringList{"halvo", "--notification-payload"} << "" << false;
        QTest::newRow("none") << QStringList{"halvo", "-x"} << "" << false;
    }
    void launchArgument() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QFETCH(bool, present);
        const std::optional<QString> got = notificationPayloadArgument(args);
        QCOMPARE(got.has_value(), present);
        // An empty optional must not be dereferenced, so the value is compared only in rows that
        // expect one.
        if (present) QCOMPARE(*got, expected);
    }

    // A second start hands its payload to the running one; with nobody listening the
    // hand-over reports failure so the second start routes it itself.
    void handOver() {
        // A random part keeps parallel runs off each other's socket; twelve hex digits keep the
        // name short.
        const QString name = QStringLiteral("halvo-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(!NotificationLaunchChannel::forward(name, QStringLiteral("{}"), 200));
        NotificationLaunchChannel channel(name);
        QVERIFY(channel.listen());
        // Attached before the hand-over, since a spy records only signals emitted after it was
        // created.
        QSignalSpy got(&channel, &NotificationLaunchChannel::payloadReceived);
        const QString payload = QStringLiteral(R"({"mid":"m1"})");
        QVERIFY(NotificationLaunchChannel::forward(name, payload, 2000));
        // The payload may arrive after forward has returned, so the event loop is run until the
        // signal comes.
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got[0][0].toString(), payload);
        // Only this user may connect.
        const QFile::Permissions perms = QFile::permissions(channel.fullServerName());
        // On Linux, connecting to a local socket needs write permission on its file, so the write
        // bits are the ones checked.
        QVERIFY(!(perms & (QFileDevice::WriteOther | QFileDevice::WriteGroup)));
    }
};
HALVO_TEST(TestNotificationRouting)
#include "tst_notification_routing.moc"
