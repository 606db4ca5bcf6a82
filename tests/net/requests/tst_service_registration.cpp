#include "app/startup/StartupHooks.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "store/KeyValueBoxes.h"
#include "simkit/FakeBackend.h"
#include "simkit/FakeModule.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Start-up creates the module authentication service before the shared HTTP client exists,
// and the cloud RPC client with a backend URL that may change later: both must pick up what
// is registered at the moment of each call.
class TestServiceRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ServiceRegistry::reset(); }

    void localAuthFindsTheHttpClientRegisteredLater() {
        auto store = std::make_shared<MemorySecretStore>();
        ServiceRegistry::put<ISecretStore>(store);
        startup::hooks::registerLocalAuthService();
        LocalAuthService* auth = LocalAuthService::I();
        QVERIFY(auth);

        FakeModule module;
        QVERIFY(module.start());
        module.setHandler(QStringLiteral("local_auth.login"), [](const Json&) {
            return FakeModule::Reply{200, Json{{"params", {{"token", "T1"}}}}};
        });
        QVERIFY_THROWS_EXCEPTION(AppError, runSync(auth->login(module.address(), QStringLiteral("pw"), QStringLiteral("M1"))));

        auto http = std::make_shared<HttpClient>();
        http->setProxy(QNetworkProxy::NoProxy);
        ServiceRegistry::put<HttpClient>(http);
        QVERIFY(runSync(auth->login(module.address(), QStringLiteral("pw"), QStringLiteral("M1"))));
        // Written into the store that was registered, which the service keeps alive.
        ServiceRegistry::remove<ISecretStore>();
        QCOMPARE(store->read(QStringLiteral("localAuthToken.mid.M1")), std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(auth->tokenForHost(module.address(), QStringLiteral("M1")), std::optional<QString>(QStringLiteral("T1")));
    }

    void localAuthNeedsTheSecretStore() {
        QVERIFY_THROWS_EXCEPTION(AppError, startup::hooks::registerLocalAuthService());
        QVERIFY(!LocalAuthService::I());
    }

    void remoteRpcUsesTheStoredServerUrlAtEachCall() {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.setRpcReply(QStringLiteral("module.get_users"), Json{{"params", Json::array()}});
        auto http = std::make_shared<HttpClient>();
        http->setProxy(QNetworkProxy::NoProxy);
        ServiceRegistry::put<HttpClient>(http);

        startup::hooks::registerRemoteRpcService();
        RPC_Remote_Service* rpc = RPC_Remote_Service::I();
        QVERIFY(rpc);
        auto dev = KeyValueBoxes::open(KeyValueBoxes::kDev);
        const std::optional<Json> before = dev->get(QStringLiteral("state.server_url"));
        dev->put(QStringLiteral("state.server_url"), toStd(backend.baseUrl()));
        const Json reply = runSync(rpc->v1_module_get_users(QStringLiteral("M1")));
        if (before)
            dev->put(QStringLiteral("state.server_url"), *before);
        else
            dev->remove(QStringLiteral("state.server_url"));
        QCOMPARE(dumpJsonQ(reply), QStringLiteral(R"({"params":[]})"));
        QCOMPARE(backend.calls().size(), 1);
        QCOMPARE(backend.lastCall().method, QStringLiteral("module.get_users"));
    }
    // The client is built in one stage and registered in a later one; registering twice (a
    // retried stage) must not register a second, unbuilt client.
    void sharedHttpClientIsBuiltThenRegistered() {
        startup::hooks::buildHttpClient();
        QVERIFY(!ServiceRegistry::find<HttpClient>());
        startup::hooks::registerHttpClient();
        HttpClient* client = ServiceRegistry::find<HttpClient>();
        QVERIFY(client);
        QCOMPARE(client->timeouts().connect, std::chrono::milliseconds(10000));
        QCOMPARE(client->timeouts().receive, std::chrono::milliseconds(15000));
        QVERIFY_THROWS_EXCEPTION(AppError, startup::hooks::registerHttpClient());
        QCOMPARE(ServiceRegistry::find<HttpClient>(), client);
    }
};

HALVO_TEST(TestServiceRegistration)
#include "tst_service_registration.moc"
