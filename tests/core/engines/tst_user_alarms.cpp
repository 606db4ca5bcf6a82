// The older per-user alarm alerts: what a "module.get" record must hold, which switches
// start on, and the list a save sends back.
#include "core/notify/UserAlarmToggles.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
namespace ua = halvo::useralarms;

namespace useralarmstest {

const char* kRecord = R"({"mid":"m1","users":[{"id":"u1"},{"id":"u2"}],"notif":[
    {"uid":"u2","type":"SS_ALARM","ntype":"sms","extra":1},
    {"uid":"u1","type":"SS_ALARM","ntype":"push"},
    {"uid":"u1","type":"SS_OTHER","ntype":"call"},
    {"uid":"u3","type":"SS_CHANGE","ntype":"call"}]})";

QList<std::pair<QString, bool>> switches(const QString& uid, const QStringList& on) {
    QList<std::pair<QString, bool>> out;
    for (const QString& t : ua::eventTypes())
        for (const QString& c : ua::channels()) {
            const QString name = ua::switchName(uid, t, c);
            out.append({name, on.contains(t + u':' + c)});
        }
    return out;
}

}  // namespace useralarmstest

using namespace useralarmstest;

class TestUserAlarms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchesStartFromTheUsersEntries() {
        const QList<Json> notifs = ua::readNotifications(J(kRecord), "u1");
        QVERIFY(ua::isOn(notifs, "u1", "SS_ALARM", "push"));
        QVERIFY(!ua::isOn(notifs, "u1", "SS_ALARM", "sms"));  // another user's entry
        QVERIFY(!ua::isOn(notifs, "u1", "SS_CHANGE", "call"));
        QCOMPARE(ua::switchName("u1", "SS_CHANGE", "sms"), QStringLiteral("u1:SS_CHANGE:sms"));
    }

    // Other users' entries come back as they were, in their place; the user's own entries
    // (even of a type no switch shows) are replaced by the switches that are on.
    void saveList() {
        QList<Json> notifs = ua::readNotifications(J(kRecord), "u1");
        const Json values = ua::buildValues(notifs, "u1", switches("u1", {"SS_CHANGE:call"}));
        QCOMPARE(dumpJsonQ(values), QStringLiteral(R"([{"uid":"u2","type":"SS_ALARM","ntype":"sms","extra":1},)"
                                                   R"({"uid":"u3","type":"SS_CHANGE","ntype":"call"},)"
                                                   R"({"uid":"u1","type":"SS_CHANGE","ntype":"call"}])"));
        // The removal stays: a second attempt builds the same list.
        QCOMPARE(ua::buildValues(notifs, "u1", switches("u1", {"SS_CHANGE:call"})), values);
        // All off sends the others alone; a malformed name is skipped.
        QList<std::pair<QString, bool>> odd{{"u1:SS_ALARM", true}};
        QCOMPARE(int(ua::buildValues(notifs, "u1", odd).size()), 2);
    }

    void noNotifList() {
        QList<Json> notifs = ua::readNotifications(J(R"({"users":[{"id":"u1"}]})"), "u1");
        QVERIFY(notifs.isEmpty());
        QCOMPARE(dumpJsonQ(ua::buildValues(notifs, "u1", switches("u1", {"SS_ALARM:push"}))),
                 QStringLiteral(R"([{"uid":"u1","type":"SS_ALARM","ntype":"push"}])"));
    }

    // A record that breaks what the screen relies on is a load failure, never a crash.
    void brokenRecords_data() {
        QTest::addColumn<QString>("params");
        QTest::newRow("not a map") << R"([1])";
        QTest::newRow("no users") << R"({"notif":[]})";
        QTest::newRow("users not a list") << R"({"users":{"id":"u1"}})";
        QTest::newRow("user missing") << R"({"users":[{"id":"u2"}]})";
        QTest::newRow("user twice") << R"({"users":[{"id":"u1"},{"id":"u1"}]})";
        QTest::newRow("id of another kind") << R"({"users":[{"id":1}]})";
        QTest::newRow("notif not a list") << R"({"users":[{"id":"u1"}],"notif":{}})";
        QTest::newRow("entry not a map") << R"({"users":[{"id":"u1"}],"notif":["u1"]})";
    }
    void brokenRecords() {
        QFETCH(QString, params);
        QVERIFY_THROWS_EXCEPTION(AppError, ua::readNotifications(J(params), "u1"));
    }
};
HALVO_TEST(TestUserAlarms)
#include "tst_user_alarms.moc"
