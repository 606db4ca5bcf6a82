#pragma once
// The account services wired as start-up wires them, against a FakeBackend on 127.0.0.1:
// database in a temporary folder, secrets and the mode box in memory, the shared HTTP
// client with the account's interceptor.
#include "app/account/Auth.h"
#include "app/account/AuthHttpInterceptor.h"
#include "app/account/BackendService.h"
#include "app/modes/DemoModeService.h"
#include "net/http/HttpClient.h"
#include "simkit/FakeBackend.h"
#include "store/DocumentDb.h"
#include "store/IKeyValueBox.h"
#include "store/ISecretStore.h"
#include "support/TempDir.h"

#include <QNetworkProxy>
#include <memory>

namespace halvo::test {

struct AccountRig {
    TempDir dir;
    FakeBackend backend;
    std::shared_ptr<DocumentDb> db;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryBox> modeBox = std::make_shared<MemoryBox>(QStringLiteral("demo_mode"));
    std::unique_ptr<DemoModeService> modes;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<BackendService> rest;
    std::unique_ptr<Auth> auth;
    int hubResets = 0;
    std::function<void()> onHubReset;  // runs inside the reset (checks of the order)

    explicit AccountRig(bool serveAccount = true) {
        if (!backend.start()) throw AppError(QStringLiteral("fake backend did not start"));
        if (serveAccount) backend.serveAccount();
        db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        modes = std::make_unique<DemoModeService>(db, modeBox);
        http = std::make_unique<HttpClient>();
        http->setProxy(QNetworkProxy::NoProxy);
        const QString base = backend.baseUrl();
        auto serverUrl = [base] { return base; };
        BackendService::Options o;
        o.serverUrl = serverUrl;
        o.deviceId = [] { return QStringLiteral("wtest-device"); };
        o.smsPass = QByteArrayLiteral("testpasswordheaderx");
        rest = std::make_unique<BackendService>(fixedHttpClient(*http), o);
        makeAuth();
        http->setInterceptor(std::make_shared<AuthHttpInterceptor>(QPointer<Auth>(auth.get()), serverUrl));
    }

    // A new account service over the same stores, as after a restart.
    void makeAuth() {
        Auth::Deps d;
        d.secrets = secrets;
        d.modes = modes.get();
        d.backend = [this] { return rest.get(); };
        d.hubReset = [this]() -> QCoro::Task<> {
            ++hubResets;
            if (onHubReset) onHubReset();
            co_return;
        };
        d.profileTimeout = std::chrono::milliseconds(1500);
        auth = std::make_unique<Auth>(d);
        if (http)
            http->setInterceptor(std::make_shared<AuthHttpInterceptor>(QPointer<Auth>(auth.get()),
                                                                       [b = backend.baseUrl()] { return b; }));
    }

    QString storedMode() const {
        auto v = modeBox->get(QStringLiteral("app_mode"));
        return v && v->is_string() ? toQ(v->get<std::string>()) : QString();
    }
};

}  // namespace halvo::test
