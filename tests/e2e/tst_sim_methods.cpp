// What a simulated module keeps, read back on the wire: every write a screen sends shows in
// the next read, and the state's revision counter of what changed rises, so the app's sync
// fetches it. Faults put on a method happen on both roads; unknown methods answer an error.
#include "core/module/Collection.h"
#include "core/module/ConfigM.h"
#include "core/module/DinM1.h"
#include "core/module/DirectNotifSnapshotM.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/IRCodeM.h"
#include "core/module/LConfigM.h"
#include "core/module/RFCodeM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/module/StateM.h"
#include "core/module/WifiNetworkM.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "net/auth/LocalActorAccessPolicy.h"
#include "simkit/SimServer.h"
#include "simkit/Simulator.h"
#include "support/TestRegistry.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <random>

using namespace halvo;
using namespace halvo::test;

namespace {

// Status and body are kept separately because a module reports many errors as HTTP 200 with an
// "error" map in the body. The body is null when nothing came or it was no JSON.
struct RpcAnswer {
    int status = 0;  // 0: none in time
    Json body;
};

// Sends the request as given, so that a case can leave out the method or send params of the wrong
// type. It carries no token, which is enough as long as the module has no local password.
RpcAnswer moduleRpc(const SimModule* m, const Json& request, int waitMs = 5000) {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest req{QUrl(QStringLiteral("http://%1/api/rpc").arg(m->address()))};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(nam.post(req, QByteArray::fromStdString(dumpJson(request))));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    RpcAnswer a;
    if (!done.wait(waitMs)) return a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = parseJson(reply->readAll()).value_or(Json());
    return a;
}

// The shorthand for calls where the HTTP status does not matter. It returns the full reply, so
// callers look for "error" or for paths that begin with "/params".
Json call(const SimModule* m, const char* method, Json params = Json::object()) {
    return moduleRpc(m, Json{{"method", method}, {"params", std::move(params)}}).body;
}

// Compared as text, a value keeps its type: the number 404 and the string "404" are different, and
// a failure prints both sides.
QString js(const Json& j) { return dumpJsonQ(j); }

// The value at a JSON pointer, or null when there is none.
Json at(const Json& j, const std::string& pointer) {
    // The path is checked first because at() throws when a part of it is missing. Numbers in a
    // pointer are positions in a list: "/params/items/0/n" is the name of the first item, whatever
    // its id.
    const Json::json_pointer p(pointer);
    return j.contains(p) ? j.at(p) : Json();
}

// A missing key gives -1. If it is missing both before and after a write, the check for before + 1
// compares -1 with 0 and fails, so an absent counter cannot pass as one that rose.
int64_t counter(const SimModule* m, const std::string& key) {
    const Json v = at(call(m, "status.get"), "/params/" + key);
    return v.is_number_integer() ? v.get<int64_t>() : -1;
}

// A client on the cloud socket: sends enveloped requests to a module and reads the answers.
class CloudClient {
public:
    // The handler is connected before the socket opens, so no early frame is lost. The constructor
    // then waits up to five seconds, and a case must check isOpen() before it goes on.
    explicit CloudClient(const QString& url) {
        QObject::connect(&m_ws, &QWebSocket::textMessageReceived, &m_ws, [this](const QString& text) {
            m_frames << text;
            const auto j = parseJson(text.toUtf8());
            // Answers are also kept apart from the other frames, so that request() can search
            // them. Announcements stay in the frame list, where heard() and frames() find them.
            if (j && j->is_object() && j->contains("header") && (*j)["header"].value("type", "") == "RESP")
                m_replies.append(*j);
        });
        QSignalSpy open(&m_ws, &QWebSocket::connected);
        m_ws.open(QUrl(url));
        m_open = open.wait(5000);
    }
    bool isOpen() const { return m_open; }
    const QStringList& frames() const { return m_frames; }
    // Whether a frame holding this text arrived.
    bool heard(const QString& needle) const {
        // Looks through the frames since the client connected. Nothing clears the list, so a text
        // that arrived once is found from then on.
        return std::any_of(m_frames.begin(), m_frames.end(), [&](const QString& f) { return f.contains(needle); });
    }
    // The payload of the answer, or null when none came within waitMs.
    Json request(const QString& mid, const Json& payload, int waitMs = 5000) {
        // The answer is matched by this number. One that arrives after its request has timed out
        // keeps its old number and cannot be taken for the answer to a later request.
        const int seq = ++m_seq;
        Json header{{"type", "REQ"}, {"src", "app"}, {"dst", toStd(mid)}, {"seq", seq}, {"cid", "c" + std::to_string(seq)}};
        m_ws.sendTextMessage(dumpJsonQ(Json{{"header", header}, {"payload", payload}}));
        Json found;
        (void)QTest::qWaitFor(
            [&] {
                // Runs again and again while the event loop delivers frames, until an answer with
                // this number is there or the time is up. An answer with a null payload counts as
                // none.
                for (const Json& r : m_replies)
                    if (r["header"].value("seq", 0) == seq) found = r["payload"];
                return !found.is_null();
            },
            waitMs);
        return found;
    }

private:
    QWebSocket m_ws;
    QList<Json> m_replies;
    QStringList m_frames;
    int m_seq = 0;
    bool m_open = false;
};

}  // namespace

// One simulator serves the whole class, and what a case stores stays for the next ones. Some
// expectations rest on that order, such as the row where a new item gets id 2, so cases and rows
// cannot be moved freely.
class SimulatorMethods : public QObject {
    Q_OBJECT
    Simulator m_sim;
    // Reference "1" is the module of the current generation and "2" the older one, following from
    // one of each in the options below.
    SimModule* current() const { return m_sim.module(QStringLiteral("1")); }
    SimModule* legacy() const { return m_sim.module(QStringLiteral("2")); }

private Q_SLOTS:
    void initTestCase() {
        Simulator::Options o;
        o.modules = 1;
        o.gen0 = 1;
        // The checks expect counters to rise by exactly one, so values must not move by themselves
        // between two reads. The case about ticks calls tick() by hand.
        o.tickMs = 0;
        o.password = std::nullopt;
        QVERIFY(m_sim.start(o));
    }
    // Qt Test runs this after each case and each data row, also after a failed one. A check that
    // returns early therefore cannot leave its fault on the module for the next case.
    void cleanup() {
        current()->clearFaults();
        legacy()->clearFaults();
    }

    // A write, the read that shows it, and the state counter that rises with it.
    void writesReadBackAndRaiseTheRevision_data() {
        QTest::addColumn<QString>("write");    // the request, as JSON
        QTest::addColumn<QString>("read");     // the method that reads it back
        QTest::addColumn<QString>("pointer");  // where the read shows the written value
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("counter");  // state key that must rise; empty: none
        QTest::newRow("name") << R"({"method":"config.set","params":{"nodeName":"Kitchen","rc":0,"ic":0}})"
                              << "config.get"
                              << "/params/nodeName"
                              << R"("Kitchen")"
                              << "v_c";
        // The request sends an "rc" of 0 but the read must still show 4: the module keeps its own
        // count and does not take the one a client sends along.
        QTest::newRow("config.set keeps the counts")
            << R"({"method":"config.set","params":{"nodeName":"Hall","rc":0,"ic":0}})"
            << "config.get"
            << "/params/rc"
            << "4"
            << "v_c";
        // The request leaves out "is", and the read shows it with its old value 3 next to the new
        // ones. Settings are merged member by member, so a partial write does not lose the siren
        // output.
        QTest::newRow("security settings keep the siren output")
            << R"({"method":"config.set","params":{"ssc":{"ad":60,"ae":0,"tc":30},"reset":false}})"
            << "config.get"
            << "/params/ssc"
            << R"({"is":3,"ad":60,"ae":0,"tc":30})"
            << "v_c";
        QTest::newRow("security sensors")
            << R"({"method":"config.set","params":{"sss":[{"t":1,"rid":3,"n":"Door","z":1}],"reset":false}})"
            << "config.get"
            << "/params/sss/0/n"
            << R"("Door")"
            << "v_c";
        // The last column is empty for the local configuration: for this document the case does
        // not look at a counter in the state.
        QTest::newRow("mqtt, reset not kept") << R"({"method":"lconfig.set","params":{"mqe":1,"mqs":"mqtt.lan","reset":true}})"
                                              << "lconfig.get"
                                              << "/params/mqs"
                                              << R"("mqtt.lan")"
                                              << "";
        QTest::newRow("sim users") << R"({"method":"lconfig.set","params":{"susers":[{"ph":"4915100000001","n":"Ann"}]}})"
                                   << "lconfig.get"
                                   << "/params/susers/0/ph"
                                   << R"("4915100000001")"
                                   << "";
        // The whole item is compared, not one member, so the module has to keep each value sent
        // and add none of its own.
        QTest::newRow("output") << R"({"method":"config.dout_upsert","params":{"i":1,"n":"Lamp","ss":0,"ic":12}})"
                                << "config.dout_get_all"
                                << "/params/items/1"
                                << R"({"i":1,"n":"Lamp","ss":0,"ic":12})"
                                << "v_douts";
        QTest::newRow("input") << R"({"method":"config.din_upsert","params":{"i":0,"n":"Door bell"}})"
                               << "config.din_get_all"
                               << "/params/items/0/n"
                               << R"("Door bell")"
                               << "v_dins";
        // The pointer goes by position, not by id: the scene with id 3 is the first one stored and
        // so stands at items/0. This holds while no earlier case leaves a scene behind.
        QTest::newRow("scene") << R"({"method":"scenes.upsert","params":{"i":3,"n":"Evening","e":1,"o":[{"i":0,"t":0,"v":1}]}})"
                               << "scenes.get_all"
                               << "/params/items/0/n"
                               << R"("Evening")"
                               << "v_scenes";
        QTest::newRow("group") << R"({"method":"groups.upsert","params":{"i":2,"n":"Lights","items":[{"i":0,"t":1}]}})"
                               << "groups.get_all"
                               << "/params/items/0/n"
                               << R"("Lights")"
                               << "v_groups";
        QTest::newRow("schedule") << R"({"method":"sched.upsert","params":{"i":1,"n":"Morning","e":true,"t":0}})"
                                  << "sched.get_all"
                                  << "/params/items/0/n"
                                  << R"("Morning")"
                                  << "v_s";
        QTest::newRow("rule") << R"({"method":"ift.upsert","params":{"i":4,"n":"Night","e":1}})"
                              << "ift.get_all"
                              << "/params/items/0/i"
                              << "4"
                              << "v_i";
        QTest::newRow("automatic control") << R"({"method":"acs.upsert","params":{"i":1,"n":"Heat","e":1}})"
                                           << "acs.get_all"
                                           << "/params/items/0/n"
                                           << R"("Heat")"
                                           << "v_acs";
        // Position 1, because the module already has another sensor in front of this one.
        QTest::newRow("sensor") << R"({"method":"sensors.upsert","params":{"i":1,"n":"Fake level","p":50,"values":[{"v":3.0,"t":5}]}})"
                                << "sensors.config_get_all"
                                << "/params/items/1/n"
                                << R"("Fake level")"
                                << "v_sensors";
        // The request has no "i". The automatic control row above stored id 1, so the first free
        // id is 2 and the new item stands at position 1. The row fails if it is run without that
        // earlier one.
        QTest::newRow("new item gets the first free id")
            << R"({"method":"acs.upsert","params":{"n":"Cool","e":1}})"
            << "acs.get_all"
            << "/params/items/1/i"
            << "2"
            << "v_acs";
    }
    void writesReadBackAndRaiseTheRevision() {
        QFETCH(QString, write);
        QFETCH(QString, read);
        QFETCH(QString, pointer);
        QFETCH(QString, expected);
        QFETCH(QString, counter);
        SimModule* m = current();
        // The :: is needed because the fetched column named counter hides the function of the same
        // name. The value is read before the write, as the baseline for the last check.
        const int64_t before = counter.isEmpty() ? 0 : ::counter(m, toStd(counter));
        const RpcAnswer written = moduleRpc(m, *parseJson(write.toUtf8()));
        QCOMPARE(written.status, 200);
        QVERIFY2(!written.body.contains("error"), dumpJson(written.body).c_str());
        // The UTF-8 bytes are a temporary that lives until the end of this statement, which is
        // long enough for the call to use the pointer.
        const Json readBack = call(m, read.toUtf8().constData());
        // The expected text is parsed and written out again, so spacing in a row does not matter;
        // the order of members still does.
        QCOMPARE(dumpJsonQ(at(readBack, toStd(pointer))), dumpJsonQ(*parseJson(expected.toUtf8())));
        // The local configuration is the one document without the module's id.
        if (read != QLatin1String("lconfig.get")) QCOMPARE(js(at(readBack, "/params/mid")), js(Json(toStd(m->mid()))));
        // Exactly one step for one write. A counter that did not move would hide the change from a
        // client that follows it, and a larger step would mean that something else changed too.
        if (!counter.isEmpty()) QCOMPARE(::counter(m, toStd(counter)), before + 1);
    }

    // The configuration's answer to config.set is the new configuration, what the name
    // form stores.
    void configSetAnswersTheNewConfiguration() {
        const Json reply = call(current(), "config.set", Json{{"nodeName", "Garage"}});
        QCOMPARE(js(at(reply, "/params/nodeName")), js(Json("Garage")));
        QCOMPARE(js(at(reply, "/params/t")), js(Json("config")));
        // The revision inside the configuration equals the one the state reports. A client that
        // stores this reply is therefore up to date and sees no difference that would make it
        // fetch again.
        QCOMPARE(js(at(reply, "/params/_c")), js(at(call(current(), "status.get"), "/params/v_c")));
    }

    // Groups and automatic controls have no run method in the table, so their run column is empty
    // and the case skips that part.
    void deletesAndRunsFollowTheKeptItems_data() {
        QTest::addColumn<QString>("upsert");
        QTest::addColumn<QString>("run");  // empty: none
        QTest::addColumn<QString>("del");
        QTest::addColumn<QString>("read");
        QTest::newRow("scene") << "scenes.upsert" << "scenes.run" << "scenes.del_by_id" << "scenes.get_all";
        QTest::newRow("schedule") << "sched.upsert" << "sched.run" << "sched.del_by_id" << "sched.get_all";
        QTest::newRow("rule") << "ift.upsert" << "ift.run" << "ift.del_by_id" << "ift.get_all";
        QTest::newRow("group") << "groups.upsert" << "" << "groups.del_by_id" << "groups.get_all";
        QTest::newRow("automatic control") << "acs.upsert" << "" << "acs.del_by_id" << "acs.get_all";
    }
    void deletesAndRunsFollowTheKeptItems() {
        QFETCH(QString, upsert);
        QFETCH(QString, run);
        QFETCH(QString, del);
        QFETCH(QString, read);
        SimModule* m = current();
        // Reads the list from the module again on each call, so the checks before and after the
        // deletion see the current items.
        auto ids = [&] {
            QList<int64_t> out;
            for (const Json& i : at(call(m, read.toUtf8().constData()), "/params/items")) out << i["i"].get<int64_t>();
            return out;
        };
        // Id 77 is far from the ids other cases use, and an id given by the client is kept as it
        // is.
        QVERIFY(!call(m, upsert.toUtf8().constData(), Json{{"i", 77}, {"n", "Temp"}}).contains("error"));
        QVERIFY(ids().contains(77));
        if (!run.isEmpty()) {
            QVERIFY(!call(m, run.toUtf8().constData(), Json{{"i", 77}}).contains("error"));
            // Id 78 was not stored. Running it has to be an error, which shows that run looks the
            // item up and does not accept just any number.
            QVERIFY(call(m, run.toUtf8().constData(), Json{{"i", 78}}).contains("error"));
        }
        QVERIFY(!call(m, del.toUtf8().constData(), Json{{"i", 77}}).contains("error"));
        QVERIFY(!ids().contains(77));
        // Gone already: the module says so.
        QCOMPARE(js(at(call(m, del.toUtf8().constData(), Json{{"i", 77}}), "/error/code")), js(Json(404)));
    }

    // A scene's run switches its outputs; time.set moves the clock the state reports.
    void runsAndClockChangeTheState() {
        SimModule* m = current();
        call(m, "scenes.upsert", Json{{"i", 9}, {"n", "All on"}, {"e", 1}, {"o", Json::array({Json{{"i", 2}, {"t", 0}, {"v", 1}}})}});
        // Output 2 must be off first; otherwise the check after the run would prove nothing about
        // the scene.
        QVERIFY(!m->output(2));
        call(m, "scenes.run", Json{{"i", 9}});
        QVERIFY(m->output(2));
        // Off again, because the rule below toggles this output and the expected results assume
        // that it starts off.
        m->setOutput(2, false);

        // A rule's run does its switch actions: on, toggle, off.
        call(m, "ift.upsert", Json{{"i", 9}, {"n", "Porch"}, {"e", 1}, {"ifs", Json::array()},
                                  {"thens", Json::array({Json{{"t", 1}, {"i", 1}, {"s", 1}},
                                                         Json{{"t", 1}, {"i", 2}, {"s", 2}},
                                                         Json{{"t", 1}, {"i", 3}, {"s", 0}}})}});
        // Output 3 starts on, so that the rule's third action has something to switch off.
        m->setOutput(3, true);
        call(m, "ift.run", Json{{"i", 9}});
        // Starting from output 1 off, 2 off and 3 on, the first run switches 1 on, toggles 2 on
        // and switches 3 off.
        QVERIFY(m->output(1) && m->output(2) && !m->output(3));
        call(m, "ift.run", Json{{"i", 9}});
        // In the second run on and off change nothing more, since the outputs already have that
        // state. Only the toggle has an effect and turns output 2 off again.
        QVERIFY(m->output(1) && !m->output(2) && !m->output(3));
        call(m, "ift.del_by_id", Json{{"i", 9}});
        m->setOutput(1, false);

        call(m, "time.set", Json{{"unixtime", 1700000000}});
        // The clock goes on running after it is set, so up to two seconds are allowed between the
        // two calls.
        const int64_t shown = at(call(m, "status.get"), "/params/time").get<int64_t>();
        QVERIFY2(shown >= 1700000000 && shown <= 1700000002, QByteArray::number(qint64(shown)).constData());
        QVERIFY(m_sim.command(QStringLiteral("clock 1 unset")).startsWith(QLatin1String("ok")));
        // A module whose clock is not set reports the time as 0, which lets a reader tell it from
        // a real time.
        QCOMPARE(js(at(call(m, "status.get"), "/params/time")), js(Json(0)));
        QVERIFY(m_sim.command(QStringLiteral("clock 1 0")).startsWith(QLatin1String("ok")));
    }

    // Every read a screen does answers the module's own "params" with its "mid" and "t".
    void readsAnswerTheirOwnDocument_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("type");
        // The type in the reply does not always follow from the method's name: sched.get_all
        // answers "scheds" and ift.get_all answers "ifts".
        QTest::newRow("config") << "config.get" << "config";
        QTest::newRow("douts") << "config.dout_get_all" << "douts";
        QTest::newRow("dins") << "config.din_get_all" << "dins";
        QTest::newRow("sensors") << "sensors.config_get_all" << "sensors";
        QTest::newRow("scenes") << "scenes.get_all" << "scenes";
        QTest::newRow("groups") << "groups.get_all" << "groups";
        QTest::newRow("scheds") << "sched.get_all" << "scheds";
        QTest::newRow("ifts") << "ift.get_all" << "ifts";
        QTest::newRow("acs") << "acs.get_all" << "acs";
        QTest::newRow("state") << "status.get" << "state";
    }
    void readsAnswerTheirOwnDocument() {
        QFETCH(QString, method);
        QFETCH(QString, type);
        const Json reply = call(current(), method.toUtf8().constData());
        QCOMPARE(js(at(reply, "/params/t")), js(Json(toStd(type))));
        QCOMPARE(js(at(reply, "/params/mid")), js(Json(toStd(current()->mid()))));
    }

    // What every read answers goes through the client's own readers without a failure, for
    // both generations, right at the start and after the module was used.
    void answersReadAsTheClientReadsThem() {
        // The results are thrown away on purpose: what counts is that the readers accept the
        // answers. These three documents are read from both generations; the collections further
        // down are asked from the current one only.
        for (SimModule* m : {current(), legacy()}) {
            (void)ConfigM::fromMap(at(call(m, "config.get"), "/params"));
            (void)StateM::fromMap(at(call(m, "status.get"), "/params"));
            (void)LConfigM::fromMap(at(call(m, "lconfig.get"), "/params"));
        }
        SimModule* m = current();
        (void)Collection<DoutM1>::fromMap(at(call(m, "config.dout_get_all"), "/params"));
        (void)Collection<DinM1>::fromMap(at(call(m, "config.din_get_all"), "/params"));
        // At least one sensor must be virtual, so that the reader for that kind has something to
        // work on.
        const auto sensors = Collection<SensorCM1>::fromMap(at(call(m, "sensors.config_get_all"), "/params"));
        QVERIFY(std::any_of(sensors.items.begin(), sensors.items.end(), [](const SensorCM1& s) { return s.isVirtual(); }));
        (void)Collection<SceneM>::fromMap(at(call(m, "scenes.get_all"), "/params"));
        (void)Collection<GroupM>::fromMap(at(call(m, "groups.get_all"), "/params"));
        QVERIFY(!Collection<ScheduleM>::fromMap(at(call(m, "sched.get_all"), "/params")).items.isEmpty());
        (void)Collection<IFTTM>::fromMap(at(call(m, "ift.get_all"), "/params"));
        (void)Collection<AutomaticControlM>::fromMap(at(call(m, "acs.get_all"), "/params"));
        // The RF and IR codes are a plain list directly under "params", without the "items" that
        // the collections use.
        for (const Json& code : at(call(m, "rf.codes_get_all"), "/params")) (void)RFCodeM::fromMap(code);
        for (const Json& code : at(call(m, "ir.codes_get_all"), "/params")) (void)IRCodeM::fromMap(code);
        const auto networks = WifiNetworkM::fromRpcResponse(call(m, "sys.wifi_scan_sync"));
        QVERIFY(!networks.isEmpty());
        // Stores a SIM user before the direct alerts are read, so that the snapshot comes from a
        // module that has somebody to alert.
        call(m, "lconfig.set", Json{{"susers", Json::array({Json{{"ph", "989121234567"}}})}});
        (void)DirectNotifSnapshotM::fromRpcResponse(call(m, "dnotif.get"));
    }

    void otherLocalMethods() {
        SimModule* m = current();
        const Json scan = call(m, "sys.wifi_scan_sync");
        QVERIFY(at(scan, "/params/items").size() >= 2);
        // Each network is name, strength and, if wanted, an encryption number, separated by
        // colons. Guest has no third part, and its entry in the scan then has no "encryption"
        // member instead of a default value.
        QVERIFY(m_sim.command(QStringLiteral("wifi 1 Home:-40:3 Guest:-70")).startsWith(QLatin1String("ok")));
        QCOMPARE(dumpJsonQ(at(call(m, "sys.wifi_scan_sync"), "/params/items")),
                 QStringLiteral(R"([{"ssid":"Home","rssi":-40,"encryption":3},{"ssid":"Guest","rssi":-70}])"));
        QVERIFY(at(call(m, "auth.pbkey_get"), "/params/pbkey").is_string());

        // Direct alerts: a rule for a SIM user is kept; a stranger is refused.
        call(m, "lconfig.set", Json{{"susers", Json::array({Json{{"ph", "989121234567"}}})}});
        // A rule names an event type and, for each alert method, the users it goes to. The number
        // has to be among the SIM users stored just before.
        const Json rule{{"t", "SS_TRG"}, {"ms", Json::array({Json{{"m", "dsms"}, {"u", Json::array({"989121234567"})}}})}};
        QCOMPARE(js(at(call(m, "dnotif.patch", rule), "/params/t")), js(Json("SS_TRG")));
        QCOMPARE(js(at(call(m, "dnotif.get"), "/params/dnotifs/0/t")), js(Json("SS_TRG")));
        // The number 111 is not among the SIM users, so the whole rule is refused.
        const Json stranger{{"t", "SS_ARM"}, {"ms", Json::array({Json{{"m", "dcal"}, {"u", Json::array({"111"})}}})}};
        QVERIFY(call(m, "dnotif.patch", stranger).contains("error"));
        // Sending a type with an empty method list removes its rule. The call succeeds, and the
        // list read next is empty.
        QVERIFY(call(m, "dnotif.patch", Json{{"t", "SS_TRG"}, {"ms", Json::array()}}).contains("params"));
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(at(call(m, "dnotif.get"), "/params/dnotifs").size(), size_t(0));
    }

    // The local password changes; an empty one opens the module.
    void localPasswordChanges() {
        SimModule* m = current();
        // From here on, requests without a token are refused, so the rest of this case has to
        // unlock the module before others use it.
        QVERIFY(!call(m, "local_auth.set_password", Json{{"password", "4321"}, {"wp", "4321"}}).contains("error"));
        QVERIFY(m->peer().hasPassword());
        // Without the token the password gives, the module refuses.
        QCOMPARE(moduleRpc(m, Json{{"method", "status.get"}}).status, 401);
        // The login itself is answered without a token; it is the way to get one.
        const Json login = call(m, "local_auth.login", Json{{"password", "4321"}});
        const QByteArray token = QByteArray::fromStdString(at(login, "/params/token").get<std::string>());
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        // The request is built by hand because moduleRpc() has no means of sending the token
        // header.
        QNetworkRequest req{QUrl(QStringLiteral("http://%1/api/rpc").arg(m->address()))};
        req.setRawHeader("X-HALVO-Local-Token", token);
        std::unique_ptr<QNetworkReply> r(nam.post(req, R"({"method":"local_auth.set_password","params":{"password":""}})"));
        QSignalSpy done(r.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The password must really be gone. The later cases send no token, so a password left here
        // would make them fail with 401.
        QVERIFY(!m->peer().hasPassword());
        QCOMPARE(moduleRpc(m, Json{{"method", "status.get"}}).status, 200);
    }

    // RF codes are kept by record id; a code that reaches the module is announced on its
    // socket, and through the cloud when asked.
    void rfCodesAndTheirAnnouncement() {
        SimModule* m = current();
        // Fetches the list anew at each use, so the same expression serves before and after a
        // change.
        auto codes = [m] { return at(call(m, "rf.codes_get_all"), "/params"); };
        const size_t before = codes().size();
        const Json saved = call(m, "rf.code_upsert", Json{{"c", 777}, {"n", "Bell"}, {"dev", "Door"}});
        // The module gives the record its own id, separate from the code's value 777. The calls
        // below use one or the other.
        const Json rid = at(saved, "/params/rid");
        QVERIFY(rid.is_number_integer());
        QCOMPARE(codes().size(), before + 1);
        QVERIFY(!call(m, "rf.code_rename", Json{{"rid", rid}, {"n", "Doorbell"}, {"dev", "Door"}}).contains("error"));
        // The new code is appended, so its position equals the earlier size. With two codes
        // before, the pointer is "/2/n".
        QCOMPARE(js(at(codes(), "/" + std::to_string(before) + "/n")), js(Json("Doorbell")));
        // The configuration carries the same codes under "rfs" in the same order, and the new name
        // has to show there too.
        QCOMPARE(js(at(call(m, "config.get"), "/params/rfs/" + std::to_string(before) + "/n")), js(Json("Doorbell")));
        // This deletion goes by the code's value. The next one tries the record id of the same
        // code and must fail, since the record is already gone.
        QVERIFY(!call(m, "rf.code_delete", Json{{"c", 777}}).contains("error"));
        QCOMPARE(codes().size(), before);
        QVERIFY(call(m, "rf.code_delete", Json{{"rid", rid}}).contains("error"));

        QWebSocket ws;
        QStringList frames;
        connect(&ws, &QWebSocket::textMessageReceived, this, [&frames](const QString& f) { frames << f; });
        ws.open(QUrl(QStringLiteral("ws://%1/ws").arg(m->address())));
        // Waits for the greeting, so that it is removed by the clear below and cannot mix with the
        // announcement.
        QTRY_VERIFY(!frames.isEmpty());
        // Has to be connected before the first command, as otherwise the check that the cloud
        // heard nothing would say nothing.
        CloudClient cloud(m_sim.server().cloud().socketUrl());
        QVERIFY(cloud.isOpen());
        frames.clear();
        QVERIFY(m_sim.command(QStringLiteral("rf 1 4242 local")).startsWith(QLatin1String("ok")));
        QTRY_VERIFY(frames.join(u'\n').contains(QLatin1String(R"("method":"NotifyRFCode")")));
        QVERIFY(frames.join(u'\n').contains(QLatin1String(R"("c":4242)")));
        // Checked after the local socket has received the announcement, so the module has
        // certainly handled the code by then.
        QVERIFY(!cloud.heard(QStringLiteral("NotifyRFCode")));
        QVERIFY(m_sim.command(QStringLiteral("rf 1 4343 cloud")).startsWith(QLatin1String("ok")));
        QTRY_VERIFY(cloud.heard(QStringLiteral(R"("c":4343)")));
    }

    // Learning keeps the next IR code under the given name and announces it.
    void irLearningKeepsTheNextCode() {
        SimModule* m = current();
        // Depends on no earlier case having sent an IR code to this module.
        QVERIFY(call(m, "ir.last_get", Json{{"raw", 0}}).contains("error"));  // nothing received yet
        QVERIFY(!call(m, "ir.learn_start", Json{{"n", "Volume up"}, {"dev", "TV"}, {"auto", 1}}).contains("error"));
        // The console's answer ends in "learned" when the code was taken into the list. Without
        // learning the same command still answers ok, as further down.
        QVERIFY(m_sim.command(QStringLiteral("ir 1 20DF40BF local")).endsWith(QLatin1String("learned")));
        const Json codes = at(call(m, "ir.codes_get_all"), "/params");
        QCOMPARE(js(codes.back()["n"]), js(Json("Volume up")));
        // Taken from a copy of the list, so the id stays usable while codes are added, renamed and
        // deleted below.
        const Json id = codes.back()["id"];
        QCOMPARE(js(at(call(m, "ir.code_get", Json{{"id", id}}), "/params/v")), js(Json("20DF40BF")));
        QCOMPARE(js(at(call(m, "ir.last_get", Json{{"raw", 0}}), "/params/v")), js(Json("20DF40BF")));
        // Not learning: a received code is only the last one, until saved.
        QVERIFY(m_sim.command(QStringLiteral("ir 1 ABCD local")).startsWith(QLatin1String("ok")));
        QCOMPARE(at(call(m, "ir.codes_get_all"), "/params").size(), codes.size());
        // Saves the code received last, ABCD, as a second step. The list grows by one here and not
        // when the code arrived.
        QVERIFY(!call(m, "ir.code_save_last", Json{{"n", "Mute"}}).contains("error"));
        QCOMPARE(at(call(m, "ir.codes_get_all"), "/params").size(), codes.size() + 1);
        QVERIFY(!call(m, "ir.code_rename", Json{{"id", id}, {"n", "Louder"}}).contains("error"));
        QVERIFY(!call(m, "ir.code_send", Json{{"id", id}, {"rep", 1}}).contains("error"));
        QVERIFY(!call(m, "ir.code_delete", Json{{"id", id}}).contains("error"));
        // The code was deleted in the line before, so its id must no longer be accepted for
        // sending.
        QVERIFY(call(m, "ir.code_send", Json{{"id", id}, {"rep", 1}}).contains("error"));
        QVERIFY(!call(m, "ir.learn_start", Json{{"auto", 1}}).contains("error"));
        // Learning was started again without a name and is cancelled before a code arrives, so the
        // module must not be left waiting for one.
        QVERIFY(!call(m, "ir.learn_cancel").contains("error"));
        QVERIFY(!m->isLearningIr());
    }

    // The security system's state follows "sss.set"; an alarm switches the siren output.
    void securitySystemStateAndAlarm() {
        SimModule* m = current();
        QVERIFY(!call(m, "sss.set", Json{{"state", 2}, {"reset", false}}).contains("error"));
        QCOMPARE(js(at(call(m, "status.get"), "/params/sss")), js(Json(2)));
        // A state outside the known ones is refused with an error and not stored.
        QVERIFY(call(m, "sss.set", Json{{"state", 9}}).contains("error"));
        QVERIFY(m_sim.command(QStringLiteral("alarm 1 on")).startsWith(QLatin1String("ok")));
        QCOMPARE(js(at(call(m, "status.get"), "/params/ssr")), js(Json(7)));
        // Output 3 is the siren because the security settings name it under "is", the value that
        // the security row earlier in this class expects to be kept.
        QVERIFY(m->output(3));  // the siren output
        m_sim.command(QStringLiteral("alarm 1 off"));
        QVERIFY(!m->output(3));
        QVERIFY(!call(m, "sss.set", Json{{"state", 1}}).contains("error"));
    }

    // Faults by console, locally: what each one does to the answer.
    void faultsOnAMethod_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");     // 0: no answer
        QTest::addColumn<QString>("error");  // the error map's code, empty: none
        // Two ways to fail: "fail" breaks the HTTP request itself with status 500, while "error"
        // answers 200 and puts the given code and text in the body. A client has to notice both.
        QTest::newRow("fail") << "fail" << 500 << "500";
        QTest::newRow("error map") << "error 403 feature not enabled" << 200 << "403";
        QTest::newRow("silent") << "silent" << 0 << "";
        QTest::newRow("slow") << "slow 30" << 200 << "";
        // The same fault as in the first row; what differs is the method, which the case chooses
        // by this row's name.
        QTest::newRow("every method") << "fail" << 500 << "500";
    }
    void faultsOnAMethod() {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The star stands for every method. The choice hangs on the row's name, so the two must be
        // changed together.
        const QString method = QString::fromUtf8(QTest::currentDataTag()) == QLatin1String("every method")
                                   ? QStringLiteral("*")
                                   : QStringLiteral("scenes.get_all");
        QVERIFY(m_sim.command(QStringLiteral("fault 1 %1 %2").arg(method, fault)).startsWith(QLatin1String("ok")));
        // For the silent fault the wait always runs out, so it is cut to 100 ms; the other rows
        // may take up to five seconds.
        const RpcAnswer a = moduleRpc(current(), Json{{"method", "scenes.get_all"}}, status == 0 ? 100 : 5000);
        QCOMPARE(a.status, status);
        // Without an expected code the answer must hold "params", unless none was expected at all.
        // So the slow row checks that the delay does not change the content.
        if (error.isEmpty()) QVERIFY(status == 0 || a.body.contains("params"));
        else QCOMPARE(js(at(a.body, "/error/code")), js(Json(error.toInt())));
        if (fault == QLatin1String("error 403 feature not enabled"))
            QCOMPARE(js(at(a.body, "/error/message")), js(Json("feature not enabled")));
        // Other methods are untouched unless every one was meant.
        if (method != QLatin1String("*")) QCOMPARE(moduleRpc(current(), Json{{"method", "groups.get_all"}}).status, 200);
        // Clearing uses the same method word as setting, so the star is cleared by the star. The
        // read after it shows that the method works again.
        QVERIFY(m_sim.command(QStringLiteral("fault 1 %1 none").arg(method)).startsWith(QLatin1String("ok")));
        QCOMPARE(moduleRpc(current(), Json{{"method", "scenes.get_all"}}).status, 200);
    }

    void unknownMethodsAndBadParamsAnswerAnErrorMap_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("code");
        // -32601 is the JSON-RPC code for an unknown method. A request without a method gets it
        // too, as does a method that only the other generation has.
        QTest::newRow("unknown method") << R"({"method":"teleport.now"})" << -32601;
        QTest::newRow("no method") << R"({"params":{}})" << -32601;
        QTest::newRow("method of the other generation") << R"({"method":"iftt.set","params":{"iftts":[]}})" << -32601;
        // The id is the text "3" and not the number 3. It is refused as a bad parameter instead of
        // being converted.
        QTest::newRow("id of the wrong kind") << R"({"method":"scenes.del_by_id","params":{"i":"3"}})" << 400;
        QTest::newRow("params not a map") << R"({"method":"config.set","params":[1,2]})" << 400;
        // Two different answers for an output that does not exist: switching number 99 is a bad
        // parameter, 400, while editing output 40 finds no such item, 404.
        QTest::newRow("output out of range") << R"({"method":"sw.set","params":{"id":99,"state":1}})" << 400;
        QTest::newRow("no such output") << R"({"method":"config.dout_upsert","params":{"i":40,"n":"x"}})" << 404;
    }
    void unknownMethodsAndBadParamsAnswerAnErrorMap() {
        QFETCH(QString, request);
        QFETCH(int, code);
        const RpcAnswer a = moduleRpc(current(), *parseJson(request.toUtf8()));
        // The errors are part of a normal reply, so the HTTP status stays 200 and only the body
        // tells.
        QCOMPARE(a.status, 200);
        QCOMPARE(js(at(a.body, "/error/code")), js(Json(code)));
        QVERIFY(at(a.body, "/error/message").is_string());
    }

    // Through the cloud the module answers the same, faults included.
    void cloudRoadAnswersAsTheModuleDoes() {
        CloudClient cloud(m_sim.server().cloud().socketUrl());
        QVERIFY(cloud.isOpen());
        const QString mid = current()->mid();
        const Json renamed = cloud.request(mid, Json{{"method", "config.set"}, {"params", {{"nodeName", "Cloudy"}}}});
        QCOMPARE(js(at(renamed, "/params/nodeName")), js(Json("Cloudy")));
        // The name was changed through the cloud and is read here over HTTP, so both roads work on
        // the same configuration.
        QCOMPARE(js(at(call(current(), "config.get"), "/params/nodeName")), js(Json("Cloudy")));
        QCOMPARE(js(at(cloud.request(mid, Json{{"method", "nope"}}), "/error/code")), js(Json(-32601)));

        m_sim.command(QStringLiteral("fault 1 scenes.get_all error 403 feature disabled"));
        QCOMPARE(js(at(cloud.request(mid, Json{{"method", "scenes.get_all"}}), "/error/code")), js(Json(403)));
        m_sim.command(QStringLiteral("fault 1 scenes.get_all silent"));
        // No answer is expected, so 100 ms are enough. A null result is how request() reports that
        // none came.
        QVERIFY(cloud.request(mid, Json{{"method", "scenes.get_all"}}, 100).is_null());
        m_sim.command(QStringLiteral("fault 1 scenes.get_all slow 20"));
        QCOMPARE(js(at(cloud.request(mid, Json{{"method", "scenes.get_all"}}), "/params/t")), js(Json("scenes")));
        // Removes the fault before the cloud switch is tested, so that the missing answers below
        // have one cause only.
        m_sim.command(QStringLiteral("fault 1 scenes.get_all none"));

        // Its cloud connection switched off in the local configuration, it no longer answers
        // through the cloud and its state says so; switched on, it answers again.
        call(current(), "lconfig.set", Json{{"rc", 1}, {"reset", false}});
        // Waits for the announcement before asking, so that the request is not sent while the
        // module is still connected.
        QTRY_VERIFY(cloud.heard(QStringLiteral(R"("online":false)")));
        QVERIFY(cloud.request(mid, Json{{"method", "config.get"}}, 100).is_null());
        // Bit 22 of the state's "s" tells whether the module is connected to the cloud. The state
        // is read over HTTP, which still works.
        QCOMPARE(at(call(current(), "status.get"), "/params/s").get<int64_t>() & 0x400000, 0);
        call(current(), "lconfig.set", Json{{"rc", 2}, {"reset", false}});
        QCOMPARE(js(at(cloud.request(mid, Json{{"method", "config.get"}}), "/params/mid")), js(Json(toStd(mid))));
    }

    // A virtual sensor's value lives in its definition: a tick that moves it raises the
    // sensors' revision, so a client following the revision reads the new value.
    void tickMovesTheVirtualSensorWithItsRevision() {
        SimModule* m = current();
        // A linear virtual sensor of its own: an earlier case may have replaced the module's.
        call(m, "sensors.upsert",
             Json{{"i", 1}, {"n", "Level"}, {"p", 50},
                  {"values", Json::array({Json{{"v", 40.0}, {"t", 5}, {"m", 1}, {"lo", 0.0}, {"hi", 100.0}, {"d", 1.0}}})}});
        // Read after the upsert, which raises the counter itself; the tick's own step is then the
        // only one measured.
        const int64_t before = counter(m, "v_sensors");
        // Finds the sensor by its "p" of 50 and not by position. If there is none, it gives an
        // empty string both times, and the check for a changed value fails.
        const auto virtualValue = [m] {
            for (const Json& s : at(call(m, "sensors.config_get_all"), "/params/items"))
                if (s.value("p", 0) == 50) return js(at(s, "/values/0/v"));
            return QString();
        };
        const QString value = virtualValue();
        // A fixed seed makes the tick the same in each run, so the case does not depend on chance.
        std::mt19937 rng(7);
        m->tick(rng);
        // One tick gives one step of the counter. If the value moved without it, a client
        // following the counter would keep showing the old value.
        QCOMPARE(counter(m, "v_sensors"), before + 1);
        QVERIFY(virtualValue() != value);
    }

    // Taking a module off the account and giving it back is announced in the words the app
    // reads ("removed", "added"), on the cloud socket.
    void accountChangesAreAnnounced() {
        // Connected before the module is removed, because the announcements are read from the
        // frames this client has received.
        CloudClient cloud(m_sim.server().cloud().socketUrl());
        QVERIFY(cloud.isOpen());
        SimModule* m = current();
        m_sim.server().removeModule(m);
        m_sim.server().addModule(m);
        QStringList actions;
        // QTRY_VERIFY evaluates this again and again, so the list is rebuilt from all frames each
        // time and not added to. The extra parentheses keep the macro from splitting the
        // expression at its commas.
        QTRY_VERIFY((actions = [&] {
                         QStringList out;
                         for (const QString& f : cloud.frames()) {
                             const auto j = parseJson(f.toUtf8());
                             if (!j || j->value("method", "") != "DeviceListChanged") continue;
                             const auto change = parseAccountDeviceListChange((*j)["params"]);
                             // A message the app's parser cannot read is listed as "unreadable"
                             // and not skipped, so it shows up in the comparison below.
                             out << (change ? change->action + u':' + change->mid : QStringLiteral("unreadable"));
                         }
                         return out;
                     }())
                        .size() == 2);
        // The parsed change carries the id in normalized form, so the expected one has to be
        // normalized in the same way.
        const QString id = normalizeAccountModuleId(m->mid());
        // The order counts as well: the removal has to be announced before the return.
        QCOMPARE(actions, (QStringList{QStringLiteral("removed:") + id, QStringLiteral("added:") + id}));
    }

    // Without a SIM modem the module has no direct alerts and says so in its flags.
    void moduleWithoutSim() {
        SimModule* m = current();
        // Taking out the SIM changes the configuration's flags, so its revision has to rise by one
        // from here.
        const int64_t before = at(call(m, "status.get"), "/params/v_c").get<int64_t>();
        QVERIFY(m_sim.command(QStringLiteral("simcard 1 off")).startsWith(QLatin1String("ok")));
        QCOMPARE(js(at(call(m, "dnotif.get"), "/error/code")), js(Json(403)));
        // The lowest bit of "cf" says that the module has a SIM modem; it has to be 0 now.
        QCOMPARE(at(call(m, "config.get"), "/params/cf").get<int64_t>() & 1, 0);
        QCOMPARE(at(call(m, "status.get"), "/params/v_c").get<int64_t>(), before + 1);
        // Put back in, because other cases use direct alerts on this module. The read that follows
        // shows that they work again.
        QVERIFY(m_sim.command(QStringLiteral("simcard 1 on")).startsWith(QLatin1String("ok")));
        QVERIFY(call(m, "dnotif.get").contains("params"));
        QVERIFY(m_sim.command(QStringLiteral("simcard 2 on")).startsWith(QLatin1String("error")));  // older generation
    }

    // The older generation keeps schedules by "id" and its whole rule list, pushes both
    // when they change, and takes renames as frames on its socket.
    void legacyModuleKeepsAndPushesItsLists() {
        SimModule* m = legacy();
        // Its scheduler and security system are on, so the older forms can be tried.
        const ConfigM config = ConfigM::fromMap(at(call(m, "config.get"), "/params"));
        // The fields are optional in the client's type, so the comparison also fails if the module
        // leaves them out.
        QCOMPARE(config.sched_enabled, std::optional<int64_t>(1));
        QCOMPARE(config.security_system_enabled, std::optional<int64_t>(1));
        QWebSocket ws;
        QStringList frames;
        connect(&ws, &QWebSocket::textMessageReceived, this, [&frames](const QString& f) { frames << f; });
        ws.open(QUrl(QStringLiteral("ws://%1/ws").arg(m->address())));
        // All four greeting frames must have arrived before the list is cleared. One that came
        // later would contain the same method names as the pushes and could satisfy a check by
        // mistake.
        QTRY_VERIFY(frames.size() >= 4);  // configuration, state, schedules, rules
        frames.clear();
        // Each text is looked for in the frames separately, so two conditions joined below may be
        // met by two different frames.
        auto heard = [&frames](const char* needle) {
            for (const QString& f : frames)
                if (f.contains(QLatin1String(needle))) return true;
            return false;
        };

        // This generation uses "id" and "name" where the current one has "i" and "n". The id 0 is
        // a valid one and must not be taken for a missing id.
        const Json sched{{"id", 0}, {"name", "Wake"}, {"e", true}, {"h", 7}, {"m", 30}, {"s", 0}};
        QVERIFY(!call(m, "sched.upsert", sched).contains("error"));
        QTRY_VERIFY(heard(R"("method":"NotifySched")") && heard(R"("name":"Wake")"));
        frames.clear();
        // Rules are sent here as one complete list and not one at a time; the push afterwards
        // carries them as type "ifts".
        QVERIFY(!call(m, "iftt.set", Json{{"iftts", Json::array({Json{{"id", 1}, {"n", "R"}}})}}).contains("error"));
        QTRY_VERIFY(heard(R"("method":"NotifyData")") && heard(R"("t":"ifts")"));
        // Success is reported as "result" with the text "ok", not as "params" like most answers of
        // the current generation.
        QCOMPARE(js(at(call(m, "sched.del", Json{{"id", 0}}), "/result")), js(Json("ok")));
        // This is the delete method of the current generation, and the older module has to refuse
        // it.
        QCOMPARE(call(m, "sched.del_by_id", Json{{"i", 0}}).contains("error"), true);

        frames.clear();
        // Sent on the open socket as a plain frame and not as an HTTP request. The proof that it
        // worked is the configuration pushed back and then the read over HTTP.
        ws.sendTextMessage(QStringLiteral(R"({"method":"config.dout_set","params":{"i":1,"data":{"n":"Pump"}}})"));
        QTRY_VERIFY(heard(R"("method":"NotifyConfig")") && heard(R"("n":"Pump")"));
        QCOMPARE(js(at(call(m, "config.get"), "/params/relays/1/n")), js(Json("Pump")));
    }

    // Accepted lines do change module 1: its time zone, clock, networks and a fault. The fault is
    // cleared by cleanup(); the rest stays, which does no harm because this is the last case.
    void consoleVerbsCheckTheirWords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::newRow("fault") << "fault 1 scenes.run error 409 busy" << true;
        QTest::newRow("fault without kind") << "fault 1 scenes.run" << false;
        // These rows are complete up to the last word, so the console has to notice that an
        // argument is missing and not assume a default.
        QTest::newRow("fault slow without ms") << "fault 1 scenes.run slow" << false;
        QTest::newRow("show config") << "show 1 config" << true;
        QTest::newRow("show a collection") << "show 1 scenes" << true;
        QTest::newRow("show nothing") << "show 1 teapots" << false;
        QTest::newRow("tz") << "tz 1 3600" << true;
        // The value is a number but too large for a time zone, so the range is checked as well as
        // the form.
        QTest::newRow("tz out of range") << "tz 1 99999" << false;
        QTest::newRow("clock") << "clock 1 -120" << true;
        QTest::newRow("clock of words") << "clock 1 soon" << false;
        // The word "none" is accepted in place of a list of networks, while a name without a
        // strength, as in the next row, is refused.
        QTest::newRow("wifi") << "wifi 1 none" << true;
        QTest::newRow("wifi without strength") << "wifi 1 Home" << false;
        QTest::newRow("methods") << "methods 1" << true;
    }
    void consoleVerbsCheckTheirWords() {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        // Compares the two results directly, so a line that is wrongly accepted fails just like
        // one that is wrongly refused.
        QCOMPARE(m_sim.command(line).startsWith(QLatin1String("ok")), ok);
    }
};
HALVO_TEST(SimulatorMethods)

#include "tst_sim_methods.moc"
