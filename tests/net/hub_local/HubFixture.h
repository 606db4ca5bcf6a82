#pragma once
// A hub wired to loopback peers only: fake modules on 127.0.0.1, a scripted discovery
// scanner (no multicast), memory boxes and secrets, a FakeClock for every hub timer.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/hub/IModuleRequests.h"
#include "net/hub/WsHub.h"
#include "simkit/FakeModule.h"
#include "store/DocumentDb.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TempDir.h"

#include <QNetworkProxy>
#include <QObject>
#include <QSet>
#include <QTest>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace halvo::test {

// Holds credential preparations back until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The module request road as far as the hub uses it: local HTTP to the given address.
class LoopbackRequests final : public IModuleRequests {
public:
    explicit LoopbackRequests(HttpClient& http) : m_http(http) {}
    QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions options) override {
        ++calls;
        lastOptions = options;
        if (!options.localIp) co_return std::nullopt;
        HttpRequest r =
            HttpRequest::postJson(QUrl(QStringLiteral("http://") + *options.localIp + QStringLiteral("/api/rpc")),
                                  std::move(request));
        try {
            const HttpResponse resp = co_await m_http.send(std::move(r));
            std::optional<Json> body = resp.json();
            if (!body || !body->is_object()) co_return std::nullopt;
            (*body)["__halvoTransport"] = "local";
            co_return body;
        } catch (...) {
            co_return std::nullopt;
        }
    }
    int calls = 0;
    SendOptions lastOptions;

private:
    HttpClient& m_http;
};

// The password dialog: answers with its password, or cancels when it has none.
class ScriptedPrompt final : public ILocalPasswordPrompt {
public:
    QCoro::Task<bool> askLocalPassword(LocalPasswordRequest request) override {
        asked.append(request);
        if (answer.isEmpty()) co_return false;
        co_return co_await request.submit(answer);
    }
    QString answer;
    QList<LocalPasswordRequest> asked;
};

class HubFixture {
public:
    HubFixture() : http(nullptr, Clock::system()), auth(http, *secrets), requests(http) {
        http.setProxy(QNetworkProxy::NoProxy);
        auth.setPasswordPrompt(&prompt);
        db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        build();
    }

    // A new hub over the same box, secrets and database (a restart of the app).
    void build() {
        hub.reset();
        WsHub::Deps d;
        d.clock = &clock;
        d.openBox = [this] {
            ++boxOpens;
            return std::static_pointer_cast<IKeyValueBox>(box);
        };
        d.requests = &requests;
        d.localAuth = &auth;
        d.credentials = [this](QUrl url, QString ip, QString mid) { return credentialsFor(this, url, ip, mid); };
        d.scanner = [this](std::chrono::milliseconds window) { return scanFor(this, window); };
        d.appState = [this] { return appState; };
        d.db = db.get();
        d.secrets = secrets;
        d.errorNotice = [this](const QString& text, std::chrono::milliseconds) { notices << text; };
        hub = std::make_unique<WsHub>(std::move(d));
    }

    static QCoro::Task<LocalWebSocketAuth> credentialsFor(HubFixture* f, QUrl url, QString ip, QString mid) {
        ++f->credentialCalls;
        ++f->concurrent;
        f->maxConcurrent = std::max(f->maxConcurrent, f->concurrent);
        if (f->gated.contains(mid)) co_await qCoro(&f->gate, &Gate::opened);
        --f->concurrent;
        if (f->refusing.contains(mid)) throw AppError(QStringLiteral("credentials refused"));
        co_return f->auth.prepareWebSocketAuth(url, ip, mid);
    }

    static QCoro::Task<QList<MDNSClient>> scanFor(HubFixture* f, std::chrono::milliseconds window) {
        f->scanWindows << window;
        if (f->scanHold) co_await qCoro(&f->gate, &Gate::opened);
        if (f->scanFails) throw AppError(QStringLiteral("no network"));
        co_return f->sightings;
    }

    // Shown manual entry for a running fake module.
    WsListEntry manualEntry(const QString& mid, const QString& ip) {
        WsListEntry e;
        e.mid = mid;
        e.ip = ip;
        e.detection = Detection::manualIp;
        e.show = true;
        e.firstSeen = clock.now();
        e.lastUpdated = clock.now();
        return e;
    }

    // Lists a running module as a shown manual entry and waits until its socket connects.
    bool connectManual(const FakeModule& m, const QString& mid) {
        hub->devices().put(manualEntry(mid, m.address()));
        runSync(hub->local()._reconcile());
        return QTest::qWaitFor([&] { return hub->local().isLocalConnected(mid); }, 5000);
    }

    FakeClock clock;
    TempDir dir;
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>(QStringLiteral("ws_hub"));
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    HttpClient http;
    LocalAuthService auth;
    LoopbackRequests requests;
    ScriptedPrompt prompt;
    std::shared_ptr<DocumentDb> db;
    Gate gate;
    QSet<QString> gated;
    QSet<QString> refusing;
    int credentialCalls = 0;
    int concurrent = 0;
    int maxConcurrent = 0;
    QList<MDNSClient> sightings;
    QList<std::chrono::milliseconds> scanWindows;
    bool scanHold = false;
    bool scanFails = false;
    std::optional<AppState> appState;
    QStringList notices;
    int boxOpens = 0;
    std::unique_ptr<WsHub> hub;
};

}  // namespace halvo::test
