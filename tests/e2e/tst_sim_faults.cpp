// The simulator's faults and answers, as a client on 127.0.0.1 meets them: what the console
// promises has to happen on the wire, and the backend's answers have to read as the app
// reads them.
#include "app/update/AppUpdatePolicyService.h"
#include "core/time/Clock.h"
#include "simkit/Simulator.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace halvo;
using namespace halvo::test;

namespace {

// ms runs from just before the request is made until the reply finishes, so it includes
// connecting. It stays 0 when the wait runs out.
struct Answer {
    int status = 0;  // 0: no answer (refused, or none in time)
    QByteArray body;
    qint64 ms = 0;
};

// waitMs can be shortened for a request that is expected to get no answer, so the case does not
// sit out the full five seconds. Without a bearer no Authorization header is sent.
Answer post(const QString& url, const QByteArray& body, const QByteArray& bearer = {}, int waitMs = 5000) {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!bearer.isEmpty()) req.setRawHeader("Authorization", "Bearer " + bearer);
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QNetworkReply> reply(nam.post(req, body));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    Answer a;
    // The returned answer has status 0, the same value as for a refused connection, whose reply
    // does finish but carries no HTTP status.
    if (!done.wait(waitMs)) return a;
    a.ms = t.elapsed();
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    return a;
}

QString rpcUrl(const SimModule* m) { return QStringLiteral("http://%1/api/rpc").arg(m->address()); }
// A plain read, used as a probe: it shows whether and how fast the module answers without changing
// anything in it.
const QByteArray kDouts = R"({"method":"config.dout_get_all"})";

}  // namespace

// The cases share one simulator, so each one takes back the fault or switch it set. A fault left
// behind would show up as a failure in a later case.
class SimulatorFaults : public QObject {
    Q_OBJECT
    Simulator m_sim;
    Simulator::Options options() const {
        Simulator::Options o;
        // One module of the current generation and one of the older make references "1" and "2",
        // which the socket rows rely on. The console case uses 9 as a module that does not exist.
        o.modules = 1;
        o.gen0 = 1;
        o.tickMs = 0;
        o.password = std::nullopt;
        return o;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sim.start(options())); }

    void updateCheckAnswersEveryModeAsTheAppReadsIt_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("mode");
        // Each row pairs the console's word with the mode the app must read. The words differ for
        // two of them: "banner" means recommended and "dialog" means persistent. The enum goes
        // through the table as an int.
        QTest::newRow("none") << "none" << int(AppUpdateMode::none);
        QTest::newRow("banner") << "banner" << int(AppUpdateMode::recommended);
        QTest::newRow("dialog") << "dialog" << int(AppUpdateMode::persistent);
        QTest::newRow("required") << "required" << int(AppUpdateMode::required);
    }
    void updateCheckAnswersEveryModeAsTheAppReadsIt() {
        QFETCH(QString, command);
        QFETCH(int, mode);
        QVERIFY(m_sim.command(QStringLiteral("update ") + command).startsWith(QLatin1String("ok")));
        const Answer a = post(m_sim.serverUrl() + QStringLiteral("/app-updates/check"), "{}");
        QCOMPARE(a.status, 200);
        const auto body = parseJson(a.body);
        QVERIFY(body);
        // The answer is read with the app's own parser and not field by field, so a change in the
        // format that the app could not read fails here. The raw body is printed in that case.
        const auto decision = AppUpdateDecision::tryParse(*body);
        QVERIFY2(decision, a.body.constData());
        QCOMPARE(int(decision->mode), mode);
        // A decision can be parsed and still be out of date; the app's validity check must accept
        // it at the present time.
        QVERIFY(decision->isValidAt(Clock::defaultClock().now()));
        m_sim.command(QStringLiteral("update none"));
    }

    // A module that drops refuses connections, comes back on its port; one that refuses
    // answers 401 to requests and to the socket; a slow one answers late.
    void moduleFaultsHappenOnTheWire() {
        SimModule* m = m_sim.module(QStringLiteral("1"));
        QVERIFY(m);
        QCOMPARE(post(rpcUrl(m), kDouts).status, 200);

        QVERIFY(m_sim.command(QStringLiteral("drop 1")).startsWith(QLatin1String("ok")));
        // The connection is refused, so the reply finishes without an HTTP status and post()
        // returns 0.
        QCOMPARE(post(rpcUrl(m), kDouts).status, 0);
        QVERIFY(m_sim.command(QStringLiteral("back 1")).startsWith(QLatin1String("ok")));
        QCOMPARE(post(rpcUrl(m), kDouts).status, 200);

        QVERIFY(m_sim.command(QStringLiteral("refuse 1 on")).startsWith(QLatin1String("ok")));
        QCOMPARE(post(rpcUrl(m), kDouts).status, 401);
        QWebSocket ws;
        // The spy is set up before open(), so the error cannot be missed. qOverload picks the
        // signal, because QWebSocket also has a getter named error().
        QSignalSpy error(&ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
        ws.open(QUrl(QStringLiteral("ws://%1/ws").arg(m->address())));
        QVERIFY(error.wait(5000));
        QVERIFY(m_sim.command(QStringLiteral("refuse 1 off")).startsWith(QLatin1String("ok")));

        QVERIFY(m_sim.command(QStringLiteral("slow 1 400")).startsWith(QLatin1String("ok")));
        const Answer slow = post(rpcUrl(m), kDouts);
        QCOMPARE(slow.status, 200);
        // The module is told to wait 400 ms; 380 are accepted, which leaves 20 ms for timers that
        // fire a little early.
        QVERIFY2(slow.ms >= 380, qPrintable(QString::number(slow.ms)));
        m_sim.command(QStringLiteral("slow 1 0"));
    }

    // A socket hears the module's greeting, each state change, and garbage on command.
    void moduleSocketCarriesStateAndGarbage_data() {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("greeting");  // what the first frame holds
        QTest::newRow("current generation") << "1"
                                            << R"("t":"state")";
        QTest::newRow("older generation") << "2"
                                          << R"("method":"NotifyConfig")";
    }
    void moduleSocketCarriesStateAndGarbage() {
        QFETCH(QString, ref);
        QFETCH(QString, greeting);
        SimModule* m = m_sim.module(ref);
        QWebSocket ws;
        QStringList frames;
        connect(&ws, &QWebSocket::textMessageReceived, this, [&frames](const QString& f) { frames << f; });
        ws.open(QUrl(QStringLiteral("ws://%1/ws").arg(m->address())));
        QTRY_VERIFY(!frames.isEmpty());
        QVERIFY2(frames.first().contains(greeting), qPrintable(frames.first()));
        // Drops the greeting, so that the next frame to arrive is the one the switch command
        // causes.
        frames.clear();
        QVERIFY(m_sim.command(QStringLiteral("switch %1 3 on").arg(ref)).startsWith(QLatin1String("ok")));
        QTRY_VERIFY(!frames.isEmpty());
        const auto state = parseJson(frames.last().toUtf8());
        QVERIFY(state);
        // Frames come in two shapes: with the message inside "payload", or with it at the top
        // level. Either way the values are under "params".
        const Json& params = state->contains("payload") ? (*state)["payload"]["params"] : (*state)["params"];
        // The outputs are one number with a bit for each output. Output 3 on and the others off
        // gives 1 << 3 = 8, so this also fails if another output was left on.
        QCOMPARE(params.value("douts", 0), 8);
        frames.clear();
        QVERIFY(m_sim.command(QStringLiteral("garbage ") + ref).startsWith(QLatin1String("ok")));
        QTRY_COMPARE(frames.size(), 3);
        for (const QString& f : frames) {
            const auto j = parseJson(f.toUtf8());
            // Garbage may be text that does not parse or valid JSON that is no object. Both count,
            // since neither can be read as a message.
            QVERIFY2(!j || !j->is_object(), qPrintable(f));
        }
        // Switches the output off again; the expected 8 above depends on the outputs being off at
        // the start of a row.
        m_sim.command(QStringLiteral("switch %1 3 off").arg(ref));
    }

    // The backend hangs, answers what is no JSON, rejects the token, goes away, comes back.
    void backendFaultsHappenOnTheWire() {
        const QString me = m_sim.serverUrl() + QStringLiteral("/user/me");
        const QByteArray token = m_sim.server().account().token.toUtf8();
        // Shows that the request works before any fault is set, so the failures below come from
        // the faults.
        QCOMPARE(post(m_sim.serverUrl() + QStringLiteral("/auth/req_sms_code"), R"({"phone":"+1"})").status, 200);

        m_sim.command(QStringLiteral("backend fault hang"));
        // The fault makes the backend stay silent, so the full wait is spent here; 600 ms keeps it
        // short.
        QCOMPARE(post(m_sim.serverUrl() + QStringLiteral("/auth/req_sms_code"), "{}", {}, 600).status, 0);
        m_sim.command(QStringLiteral("backend fault bad"));
        const Answer bad = post(m_sim.serverUrl() + QStringLiteral("/auth/req_sms_code"), "{}");
        QCOMPARE(bad.status, 200);
        // The status is a normal 200, so a client notices this fault only when it parses the body.
        QVERIFY(!parseJson(bad.body));
        m_sim.command(QStringLiteral("backend fault reject-token"));
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest get{QUrl(me)};
        // This is the account's real token, so the 401 comes from the fault and not from a bad
        // token. The request is written out because post() cannot send a GET.
        get.setRawHeader("Authorization", "Bearer " + token);
        std::unique_ptr<QNetworkReply> r(nam.get(get));
        QSignalSpy done(r.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        m_sim.command(QStringLiteral("backend fault none"));

        QCOMPARE(m_sim.command(QStringLiteral("backend down")), QStringLiteral("ok backend down"));
        // While the backend is down there is no answer at all, unlike the faults above that still
        // answer with a status.
        QCOMPARE(post(m_sim.serverUrl() + QStringLiteral("/auth/req_sms_code"), "{}").status, 0);
        QCOMPARE(m_sim.command(QStringLiteral("backend up")), QStringLiteral("ok backend up"));
        QCOMPARE(post(m_sim.serverUrl() + QStringLiteral("/auth/req_sms_code"), R"({"phone":"+1"})").status, 200);
    }

    void unknownCommandsAreRefused_data() {
        QTest::addColumn<QString>("line");
        // Each row fails for a different reason: the verb, the module reference, the state word,
        // the mode and the fault's name. The last three have a correct beginning, so the console
        // has to check the whole line.
        QTest::newRow("unknown verb") << "fly 1";
        QTest::newRow("no such module") << "drop 9";
        QTest::newRow("bad switch state") << "switch 1 0 maybe";
        QTest::newRow("bad update mode") << "update soon";
        QTest::newRow("bad fault") << "backend fault melt";
    }
    void unknownCommandsAreRefused() {
        QFETCH(QString, line);
        QVERIFY(m_sim.command(line).startsWith(QLatin1String("error: ")));
    }
};
HALVO_TEST(SimulatorFaults)

#include "tst_sim_faults.moc"
