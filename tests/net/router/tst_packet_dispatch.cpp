// Frame intake and dispatch of the packet router: what each kind of frame stores, logs,
// broadcasts and whether the after-packet callback runs.
#include "RouterFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {
// Feeds frames to a fresh router and compares the traces they leave: stored records, packet log
// entries, log lines, broadcasts and the count of after-packet callbacks. A table test pairs a
// _data method with the method of the same name, and Qt Test runs init, one row and cleanup in
// turn, so each row starts with its own fixture. Frames go in through the fixture's feed, or
// straight into handle where the test builds the message itself. An empty snapshot stands for a
// store without records, which is how a refused frame is recognised.
const QString kConfigs = db::configsStore();
const QString kStates = db::statesStore();
const QString kDatas = db::datasStore();
}  // namespace

class TestPacketDispatch : public QObject {
    Q_OBJECT
    std::unique_ptr<RouterFixture> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<RouterFixture>();
        // The tests search LogA::entries for expected lines, so the level is lowered to Debug
        // before a frame is fed.
        LogA::configure(LogA::Level::Debug);
    }
    void cleanup() { f.reset(); }

    // What happens before dispatch: pings, module log lines, undecodable JSON.
    void intake_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("packetLogs");
        QTest::addColumn<int>("broadcasts");
        QTest::addColumn<int>("afterPackets");
        QTest::addColumn<QString>("logLine");  // a logged message starting with this

        QTest::newRow("ping leaves no trace") << "__ping__" << false << 0 << 0 << 0 << "";
        // Text that is not a JSON packet is taken as a module's own log output and written with
        // the socket's URL in front. It never counts as a packet, so the three counters stay at
        // zero.
        QTest::newRow("module log text") << "boot ok" << false << 0 << 0 << 0
                                         << "esp_log ws://192.168.7.20:80/ws= boot ok";
        // The bytes are valid JSON with a known method, but the binary frame type alone makes them
        // a log line.
        QTest::newRow("binary frame is a log line")
            << "{\"method\":\"NotifyStatus\"}" << true << 0 << 0 << 0 << "esp_log ws://192.168.7.20:80/ws= {";
        // Decoding fails before the packet log is written, so a broken frame shows up only in the
        // error line.
        QTest::newRow("bad json") << "{\"method\": " << false << 0 << 0 << 0 << "jsonDecode error= ";
        // Once a frame decodes to an object, it is logged, broadcast and followed by the callback
        // even if the router has no use for it. Compare the zeros of the row above.
        QTest::newRow("no header, no method")
            << "{\"params\":{}}" << false << 1 << 1 << 1 << "[PacketRouter] UNHANDLED packet (no header, no method): ";
        QTest::newRow("unknown method") << "{\"method\":\"Hello\"}" << false << 1 << 1 << 1
                                        << "[PacketRouter] UNHANDLED v1 method:Hello, json:";
        // The empty last column means that no log line is checked for this row.
        QTest::newRow("code notices only broadcast")
            << "{\"method\":\"NotifyRFCode\",\"params\":{\"code\":\"A1\"}}" << false << 1 << 1 << 1 << "";
        QTest::newRow("framed unknown kind still runs the callback")
            << "{\"header\":{\"type\":\"EVT\",\"src\":\"M1\"},\"payload\":{\"params\":{\"t\":\"sensors\"}}}" << false
            << 1 << 1 << 1 << "[PacketRouter] UNHANDLED v2 packet: header.type=EVT, data.t=sensors, json=";
    }
    // Hostile but well-formed frames: too deep to take, or too large to log whole. Each
    // ends in one bounded log line; the router goes on with the next frame.
    void hostileFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("packetLogs");
        QTest::addColumn<QString>("logLine");
        const QString head = QStringLiteral("{\"method\":\"Hello\",\"params\":");
        const QString deep = head + QString(80000, u'[') + QString(80000, u']') + u'}';
        // The object in head is one level and the 63 arrays are the rest, 63 + 1 = 64, which is
        // exactly the deepest nesting accepted. One more bracket pair would be refused like the
        // row above.
        const QString atBound = head + QString(63, u'[') + QString(63, u']') + u'}';
        QTest::newRow("nested 80,000 levels") << deep << 0 << "jsonDecode error= nested deeper than 64 levels";
        QTest::newRow("nested at the bound") << atBound << 1 << "[PacketRouter] UNHANDLED v1 method:Hello, json:";
        const QString blob(900000, u'x');
        // The QString wrapper matters: where Qt's string builder is switched on, + yields a
        // builder type, and the row operator accepts only the exact type of its column.
        QTest::newRow("0.9 MB unknown method")
            << QString(QStringLiteral("{\"method\":\"Hello\",\"params\":{\"b\":\"") + blob + QStringLiteral("\"}}")) << 1
            << "[PacketRouter] UNHANDLED v1 method:Hello, json:{\"method\":\"Hello\",\"params\":{\"b\":\"xxx";
        // Here the method name itself is the large part, so shortening only the JSON at the end of
        // the line would not be enough.
        QTest::newRow("0.9 MB method name")
            << QString(QStringLiteral("{\"method\":\"") + blob + QStringLiteral("\"}")) << 1
            << "[PacketRouter] UNHANDLED v1 method:xxx";
        // The kind comes from the payload and needs the same limit. A short kind such as sensors
        // is printed bare, while this long one is expected with an opening quote.
        QTest::newRow("0.9 MB framed kind")
            << QString(QStringLiteral("{\"header\":{\"type\":\"EVT\",\"src\":\"M1\"},\"payload\":{\"params\":{\"t\":\"") +
                       blob + QStringLiteral("\"}}}"))
            << 1 << "[PacketRouter] UNHANDLED v2 packet: header.type=EVT, data.t=\"xxx";
        // The invalid escape \q sits after 900,000 good characters, so the decoder fails only at
        // the very end. The error line must still not carry the text read so far.
        QTest::newRow("0.9 MB bad JSON") << QString(QStringLiteral("{\"a\":\"") + blob + QStringLiteral("\\q\"}")) << 0
                                         << "jsonDecode error= ";
    }
    void hostileFrames() {
        QFETCH(QString, frame);
        QFETCH(int, packetLogs);
        QFETCH(QString, logLine);
        runSync(f->router->handle(WsMessage::fromText(frame), f->delivery(true)));
        // An absolute count, so it relies on the packet log being empty when the row starts.
        QCOMPARE(PacketLogger::getLogs().size(), packetLogs);
        bool found = false;
        for (const auto& e : LogA::entries()) {
            // Applies to every entry, not only the expected one. The failure text is cut to 200
            // characters so that the report does not print the oversized line itself.
            QVERIFY2(e.message.size() < 2048, qPrintable(e.message.left(200)));
            found = found || e.message.startsWith(logLine);
        }
        QVERIFY2(found, qPrintable(logLine));
        // At most one packet has been logged so far, so the total kept must fit the allowance of a
        // single entry. This has to be checked before the next frame adds its own entry.
        QVERIFY(PacketLogger::keptBytes() <= PacketLogger::kPacketEntryBytes);
        // The next frame is handled as usual.
        f->feed(js(R"({"method":"NotifyStatus","params":{"mid":"M1","douts":5}})"), true);
        QVERIFY(f->stateDoc(QStringLiteral("M1")));
    }

    void intake() {
        QFETCH(QString, frame);
        QFETCH(bool, binary);
        QFETCH(int, packetLogs);
        QFETCH(int, broadcasts);
        QFETCH(int, afterPackets);
        QFETCH(QString, logLine);

        // The same text is used for both kinds of message, so a row can show that the frame type
        // and not the content decides.
        const WsMessage message = binary ? WsMessage::fromBinary(frame.toUtf8()) : WsMessage::fromText(frame);
        runSync(f->router->handle(message, f->delivery(true)));

        QCOMPARE(PacketLogger::getLogs().size(), packetLogs);
        QCOMPARE(int(f->broadcasts.size()), broadcasts);
        QCOMPARE(f->afterPackets, afterPackets);
        // None of these frames may write a record, including the ones that are broadcast.
        QCOMPARE(f->snapshot(), QString());
        // An empty prefix matches any string, so without this guard the result would depend only
        // on whether something happened to be logged.
        if (!logLine.isEmpty()) {
            bool found = false;
            for (const auto& e : LogA::entries()) found = found || e.message.startsWith(logLine);
            QVERIFY2(found, qPrintable(logLine));
        }
    }

    void broadcastCarriesThePacket() {
        f->feed(js(R"({"method":"NotifyIRCode","params":{"code":"C3"}})"), true);
        QCOMPARE(int(f->broadcasts.size()), 1);
        const WSData& w = f->broadcasts.front();
        // The method is optional because framed packets have none, so the expected text is wrapped
        // in an optional as well.
        QCOMPARE(w.method(), std::optional<QString>(QStringLiteral("NotifyIRCode")));
        QCOMPARE(dumpJsonQ(*w.params()), QStringLiteral(R"({"code":"C3"})"));
        QCOMPARE(w.srcIp, QString::fromLatin1(RouterFixture::kLocalUrl));
        QCOMPARE(w.toString(), QStringLiteral(R"(WSData(params: {"code":"C3"}, method: NotifyIRCode, srcIp: )") +
                                   QString::fromLatin1(RouterFixture::kLocalUrl) + u')');
        QCOMPARE(PacketLogger::getLogs().front().src, QStringLiteral("local"));
    }

    // One packet, what it leaves in one record of the store.
    void stores_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");  // the stored record, or empty for none

        // A cloud state gains an offline flag, and uat is rewritten with milliseconds. The notice
        // has no t, which is stored as null.
        QTest::newRow("status by params mid")
            << R"({"method":"NotifyStatus","params":{"mid":"M1","douts":5,"uat":"2023-12-31T23:59:50Z"}})" << false
            << kStates << "M1"
            << R"({"t":null,"mid":"M1","douts":5,"uat":"2023-12-31T23:59:50.000Z","offline":false})";
        // The mid stands beside params and is moved into the record. The frame is local, so no
        // offline flag is added, unlike the row above.
        QTest::newRow("status by packet mid")
            << R"({"method":"NotifyStatus","mid":"M1","params":{"douts":1,"uat":"2023-12-31T23:59:50Z"}})" << true
            << kStates << "M1"
            << R"({"t":null,"mid":"M1","douts":1,"uat":"2023-12-31T23:59:50.000Z"})";
        // The revision sent as _c is kept as v_c, and the missing rc and ic become 0. This goes to
        // the configuration store, not to the one for collections.
        QTest::newRow("legacy configuration")
            << R"({"method":"NotifyConfig","params":{"mid":"M1","type":3,"_c":4}})" << true << kConfigs << "M1"
            << R"({"mid":"M1","type":3,"rc":0,"ic":0,"v_c":4})";
        // The sender M1 wins over the M9 in params. The entry 7 is no object and is left out, and
        // since no _c was sent, the record gets 2, the number of entries kept.
        QTest::newRow("legacy schedules go under the sender")
            << R"({"method":"NotifySched","src":"M1","params":{"mid":"M9","scheds":[{"i":1},{"i":2},7]}})" << false
            << kDatas << "M1-scheds"
            << R"({"t":"scheds","mid":"M1","_c":2,"items":[{"i":1},{"i":2}]})";
        // A revision that was sent is not replaced by the count: _c stays 9 although there is one
        // item.
        QTest::newRow("notice schedules keep their revision")
            << R"({"method":"NotifyData","mid":"M1","params":{"t":"scheds","_c":9,"items":[{"i":1}]}})" << false
            << kDatas << "M1-scheds"
            << R"({"t":"scheds","mid":"M1","_c":9,"items":[{"i":1}]})";
        // The spelling iftts is turned into ifts in the type and in the key, and the list moves to
        // items. With no _c sent, one entry gives 1.
        QTest::newRow("notice rules under their module")
            << R"({"method":"NotifyData","params":{"t":"iftts","mid":"M1","iftts":[{"i":3}]}})" << true << kDatas
            << "M1-ifts"
            << R"({"t":"ifts","mid":"M1","_c":1,"items":[{"i":3}]})";
        QTest::newRow("notice collection stored as sent")
            << R"({"method":"NotifyData","params":{"t":"douts","mid":"M1","_c":3,"items":[]}})" << false << kDatas
            << "M1-douts"
            << R"({"t":"douts","mid":"M1","_c":3,"items":[]})";
        QTest::newRow("notice configuration refused")
            << R"({"method":"NotifyData","params":{"t":"config","mid":"M1","_c":3}})" << false << kDatas << "M1-config"
            << "";
        QTest::newRow("notice backend status refused")
            << R"({"method":"NotifyData","params":{"t":"bstat","mid":"M1","online":true}})" << false << kDatas
            << "M1-bstat"
            << "";
        // The key is what an empty mid would produce, so the row fails if the id is joined without
        // being checked.
        QTest::newRow("notice without mid refused")
            << R"({"method":"NotifyData","params":{"t":"douts","mid":"","items":[]}})" << false << kDatas << "-douts"
            << "";
        QTest::newRow("notice with unreadable items refused")
            << R"({"method":"NotifyData","params":{"t":"douts","mid":"M1","items":"x"}})" << false << kDatas
            << "M1-douts"
            << "";
        QTest::newRow("framed configuration")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"config","mid":"M1","_c":7}}})" << true
            << kDatas << "M1-config"
            << R"({"t":"config","mid":"M1","_c":7})";
        // Rules without a mid of their own take it from header.src. It is placed between t and _c,
        // and that position counts because records are compared as dumped text.
        QTest::newRow("framed rules take the header's module")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"ifts","_c":4,"items":[]}}})" << true
            << kDatas << "M1-ifts"
            << R"({"t":"ifts","mid":"M1","_c":4,"items":[]})";
        // The receipt time is added by the router's side and not sent by the cloud. It reads
        // 2024-01-01T00:00:00, the moment against which the uat values in this table can be read.
        QTest::newRow("framed backend status from the cloud")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"bstat","mid":"M1","online":true,"_cnt":2}}})"
            << false << kDatas << "M1-bstat"
            << R"({"t":"bstat","mid":"M1","online":true,"_cnt":2,"_backendReceivedAt":"2024-01-01T00:00:00.000Z"})";
        // The same frame as above apart from _cnt, but from a module's socket: only the cloud may
        // report backend status.
        QTest::newRow("framed backend status from a module ignored")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"bstat","mid":"M1","online":true}}})"
            << true << kDatas << "M1-bstat"
            << "";
        QTest::newRow("batch backend status from a module ignored")
            << R"({"method":"NotifyDatas","mid":"M1","params":[{"t":"bstat","online":true,"_cnt":1}]})" << true
            << kDatas << "M1-bstat"
            << "";
        // The item has no mid, so the packet's is added after the fields that were sent, followed
        // by the receipt time.
        QTest::newRow("batch backend status from the cloud takes the packet mid")
            << R"({"method":"NotifyDatas","mid":"M1","params":[{"t":"bstat","online":false,"_cnt":1}]})" << false
            << kDatas << "M1-bstat"
            << R"({"t":"bstat","online":false,"_cnt":1,"mid":"M1","_backendReceivedAt":"2024-01-01T00:00:00.000Z"})";
        QTest::newRow("batch schedules")
            << R"({"method":"NotifyDatas","params":[{"t":"scheds","mid":"M1","scheds":[{"i":5}]}]})" << false << kDatas
            << "M1-scheds"
            << R"({"t":"scheds","mid":"M1","_c":1,"items":[{"i":5}]})";
        // The uat lies ten minutes before the receipt time of the backend rows, against ten
        // seconds in the first row of this table, and here offline comes out true.
        QTest::newRow("batch state counts as cloud delivered")
            << R"({"method":"NotifyDatas","params":[{"t":"state","mid":"M1","douts":2,"uat":"2023-12-31T23:50:00Z"}]})"
            << false << kStates << "M1"
            << R"({"t":"state","mid":"M1","douts":2,"uat":"2023-12-31T23:50:00.000Z","offline":true})";
    }
    void stores() {
        QFETCH(QString, frame);
        QFETCH(bool, isLocal);
        QFETCH(QString, store);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        f->feed(frame, isLocal);
        // Only this one record is compared for an accepted frame. For a refused one the whole
        // store must be empty, so a write under some other key is noticed too.
        const std::optional<Json> stored = f->doc(store, key);
        if (expected.isEmpty()) {
            // The message may be built even when the check passes, so the condition keeps an empty
            // optional from being dereferenced.
            QVERIFY2(!stored, stored ? qPrintable(dumpJsonQ(*stored)) : "");
            QCOMPARE(f->snapshot(), QString());
        } else {
            QVERIFY(stored);
            QCOMPARE(dumpJsonQ(*stored), expected);
        }
    }

    // Items are handled in order and earlier ones are not undone: the configuration stays stored,
    // the state without mid stops the batch, and the schedules after it are never reached. The
    // three log entries are the packet itself, the configuration and the state item that ended the
    // run.
    void batchEndsAtStateWithoutMid() {
        f->feed(js(R"({"method":"NotifyDatas","params":[
            {"t":"config","mid":"M1","_c":2},
            {"t":"state","douts":1},
            {"t":"scheds","mid":"M1","scheds":[]}]})"));
        QVERIFY(f->doc(kConfigs, QStringLiteral("M1")));
        QVERIFY(!f->datasDoc(QStringLiteral("M1-scheds")));
        QVERIFY(RouterFixture::loggedContaining(QStringLiteral("[PacketRouter] remote state packet is missing mid")));
        // A batch that breaks off does not count as a handled packet, even though part of it was
        // stored.
        QCOMPARE(f->afterPackets, 0);
        // The packet and each item handled before the end are in the packet log.
        QCOMPARE(PacketLogger::getLogs().size(), 3);
    }

    void deviceListChanges() {
        const Json added = js(R"({"method":"DeviceListChanged","params":{"action":"added","mid":"velto-ab1"}})");
        f->feed(added, true);
        // A module's socket cannot announce account changes; the same frame is honoured below when
        // it comes from the cloud.
        QVERIFY(f->deviceListChanges.empty());
        f->feed(added, false);
        QCOMPARE(int(f->deviceListChanges.size()), 1);
        // The velto- prefix is dropped and the rest put in upper case, velto-ab1 to AB1. The outer
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(f->deviceListChanges.front(),
                 (AccountDeviceListChange{QStringLiteral("added"), QStringLiteral("AB1")}));
        f->feed(js(R"({"method":"DeviceListChanged","params":{"action":"moved","mid":"AB1"}})"), false);
        QCOMPARE(int(f->deviceListChanges.size()), 1);
        QVERIFY(RouterFixture::loggedContaining(QStringLiteral("[PacketRouter] invalid DeviceListChanged payload")));
        // The ignored local frame and the invalid action also run the after-packet callback, so
        // all three frames count.
        QCOMPARE(f->afterPackets, 3);
    }

    // A module's local socket writes only its own module's data; the frame is dropped.
    void foreignModuleOnLocalSocket_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("socketMid");
        QTest::newRow("status") << R"({"method":"NotifyStatus","params":{"mid":"M2","douts":1}})"
                                << "M1";
        QTest::newRow("legacy configuration") << R"({"method":"NotifyConfig","params":{"mid":"M2"}})"
                                              << "M1";
        // Legacy schedules are stored under src, so that is the id held against the socket.
        QTest::newRow("legacy schedules") << R"({"method":"NotifySched","src":"M2","params":{"scheds":[]}})"
                                          << "M1";
        QTest::newRow("notice collection") << R"({"method":"NotifyData","params":{"t":"douts","mid":"M2","items":[]}})"
                                           << "M1";
        QTest::newRow("batch state") << R"({"method":"NotifyDatas","params":[{"t":"state","mid":"M2","douts":1}]})"
                                     << "M1";
        // The params name no module, so M2 from the header is the one the state would be written
        // for.
        QTest::newRow("framed state")
            << R"({"header":{"type":"EVT","src":"M2"},"payload":{"params":{"t":"state","douts":1}}})"
            << "M1";
        // The header matches the socket, but a configuration is stored under the mid in its
        // payload, and that one is foreign. Checking the header alone would let it through.
        QTest::newRow("framed configuration")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"config","mid":"M2"}}})"
            << "M1";
        QTest::newRow("framed rules")
            << R"({"header":{"type":"EVT","src":"M2"},"payload":{"params":{"t":"ifts","items":[]}}})"
            << "M1";
        // Without a socket id there is nothing to match, so even an otherwise valid frame is
        // dropped rather than accepted.
        QTest::newRow("socket without a module id") << R"({"method":"NotifyStatus","params":{"mid":"M1","douts":1}})"
                                                    << "";
        // The socket's id is the hub's key already: normalising it once more would let the
        // socket of "velto-velto-M1" (key "velto-M1") write module M1.
        QTest::newRow("key normalised twice")
            << R"({"method":"NotifyData","params":{"t":"douts","mid":"M1","items":[]}})"
            << "velto-M1";
        // The id is compared as the write stores it: a blank around it is another record.
        QTest::newRow("collection id with a blank")
            << R"({"method":"NotifyData","params":{"t":"douts","mid":" M1","items":[]}})"
            << "M1";
        QTest::newRow("framed configuration id with a blank")
            << R"({"header":{"type":"EVT","src":"M1"},"payload":{"params":{"t":"config","mid":"M1 "}}})"
            << "M1";
    }
    void foreignModuleOnLocalSocket() {
        QFETCH(QString, frame);
        QFETCH(QString, socketMid);
        f->feed(frame, true, socketMid);
        QCOMPARE(f->snapshot(), QString());
        QCOMPARE(f->afterPackets, 0);
        // A dropped frame must not set off a request either, not just leave the store alone.
        QVERIFY(f->requests.calls.empty());
        QVERIFY(
            RouterFixture::loggedContaining(QStringLiteral("[PacketRouter] dropped local packet for another module")));
    }

    void ownModuleMatchesInHubForm() {
        // The hub keys a module without its "velto-" prefix; the module may name itself with it.
        f->feed(js(R"({"method":"NotifyData","params":{"t":"douts","mid":"velto-M1","items":[]}})"), true,
                QStringLiteral("M1"));
        // Matching ignores the prefix but storing does not: the record keeps the name the module
        // gave itself.
        QVERIFY(f->datasDoc(QStringLiteral("velto-M1-douts")));
        QCOMPARE(f->afterPackets, 1);
        // A state's id is trimmed where it is stored, so it is compared trimmed.
        f->feed(js(R"({"method":"NotifyStatus","params":{"mid":" M1 ","douts":1}})"), true, QStringLiteral("M1"));
        // The counter runs on from the first frame, so 2 means that this frame was accepted as
        // well.
        QCOMPARE(f->afterPackets, 2);
        QVERIFY(!f->snapshot().isEmpty());
    }

    // Frames of the wrong shape: nothing stored changes, nothing escapes, no callback.
    void badFramesChangeNothing_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("isLocal");
        QTest::newRow("method not text") << R"({"method":5,"params":{}})" << false;
        QTest::newRow("header not a map") << R"({"header":"x","payload":{"params":{"t":"state"}}})" << false;
        QTest::newRow("payload not a map") << R"({"header":{"src":"M1"},"payload":[1]})" << false;
        QTest::newRow("batch params not a list") << R"({"method":"NotifyDatas","params":{"t":"state"}})" << false;
        QTest::newRow("batch item not a map") << R"({"method":"NotifyDatas","params":[3]})" << false;
        QTest::newRow("notice params not a map") << R"({"method":"NotifyData","params":[1]})" << false;
        // The state has no mid of its own, so the header's src would have to supply it, and a
        // number is not accepted as an id.
        QTest::newRow("framed state src not text")
            << R"({"header":{"src":7},"payload":{"params":{"t":"state","douts":1}}})" << false;
        // The uat is ten seconds later than the seeded state, so the frame cannot be passed over
        // as outdated. It is the text in douts that has to stop it.
        QTest::newRow("state of the wrong kinds")
            << R"({"method":"NotifyStatus","params":{"mid":"M1","douts":"many","uat":"2024-01-01T00:00:10Z"}})"
            << false;
        // Unlike framed rules, a framed configuration does not fall back on header.src when its
        // mid is absent.
        QTest::newRow("framed configuration without mid")
            << R"({"header":{"src":"M1"},"payload":{"params":{"t":"config","_c":9}}})" << false;
        QTest::newRow("framed configuration of the wrong kinds")
            << R"({"header":{"src":"M1"},"payload":{"params":{"t":"config","mid":"M1","rc":"two"}}})" << false;
        // Backend status has no fallback to the header either. The frame is sent as cloud traffic,
        // so the refusal is not due to its source.
        QTest::newRow("backend status without mid")
            << R"({"header":{"src":"M1"},"payload":{"params":{"t":"bstat","online":true}}})" << false;
        QTest::newRow("legacy configuration of the wrong kinds")
            << R"({"method":"NotifyConfig","params":{"mid":"M1","type":"x"}})" << true;
        QTest::newRow("batch configuration without mid")
            << R"({"method":"NotifyDatas","params":[{"t":"config","_c":1}]})" << false;
    }
    void badFramesChangeNothing() {
        QFETCH(QString, frame);
        QFETCH(bool, isLocal);
        // Four frames first seed a state, a framed configuration, a legacy configuration and a
        // backend status, so that a bad frame has existing records it could damage. On an empty
        // store a partial overwrite could go unseen.
        f->feed(js(R"({"method":"NotifyStatus","params":{"mid":"M1","douts":3,"uat":"2024-01-01T00:00:00Z"}})"));
        f->feed(js(R"({"header":{"src":"M1"},"payload":{"params":{"t":"config","mid":"M1","_c":2}}})"));
        f->feed(js(R"({"method":"NotifyConfig","params":{"mid":"M1","type":3}})"));
        f->feed(js(R"({"method":"NotifyDatas","params":[{"t":"bstat","mid":"M1","online":true,"_cnt":1}]})"));
        const QString before = f->snapshot();
        // The seeding frames have run the callback themselves, so the count is compared with this
        // value and not with zero.
        const int afterBefore = f->afterPackets;

        f->feed(frame, isLocal);  // runSync rethrows whatever escaped
        QCOMPARE(f->snapshot(), before);
        QCOMPARE(f->afterPackets, afterBefore);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file. Qt
// Test finds the test slots and their _data partners through the meta-object it provides.
HALVO_TEST(TestPacketDispatch)
#include "tst_packet_dispatch.moc"
