#include "app/account/BackendService.h"
#include "app/startup/StartupHooks.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "simkit/FakeBackend.h"
#include "simkit/FakeModule.h"
#include "store/KeyValueBoxes.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Start-up creates the module authentication service before the shared HTTP client is
// registered, and the cloud RPC client with a backend URL that may change later: both are
// given the run's one client when they are built, and the RPC client reads the URL at each
// call.
class TestServiceRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ServiceRegistry::reset(); }

    void localAuthUsesTheClientRegisteredLater() {
        startup::StartupContext ctx;
        auto store = std::make_shared<MemorySecretStore>();
        ctx.secrets = store;
        ctx.httpClient()->setProxy(QNetworkProxy::NoProxy);
        startup::hooks::registerLocalAuthService(ctx);
        LocalAuthService* auth = LocalAuthService::I();
        QVERIFY(auth);
        QCOMPARE(auth, ctx.localAuth.get());

        FakeModule module;
        QVERIFY(module.start());
        module.setHandler(QStringLiteral("local_auth.login"), [](const Json&) {
            return FakeModule::Reply{200, Json{{"params", {{"token", "T1"}}}}};
        });
        // Nothing is registered yet; the service does not need the registry.
        QVERIFY(!ServiceRegistry::find<HttpClient>());
        QVERIFY(runSync(auth->login(module.address(), QStringLiteral("pw"), QStringLiteral("M1"))));
        // Written into the store it was given, which it keeps alive.
        ctx.secrets.reset();
        QCOMPARE(store->read(QStringLiteral("localAuthToken.mid.M1")), std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(auth->tokenForHost(module.address(), QStringLiteral("M1")),
                 std::optional<QString>(QStringLiteral("T1")));
        // The client it used is the one "platform-info" registers.
        startup::hooks::registerHttpClient(ctx);
        QCOMPARE(ServiceRegistry::find<HttpClient>(), ctx.httpClient().get());
    }

    void localAuthNeedsTheSecretStore() {
        startup::StartupContext ctx;
        QVERIFY_THROWS_EXCEPTION(AppError, startup::hooks::registerLocalAuthService(ctx));
        QVERIFY(!LocalAuthService::I());
    }

    void remoteRpcUsesTheStoredServerUrlAtEachCall() {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.setRpcReply(QStringLiteral("module.get_users"), Json{{"params", Json::array()}});
        startup::StartupContext ctx;
        ctx.httpClient()->setProxy(QNetworkProxy::NoProxy);

        startup::hooks::registerRemoteRpcService(ctx);
        RPC_Remote_Service* rpc = RPC_Remote_Service::I();
        QVERIFY(rpc);
        auto dev = KeyValueBoxes::open(KeyValueBoxes::kDev);
        const std::optional<Json> before = dev->get(QStringLiteral("state.server_url"));
        dev->put(QStringLiteral("state.server_url"), toStd(backend.baseUrl()));
        const Json reply = runSync(rpc->v1_module_get_users(QStringLiteral("M1")));
        if (before) dev->put(QStringLiteral("state.server_url"), *before);
        else dev->remove(QStringLiteral("state.server_url"));
        QCOMPARE(dumpJsonQ(reply), QStringLiteral(R"({"params":[]})"));
        QCOMPARE(backend.calls().size(), 1);
        QCOMPARE(backend.lastCall().method, QStringLiteral("module.get_users"));
    }

    // The client is built in one stage and registered in a later one; the backend client
    // the account service gets early is the one registered later, over that same client.
    void sharedClientsAreBuiltThenRegistered() {
        startup::StartupContext ctx;
        startup::hooks::buildHttpClient(ctx);
        QVERIFY(!ServiceRegistry::find<HttpClient>());
        startup::hooks::registerHttpClient(ctx);
        HttpClient* client = ServiceRegistry::find<HttpClient>();
        QCOMPARE(client, ctx.httpClient().get());
        QCOMPARE(client->timeouts().connect, std::chrono::milliseconds(10000));
        QCOMPARE(client->timeouts().receive, std::chrono::milliseconds(15000));
        // A repeated registration keeps the one client.
        startup::hooks::registerHttpClient(ctx);
        QCOMPARE(ServiceRegistry::find<HttpClient>(), client);

        BackendService* early = ctx.backend().get();
        startup::hooks::registerBackendService(ctx);
        QCOMPARE(ServiceRegistry::find<BackendService>(), early);
    }
};

HALVO_TEST(TestServiceRegistration)
#include "tst_service_registration.moc"
