#pragma once
// Shared fixture of the cloud-side hub tests: a shell whose mode, user and switches the
// test sets and whose notices it records, the fake cloud on 127.0.0.1 with its account
// JSON-RPC, and the hub's cloud link built over them on a FakeClock.
#include "core/log/LogA.h"
#include "net/http/HttpClient.h"
#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"
#include "net/hub/LocalActorAssertions.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "net/ws/WebsocketAuto.h"
#include "simkit/FakeCloud.h"
#include "store/ISecretStore.h"
#include "support/FakeClock.h"

#include <QNetworkProxy>
#include <QStringList>
#include <QTest>
#include <memory>

namespace halvo::test {

class FakeHubShell : public IHubShell {
public:
    bool demo = false;
    bool offline = false;
    std::optional<HubUser> user = HubUser{QStringLiteral("u1"), QStringLiteral("tok")};
    QString server;
    bool disableRemote = false;
    QStringList toasts;  // "text" or "text (long)"
    QStringList infos;

    bool isDemoMode() const override { return demo; }
    bool isOfflineMode() const override { return offline; }
    std::optional<HubUser> currentUser() const override { return user; }
    QString serverUrl() const override { return server; }
    bool remoteDisabled() const override { return disableRemote; }
    bool localDisabled() const override { return false; }
    void toast(const QString& text, bool isLong) override {
        toasts << (isLong ? text + QStringLiteral(" (long)") : text);
    }
    void info(const QString& text) override { infos << text; }
};

// The log lines of the messages kept since the last clear.
inline QStringList logLines() {
    QStringList out;
    for (const auto& e : LogA::entries()) out << e.message;
    return out;
}
inline bool logHas(const QString& part) { return logLines().join(u'\n').contains(part); }

inline Json rpcRequest(const char* method, Json params = Json::object()) {
    Json r = Json::object();
    r["method"] = method;
    r["params"] = std::move(params);
    return r;
}

// The fake cloud, the shell pointed at it, and a cloud link on a FakeClock.
struct CloudFixture {
    std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
    std::unique_ptr<ConnectionTransitionJournal> journal = std::make_unique<ConnectionTransitionJournal>(*clock);
    std::unique_ptr<FakeCloud> cloud = std::make_unique<FakeCloud>();
    FakeHubShell shell;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<RPC_Remote_Service> rpc;
    QList<HubLocalClient> localClients;
    QList<HubInboundFrame> frames;
    QList<WSReconnectStatus> statuses;
    std::unique_ptr<HubCloudLink> link;

    bool start() {
        LogA::configure(LogA::Level::Debug);
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
        if (!cloud->start()) return false;
        shell.server = cloud->baseUrl();
        http = std::make_unique<HttpClient>(nullptr, *clock);
        http->setProxy(QNetworkProxy::NoProxy);
        rpc = std::make_unique<RPC_Remote_Service>(*http, [this] { return shell.server; });
        HubCloudLinkDeps deps;
        deps.shell = &shell;
        deps.secrets = secrets;
        deps.remoteRpc = [this] { return rpc.get(); };
        deps.localClients = [this] { return localClients; };
        deps.clock = clock.get();
        deps.journal = journal.get();
        deps.jitterMs = [] { return 0; };
        deps.pingInterval = std::chrono::milliseconds(0);
        link = std::make_unique<HubCloudLink>(deps);
        link->setPacketHandler([this](const HubInboundFrame& f) { frames.append(f); });
        QObject::connect(link.get(), &HubCloudLink::backendStatusChanged, link.get(),
                         [this](WSReconnectStatus s) { statuses.append(s); });
        return true;
    }
    ~CloudFixture() {
        link.reset();
        rpc.reset();
        http.reset();
        cloud.reset();
        LogA::configure(LogA::Level::Warning);
    }
};

}  // namespace halvo::test
