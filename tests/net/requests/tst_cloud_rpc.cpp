/*
 * Drives RPC_Remote_Service through an HttpClient against a FakeBackend and checks both
 * directions: the exact body posted, and how a reply becomes a result or an exception. A test sets
 * a reply with setRpcReply, setRpcRaw or setRoute, runs the task to its end with runSync, then
 * looks at the result, the backend's recorded calls or the interceptor's log. RPC methods share
 * one path and are told apart by the method name in the body, while support uploads and
 * attachments have paths of their own. A failed HTTP exchange shows up as HttpError, a reply with
 * an error or a wrong shape as AppError.
 */
#include "net/http/HttpClient.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "simkit/FakeBackend.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Keeps the text the request log would show for each body.
class RecordingInterceptor : public HttpInterceptor {
public:
    // Adds one entry per request, so the length of logged also counts requests. The base hook runs
    // first, so whatever it does to the request is already done when the text is taken.
    void onRequest(HttpRequest& request) override {
        HttpInterceptor::onRequest(request);
        logged.append(bodyLogText(request));
    }
    QStringList logged;
};

// One row of the method table. The name serves both as the row label and as the RPC method whose
// reply is set on the backend.
struct Case {
    const char* name;
    // Runs the request to its end and drops the result, which lets methods with different result
    // types share one table.
    std::function<void(RPC_Remote_Service&)> call;
    // Compared as text, so the order of keys and the kind of each number count as well as the
    // values.
    const char* body;  // the request as posted
    // True for the support calls and for module.claim, whose body carries a claim code: the log
    // must then show a fixed placeholder and not the body.
    bool redacted;
};

// Makes a table entry from a method without parameters, with T deduced from the member pointer.
// The ticket list goes through here too, so its page 1 and limit 50 come from the method itself
// and not from the test.
template <typename T>
std::function<void(RPC_Remote_Service&)> run(QCoro::Task<T> (RPC_Remote_Service::*fn)()) {
    // The member pointer is captured by value, because the returned function is stored in the
    // table and runs long after this call has ended.
    return [fn](RPC_Remote_Service& s) { runSync((s.*fn)()); };
}

// These values are repeated inside the expected bodies below, so a change here has to be made in
// those strings too.
const QString kMid = QStringLiteral("AB12");
const QString kPhone = QStringLiteral("+989121234567");
const QString kTicket = QStringLiteral("t-9");
const QString kKey = QStringLiteral("idem-1");

// Each operation's exact request. The backend answers every method with a reply that
// all of them accept (a map of "params" with a token and a list-shaped answer aside).
const std::vector<Case>& cases() {
    // Built on first use and kept for the whole run, so the index stored in a test row still finds
    // the same case when that row is run.
    static const std::vector<Case> all{
        {"module.get", [](auto& s) { runSync(s.v1_module_get(kMid)); },
         R"({"method":"module.get","params":{"mid":"AB12"}})", false},
        {"module.get_events", [](auto& s) { runSync(s.v1_module_get_events(kMid)); },
         R"({"method":"module.get_events","params":{"mid":"AB12"}})", false},
        {"module.get_users", [](auto& s) { runSync(s.v1_module_get_users(kMid)); },
         R"({"method":"module.get_users","params":{"mid":"AB12"}})", false},
        {"module.transfer_ownership", [](auto& s) { runSync(s.v1_module_transfer_ownership(kMid, kPhone)); },
         R"({"method":"module.transfer_ownership","params":{"mid":"AB12","phone":"+989121234567"}})", false},
        {"module.share_with_user", [](auto& s) { runSync(s.v1_module_share_with_user(kMid, kPhone)); },
         R"({"method":"module.share_with_user","params":{"mid":"AB12","phone":"+989121234567"}})", false},
        {"module.remove_user", [](auto& s) { runSync(s.v1_module_remove_user(kMid, kPhone)); },
         R"({"method":"module.remove_user","params":{"mid":"AB12","phone":"+989121234567"}})", false},
        {"module.delete", [](auto& s) { runSync(s.v1_module_delete(kMid)); },
         R"({"method":"module.delete","params":{"mid":"AB12"}})", false},
        {"module.claim", [](auto& s) { runSync(s.v1_module_claim(kMid, QStringLiteral("C-77"))); },
         R"({"method":"module.claim","params":{"mid":"AB12","claimCode":"C-77"}})", true},
        {"module.get_token_for_mqtt", [](auto& s) { runSync(s.v1_module_get_token_for_mqtt(kMid)); },
         R"({"method":"module.get_token_for_mqtt","params":{"mid":"AB12"}})", false},
        {"module.get_new_token", [](auto& s) { runSync(s.v1_module_get_new_token(kMid)); },
         R"({"method":"module.get_new_token","params":{"mid":"AB12"}})", false},
        {"module.notif_user_set",
         [](auto& s) {
             // Json::array makes the outer list an array with one element, and the three pairs
             // inside become an object. The body therefore carries a list of maps under "values".
             runSync(s.v1_module_notif_user_set(kMid, Json::array(
                                                          {{{"uid", "u1"}, {"type", "SS_ALARM"}, {"ntype", "sms"}}})));
         },
         R"({"method":"module.notif_user_set","params":{"mid":"AB12","values":[{"uid":"u1","type":"SS_ALARM","ntype":"sms"}]}})",
         false},
        {"notif.set",
         [](auto& s) { runSync(s.v1_notif_set(kMid, QStringLiteral("SS_ALARM"), QStringLiteral("sms"), true)); },
         R"({"method":"notif.set","params":{"mid":"AB12","type":"SS_ALARM","method":"sms","value":true}})", false},
        {"notif.getall", [](auto& s) { runSync(s.v1_notif_getall(kMid)); },
         R"({"method":"notif.getall","params":{"mid":"AB12"}})", false},
        {"credit.get", [](auto& s) { runSync(s.credit_get(kMid)); },
         R"({"method":"credit.get","params":{"mid":"AB12"}})", false},
        {"user.delete_account", run(&RPC_Remote_Service::v1_user_delete_account),
         R"({"method":"user.delete_account","params":{}})", false},
        {"support.configuration", run(&RPC_Remote_Service::v1_support_configuration),
         R"({"method":"support.configuration","params":{}})", true},
        {"support.tickets.list", run(&RPC_Remote_Service::v1_support_tickets_list),
         R"({"method":"support.tickets.list","params":{"page":1,"limit":50}})", true},
        {"support.tickets.get", [](auto& s) { runSync(s.v1_support_ticket_get(kTicket)); },
         R"({"method":"support.tickets.get","params":{"ticketId":"t-9"}})", true},
        {"support.tickets.read", [](auto& s) { runSync(s.v1_support_ticket_read(kTicket, kKey, 12)); },
         R"({"method":"support.tickets.read","params":{"ticketId":"t-9","idempotencyKey":"idem-1","messageSequence":12}})",
         true},
        {"support.tickets.reply",
         [](auto& s) { runSync(s.v1_support_ticket_reply(kTicket, QStringLiteral("Hi"), 3, kKey)); },
         R"({"method":"support.tickets.reply","params":{"ticketId":"t-9","body":"Hi","channel":"halvox","idempotencyKey":"idem-1","expectedRevision":3}})",
         true},
        {"support.tickets.status",
         [](auto& s) { runSync(s.v1_support_ticket_status(kTicket, QStringLiteral("resolve"), 4, kKey)); },
         R"({"method":"support.tickets.status","params":{"ticketId":"t-9","action":"resolve","idempotencyKey":"idem-1","expectedRevision":4}})",
         true},
        {"support.tickets.messages.withdraw",
         [](auto& s) { runSync(s.v1_support_ticket_message_withdraw(kTicket, 77, 5, kKey)); },
         R"({"method":"support.tickets.messages.withdraw","params":{"ticketId":"t-9","messageId":77,"idempotencyKey":"idem-1","expectedRevision":5}})",
         true},
    };
    return all;
}

}  // namespace

class TestCloudRpc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and, for tests with data, before every row, so
    // recorded calls and logged texts start from nothing each time.
    void init() {
        m_backend = std::make_unique<FakeBackend>();
        // When this check fails, Qt Test does not run the test function itself.
        QVERIFY(m_backend->start());
        m_http = std::make_unique<HttpClient>();
        // Keeps a proxy set on the machine from coming between the client and the backend.
        m_http->setProxy(QNetworkProxy::NoProxy);
        // Shared with the client, so that a test can read the log while the client is still
        // writing to it.
        m_log = std::make_shared<RecordingInterceptor>();
        m_http->setInterceptor(m_log);
        m_base = m_backend->baseUrl();
        // The service gets a function and not a fixed address. The lambda captures this and reads
        // m_base when called, so a test can redirect the service by assigning m_base.
        m_rpc = std::make_unique<RPC_Remote_Service>(*m_http, [this] { return m_base; });
    }
    void cleanup() {
        // The service works on the client by reference and has to go first, then the client, then
        // the backend it talks to. Resetting an already empty pointer is harmless, which the
        // unreachable backend test relies on.
        m_rpc.reset();
        m_http.reset();
        m_backend.reset();
    }

    void methodTable_data() {
        QTest::addColumn<int>("index");
        // Rows carry an index because a Case with its std::function would have to be made known to
        // Qt's meta types first. The cast matters: the column is declared as int and Qt Test
        // insists on the exact type.
        for (size_t i = 0; i < cases().size(); ++i) QTest::newRow(cases()[i].name) << int(i);
    }
    void methodTable() {
        QFETCH(int, index);
        const Case& c = cases()[size_t(index)];
        m_backend->setRpcReply(QString::fromLatin1(c.name), Json{{"params", {{"token", "tk"}}}});
        c.call(*m_rpc);
        // Exactly one call has to arrive, so a hidden retry or an extra request fails the row.
        QCOMPARE(m_backend->calls().size(), 1);
        const auto& call = m_backend->lastCall();
        QCOMPARE(call.http.path, QStringLiteral("/api/v1/rpc"));
        QCOMPARE(call.http.method, QByteArray("POST"));
        QCOMPARE(dumpJsonQ(call.body), QString::fromUtf8(c.body));
        QCOMPARE(m_log->logged.size(), 1);
        // Comparing two booleans checks both directions: a support body shown in clear fails, and
        // so does an ordinary body that is hidden for no reason.
        QCOMPARE(m_log->logged.first() == QLatin1String("<redacted support payload>"), c.redacted);
    }

    void baseUrlReadAtEachCall() {
        FakeBackend other;
        QVERIFY(other.start());
        m_backend->setRpcReply(QStringLiteral("module.delete"), Json{{"params", nullptr}});
        other.setRpcReply(QStringLiteral("module.delete"), Json{{"params", nullptr}});
        runSync(m_rpc->v1_module_delete(kMid));
        // Just the member changes, the service object stays the same. Had it kept the first
        // address, the counts below would be 2 and 0 and not 1 and 1.
        m_base = other.baseUrl();
        runSync(m_rpc->v1_module_delete(kMid));
        QCOMPARE(m_backend->calls().size(), 1);
        QCOMPARE(other.calls().size(), 1);
    }

    void replyReturnedUnchanged() {
        // A null "error" is no failure, 1.0 must not turn into 1, and the unknown key x has to
        // survive. The whole reply comes back here, whereas module.get hands out just its
        // "params".
        const Json reply = *parseJson(std::string_view(R"({"params":{"items":[{"t":1.0}]},"error":null,"x":1})"));
        m_backend->setRpcReply(QStringLiteral("module.get_events"), reply);
        QCOMPARE(dumpJsonQ(runSync(m_rpc->v1_module_get_events(kMid))), dumpJsonQ(reply));
    }

    void failingReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        // The error wins although usable params are present.
        QTest::newRow("error with params") << R"({"error":{"message":"Module not found"},"params":{"a":1}})"
                                           << "Module not found";
        QTest::newRow("error text") << R"({"error":"Forbidden"})"
                                    << "Forbidden";
        QTest::newRow("success false") << R"({"success":false,"message":"Not allowed"})"
                                       << "Not allowed";
        // With no text to show in the reply, a general message takes its place.
        QTest::newRow("status error") << R"({"status":"error"})"
                                      << "Request failed";
        // The error sits one level down, inside "payload", and still has to be found.
        QTest::newRow("error in payload") << R"({"payload":{"error":{"message":"Busy"}}})"
                                          << "Busy";
        QTest::newRow("not a map") << R"([1,2])"
                                   << "Invalid response";
    }
    void failingReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        // Sent as raw bytes with status 200, so that the failure can come from nothing but the
        // content of the reply.
        m_backend->setRpcRaw(QStringLiteral("module.get_users"), FakeBackend::Reply{200, reply.toUtf8()});
        try {
            runSync(m_rpc->v1_module_get_users(kMid));
            QFAIL("expected a failure");
        } catch (const HttpError&) {
            // HttpError has its own handler ahead of AppError, so an HTTP failure is reported as
            // the wrong kind and never gets as far as the message comparison.
            QFAIL("a backend reply is no HTTP error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void httpErrorsKeepStatusAndBody_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body holds text outside ASCII, which must come back byte for byte.
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"errorFa":"خطا","message":"Server error"})");
        QTest::newRow("502 without body") << 502 << QByteArray();
        QTest::newRow("401 text body") << 401 << QByteArray("Unauthorized");
    }
    void httpErrorsKeepStatusAndBody() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_backend->setRpcRaw(QStringLiteral("module.get"), FakeBackend::Reply{status, body});
        try {
            runSync(m_rpc->v1_module_get(kMid));
            QFAIL("expected an HttpError");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), status);
            QCOMPARE(e.body(), body);
            // In these rows a body is JSON exactly when it starts with a brace. The empty body and
            // the plain text must give no value and must not throw while the error is being read.
            QCOMPARE(e.bodyJson().has_value(), body.startsWith('{'));
        }
    }

    void unreachableBackendIsHttpErrorWithoutResponse() {
        // m_base still holds the address of the stopped backend, so the request goes out to a
        // place where it gets no answer.
        m_backend->stop();
        m_backend.reset();
        try {
            runSync(m_rpc->v1_module_get(kMid));
            QFAIL("expected an HttpError");
        } catch (const HttpError& e) {
            // This is what tells a failed connection from a 4xx or 5xx status, where a response
            // did arrive.
            QVERIFY(!e.hasResponse());
        }
    }

    void accountModuleList() {
        // Three of the six entries survive. The number 7 and the text "x" are no maps, and one map
        // has no module; all three are skipped without failing the whole list.
        m_backend->setRpcReply(QStringLiteral("module.list_for_user"), *parseJson(std::string_view(R"({"params":[
            {"module":{"mid":" AB12 ","name":"Pump"},"deviceName":"  "},
            7,
            {"deviceName":"No module"},
            {"module":{"mid":"velto-cd34","name":"  "},"deviceName":" Garage "},
            {"module":{"mid":99}},
            "x"]})")));
        const auto options = runSync(m_rpc->v1_module_list_for_user());
        QCOMPARE(options.size(), 3);
        // The id is trimmed, and since deviceName is blank the module's own name is used.
        QCOMPARE(options[0], (SupportDeviceOption{QStringLiteral("AB12"), QStringLiteral("Pump"), true}));
        // The trimmed deviceName is taken. The id keeps its prefix and lower case, so it is not
        // normalized here as the access policy does it.
        QCOMPARE(options[1], (SupportDeviceOption{QStringLiteral("velto-cd34"), QStringLiteral("Garage"), true}));
        // A numeric id becomes text, and with neither name present the label stays unset.
        QCOMPARE(options[2], (SupportDeviceOption{QStringLiteral("99"), std::nullopt, true}));

        m_backend->setRpcReply(QStringLiteral("module.list_for_user"), Json{{"params", Json::object()}});
        // This macro checks the exception type but not its message, hence the second call below.
        // That one needs no QFAIL, as this line has already shown that the call throws.
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(m_rpc->v1_module_list_for_user()));
        try {
            runSync(m_rpc->v1_module_list_for_user());
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid module list response"));
        }
    }

    void enrollmentStatus_data() {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("state");  // text form, or the failure message
        QTest::addColumn<QString>("last4");  // "-" for none
        QTest::newRow("owned") << R"({"status":"owned_by_you","ownerPhoneLast4":" 4567 "})"
                               << "ModuleEnrollmentState.ownedByYou"
                               << "4567";
        // A blank value counts as none, so a caller never gets spaces to display.
        QTest::newRow("shared, blanks") << R"({"status":"shared_with_you","ownerPhoneLast4":"   "})"
                                        << "ModuleEnrollmentState.sharedWithYou"
                                        << "-";
        QTest::newRow("unclaimed") << R"({"status":"unclaimed"})"
                                   << "ModuleEnrollmentState.unclaimed"
                                   << "-";
        // Digits sent as a number are accepted and turned into text.
        QTest::newRow("another") << R"({"status":"owned_by_another","ownerPhoneLast4":1234})"
                                 << "ModuleEnrollmentState.ownedByAnother"
                                 << "1234";
        QTest::newRow("not registered") << R"({"status":"not_registered"})"
                                        << "ModuleEnrollmentState.notRegistered"
                                        << "-";
        // The status is matched exactly, including case, and an unknown one is an error with no
        // default state to fall back on.
        QTest::newRow("unknown status") << R"({"status":"OWNED_BY_YOU"})"
                                        << "Invalid module enrollment status"
                                        << "-";
        QTest::newRow("params a list") << R"([])"
                                       << "Invalid module enrollment response"
                                       << "-";
    }
    void enrollmentStatus() {
        QFETCH(QString, params);
        QFETCH(QString, state);
        QFETCH(QString, last4);
        m_backend->setRpcReply(QStringLiteral("module.enrollment_status"),
                               Json{{"params", *parseJson(params.toUtf8())}});
        try {
            const auto st = runSync(m_rpc->v1_module_enrollment_status(kMid, QStringLiteral("C-1")));
            // A row that should fail but does not is caught here, because no state text equals its
            // failure message. A row that fails unexpectedly is caught in the handler in the same
            // way.
            QCOMPARE(toString(st.status), state);
            QCOMPARE(st.ownerPhoneLast4.value_or(QStringLiteral("-")), last4);
        } catch (const AppError& e) {
            QCOMPARE(e.message(), state);
        }
    }

    void resultShapes() {
        // Only a real boolean true counts as deleted. Missing params and the text "true" both give
        // false, so an odd reply is not taken for a completed deletion.
        m_backend->setRpcReply(QStringLiteral("user.delete_account"), Json::object());
        QCOMPARE(runSync(m_rpc->v1_user_delete_account()), false);
        m_backend->setRpcReply(QStringLiteral("user.delete_account"), Json{{"params", {{"deleted", "true"}}}});
        QCOMPARE(runSync(m_rpc->v1_user_delete_account()), false);
        m_backend->setRpcReply(QStringLiteral("user.delete_account"), Json{{"params", {{"deleted", true}}}});
        QCOMPARE(runSync(m_rpc->v1_user_delete_account()), true);

        // Missing credit gives no value rather than 0, so a caller can tell an unknown credit from
        // an empty one.
        m_backend->setRpcReply(QStringLiteral("credit.get"), Json::object());
        QVERIFY(!runSync(m_rpc->credit_get(kMid)).has_value());
        m_backend->setRpcReply(QStringLiteral("credit.get"), Json{{"params", {{"credit", 1500}}}});
        QCOMPARE(dumpJsonQ(*runSync(m_rpc->credit_get(kMid))), QStringLiteral("1500"));

        // The method hands out the content of "params" without the envelope around it.
        m_backend->setRpcReply(QStringLiteral("module.get"), Json{{"params", {{"users", Json::array()}}}});
        QCOMPARE(dumpJsonQ(runSync(m_rpc->v1_module_get(kMid))), QStringLiteral(R"({"users":[]})"));

        // A missing token must never be handed on as text.
        m_backend->setRpcReply(QStringLiteral("module.get_new_token"), Json{{"params", Json::object()}});
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(m_rpc->v1_module_get_new_token(kMid)));
        m_backend->setRpcReply(QStringLiteral("module.get_new_token"), Json{{"params", {{"token", "abc"}}}});
        QCOMPARE(runSync(m_rpc->v1_module_get_new_token(kMid)), QStringLiteral("abc"));

        // An empty list is valid JSON, but a ticket has to be a map.
        m_backend->setRpcReply(QStringLiteral("support.tickets.get"), Json{{"params", Json::array()}});
        try {
            runSync(m_rpc->v1_support_ticket_get(kTicket));
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid support response"));
        }
    }

    void supportUploads() {
        m_backend->setRoute("POST", QStringLiteral("/support/diagnostics"),
                            FakeBackend::Reply::json(Json{{"ticketId", "t-1"}}));
        // The extra key "secret" separates the two uploads: create posts the payload whole, append
        // picks out named keys and leaves this one behind.
        const Json payload{{"app", {{"v", "1"}}}, {"logs", Json::array()}, {"secret", "x"}};
        QCOMPARE(dumpJsonQ(runSync(m_rpc->v1_support_diagnostic_create(payload))),
                 QStringLiteral(R"({"ticketId":"t-1"})"));
        QCOMPARE(dumpJsonQ(m_backend->lastCall().body), dumpJsonQ(payload));
        QCOMPARE(m_log->logged.last(), QStringLiteral("<redacted support payload>"));

        m_backend->setRoute("POST", QStringLiteral("/support/diagnostics/snapshots"),
                            FakeBackend::Reply{200, QByteArray("[]")});
        try {
            // The reply is judged after the request has gone out, so the posted body can still be
            // examined below although the call throws.
            runSync(m_rpc->v1_support_diagnostic_append(kTicket, QStringLiteral("r-1"), kKey, payload));
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid support snapshot response"));
        }
        // Exactly the eight keys, in order; the payload's other keys stay home.
        QCOMPARE(dumpJsonQ(m_backend->lastCall().body),
                 QStringLiteral(R"({"ticketId":"t-9","requestId":"r-1","idempotencyKey":"idem-1","app":{"v":"1"},)"
                                R"("connectivity":null,"logs":[],"packetSummaries":null,"clientSnapshot":null})"));

        // This replaces the reply set for the same path above. Status 200 alone is not enough: an
        // empty body has no map to return and counts as a failure.
        m_backend->setRoute("POST", QStringLiteral("/support/diagnostics"), FakeBackend::Reply{200, QByteArray()});
        try {
            runSync(m_rpc->v1_support_diagnostic_create(payload));
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid support diagnostic response"));
        }
    }

    void attachmentDownload() {
        // The length has to be given because the data contains a zero byte, at which a plain C
        // string would end after four bytes. The six are 0x89, P, N, G, zero and x.
        m_backend->setRoute("GET", QStringLiteral("/support/attachments/15"),
                            FakeBackend::Reply{200, QByteArray("\x89PNG\0x", 6)});
        QCOMPARE(runSync(m_rpc->v1_support_attachment_download(15)), QByteArray("\x89PNG\0x", 6));
        m_backend->setRoute("GET", QStringLiteral("/support/attachments/16"), FakeBackend::Reply{200, QByteArray()});
        // An empty attachment is a valid result, unlike the empty diagnostic reply above.
        QCOMPARE(runSync(m_rpc->v1_support_attachment_download(16)), QByteArray());
        // No route was set for 17, and the failure has to surface as an exception and not as empty
        // data.
        QVERIFY_THROWS_EXCEPTION(HttpError, runSync(m_rpc->v1_support_attachment_download(17)));
    }

private:
    // Members are destroyed in reverse order, so the service goes before the client and the client
    // before the backend, the same order as in cleanup.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_http;
    std::shared_ptr<RecordingInterceptor> m_log;
    std::unique_ptr<RPC_Remote_Service> m_rpc;
    // The service reads this through its lambda at every call, so it may change between two calls.
    QString m_base;
};

HALVO_TEST(TestCloudRpc)
#include "tst_cloud_rpc.moc"
