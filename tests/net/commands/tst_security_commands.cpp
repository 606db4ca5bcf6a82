// The security commands: the exact bodies, which roads each may take, what a reply stores,
// and which pushed codes belong to a module.
#include "CommandsFixture.h"
#include "net/commands/Commands.h"
#include "net/jrpc/JRPC.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Reads the sensors from JSON text. The roads test compares the sent body with that same text, so
// the trip through SSSensor must keep the values, the key order and missing keys: an entry without
// "rid" must leave without one.
QList<SSSensor> securityList(const char* json) {
    QList<SSSensor> out;
    for (const Json& item : js(json)) out << SSSensor::fromMap(item);
    return out;
}

HubPacket securityPacket(const char* text, bool local, const char* mid = "M1") {
    HubPacket p;
    p.message = WsMessage::fromText(QString::fromUtf8(text));
    p.source.isLocal = local;
    // Only a local packet has a socket that names its module. For a cloud packet the mid argument
    // is ignored, and the text alone can tell whose it is.
    if (local) p.source.mid = QString::fromLatin1(mid);
    p.source.url = local ? QStringLiteral("ws://192.168.1.20/ws") : QStringLiteral("wss://cloud.example/ws");
    return p;
}

}  // namespace

// The command tests each make a Bench, script its reply, run the command to its end, then read
// back the request, its SendOptions and the stored configuration. The packet and code tests at the
// end call static functions of Security and need no Bench.
class SecurityCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Which roads a list may take: a list with an RF entry the module has not numbered goes
    // over the local link or not at all.
    void sensorRoads_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("sent");
        // Read only for rows that are sent; the test returns before it for the others.
        QTest::addColumn<bool>("cloud");
        // The second entry has no "rid" either, but with "c" 1 it does not bind the list to the
        // local link. A missing number matters only for RF entries.
        const QString numbered = QStringLiteral(R"([{"rid":11,"c":5,"n":"A","z":2,"t":1},{"c":1,"n":"W","z":2,"t":0}])");
        // One unnumbered RF entry is enough to keep the whole list off the cloud, although the
        // first entry has its "rid".
        const QString fresh = QStringLiteral(R"([{"rid":11,"c":5,"n":"A","z":2,"t":1},{"c":6,"n":"B","z":2,"t":1}])");
        // A "rid" of 0 counts as not numbered, just like a missing one.
        const QString freshFob = QStringLiteral(R"([{"rid":0,"c":6,"n":"B","a":5,"t":10}])");
        QTest::newRow("numbered, local") << true << numbered << true << true;
        QTest::newRow("numbered, cloud only") << false << numbered << true << true;
        QTest::newRow("new RF, local") << true << fresh << true << false;
        QTest::newRow("new RF, cloud only") << false << fresh << false << false;
        QTest::newRow("keyfob rid 0, cloud only") << false << freshFob << false << false;
        // An empty list has no entry that could hold it back, so it may take the cloud and is
        // really sent.
        QTest::newRow("empty list, cloud only") << false << "[]" << true << true;
    }
    void sensorRoads() {
        QFETCH(bool, local);
        QFETCH(QString, list);
        QFETCH(bool, sent);
        QFETCH(bool, cloud);
        Bench b;
        b.replyWith(QStringLiteral(R"({"result":"ok"})"));
        const Outcome out = runSync(b.handlers->commands().security().saveSensors(
            commandModule(1, local), securityList(list.toUtf8().constData())));
        // The cast is there because QCOMPARE wants the same type on both sides and the size is a
        // size_t.
        QCOMPARE(b.f.requests.calls.size(), size_t(sent ? 1 : 0));
        QCOMPARE(out.ok, sent);
        if (!sent) {
            QCOMPARE(out.error, QStringLiteral("Connection error"));
            return;
        }
        // The options carry the decision. With a link, allowLocal is set and the address goes
        // along; without one both are absent. For "new RF, local" the cloud is off as well, so a
        // failing link cannot fall back to it.
        const SendOptions& o = b.f.requests.calls[0].options;
        QCOMPARE(o.allowLocal, local);
        QCOMPARE(o.allowCloud, cloud);
        QCOMPARE(o.localIp.has_value(), local);
        // The list text is put in unchanged, so the whole body is compared, including the reset
        // flag that must be false.
        QCOMPARE(b.sent(), QStringLiteral(R"({"method":"config.set","params":{"sss":%1,"reset":false}})").arg(list));
    }

    // Only a passing reply that carries this module's configuration is stored.
    void sensorReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stored");
        QTest::newRow("own configuration")
            << R"({"result":"ok","params":{"mid":"M1","t":"config","sss":[{"rid":1,"c":5,"n":"A","t":1}]}})" << true << "" << true;
        // Unlike the module rename, a passing reply without this module's configuration is still a
        // success here. It is just not stored.
        QTest::newRow("another module's") << R"({"result":"ok","params":{"mid":"M2","sss":[]}})" << true << "" << false;
        QTest::newRow("no params") << R"({"result":"ok"})" << true << "" << false;
        // The module's own message reaches the caller. The generic "Connection error" is for
        // failures that bring no text, as in the next two rows.
        QTest::newRow("module error") << R"({"error":{"msg":"Too many sensors"},"params":{"mid":"M1"}})" << false
                                      << "Too many sensors" << false;
        QTest::newRow("success false") << R"({"success":false,"params":{"mid":"M1"}})" << false << "Connection error"
                                       << false;
        QTest::newRow("no reply") << "" << false << "Connection error" << false;
    }
    void sensorReplies() {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(bool, stored);
        Bench b;
        b.replyWith(reply);
        const Outcome out = runSync(b.handlers->commands().security().saveSensors(
            commandModule(1), securityList(R"([{"rid":1,"c":5,"n":"A","t":1}])")));
        QCOMPARE(out.ok, ok);
        QCOMPARE(out.error, error);
        // Nothing is seeded, so a row for M1 can only come from the reply. The list of written ids
        // also shows that it was written once.
        QCOMPARE(!b.f.data->queryConfigs(QStringLiteral("M1")).isEmpty(), stored);
        QCOMPARE(b.written.mids, stored ? QStringList{QStringLiteral("M1")} : QStringList{});
    }

    void settings() {
        Bench b;
        b.replyWith(QStringLiteral(R"({"result":"ok"})"));
        SecuritySystemConfig ssc;
        // Set on purpose although it must not be sent: the expected body below has "ad", "ae" and
        // "tc" only.
        ssc.alarm_pin_ind = 3;
        ssc.ad = 30;
        ssc.ae = 1;
        ssc.tc = 60;
        ModuleVM m = commandModule(1, false);
        Outcome out = runSync(b.handlers->commands().security().saveSettings(m, ssc));
        QVERIFY(out.ok);
        // Only the three settings: the module keeps its siren output and everything else.
        QCOMPARE(b.sent(), QStringLiteral(R"({"method":"config.set","params":{"ssc":{"ad":30,"ae":1,"tc":60},"reset":false}})"));
        QVERIFY(!b.f.requests.calls[0].options.allowLocal);
        // Here the module's text is not passed on: "timeout" turns into the fixed message of this
        // command.
        b.replyWith(QStringLiteral(R"({"error":"timeout"})"));
        out = runSync(b.handlers->commands().security().saveSettings(m, ssc));
        QVERIFY(!out.ok);
        QCOMPARE(out.error, QStringLiteral("Error setting module"));
    }

    // One Bench serves all the steps, so the recorded calls add up: index 0 is the first RF
    // request and index 1 the IR request that had a link.
    void rfAndIrRoads() {
        Bench b;
        b.replyWith(QStringLiteral(R"({"params":[]})"));
        Outcome out = runSync(b.handlers->commands().security().rfRequest(commandModule(1, false), JRPC::rf_codes_get_all()));
        QVERIFY(out.ok);
        QVERIFY(b.f.requests.calls[0].options.allowCloud);
        QVERIFY(!b.f.requests.calls[0].options.allowLocal);
        // IR never leaves the local network: without the local link nothing is sent.
        out = runSync(b.handlers->commands().security().irRequest(commandModule(1, false), JRPC::ir_codes_get_all()));
        QVERIFY(!out.ok);
        // Still the one RF call from before, which proves that the refused IR request was not sent
        // by any road.
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
        out = runSync(b.handlers->commands().security().irRequest(commandModule(1, true), JRPC::ir_codes_get_all()));
        QVERIFY(out.ok);
        QVERIFY(!b.f.requests.calls[1].options.allowCloud);
        QVERIFY(b.f.requests.calls[1].options.allowLocal);
        // The error may also sit deeper in the reply, under "payload", with its text in "message";
        // it must still be found and shown.
        b.replyWith(QStringLiteral(R"({"payload":{"error":{"message":"No such code"}}})"));
        out = runSync(b.handlers->commands().security().rfRequest(commandModule(1), JRPC::rf_code_delete(5, std::nullopt)));
        QCOMPARE(out.error, QStringLiteral("No such code"));
        b.replyWith(QString());
        out = runSync(b.handlers->commands().security().rfRequest(commandModule(1), JRPC::rf_codes_get_all()));
        QCOMPARE(out.error, QStringLiteral("Connection error"));
    }

    // A rename or delete that names its code by the raw code goes over the local link or not
    // at all: without the link it fails with "Connection error" and nothing is sent; with
    // it, the cloud is not offered as a fallback. By "rid" it may still take the cloud.
    void rawCodeRequestsStayLocal_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("sent");  // -1: nothing sent; else whether the cloud was allowed
        // Requests are kept as text because the table column is a QString; the test parses them
        // again before sending.
        const QString renameByCode = dumpJsonQ(JRPC::rf_code_rename(410, QStringLiteral("Fan"), std::nullopt, QStringLiteral("A")));
        const QString deleteByCode = dumpJsonQ(JRPC::rf_code_delete(410, std::nullopt));
        // This one is given both code 410 and rid 7. The rid decides, so the cloud is allowed.
        const QString renameById = dumpJsonQ(JRPC::rf_code_rename(410, QStringLiteral("Fan"), 7, QStringLiteral("A")));
        // With neither code nor rid there is nothing to show that the cloud is allowed, so the
        // delete is held to the local link as if it named a raw code.
        const QString neither = dumpJsonQ(JRPC::rf_code_delete(std::nullopt, std::nullopt));
        QTest::newRow("rename by code, no link") << renameByCode << false << -1;
        QTest::newRow("delete by code, no link") << deleteByCode << false << -1;
        QTest::newRow("delete naming nothing, no link") << neither << false << -1;
        QTest::newRow("rename by code, local link") << renameByCode << true << 0;
        QTest::newRow("rename by rid, no link") << renameById << false << 1;
        // A list request has no rid either, yet may take the cloud: the limit concerns renames and
        // deletes, not every request without one.
        QTest::newRow("list, no link") << dumpJsonQ(JRPC::rf_codes_get_all()) << false << 1;
    }
    void rawCodeRequestsStayLocal() {
        QFETCH(QString, request);
        QFETCH(bool, local);
        QFETCH(int, sent);
        Bench b;
        b.replyWith(QStringLiteral(R"({"result":"ok"})"));
        const Outcome out =
            runSync(b.handlers->commands().security().rfRequest(commandModule(1, local), js(request.toUtf8().constData())));
        // Nothing was sent, so there are no options to look at; reading the first call would be
        // out of range.
        if (sent < 0) {
            QVERIFY(!out.ok);
            QCOMPARE(out.error, QStringLiteral("Connection error"));
            QCOMPARE(b.f.requests.calls.size(), size_t(0));
            return;
        }
        QVERIFY(out.ok);
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
        QCOMPARE(b.f.requests.calls[0].options.allowCloud, sent == 1);
        QCOMPARE(b.f.requests.calls[0].options.allowLocal, local);
    }

    void packetSources_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("packet");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("socketMid");
        QTest::addColumn<bool>("counts");
        const QString named = QStringLiteral(R"({"method":"NotifyIRCode","mid":"M1","params":{"hash":1}})");
        QTest::newRow("own socket") << "192.168.1.20" << named << true << "M1" << true;
        // The socket outranks the text: the packet says M1 but came in on the socket of M2, so it
        // does not count for M1.
        QTest::newRow("another module's socket") << "192.168.1.20" << named << true << "M2" << false;
        // While the module has a local address its cloud packets are ignored. An event that
        // arrives by both roads therefore counts once, through the socket.
        QTest::newRow("cloud while reachable") << "192.168.1.20" << named << false << "" << false;
        QTest::newRow("cloud, no address") << "" << named << false << "" << true;
        // In a cloud packet the module may be named at the top level, inside "params", or by "src"
        // as in the next row.
        QTest::newRow("cloud, named in params")
            << "" << QStringLiteral(R"({"method":"NotifyRFCode","params":{"mid":"M1","c":3}})") << false << "" << true;
        QTest::newRow("cloud, by src") << "" << QStringLiteral(R"({"method":"NotifyRFCode","src":"M1","params":{"c":3}})")
                                       << false << "" << true;
        QTest::newRow("cloud, other module") << "" << QStringLiteral(R"({"method":"NotifyRFCode","mid":"M7","params":{}})")
                                             << false << "" << false;
        // A cloud packet that names no module is not credited to the one being asked about.
        QTest::newRow("cloud, unnamed") << "" << QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":3}})") << false
                                        << "" << false;
    }
    void packetSources() {
        QFETCH(QString, ip);
        QFETCH(QString, packet);
        QFETCH(bool, local);
        QFETCH(QString, socketMid);
        QFETCH(bool, counts);
        ModuleVM m = commandModule(1);
        // An empty cell stands for a module with no address at all, which is the case where cloud
        // packets count.
        m.localIp = ip.isEmpty() ? std::nullopt : std::optional<QString>(ip);
        HubPacket p = securityPacket(packet.toUtf8().constData(), local, socketMid.toLatin1().constData());
        QCOMPARE(commands::Security::isFromModule(p, m), counts);
    }

    void rfCodes_data() {
        QTest::addColumn<QString>("packet");
        // Usable codes are positive, so 0 is free to mean none in this column: -4 is expected to
        // give 0, not -4.
        QTest::addColumn<qint64>("code");  // 0: none
        QTest::newRow("c") << R"({"method":"NotifyRFCode","params":{"c":305}})" << qint64(305);
        QTest::newRow("code") << R"({"method":"NotifyRFCode","params":{"code":305}})" << qint64(305);
        QTest::newRow("c wins") << R"({"method":"NotifyRFCode","params":{"c":7,"code":305}})" << qint64(7);
        QTest::newRow("text") << R"({"method":"NotifyRFCode","params":{"code":"305"}})" << qint64(305);
        // The fraction is cut off, not rounded: 305.9 gives 305.
        QTest::newRow("real") << R"({"method":"NotifyRFCode","params":{"c":305.9}})" << qint64(305);
        QTest::newRow("zero") << R"({"method":"NotifyRFCode","params":{"c":0}})" << qint64(0);
        QTest::newRow("negative") << R"({"method":"NotifyRFCode","params":{"c":-4}})" << qint64(0);
        QTest::newRow("not a number") << R"({"method":"NotifyRFCode","params":{"c":"A1"}})" << qint64(0);
        QTest::newRow("params not a map") << R"({"method":"NotifyRFCode","params":[305]})" << qint64(0);
        // The method is checked as well as the params; a good "c" under another method yields no
        // code.
        QTest::newRow("other method") << R"({"method":"NotifyData","params":{"c":305}})" << qint64(0);
    }
    void rfCodes() {
        QFETCH(QString, packet);
        QFETCH(qint64, code);
        const std::optional<int64_t> got = commands::Security::rfCodeOf(js(packet.toUtf8().constData()));
        QCOMPARE(got.value_or(0), code);
    }
};

HALVO_TEST(SecurityCommandsTest)
#include "tst_security_commands.moc"
