// The sync keeps each module's stored revisions between state packets. A write made between
// two packets, in the same event-loop turn and by any writer, must decide the next packet as
// if nothing had been kept.
#include "RouterFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

// What M1 reports in every packet: everything stored below is at these revisions, and
// groups (v_groups) are not enabled by the configuration's bits.
const char kSteadyState[] = R"({"v_c":3,"v_dins":1,"v_douts":1,"v_sensors":1,"v_scenes":1,"v_s":1,"v_groups":1})";

}  // namespace

class TestSyncRevisionCache : public QObject {
    Q_OBJECT
    std::unique_ptr<RouterFixture> f;

    void answerLikeAModule() {
        f->requests.respond = [](const Json& request, const SendOptions&) -> std::optional<Json> {
            const QString method = json::scalarText(json::find(request, "method")).value_or(QString());
            if (method == QLatin1String("config.get"))
                return Json::object(
                    {{"params", js(R"({"t":"config","mid":"M1","_c":3,"cf":68})")}, {"__halvoTransport", "local"}});
            return collectionReply(typeOf(method), 1);
        };
    }
    void storeSteadyModule() {
        f->data->upsertConfig(js(R"({"t":"config","mid":"M1","_c":3,"cf":68})"), ConfigTransport::local);
        for (const char* type : {"dins", "douts", "sensors", "scenes", "scheds"})
            f->data->set(collectionReply(type, 1).at("params"));
    }
    // The next packet comes a second later (an equal time is refused). Advancing the clock
    // turns the event loop, so it happens before a write, never between a write and a packet.
    void nextSecond() { f->clock.advance(1s); }
    void feedState(bool isLocal = false) { f->feed(stateFrame(kSteadyState), isLocal); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<RouterFixture>();
        answerLikeAModule();
        storeSteadyModule();
        nextSecond();  // the stored module's change events are delivered before the first packet
    }
    void cleanup() { f.reset(); }

    void writeBetweenPackets_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QStringList>("fetched");

        const QStringList all{"config.get",     "config.din_get_all", "config.dout_get_all", "sensors.config_get_all",
                              "scenes.get_all", "sched.get_all"};
        QTest::newRow("nothing") << "none" << QStringList{};
        QTest::newRow("collection at another revision") << "older douts" << QStringList{"config.dout_get_all"};
        QTest::newRow("collection removed") << "remove douts" << QStringList{"config.dout_get_all"};
        QTest::newRow("key taken by another module") << "douts key to M2" << QStringList{"config.dout_get_all"};
        QTest::newRow("another module's write") << "M2 douts" << QStringList{};
        QTest::newRow("configuration at another revision") << "config _c 2" << QStringList{"config.get"};
        QTest::newRow("capability bit set") << "config groups bit" << QStringList{"groups.get_all"};
        QTest::newRow("module's records removed") << "delete M1" << all;
        QTest::newRow("store cleared") << "clear datas" << all;
    }
    void writeBetweenPackets() {
        QFETCH(QString, write);
        QFETCH(QStringList, fetched);

        feedState();
        QCOMPARE(f->requests.methods(), QStringList{});
        nextSecond();

        // No event-loop turn between the write and the next packet: batched change events
        // have not been delivered yet.
        if (write == QLatin1String("older douts")) {
            f->data->set(collectionReply("douts", 0).at("params"));
        } else if (write == QLatin1String("remove douts")) {
            f->db->deleteDocs(db::datasStore(), FilterData(js(R"({"mid":"M1","t":"douts"})")));
        } else if (write == QLatin1String("douts key to M2")) {
            f->data->set(collectionReply("douts", 1, "M2").at("params"), QStringLiteral("M1-douts"));
        } else if (write == QLatin1String("M2 douts")) {
            f->data->set(collectionReply("douts", 0, "M2").at("params"));
        } else if (write == QLatin1String("config _c 2")) {
            f->data->upsertConfig(js(R"({"t":"config","mid":"M1","_c":2,"cf":68})"), ConfigTransport::local);
        } else if (write == QLatin1String("config groups bit")) {
            f->data->upsertConfig(js(R"({"t":"config","mid":"M1","_c":3,"cf":8260})"), ConfigTransport::local);
        } else if (write == QLatin1String("delete M1")) {
            f->data->delete_by_mid(QStringLiteral("M1"));
        } else if (write == QLatin1String("clear datas")) {
            f->db->deleteDocs(db::datasStore());
        }
        feedState();
        QCOMPARE(f->requests.methods(), fetched);

        // What was fetched is kept: the same packet again asks for nothing.
        f->requests.calls.clear();
        nextSecond();
        feedState();
        QCOMPARE(f->requests.methods(), QStringList{});
    }

    // A local packet offers the cloud road only while the backend reports the module online
    // and fresh; each new report counts from the next packet on.
    void backendReportBetweenPackets() {
        // M1 reports douts at revision 2 and answers with revision 1: every packet fetches.
        // The packets carry their own times, so no clock step (an event-loop turn) comes
        // between a report and the next packet.
        Json state = stateFrame(R"({"v_c":3,"v_dins":1,"v_douts":2,"v_sensors":1,"v_scenes":1,"v_s":1})");
        int packets = 0;
        const auto fetchOffersCloud = [&] {
            f->requests.calls.clear();
            ++packets;
            state["payload"]["params"]["uat"] = toStd(ts::formatIso8601Utc(f->clock.now() + packets * 1s));
            f->feed(state, true);
            if (f->requests.methods() != QStringList{"config.dout_get_all"}) throw AppError(QStringLiteral("no fetch"));
            return f->requests.calls.back().options.allowCloud;
        };
        const auto report = [&](bool online, int counter) {
            Json bstat = Json::object({{"t", "bstat"}, {"mid", "M1"}, {"online", online}, {"_cnt", counter}});
            bstat["uat"] = toStd(ts::formatIso8601Utc(f->clock.now()));
            f->data->upsertBStat(bstat);
        };
        QVERIFY(!fetchOffersCloud());
        report(true, 1);
        QVERIFY(fetchOffersCloud());
        report(false, 2);
        QVERIFY(!fetchOffersCloud());
    }
};

HALVO_TEST(TestSyncRevisionCache)
#include "tst_revision_cache.moc"
