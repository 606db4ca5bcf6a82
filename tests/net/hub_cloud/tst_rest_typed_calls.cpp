/*
 * Calls typed RestService methods against a FakeModule over loopback HTTP and checks both the JSON
 * the module receives and the value or exception the caller gets. Before every test function and
 * data row, init() builds a new clock, module and HTTP client. A test scripts the module's reply,
 * runs one call to its end with runSync, then reads what the module recorded.
 */
#include "core/log/LogA.h"
#include "net/local/RestService.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// The requests that only ever go over the local link.
class TestRestTypedCalls : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<HttpClient> m_http;

    // The returned service is a temporary that lives until the end of the full expression, so it
    // outlasts the task only when runSync wraps the call in the same statement.
    RestService rest() { return RestService(*m_http, m_module->address(), QStringLiteral("M1")); }
    // Needs at least one recorded call, because it takes the last element of the list.
    Json lastBody() const { return m_module->calls().last().body; }

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_clock->makeDefault();
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        m_http = std::make_unique<HttpClient>(nullptr, *m_clock);
        // Keeps a system proxy from catching the requests meant for the loopback module.
        m_http->setProxy(QNetworkProxy::NoProxy);
    }
    void cleanup() {
        // Tears down in reverse order of init(): the client was built on the clock, so the clock
        // goes last.
        m_http.reset();
        m_module.reset();
        m_clock.reset();
    }

    void timeSetSendsTheClockInSeconds() {
        runSync(rest().jrpc_time_set());
        // 1704067200 is 2024-01-01 00:00:00 UTC in seconds. In milliseconds it would be
        // 1704067200000, so a wrong unit shows at once. Nothing advances the clock here, so the
        // value is fixed.
        QCOMPARE(dumpJsonQ(lastBody()), QStringLiteral(R"({"method":"time.set","params":{"unixtime":1704067200}})"));
    }

    void localConfigRoundTrip() {
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"params":{"ssid":"home","msb":9600}})"));
        const LConfigM got = runSync(rest().jrpc_lconfig_get());
        QCOMPARE(got.ssid, std::optional<QString>(QStringLiteral("home")));
        QCOMPARE(got.msb, std::optional<int64_t>(9600));

        // The second argument arrives as "reset" inside params, next to the configuration fields.
        runSync(rest().jrpc_lconfig_set(got, true));
        QCOMPARE(lastBody()["method"].get<std::string>(), "lconfig.set");
        QCOMPARE(lastBody()["params"]["ssid"].get<std::string>(), "home");
        QCOMPARE(lastBody()["params"]["reset"].get<bool>(), true);
    }

    void localConfigWithoutParamsFails() {
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"result":"ok"})"));
        // A well-formed reply without params is an error here, while jrpc_config_get answers the
        // same body with an empty optional.
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(rest().jrpc_lconfig_get()));
    }

    // A module that refuses a change answers 200 with a failure: the caller must see it.
    void refusedSettersFail_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        // The text is trimmed: " read-only " reaches the caller as "read-only".
        QTest::newRow("lconfig error map") << "lconfig.set"
                                           << R"({"error":{"code":3,"msg":" read-only "}})"
                                           << "read-only";
        // With no text from the module, the message is built from the method name.
        QTest::newRow("lconfig success false") << "lconfig.set"
                                               << R"({"success":false})"
                                               << "lconfig.set failed";
        // The error also counts when nested under payload, and its text may sit in "message"
        // instead of "msg".
        QTest::newRow("time error in payload") << "time.set"
                                               << R"({"payload":{"error":{"message":"no rtc"}}})"
                                               << "no rtc";
    }
    void refusedSettersFail() {
        QFETCH(QString, method);
        QFETCH(QString, reply);
        QFETCH(QString, message);
        m_module->setReply(method, *parseJson(reply.toUtf8()));
        try {
            if (method == QLatin1String("time.set")) runSync(rest().jrpc_time_set());
            else runSync(rest().jrpc_lconfig_set(LConfigM{}));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void configGet_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("present");
        QTest::newRow("params") << R"({"params":{"mid":"M1","n":"Kitchen"}})" << true;
        QTest::newRow("no params") << R"({"result":"ok"})" << false;
        // An explicit null counts the same as a missing params key.
        QTest::newRow("null params") << R"({"params":null})" << false;
    }
    void configGet() {
        QFETCH(QString, reply);
        QFETCH(bool, present);
        m_module->setReply(QStringLiteral("config.get"), *parseJson(reply.toUtf8()));
        const auto config = runSync(rest().jrpc_config_get());
        QCOMPARE(config.has_value(), present);
        QCOMPARE(lastBody()["method"].get<std::string>(), "config.get");
    }

    void wifiScan() {
        m_module->setReply(QStringLiteral("sys.wifi_scan_sync"),
                           J(R"({"params":{"items":[{"ssid":"a","rssi":-70},{"ssid":"b","rssi":-40}]}})"));
        const auto nets = runSync(rest().jrpc_wifi_scan_sync());
        QCOMPARE(nets.size(), 2);
        // Networks come back strongest first: "b" at -40 overtakes "a" at -70, though the module
        // listed it second.
        QCOMPARE(nets.first().ssid, QStringLiteral("b"));

        // Status 200 with an array as the body: the HTTP call succeeds, so the failure has to come
        // from the check of the reply's shape.
        m_module->setHandler(QStringLiteral("sys.wifi_scan_sync"), [](const Json&) {
            return FakeModule::Reply{200, Json::array()};
        });
        try {
            runSync(rest().jrpc_wifi_scan_sync());
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid Wi-Fi scan response"));
        }
    }

    // None of them carries the actor context: only the central path adds it.
    void typedCallsCarryNoActorContext() {
        // This call throws on a reply without params, so it needs a scripted one.
        m_module->setReply(QStringLiteral("lconfig.get"), J(R"({"params":{}})"));
        runSync(rest().jrpc_time_set());
        runSync(rest().jrpc_lconfig_get());
        runSync(rest().jrpc_config_get());
        // Searching the dumped text finds the key at any depth of the body.
        for (const auto& call : m_module->calls()) QVERIFY(!dumpJsonQ(call.body).contains(QLatin1String("_ac")));
    }
};

HALVO_TEST(TestRestTypedCalls)
#include "tst_rest_typed_calls.moc"
