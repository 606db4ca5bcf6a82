/*
 * Drives DirectNotifService through load, patchNarrow and patchLegacy and checks the state, rules
 * and protocol in each result. Requests of the current form go through AppDirectNotifTransport
 * into FakeRequests, which records the call and plays a scripted answer; the legacy "lconfig.get"
 * and "lconfig.set" go over real HTTP to a FakeModule. init() builds the chain from HTTP client to
 * service before a test and cleanup() takes it down from the service back. A test therefore sets
 * its answers or module handlers first, runs the service call, then inspects the recorded calls.
 */
#include "core/module/ModuleVM.h"
#include "net/http/HttpClient.h"
#include "net/notify/DirectNotifService.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// The direct SIM alert service over the app's transport: the current form through a fake
// central request path, the legacy form against a module on 127.0.0.1.
namespace {

// Keeps what follows the first dot of toString(), so a text such as "X.loaded" becomes "loaded"
// and the data tables can hold short state names.
QString stateName(NotificationSourceState s) { return toString(s).section(u'.', 1); }

// The central request path: answers from a script, can hold a request on the clock.
class FakeRequests : public IModuleRequests {
public:
    struct Call {
        Json request;
        SendOptions options;
    };
    using Answer = std::function<std::optional<Json>(const Json& request, const SendOptions& options)>;

    // Recorded in arrival order, before an answer is given, so the size counts requests sent even
    // when a reply is still held back or is empty.
    QList<Call> calls;
    QList<Answer> answers;  // one per call; the last repeats
    // Must be set whenever hold is above zero, because send_v2 uses it without a null check.
    Clock* clock = nullptr;
    std::chrono::milliseconds hold{0};

    // Takes both arguments by value, so the coroutine still owns them after it has been suspended
    // on the clock.
    QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions options) override {
        calls << Call{request, options};
        // The current call is already in the list here, which makes the index size minus one,
        // capped at the last answer. With two answers, call 1 gives min(1,2)-1 = 0, call 2 gives
        // 1, and call 3 gives min(3,2)-1 = 1 again. Without a script the Answer stays empty and
        // the caller gets no reply.
        const Answer answer =
            answers.isEmpty() ? Answer() : answers[std::min<qsizetype>(calls.size(), answers.size()) - 1];
        // The answer was chosen before the wait, so changing the script during a hold does not
        // affect a request already under way.
        if (hold.count() > 0) co_await clock->sleep(hold);
        co_return answer ? answer(request, options) : std::nullopt;
    }
};

FakeRequests::Answer reply(const char* json) {
    const Json r = J(json);
    return [r](const Json&, const SendOptions&) { return std::optional<Json>(r); };
}
// The error object as the central path reports it through its device-error callback.
FakeRequests::Answer deviceError(const char* json) {
    // The error reaches the caller twice: through the callback, if one was given, and inside the
    // returned reply under "error". A test using this does not show which of the two the service
    // reads.
    const Json e = J(json);
    return [e](const Json&, const SendOptions& o) {
        if (o.onDeviceError) o.onDeviceError(e);
        return std::optional<Json>(Json{{"error", e}});
    };
}

// The phones are deliberately spelled differently: "+98 912-111-2222" in "susers" must match
// "989121112222" in the first rule once punctuation is dropped. The second user has no "n", and
// "du" is written as 30.0, so a whole number in floating-point form has to be accepted too.
const char* kGoodGet = R"({"params":{"susers":[{"ph":"+98 912-111-2222","n":"Ali"},{"ph":"09123334444"}],
    "dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["989121112222"]}]},{"t":"SS_ARM","ms":[{"m":"dcal","u":["09123334444"],"du":30.0}]}]}})";

// The defaults describe a module that reaches a request: cloud access is on, so passing remote =
// true to the service is enough for a route. An explicit nullopt for flags means the configuration
// is unknown, which differs from flags of 0.
DirectNotifModule module(bool cloud = true, std::optional<int64_t> flags = 0x10000) {
    return DirectNotifModule{QStringLiteral("AB12"), QStringLiteral("Garage"), flags, cloud};
}

DirectNotifPatchM patch(const char* type, QList<DirectNotifMethodM> methods) {
    return DirectNotifPatchM(QString::fromLatin1(type), std::move(methods));
}
DirectNotifMethodM method(const char* m, QStringList u, std::optional<int64_t> du = std::nullopt) {
    return DirectNotifMethodM{QString::fromLatin1(m), std::move(u), du};
}

// A result without a snapshot and a loaded but empty one both give an empty list, so tests compare
// the state as well. A rule without a type still adds an empty entry, which keeps the count
// honest.
QStringList ruleTypes(const DirectNotifResult& r) {
    QStringList out;
    if (r.snapshot)
        for (const DirectNotifRuleM& rule : r.snapshot->rules()) out << rule.t.value_or(QString());
    return out;
}

}  // namespace

class TestDirectNotif : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so call counts
    // start from zero each time.
    void init() {
        // Assigned in place rather than recreated, and this also clears clock and hold.
        // exchangeTimesOut leaves the clock pointing at one of its local variables, which must not
        // be used by a later test.
        m_requests = FakeRequests();
        m_http = std::make_unique<HttpClient>();
        m_http->setProxy(QNetworkProxy::NoProxy);
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        m_transport = std::make_unique<AppDirectNotifTransport>(m_requests, *m_http);
        m_service = std::make_unique<DirectNotifService>(*m_transport);
    }
    // Runs against the order of creation: the service was built on the transport and the transport
    // on the HTTP client, so the users go before what they use.
    void cleanup() {
        m_service.reset();
        m_transport.reset();
        m_module.reset();
        m_http.reset();
    }

    void moduleFromViewModel() {
        ModuleVM vm;
        vm.mid = QStringLiteral("AB12");
        vm.configFlags = ConfigFlags(0x10001);
        const DirectNotifModule m = DirectNotifModule::fromModuleVM(vm);
        QCOMPARE(m.mid, QStringLiteral("AB12"));
        QCOMPARE(m.name, QStringLiteral("AB12"));  // no name: the id labels the password prompt
        QVERIFY(m.supportsRemoteDirectNotifications());
        // Compared with the view model's own answer instead of a fixed value, so this checks that
        // the setting is carried over, not how it is worked out.
        QCOMPARE(m.cloudAccessEnabled, vm.isCloudAccessEnabled());
        vm.name = QStringLiteral("Garage");
        // Missing flags must stay missing and not turn into 0: in the routes table a module with
        // no route is "unreachable" when its flags are unknown but "unsupported" when they are 0.
        vm.configFlags = ConfigFlags(std::nullopt);
        const DirectNotifModule n = DirectNotifModule::fromModuleVM(vm);
        QCOMPARE(n.name, QStringLiteral("Garage"));
        QCOMPARE(n.configFlags, std::nullopt);
    }

    // With no usable route nothing is sent, and the flags decide the state: absent flags or
    // 0x10000 set give "unreachable", while 0 or 1 give "unsupported". The flags column is a
    // QVariant so that a row can tell absent from 0.
    void routes_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("cloudEnabled");
        QTest::addColumn<QVariant>("flags");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("calls");
        QTest::newRow("no route, no configuration") << false << "" << false << true << QVariant() << "unreachable" << 0;
        // Remote access is on but the module's cloud access is off; the cloud route needs both, so
        // no request goes out.
        QTest::newRow("no route, no remote alerts")
            << false << "" << true << false << QVariant(1) << "unsupported" << 0;
        QTest::newRow("no route, remote alerts")
            << false << "" << false << true << QVariant(0x10001) << "unreachable" << 0;
        // The local side is switched on and the text is not empty, yet it is no address, so it
        // must not count as a route.
        QTest::newRow("placeholder address is no route")
            << true << "(IP unset)" << false << true << QVariant(0) << "unsupported" << 0;
        QTest::newRow("local socket without an address")
            << true << "" << false << true << QVariant(0x10000) << "unreachable" << 0;
        // Flags of 0 do not block a request once a route exists: the same value that gives
        // "unsupported" without a route loads here. The reply decides, not the flags.
        QTest::newRow("local route") << true << "10.1.2.3" << false << false << QVariant(0) << "loaded" << 1;
        QTest::newRow("cloud route") << false << "" << true << true << QVariant(0) << "loaded" << 1;
    }
    void routes() {
        QFETCH(bool, local);
        QFETCH(QString, ip);
        QFETCH(bool, remote);
        QFETCH(bool, cloudEnabled);
        QFETCH(QVariant, flags);
        QFETCH(QString, state);
        QFETCH(int, calls);
        m_requests.answers = {reply(kGoodGet)};
        const std::optional<int64_t> f = flags.isNull() ? std::nullopt : std::optional<int64_t>(flags.toLongLong());
        // An empty ip column is passed as no address at all, which is how the service is told that
        // the address is unknown.
        const DirectNotifResult r =
            runSync(m_service->load(module(cloudEnabled, f), local,
                                    ip.isEmpty() ? std::nullopt : std::optional<QString>(ip), remote));
        QCOMPARE(stateName(r.state), state);
        QCOMPARE(m_requests.calls.size(), calls);
        // A load refused for want of a route must carry neither rules nor a protocol, since no
        // module has answered.
        if (calls == 0) {
            QVERIFY(!r.snapshot && !r.protocol);
            return;
        }
        const FakeRequests::Call& c = m_requests.calls.first();
        QCOMPARE(dumpJsonQ(c.request), QStringLiteral(R"({"method":"dnotif.get","params":{}})"));
        QCOMPARE(c.options.allowLocal, local);
        // The address is handed on only together with permission to use the local route, so the
        // two options cannot contradict each other.
        QCOMPARE(c.options.localIp, local ? std::optional<QString>(ip) : std::nullopt);
        QCOMPARE(c.options.allowCloud, remote && cloudEnabled);
        QCOMPARE(c.options.mid, std::optional<QString>(QStringLiteral("AB12")));
        // The module's name, not its id, labels the local password prompt when there is a name;
        // moduleFromViewModel covers the fallback to the id.
        QCOMPARE(c.options.localAuthLabel, QStringLiteral("Garage"));
        // Device errors must come back as a result state such as "forbidden" and not as a prompt
        // raised by the request path.
        QVERIFY(!c.options.promptDeviceErrors);
    }

    void loadReplies_data() {
        QTest::addColumn<QString>("reply");  // "E:" prefix: reported through the device-error callback
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("rules");
        // The rule types are expected in the order of the reply, so a load must not sort them.
        QTest::newRow("rules") << QString::fromLatin1(kGoodGet) << "loaded" << QStringList{"SS_TRG", "SS_ARM"};
        QTest::newRow("empty lists") << R"({"params":{"susers":[],"dnotifs":[]}})"
                                     << "loadedEmpty" << QStringList{};
        // An absent "dnotifs" is a malformed reply, not an empty list. Taking it for empty would
        // show a module with rules as having none.
        QTest::newRow("missing list") << R"({"params":{"susers":[]}})"
                                      << "error" << QStringList{};
        // The nine phones are all different, so it is their number that is refused and not a
        // duplicate.
        QTest::newRow("nine users")
            << R"({"params":{"susers":[{"ph":"1"},{"ph":"2"},{"ph":"3"},{"ph":"4"},{"ph":"5"},{"ph":"6"},{"ph":"7"},{"ph":"8"},{"ph":"9"}],"dnotifs":[]}})"
            << "error" << QStringList{};
        // "+1 22" and "122" both reduce to the digits 122. Comparing the raw text would miss the
        // duplicate.
        QTest::newRow("same phone twice") << R"({"params":{"susers":[{"ph":"+1 22"},{"ph":"122"}],"dnotifs":[]}})"
                                          << "error" << QStringList{};
        QTest::newRow("recipient not a SIM user")
            << R"({"params":{"susers":[{"ph":"11"}],"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["22"]}]}]}})"
            << "error" << QStringList{};
        // "du" is accepted on "dcal" in the good reply above but makes a "dsms" method invalid,
        // even with the small value 5.
        QTest::newRow("du on an SMS")
            << R"({"params":{"susers":[{"ph":"11"}],"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["11"],"du":5}]}]}})"
            << "error" << QStringList{};
        // 65536 is one more than 65535, the largest value that fits in 16 unsigned bits.
        QTest::newRow("du 65536")
            << R"({"params":{"susers":[{"ph":"11"}],"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dcal","u":["11"],"du":65536}]}]}})"
            << "error" << QStringList{};
        // The code arrives as the text "403" here and as the number 403.0 in the next row; both
        // have to be read as 403.
        QTest::newRow("forbidden, code as text") << R"(E:{"code":"403","msg":"no"})"
                                                 << "forbidden" << QStringList{};
        // No callback fires for this row, so the error has to be found inside the reply itself,
        // one level down under "payload".
        QTest::newRow("forbidden inside payload") << R"({"payload":{"error":{"code":403.0}}})"
                                                  << "forbidden" << QStringList{};
        // Code 404 alone does not mean that the form is missing. Without the "method not found"
        // message it stays an ordinary error and starts no legacy read.
        QTest::newRow("404 with another message") << R"(E:{"code":404,"msg":"not here"})"
                                                  << "error" << QStringList{};
        QTest::newRow("other error") << R"(E:{"code":500,"message":"boom"})"
                                     << "error" << QStringList{};
        QTest::newRow("no reply") << ""
                                  << "unreachable" << QStringList{};
    }
    void loadReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, state);
        QFETCH(QStringList, rules);
        const QByteArray text = reply.startsWith(QLatin1String("E:")) ? reply.mid(2).toUtf8() : reply.toUtf8();
        // The fetched column named reply hides the helper of the same name, hence the :: on the
        // last branch. The helpers parse the text at once, so it need not outlive this function.
        if (reply.isEmpty())
            m_requests.answers = {[](const Json&, const SendOptions&) { return std::optional<Json>(); }};
        else if (reply.startsWith(QLatin1String("E:"))) m_requests.answers = {deviceError(text.constData())};
        else m_requests.answers = {::reply(text.constData())};
        // Uses the cloud route alone, so no row can slip into the legacy local read and the
        // outcome depends on the scripted reply.
        const DirectNotifResult r = runSync(m_service->load(module(), false, std::nullopt, true));
        QCOMPARE(stateName(r.state), state);
        QCOMPARE(ruleTypes(r), rules);
        // "loadedEmpty" counts as loaded as well, which the shared prefix covers.
        QCOMPARE(r.isLoaded(), state.startsWith(QLatin1String("loaded")));
        if (r.isLoaded()) {
            QCOMPARE(r.protocol, std::optional<DirectNotifProtocol>(DirectNotifProtocol::narrow));
            QVERIFY(!r.legacyConfig);
        }
    }

    // A module without the current form answers 404 "method not found": read through the
    // legacy local configuration when the local route is usable, else unsupported.
    void legacyFallback() {
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"params":{"ssid":"home","mqp":"secret",
            "susers":[{"ph":"0912 111 2222"}],"dnotifs":[{"t":"SS_DSM","ms":[{"m":"dsms","u":["09121112222"]}]}]}})"));
        // Leading blanks, capitals and a trailing method name are all in the message on purpose:
        // it must be recognised despite them, so an exact comparison would fail here.
        m_requests.answers = {deviceError(R"({"code":404,"msg":"  METHOD NOT FOUND: dnotif.get"})")};
        DirectNotifResult r = runSync(m_service->load(module(), true, m_module->address(), true));
        QCOMPARE(stateName(r.state), QStringLiteral("loaded"));
        QCOMPARE(r.protocol, std::optional<DirectNotifProtocol>(DirectNotifProtocol::legacyLocal));
        QVERIFY(r.legacyConfig);
        QCOMPARE(r.legacyConfig->ssid, std::optional<QString>(QStringLiteral("home")));
        QCOMPARE(ruleTypes(r), QStringList{QStringLiteral("SS_DSM")});
        QCOMPARE(m_module->calls().size(), 1);
        QCOMPARE(m_module->calls().first().method, QStringLiteral("lconfig.get"));

        // The address is still known but the local route is off, so the legacy form may not be
        // tried. The call count staying at 1 proves that the module was not contacted.
        r = runSync(m_service->load(module(), false, m_module->address(), true));
        QCOMPARE(stateName(r.state), QStringLiteral("unsupported"));
        QCOMPARE(m_module->calls().size(), 1);

        // A local configuration that cannot be read is an error, not a missing module.
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"params":{"ssid":5}})"));
        r = runSync(m_service->load(module(), true, m_module->address(), true));
        QCOMPARE(stateName(r.state), QStringLiteral("error"));
        // The reply is valid JSON without "params", which is also an unreadable configuration and
        // not an empty one.
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"result":"ok"})"));
        QCOMPARE(stateName(runSync(m_service->load(module(), true, m_module->address(), true)).state),
                 QStringLiteral("error"));
        // A module that does not answer HTTP at all is unreachable.
        QString closed;
        {
            FakeModule gone;
            QVERIFY(gone.start());
            closed = gone.address();
        }
        QCOMPARE(stateName(runSync(m_service->load(module(), true, closed, true)).state),
                 QStringLiteral("unreachable"));
    }

    // The central path reports a local time-out as a synthetic reply instead of trying the
    // cloud; the transport makes exactly one cloud attempt when the cloud route is usable.
    void localTimeoutRetriesTheCloudOnce_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("state");
        QTest::newRow("cloud usable") << true << 2 << "loaded";
        QTest::newRow("cloud unusable") << false << 1 << "unreachable";
    }
    void localTimeoutRetriesTheCloudOnce() {
        QFETCH(bool, cloud);
        QFETCH(int, calls);
        QFETCH(QString, state);
        // The first call gets the time-out and the second the rules. With the cloud unusable the
        // second answer is not reached, and the time-out itself ends as "unreachable".
        m_requests.answers = {reply(R"({"error":"timeout","ip":"10.1.2.3","__halvoTransport":"local"})"),
                              reply(kGoodGet)};
        const DirectNotifResult r = runSync(m_service->load(module(cloud), true, QStringLiteral("10.1.2.3"), true));
        QCOMPARE(stateName(r.state), state);
        QCOMPARE(m_requests.calls.size(), calls);
        if (calls == 2) {
            // The retry must drop the local permission and the address; keeping them could lead to
            // the same local time-out again.
            const SendOptions& o = m_requests.calls[1].options;
            QVERIFY(!o.allowLocal && o.allowCloud && !o.localIp);
        }
    }

    void exchangeTimesOut() {
        FakeClock clock;
        m_requests.clock = &clock;
        // Longer than the 15 seconds after which the service gives up, so the time-out comes
        // before the reply.
        m_requests.hold = std::chrono::seconds(20);
        m_requests.answers = {reply(kGoodGet)};
        // A separate service is needed because the one from init() was not given the fake clock,
        // and the time limit has to run on the same clock as the hold.
        DirectNotifService service(*m_transport, clock);
        auto probe = startTask(service.load(module(), false, std::nullopt, true));
        // At 14999 ms the load must still be waiting; the next millisecond makes 15000 and ends
        // it. This pins the limit from both sides.
        clock.advance(std::chrono::milliseconds(14999));
        QVERIFY(!probe->done);
        clock.advance(std::chrono::milliseconds(1));
        // Completion may need a turn of the event loop after the clock has moved, so this polls
        // instead of checking once.
        QTRY_VERIFY(probe->done);
        QCOMPARE(stateName(probe->value->state), QStringLiteral("unreachable"));
        // Brings the clock to 25 seconds, past the 20 second hold, so the held request resumes
        // while the service and clock still exist.
        clock.advance(std::chrono::seconds(10));  // the late reply finds nothing to change
    }

    void patchNarrow() {
        const DirectNotifSnapshotM before = DirectNotifSnapshotM::fromRpcResponse(J(kGoodGet));
        // The module echoes what it now holds; that, not the request, is kept.
        m_requests.answers = {reply(R"({"params":{"t":"SS_TRG","ms":[{"m":"dcal","u":["989121112222"],"du":20}]}})")};
        // The input is untidy on purpose: blanks around the type, one phone in two spellings, and
        // a "du" of 0. The request below shows the type trimmed, the phones merged into one
        // "989121112222" and "du" left out.
        DirectNotifResult r =
            runSync(m_service->patchNarrow(module(), before,
                                           patch(" SS_TRG ", {method("dcal", {"+98 912 111 2222", "989121112222"}, 0)}),
                                           true, QStringLiteral("10.1.2.3"), false));
        QCOMPARE(dumpJsonQ(m_requests.calls.last().request),
                 QStringLiteral(
                     R"({"method":"dnotif.patch","params":{"t":"SS_TRG","ms":[{"m":"dcal","u":["989121112222"]}]}})"));
        QCOMPARE(stateName(r.state), QStringLiteral("loaded"));
        QCOMPARE(ruleTypes(r), (QStringList{"SS_ARM", "SS_TRG"}));  // the patched rule moves last
        // The request carried no "du", so the 20 can only have come from the module's reply.
        QCOMPARE(r.snapshot->rules().last().ms.first().du, std::optional<int64_t>(20));
        // The reply has no "susers"; the two users are carried over from the snapshot passed in,
        // which is why the caller must supply it.
        QCOMPARE(r.snapshot->simUsers().size(), 2);

        // Removing: "ms" goes as an empty list; removing the last rule leaves it empty.
        const DirectNotifSnapshotM one(QList<DirectNotifRuleM>{before.rules().first()}, before.simUsers());
        m_requests.answers = {reply(R"({"params":{"t":"SS_TRG","ms":[]}})")};
        r = runSync(m_service->patchNarrow(module(), one, patch("SS_TRG", {}), false, std::nullopt, true));
        QCOMPARE(m_requests.calls.last().request["params"].dump(), std::string(R"({"t":"SS_TRG","ms":[]})"));
        QCOMPARE(stateName(r.state), QStringLiteral("loadedEmpty"));

        // Sends the same removal of "SS_TRG" over the cloud route each time, so the scripted
        // answer is the one thing that differs between the checks below.
        const auto failing = [&](FakeRequests::Answer a) {
            m_requests.answers = {std::move(a)};
            return stateName(
                runSync(m_service->patchNarrow(module(), before, patch("SS_TRG", {}), false, std::nullopt, true))
                    .state);
        };
        // The reply is well formed but concerns another rule type, so it does not confirm the
        // change that was asked for.
        QCOMPARE(failing(reply(R"({"params":{"t":"SS_ARM","ms":[]}})")), QStringLiteral("error"));
        QCOMPARE(failing(deviceError(R"({"code":404,"msg":"Method not found"})")), QStringLiteral("unsupported"));
        QCOMPARE(failing(deviceError(R"({"code":403})")), QStringLiteral("forbidden"));
        // The echoed rule is checked like a loaded one: "sms" is not one of the methods used in
        // the valid replies, and "1" is not a SIM user in the snapshot.
        QCOMPARE(failing(reply(R"({"params":{"t":"SS_TRG","ms":[{"m":"sms","u":["1"]}]}})")), QStringLiteral("error"));
        QCOMPARE(failing([](const Json&, const SendOptions&) { return std::optional<Json>(); }),
                 QStringLiteral("unreachable"));
        // A method that writes nothing makes the request a format error; nothing is sent.
        const qsizetype sent = m_requests.calls.size();
        // "--" holds no digits, so no recipient is left once the phone is reduced to digits.
        r = runSync(m_service->patchNarrow(module(), before, patch("SS_TRG", {method("dsms", {"--"})}), false,
                                           std::nullopt, true));
        QCOMPARE(stateName(r.state), QStringLiteral("error"));
        QCOMPARE(m_requests.calls.size(), sent);
        // The remote side is on, but this module has cloud access off and no local route is
        // offered, so there is no way to send.
        QCOMPARE(stateName(runSync(m_service->patchNarrow(module(false), before, patch("SS_TRG", {}), false,
                                                          std::nullopt, true))
                               .state),
                 QStringLiteral("unreachable"));
    }

    void patchLegacy() {
        // Carries an SSID and an "mqp" value so that the check on the sent parameters can show
        // that neither is written back.
        LConfigM kept = LConfigM::fromMap(J(R"({"ssid":"home","mqp":"secret","susers":[{"ph":"11"},{"ph":"22"}],
            "dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["11"]}]},{"t":"SS_ARM","ms":[{"m":"dsms","u":["22"]}]}]})"));
        // The module stores what it is sent and answers "lconfig.get" with it.
        auto stored = std::make_shared<Json>(J(R"({"ssid":"home","susers":[{"ph":"11"},{"ph":"22"}]})"));
        m_module->setHandler(QStringLiteral("lconfig.set"), [stored](const Json& req) {
            (*stored)["dnotifs"] = req["params"]["dnotifs"];
            return FakeModule::Reply{200, Json{{"result", "ok"}}};
        });
        m_module->setHandler(QStringLiteral("lconfig.get"), [stored](const Json&) {
            // Works on a copy, so the shuffled order stays in this reply and the stored rules
            // remain as they were sent.
            Json reordered = *stored;
            // Read back with recipients and methods in another order: still a match.
            for (Json& rule : reordered["dnotifs"])
                if (rule["t"] == "SS_TRG") rule["ms"] = J(R"([{"m":"dsms","u":["22","11"]},{"m":"dcal","u":["11"]}])");
            return FakeModule::Reply{200, Json{{"params", reordered}}};
        });
        const DirectNotifPatchM p = patch("SS_TRG", {method("dcal", {"11"}, 0), method("dsms", {"11", "22"})});
        // The patch writes with "lconfig.set" and then reads back with "lconfig.get"; the result
        // is "loaded" because what is read matches what was sent, order aside.
        DirectNotifResult r = runSync(m_service->patchLegacy(module(), kept, p, true, m_module->address()));
        QCOMPARE(stateName(r.state), QStringLiteral("loaded"));
        QCOMPARE(r.protocol, std::optional<DirectNotifProtocol>(DirectNotifProtocol::legacyLocal));
        QCOMPARE(ruleTypes(r), (QStringList{"SS_ARM", "SS_TRG"}));
        QVERIFY(r.legacyConfig);
        // Only the rules and "reset" are written: no Wi-Fi, MQTT or SIM users.
        const Json& sent = m_module->calls()[0].body;
        QCOMPARE(m_module->calls()[0].method, QStringLiteral("lconfig.set"));
        // The legacy write carries the whole rule list, not just the changed rule: "SS_ARM" is
        // sent along untouched, and the patched "SS_TRG" goes last. The "du" of 0 is left out here
        // too.
        QCOMPARE(
            dumpJsonQ(sent["params"]),
            QStringLiteral(
                R"({"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dsms","u":["22"]}]},{"t":"SS_TRG","ms":[{"m":"dcal","u":["11"]},{"m":"dsms","u":["11","22"]}]}],"reset":false})"));

        // Removing the last rules sends an empty list.
        LConfigM single = kept;
        // With "SS_TRG" as the sole rule, its removal leaves nothing to send.
        single.dnotifs = QList<DirectNotifRuleM>{kept.dnotifs->first()};
        // Replies with the stored rules unchanged from here on; the earlier handler would
        // overwrite the methods of the "SS_TRG" rule set up further down.
        m_module->setHandler(QStringLiteral("lconfig.get"), [stored](const Json&) {
            return FakeModule::Reply{200, Json{{"params", *stored}}};
        });
        r = runSync(m_service->patchLegacy(module(), single, patch("SS_TRG", {}), true, m_module->address()));
        // Each patch ends with the read-back, so the last call is "lconfig.get" and the write is
        // the one before it.
        const auto& calls = m_module->calls();
        QCOMPARE(calls[calls.size() - 2].method, QStringLiteral("lconfig.set"));
        QCOMPARE(dumpJsonQ(calls[calls.size() - 2].body["params"]), QStringLiteral(R"({"dnotifs":[],"reset":false})"));
        QCOMPARE(stateName(r.state), QStringLiteral("loadedEmpty"));

        // A module that keeps its old rules after the write: the change did not take.
        m_module->setHandler(QStringLiteral("lconfig.set"), [](const Json&) {
            return FakeModule::Reply{200, Json{{"result", "ok"}}};
        });
        *stored = J(R"({"dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["11"]}]}]})");
        // The patch asks for "SS_TRG" to go to 22 with "SS_ARM" kept, but the read-back still
        // shows "SS_TRG" to 11 and no "SS_ARM", so the comparison fails.
        r = runSync(m_service->patchLegacy(module(), kept, patch("SS_TRG", {method("dsms", {"22"})}), true,
                                           m_module->address()));
        QCOMPARE(stateName(r.state), QStringLiteral("error"));

        const qsizetype before = m_module->calls().size();
        // Without the configuration read earlier there is no full rule list to build the write
        // from. This is an error even though the local route is usable.
        QCOMPARE(stateName(runSync(m_service->patchLegacy(module(), std::nullopt, p, true, m_module->address())).state),
                 QStringLiteral("error"));
        // The local route is off while the address is known; the next check has the route on but a
        // placeholder address. Both leave the legacy form with no route.
        QCOMPARE(stateName(runSync(m_service->patchLegacy(module(), kept, p, false, m_module->address())).state),
                 QStringLiteral("unreachable"));
        QCOMPARE(stateName(
                     runSync(m_service->patchLegacy(module(), kept, p, true, QStringLiteral("(IP unset)"))).state),
                 QStringLiteral("unreachable"));
        QCOMPARE(m_module->calls().size(), before);  // the cloud is never used, nothing was sent
        QVERIFY(m_requests.calls.isEmpty());
    }

private:
    // Held by value and declared first, so it is destroyed after the transport and service that
    // were built on it.
    FakeRequests m_requests;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<AppDirectNotifTransport> m_transport;
    std::unique_ptr<DirectNotifService> m_service;
};
HALVO_TEST(TestDirectNotif)
#include "tst_direct_notif.moc"
