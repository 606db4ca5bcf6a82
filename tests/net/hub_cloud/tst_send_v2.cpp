/*
 * Runs CommunicationService between a FakeModule as the local link and a fake cloud, and checks
 * which of them gets a request, what the caller receives and what the user is told. When both
 * links are allowed, send_v2 asks the module first. An unreachable module hands the request on to
 * the cloud, while a module error or a local time-out is already the final answer. Tests that
 * count cloud requests mostly call connectCloud() first, so that a zero comes from the routing and
 * not from a closed socket. Time-outs run on the fixture's fake clock, so those tests start the
 * send as a task, wait until the request has arrived, and only then advance the clock.
 */
#include "HubCloudKit.h"
#include "net/hub/CommunicationService.h"
#include "net/local/RestService.h"
#include "net/rpc/RpcReply.h"
#include "simkit/FakeModule.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;
using S = WSReconnectStatus;

namespace {

const QString kMid = QStringLiteral("M1");

// Unlocking a module as the password dialog does: the answer comes when the test closes
// the dialog, however long that takes.
class DialogAuth : public QObject, public LocalAuthHooks {
    Q_OBJECT
public:
    // Empty until the dialog has been closed, and while it is empty requests go out without the
    // token header.
    std::optional<QString> token;
    // Lets a test wait until a refused request has really reached the dialog.
    int opened = 0;
    QList<HttpHeader> headersForHost(const QString&, const std::optional<QString>&) override {
        if (!token) return {};
        return {{"X-HALVO-Local-Token", token->toUtf8()}};
    }
    QCoro::Task<bool> unlock(QString, std::optional<QString>, std::optional<QString>) override {
        ++opened;
        // The dialog may be destroyed during the wait. The QPointer then reads null, and the token
        // is not written into a dead object.
        QPointer<DialogAuth> self(this);
        co_await qCoro(this, &DialogAuth::closed);
        if (!self) co_return false;
        token = QStringLiteral("fresh");
        // True asks for the request to be repeated, and the repeat picks up the new token through
        // headersForHost().
        co_return true;
    }
    void close() { Q_EMIT closed(); }
Q_SIGNALS:
    void closed();
};

}  // namespace

class TestSendV2 : public QObject {
    Q_OBJECT
    std::unique_ptr<CloudFixture> f;
    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<CommunicationService> m_comm;
    // Read through a lambda each time the service asks for it, so a test can set it after build()
    // has run.
    LocalAuthHooks* m_auth = nullptr;
    // Filled by the onDeviceError callback that both() installs.
    QList<Json> m_deviceErrors;

    // The dependencies are raw pointers into the fixture, so the service must be destroyed before
    // f.
    void build() {
        CommunicationServiceDeps deps;
        deps.shell = &f->shell;
        deps.cloud = f->link.get();
        deps.http = fixedHttpClient(*f->http);
        deps.localAuth = [this] { return m_auth; };
        deps.clock = f->clock.get();
        m_comm = std::make_unique<CommunicationService>(deps);
    }
    // Connecting is only part of the work: the status is polled with the event loop running until
    // it reads connected.
    void connectCloud() {
        runSync(f->link->connectBackend());
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
    }
    // Without a module id the request is still sent locally, but it carries no actor context.
    SendOptions both(bool withMid = true) {
        SendOptions o;
        o.allowLocal = true;
        o.allowCloud = true;
        o.localIp = m_module->address();
        if (withMid) o.mid = kMid;
        o.localAuthLabel = QStringLiteral("Kitchen");
        o.onDeviceError = [this](const Json& e) { m_deviceErrors << e; };
        return o;
    }
    // Keeps the module id from both(), since the cloud leg needs it as its destination.
    SendOptions cloudOnly() {
        SendOptions o = both();
        o.allowLocal = false;
        o.localIp.reset();
        return o;
    }
    // An empty result means that no link produced an answer. A module error or a local time-out
    // does have a value.
    std::optional<Json> send(const Json& request, SendOptions o) {
        return runSync(m_comm->send_v2(request, std::move(o)));
    }
    // "none" is not valid JSON, so it cannot be mistaken for a dumped reply.
    QString dumped(const std::optional<Json>& reply) { return reply ? dumpJsonQ(*reply) : QStringLiteral("none"); }
    int cloudRequests() const { return f->cloud->requests().size(); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<CloudFixture>();
        QVERIFY(f->start());
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        // Qt Test runs all functions and rows on one object, so fields filled by an earlier test
        // have to be cleared here.
        m_auth = nullptr;
        m_deviceErrors.clear();
        build();
    }
    void cleanup() {
        // The service goes first because it points at the shell, link and clock owned by f.
        m_comm.reset();
        m_module.reset();
        f.reset();
    }

    // Fixed answers go out before anything is sent.
    void modeAnswersWithoutTraffic_data() {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("allowLocal");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("toasts");
        // Both links are allowed in the demo rows, so the mode alone is what stops the request.
        QTest::newRow("demo") << true << true << true << R"({"success":true,"demo":true})"
                              << QStringList{"Demo Mode - Changes cannot be saved"};
        QTest::newRow("demo, quiet") << true << true << false << R"({"success":true,"demo":true})" << QStringList{};
        // Offline mode gives this fixed answer only when the local link is not allowed. With it
        // allowed, the module is asked, as offlineUsesTheLocalLinkOnly shows.
        QTest::newRow("offline without the local link")
            << false << false << true << R"({"success":false,"offline":true,"error":"Remote disabled in offline mode"})"
            << QStringList{"Offline Mode - Remote features disabled"};
    }
    void modeAnswersWithoutTraffic() {
        QFETCH(bool, demo);
        QFETCH(bool, allowLocal);
        QFETCH(bool, prompt);
        QFETCH(QString, answer);
        QFETCH(QStringList, toasts);
        connectCloud();
        (demo ? f->shell.demo : f->shell.offline) = true;
        SendOptions o = both();
        o.allowLocal = allowLocal;
        o.promptConnectionErrors = prompt;
        QCOMPARE(dumped(send(rpcRequest("sw.set"), o)), answer);
        QCOMPARE(f->shell.toasts, toasts);
        // Gives a stray request real time to arrive before the zero counts are checked.
        QTest::qWait(50);
        QCOMPARE(m_module->calls().size(), 0);
        QCOMPARE(cloudRequests(), 0);
    }

    void offlineUsesTheLocalLinkOnly() {
        connectCloud();
        f->shell.offline = true;
        // Status 500 makes the local leg fail. With the cloud allowed and connected, only offline
        // mode can keep the request from falling through.
        m_module->setReply(QStringLiteral("sw.set"), Json{{"error", "x"}}, 500);
        QCOMPARE(send(rpcRequest("sw.set"), both()), std::optional<Json>());
        QCOMPARE(m_module->calls().size(), 1);
        QCOMPARE(f->shell.toasts, QStringList{QStringLiteral("Connection error")});
        QCOMPARE(cloudRequests(), 0);
    }

    void noTransportAllowed() {
        SendOptions o = both();
        o.allowLocal = o.allowCloud = false;
        QCOMPARE(send(rpcRequest("sys.info"), o), std::optional<Json>());
        // With both links ruled out by the caller, the outcome is only logged. The "Connection
        // error" toast is for links that were allowed but did not work.
        QVERIFY(logHas(QStringLiteral("no connection available for M1 method=sys.info")));
        QVERIFY(f->shell.toasts.isEmpty());
    }

    // The module's reply comes back unwrapped and tagged; a module error is the caller's
    // to judge (no notice here), and the cloud is not asked.
    void localReply_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("deviceError");
        // Only the payload map is handed back, so the header is gone from the reply.
        QTest::newRow("payload map") << R"({"header":{"src":"M1"},"payload":{"params":{"x":1}}})"
                                     << R"({"params":{"x":1},"__halvoTransport":"local"})"
                                     << "";
        QTest::newRow("plain body") << R"({"result":"ok"})"
                                    << R"({"result":"ok","__halvoTransport":"local"})"
                                    << "";
        // An array cannot stand in as the reply, so the whole body is returned with its payload
        // key in place.
        QTest::newRow("payload not a map") << R"({"payload":[1],"ok":true})"
                                           << R"({"payload":[1],"ok":true,"__halvoTransport":"local"})"
                                           << "";
        // The caller gets the whole body, while the callback gets only the inner error object.
        QTest::newRow("module error") << R"({"error":{"code":5,"msg":"bad"}})"
                                      << R"({"error":{"code":5,"msg":"bad"},"__halvoTransport":"local"})"
                                      << R"({"code":5,"msg":"bad"})";
    }
    void localReply() {
        QFETCH(QString, body);
        QFETCH(QString, reply);
        QFETCH(QString, deviceError);
        connectCloud();
        m_module->setReply(QStringLiteral("sys.info"), J(body));
        QCOMPARE(dumped(send(rpcRequest("sys.info"), both())), reply);
        QCOMPARE(m_deviceErrors.size(), deviceError.isEmpty() ? 0 : 1);
        if (!deviceError.isEmpty()) QCOMPARE(dumpJsonQ(m_deviceErrors.first()), deviceError);
        QVERIFY(f->shell.toasts.isEmpty() && f->shell.infos.isEmpty());
        QCOMPARE(cloudRequests(), 0);
    }

    // "_ac" rides only on requests that name a module, in a copy of the parameters.
    void actorContextOnlyWithAModule() {
        Json withParams = rpcRequest("sw.set", Json{{"id", 2}});
        Json noParams = Json{{"method", "sys.info"}};
        // Parameters that are not a map cannot hold "_ac", so the 5 is replaced by a map holding
        // nothing else.
        Json badParams = Json{{"method", "sys.info"}, {"params", 5}};
        const Json sent = withParams;
        send(withParams, both());
        send(noParams, both());
        send(badParams, both());
        send(withParams, both(false));
        // The caller's own request must not have gained the key.
        QCOMPARE(withParams, sent);
        QCOMPARE(m_module->calls().size(), 4);
        QCOMPARE(dumpJsonQ(m_module->calls()[0].body),
                 QStringLiteral(R"({"method":"sw.set","params":{"id":2,"_ac":{"a":"app","p":"windows"}}})"));
        QCOMPARE(dumpJsonQ(m_module->calls()[1].body),
                 QStringLiteral(R"({"method":"sys.info","params":{"_ac":{"a":"app","p":"windows"}}})"));
        QCOMPARE(dumpJsonQ(m_module->calls()[2].body),
                 QStringLiteral(R"({"method":"sys.info","params":{"_ac":{"a":"app","p":"windows"}}})"));
        // The same request as the first, sent without a module id: it arrives exactly as the
        // caller wrote it.
        QCOMPARE(dumpJsonQ(m_module->calls()[3].body), QStringLiteral(R"({"method":"sw.set","params":{"id":2}})"));
    }

    // A module answering after 2.5 s: the answer at 2 s is the time-out form, the cloud is
    // not tried, and the late answer changes nothing.
    void slowModuleGivesTheLocalTimeOut() {
        connectCloud();
        // Puts the module on the same fake clock as the service, so that its 2500 ms delay and the
        // 2 s limit are measured together.
        m_module->setClock(f->clock.get());
        m_module->setHttpMode(FakeModule::HttpMode::Slow, 2500);
        auto probe = startTask(m_comm->send_v2(rpcRequest("sw.set"), both()));
        // The request must have arrived before time moves, or the module's delay would start
        // counting from a later moment.
        QTRY_COMPARE(m_module->calls().size(), 1);
        // One millisecond short of the limit the send must still be waiting. The next step brings
        // the total to 2000 ms and ends it.
        f->clock->advance(1999ms);
        QVERIFY(!probe->done);
        f->clock->advance(1ms);
        QTRY_VERIFY(probe->done);
        QCOMPARE(dumped(*probe->value), QStringLiteral(R"({"error":"timeout","ip":"%1","__halvoTransport":"local"})")
                                            .arg(m_module->address()));
        // The time-out form has a value, so a caller that only tests for an empty result would
        // take it for success. rpcResultOk tells them apart.
        QVERIFY(!rpcResultOk(*probe->value));
        QVERIFY(f->shell.toasts.isEmpty());
        // The late answer arrives on the module's clock.
        f->clock->advance(700ms);
        // Fake time now stands at 1999 + 1 + 700 = 2700 ms, past the module's 2500. The real wait
        // lets the late answer come in.
        QTest::qWait(20);
        QCOMPARE(cloudRequests(), 0);
        QVERIFY(m_deviceErrors.isEmpty());
    }

    // The password dialog may stay open past the 2 s and past the service itself; closing
    // it later finishes the retry without touching anything gone.
    void passwordDialogOutlivesTheLocalLeg() {
        DialogAuth dialog;
        m_auth = &dialog;
        // The same text that DialogAuth sets on closing, so the first request is refused and the
        // repeat is accepted.
        m_module->setLocalToken(QStringLiteral("fresh"));
        auto probe = startTask(m_comm->send_v2(rpcRequest("sw.set"), both()));
        // Once the dialog is open, the first request has been refused and the send is held up in
        // unlock().
        QTRY_COMPARE(dialog.opened, 1);
        f->clock->advance(2s);
        QTRY_VERIFY(probe->done);
        // The outer optional is filled when the task ends, the inner one when the send has an
        // answer, hence two dereferences.
        QCOMPARE((**probe->value)["error"].get<std::string>(), "timeout");
        m_comm.reset();
        dialog.close();
        // The refused request and the repeat make two. The repeat is sent although its caller was
        // answered long ago and the service is gone.
        QTRY_COMPARE(m_module->calls().size(), 2);
        QCOMPARE(*m_module->calls()[1].http.header("X-HALVO-Local-Token"), QByteArray("fresh"));
        QTest::qWait(50);
        // The dialog is a local variable, so the pointer is cleared before it goes out of scope.
        m_auth = nullptr;
    }

    void localFailureFallsThroughToTheCloud() {
        connectCloud();
        f->cloud->scriptModule(kMid, [](const Json&) { return Json{{"params", {{"on", 1}}}}; });
        // A stopped module cannot be reached at all, which is the kind of local failure that
        // passes the request on to the cloud.
        m_module->stop();
        const Json request = rpcRequest("sw.set", Json{{"id", 1}});
        QCOMPARE(dumped(send(request, both())), QStringLiteral(R"({"params":{"on":1},"__halvoTransport":"remote"})"));
        QVERIFY(logHas(QStringLiteral("local failed: ")));
        // The cloud gets the caller's request, without the actor context.
        QCOMPARE(dumpJsonQ(f->cloud->requestsTo(kMid).first()["payload"]), dumpJsonQ(request));
        // The expiry is the current time plus 10000 ms, the same 10 s after which the "silent" row
        // of cloudLeg times out. The clock has not moved, so the match is exact.
        QCOMPARE(f->cloud->requestsTo(kMid).first()["header"]["exp"].get<int64_t>(), f->clock->nowMs() + 10000);
    }

    // Everything the cloud leg can meet, with its notice and log line.
    void cloudLeg_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("infos");
        QTest::addColumn<QString>("log");
        QTest::newRow("reply") << "answer"
                               << R"({"params":{"x":1},"__halvoTransport":"remote"})" << QStringList{} << QStringList{}
                               << "";
        // A reply whose payload is no map ends the wait without a value, and nobody is notified.
        QTest::newRow("reply without a payload map") << "nopayload"
                                                     << "none" << QStringList{} << QStringList{} << "";
        // Without a destination nothing is sent, although the socket is up.
        QTest::newRow("no module id") << "nomid"
                                      << "none" << QStringList{"Connection error"} << QStringList{} << "";
        QTest::newRow("time-out") << "silent"
                                  << "none" << QStringList{"Request timed out. (long)"} << QStringList{}
                                  << "remote timeout: ";
        QTest::newRow("socket lost") << "drop"
                                     << "none" << QStringList{"Connection error (long)"} << QStringList{}
                                     << "remote failed: ";
        // An error from the module is shown as an info, not as a connection toast. Its text is
        // trimmed from "  Busy  " to "Busy".
        QTest::newRow("device error") << "deviceError"
                                      << "none" << QStringList{} << QStringList{"Busy"}
                                      << "remote device rejected method=sys.info code=7";
        // A text of blanks is empty after trimming, so a general message takes its place. The code
        // may be text and is logged as it came.
        QTest::newRow("device error without words") << "deviceErrorBare"
                                                    << "none" << QStringList{} << QStringList{"Error sending data"}
                                                    << "remote device rejected method=sys.info code=x";
    }
    void cloudLeg() {
        QFETCH(QString, kind);
        QFETCH(QString, reply);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, infos);
        QFETCH(QString, log);
        connectCloud();
        const QString k = kind;
        f->cloud->scriptModule(kMid, [k](const Json&) -> std::optional<Json> {
            if (k == QLatin1String("answer")) return Json{{"params", {{"x", 1}}}};
            if (k == QLatin1String("deviceError")) return Json{{"error", {{"code", 7}, {"msg", "  Busy  "}}}};
            if (k == QLatin1String("deviceErrorBare")) return Json{{"error", {{"code", "x"}, {"msg", " "}}}};
            // No answer from the module: the "nopayload", "silent" and "drop" kinds act themselves
            // once the request is out.
            return std::nullopt;
        });
        SendOptions o = cloudOnly();
        if (kind == QLatin1String("nomid")) o.mid.reset();
        auto probe = startTask(m_comm->send_v2(rpcRequest("sys.info"), o));
        if (kind == QLatin1String("nopayload")) {
            QTRY_COMPARE(cloudRequests(), 1);
            // The frame is first built as a proper answer to this request, so that it still
            // matches the waiting send after its payload has been replaced by text.
            Json frame = FakeCloud::replyFor(f->cloud->requests().first(), Json::object());
            frame["payload"] = "text";
            f->cloud->sendToAll(frame);
        } else if (kind == QLatin1String("silent")) {
            QTRY_COMPARE(cloudRequests(), 1);
            // Reaches the 10 s limit of the cloud leg on the fake clock, without a real wait.
            f->clock->advance(10s);
        } else if (kind == QLatin1String("drop")) {
            QTRY_COMPARE(cloudRequests(), 1);
            f->cloud->closeAll(1011);
        }
        QTRY_VERIFY(probe->done);
        QCOMPARE(dumped(*probe->value), reply);
        QCOMPARE(f->shell.toasts, toasts);
        QCOMPARE(f->shell.infos, infos);
        if (!log.isEmpty()) QVERIFY2(logHas(log), qPrintable(logLines().join(u'\n')));
        // The prefix covers both "deviceError" and "deviceErrorBare".
        QCOMPARE(m_deviceErrors.size(), kind.startsWith(QLatin1String("deviceError")) ? 1 : 0);
        // Exactly one request even after a time-out or a lost socket, so nothing is sent twice.
        QCOMPARE(cloudRequests(), kind == QLatin1String("nomid") ? 0 : 1);
    }

    // The app going down: the service and the shell it tells go while a cloud request is
    // out; the socket's end then ends the wait, and nobody is told.
    void serviceGoneWhileTheCloudAnswers() {
        connectCloud();
        f->cloud->scriptModule(kMid, [](const Json&) { return std::nullopt; });
        // A shell of its own, so that it can be destroyed while the fixture's cloud link lives on.
        auto shell = std::make_unique<FakeHubShell>();
        CommunicationServiceDeps deps;
        deps.shell = shell.get();
        deps.cloud = f->link.get();
        deps.http = fixedHttpClient(*f->http);
        deps.clock = f->clock.get();
        auto comm = std::make_unique<CommunicationService>(deps);
        auto probe = startTask(comm->send_v2(rpcRequest("sys.info"), cloudOnly()));
        // The request has to be out before the service goes, or there would be no pending wait to
        // test.
        QTRY_COMPARE(cloudRequests(), 1);
        // The service goes before the shell it points to.
        comm.reset();
        shell.reset();
        f->cloud->closeAll(1011);
        QTRY_VERIFY(probe->done);
        QCOMPARE(dumped(*probe->value), QStringLiteral("none"));
        QVERIFY(f->shell.toasts.isEmpty());
    }

    // A request while the socket is down is answered at once and starts a reconnect; it is
    // not kept for later.
    void cloudDownAnswersAtOnceAndReconnects() {
        QCOMPARE(send(rpcRequest("sys.info"), cloudOnly()), std::optional<Json>());
        QCOMPARE(f->shell.toasts, QStringList{QStringLiteral("Connection error")});
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        // Time for a request that had been queued to go out over the new socket. None may.
        QTest::qWait(50);
        QCOMPARE(cloudRequests(), 0);
    }

    void cloudNotAllowedNeverReconnects() {
        SendOptions o = both();
        o.allowCloud = false;
        // With the module unreachable and the cloud ruled out, the send has no link left. A
        // handshake could then only come from a reconnect it had started.
        m_module->stop();
        QCOMPARE(send(rpcRequest("sys.info"), o), std::optional<Json>());
        QCOMPARE(f->shell.toasts, QStringList{QStringLiteral("Connection error")});
        QTest::qWait(50);
        QCOMPARE(f->cloud->handshakes(), 0);
    }

    void privacyFilter_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("expected");  // "refused", "same", or the filtered request
        QTest::newRow("rf upsert") << R"({"method":"rf.code_upsert","params":{"rid":1}})"
                                   << "refused";
        // Reading the list passes even with "c" in its parameters, whereas a rename with that key
        // is refused.
        QTest::newRow("rf list") << R"({"method":"rf.codes_get_all","params":{"c":1}})"
                                 << "same";
        QTest::newRow("rf rename by rid") << R"({"method":"rf.code_rename","params":{"rid":5,"n":"gate"}})"
                                          << "same";
        // The presence of the key decides, not its value: a null "c" is refused too.
        QTest::newRow("rf rename with a null code key") << R"({"method":"rf.code_rename","params":{"rid":5,"c":null}})"
                                                        << "refused";
        QTest::newRow("rf delete with code") << R"({"method":"rf.code_delete","params":{"rid":5,"code":77}})"
                                             << "refused";
        // A null rid names no code, so the request is refused even though it carries no raw code.
        QTest::newRow("rf delete, null rid") << R"({"method":"rf.code_delete","params":{"rid":null}})"
                                             << "refused";
        QTest::newRow("rf delete, params a list") << R"({"method":"rf.code_delete","params":[{"rid":5}]})"
                                                  << "refused";
        // Refused with empty parameters, so the method itself is what decides here.
        QTest::newRow("other rf method") << R"({"method":"rf.learn_start","params":{}})"
                                         << "refused";
        // The trigger lies three levels down, so the whole parameter tree is searched for it.
        QTest::newRow("rule with a raw RF trigger")
            << R"({"method":"ift.upsert","params":{"ifs":[{"x":{"t":60,"code":123}}]}})"
            << "refused";
        // Here the type name marks the trigger, since "t" is null. The raw code may be spelled
        // "code", "rf_code" or "rfCode", as this row and its neighbours show.
        QTest::newRow("rule, trigger by type name")
            << R"({"method":"iftt.set","params":[[{"t":null,"type":"RF_Trigger","rf_code":1}]]})"
            << "refused";
        QTest::newRow("rule, trigger as text") << R"({"method":"ift.upsert","params":{"t":"60","rfCode":9}})"
                                               << "refused";
        // A trigger that refers to its code by rid may pass. Refusal takes both the trigger kind
        // and a raw code, and the next row shows the other half missing.
        QTest::newRow("rule, trigger without a code") << R"({"method":"ift.upsert","params":{"t":60,"rid":4}})"
                                                      << "same";
        QTest::newRow("rule, code on another kind") << R"({"method":"ift.upsert","params":{"t":61,"code":4}})"
                                                    << "same";
        // The sensors with t 1 and "10" have a rid and lose "c" and "code". The one with t 0 keeps
        // its "c" of 3.
        QTest::newRow("sensors with opaque ids lose raw codes")
            << R"({"method":"config.set","params":{"n":"x","sss":[{"t":1,"rid":"a","c":5,"code":6,"n":"door"},{"t":0,"c":3},{"t":"10","rid":7,"c":1}]}})"
            << R"({"method":"config.set","params":{"n":"x","sss":[{"t":1,"rid":"a","n":"door"},{"t":0,"c":3},{"t":"10","rid":7}]}})";
        // A rid of "0" counts as none, even as text. One such sensor removes the whole list,
        // including the first entry that could have been stripped, while "n" still goes out.
        QTest::newRow("an RF sensor with rid 0 keeps the list home")
            << R"({"method":"config.set","params":{"n":"x","sss":[{"t":1,"rid":"a","c":5},{"t":10,"rid":"0","c":1}]}})"
            << R"({"method":"config.set","params":{"n":"x"}})";
        QTest::newRow("an RF sensor without rid") << R"({"method":"config.set","params":{"sss":[{"t":"1","c":5}]}})"
                                                  << R"({"method":"config.set","params":{}})";
        QTest::newRow("wired sensors without rid pass") << R"({"method":"config.set","params":{"sss":[{"t":0,"c":2}]}})"
                                                        << "same";
        // An entry that is not a map stays in the list as it is.
        QTest::newRow("RF codes lose raw codes")
            << R"({"method":"config.set","params":{"rfs":[{"rid":1,"c":9,"n":"a"},"junk"]}})"
            << R"({"method":"config.set","params":{"rfs":[{"rid":1,"n":"a"},"junk"]}})";
        // The second entry has no rid, so the whole list is left out and only "k" remains.
        QTest::newRow("an RF code without rid")
            << R"({"method":"config.set","params":{"rfs":[{"rid":1},{"c":9}],"k":1}})"
            << R"({"method":"config.set","params":{"k":1}})";
        QTest::newRow("lists that are not lists") << R"({"method":"config.set","params":{"sss":{"t":1},"rfs":3}})"
                                                  << "same";
        QTest::newRow("config params not a map") << R"({"method":"config.set","params":[1]})"
                                                 << "same";
        QTest::newRow("other methods") << R"({"method":"sw.set","params":{"code":1}})"
                                       << "same";
        // Without a method no rule applies, even to parameters that would be refused in a rule.
        QTest::newRow("no method") << R"({"params":{"t":60,"code":1}})"
                                   << "same";
    }
    void privacyFilter() {
        QFETCH(QString, request);
        QFETCH(QString, expected);
        const auto got = CommunicationService::privacySafeRemotePacket(J(request));
        if (expected == QLatin1String("refused")) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            // "same" compares against the row's own text, so requests must be written in the
            // compact form and key order that dumpJsonQ produces.
            QCOMPARE(dumpJsonQ(*got), expected == QLatin1String("same") ? request : expected);
        }
    }

    // What the filter refuses never reaches the cloud; what it strips goes stripped.
    void privacyFilterOnTheWire() {
        connectCloud();
        f->cloud->scriptModule(kMid, [](const Json&) { return Json{{"result", "ok"}}; });
        // To the caller and the user a refusal looks like a lost connection. Only the log gives
        // the reason.
        QCOMPARE(send(J(R"({"method":"rf.code_upsert","params":{"c":1234}})"), cloudOnly()), std::optional<Json>());
        QCOMPARE(f->shell.toasts, QStringList{QStringLiteral("Connection error")});
        QVERIFY(logHas(QStringLiteral("RF code settings are local-only")));
        QTest::qWait(50);
        QCOMPARE(cloudRequests(), 0);

        QVERIFY(send(J(R"({"method":"config.set","params":{"rfs":[{"rid":1,"c":1234}]}})"), cloudOnly()));
        QCOMPARE(dumpJsonQ(f->cloud->requests().first()["payload"]),
                 QStringLiteral(R"({"method":"config.set","params":{"rfs":[{"rid":1}]}})"));
        // Both requests used the code 1234, so one search over the raw frames covers the refused
        // one and the stripped one.
        QVERIFY(!f->cloud->frames().join(u'\n').contains(QLatin1String("1234")));
    }

    void replyHelpers() {
        const Json local = J(R"({"__halvoTransport":"local"})");
        const Json remote = J(R"({"__halvoTransport":"remote"})");
        const Json odd = J(R"({"__halvoTransport":"mqtt"})");
        QVERIFY(CommunicationService::responseTransport(local) == ConfigTransport::local);
        QVERIFY(CommunicationService::responseTransport(remote) == ConfigTransport::remote);
        QVERIFY(!CommunicationService::responseTransport(odd));
        // A known tag wins over the flag. The flag decides only when the tag is unknown: true
        // gives local, false gives remote.
        QVERIFY(CommunicationService::resolvedResponseTransport(remote, true) == ConfigTransport::remote);
        QVERIFY(CommunicationService::resolvedResponseTransport(odd, true) == ConfigTransport::local);
        QVERIFY(CommunicationService::resolvedResponseTransport(odd, false) == ConfigTransport::remote);
        // The destination is used as given, and the source is the user id with ":phone" added.
        QCOMPARE(dumpJsonQ(CommunicationService::buildLegacyRemotePacket(J(R"({"method":"sw","params":{"a":1}})"),
                                                                         QStringLiteral("velto-M1"),
                                                                         QStringLiteral("u1"))),
                 QStringLiteral(R"({"method":"sw","params":{"a":1},"dst":"velto-M1","src":"u1:phone"})"));
    }

    void legacySend() {
        LegacyModuleTarget target{kMid, QStringLiteral("Kitchen"), S::connected, m_module->address(), true};
        const Json request = J(R"({"method":"sw","params":{"id":1}})");

        // Local: posted as it is, the reply ignored; a failure reaches the caller.
        runSync(m_comm->send_old(request, target));
        QCOMPARE(dumpJsonQ(m_module->calls().first().body), dumpJsonQ(request));
        // Unlike send_v2, which turns a local failure into an empty result, send_old lets the
        // HttpError through.
        m_module->setReply(QStringLiteral("sw"), Json::object(), 500);
        QVERIFY_THROWS_EXCEPTION(HttpError, runSync(m_comm->send_old(request, target)));

        // The local socket still counts as connected, but without an address there is nowhere to
        // post.
        target.localIp.reset();
        runSync(m_comm->send_old(request, target));
        QCOMPARE(f->shell.toasts, QStringList{QStringLiteral("Connection error")});

        // No local socket, cloud access off: nothing, not even a reconnect.
        target.localStatus = S::disconnected;
        target.cloudAccessEnabled = false;
        runSync(m_comm->send_old(request, target));
        QTest::qWait(50);
        QCOMPARE(f->cloud->handshakes(), 0);

        // Cloud access on, socket down: a reconnect starts, the request is dropped.
        target.cloudAccessEnabled = true;
        runSync(m_comm->send_old(request, target));
        QTRY_COMPARE(f->link->backendStatus(), S::connected);
        // The missing address gave one toast, and the two sends since then have added two more.
        QCOMPARE(f->shell.toasts.size(), 3);

        runSync(m_comm->send_old(request, target));
        // Exactly one frame shows that the request dropped before the reconnect was not kept and
        // sent later.
        QTRY_COMPARE(f->cloud->frames().size(), 1);
        QCOMPARE(f->cloud->frames().first(),
                 QStringLiteral(R"({"method":"sw","params":{"id":1},"dst":"M1","src":"u1:phone"})"));
        QCOMPARE(f->shell.toasts.size(), 3);
    }
};

HALVO_TEST(TestSendV2)
#include "tst_send_v2.moc"
