#pragma once
// A window with the page stack over fake modules, the settings commands wired to a fake
// module on loopback (local requests) and a scripted central road, and every other screen
// a stand-in, so a test sees which screen a row opened.
#include "net/commands/Commands.h"
#include "net/http/HttpClient.h"
#include "simkit/FakeModule.h"
#include "support/FakeModuleRequests.h"
#include "support/RunSync.h"
#include "support/UiHost.h"
#include "ui/kit/HomeLinks.h"
#include "ui/module/settings/ModuleSettingsV.h"
#include "ui/page/StandInPage.h"
#include "ui/shell/Routes.h"

#include <QNetworkProxy>

namespace halvo::test {

struct SettingsRig : NavHost {
    FakeModule device;
    HttpClient http;
    FakeModuleRequests central;
    StaticHomeLinks links;
    QStringList passwords;  // "<mid>:<password>"
    std::unique_ptr<Commands> commands;

    explicit SettingsRig(QSize size = {900, 700}) : NavHost(size) {
        device.start();
        device.setModuleId(QStringLiteral("M1"));
        http.setProxy(QNetworkProxy::NoProxy);
        CommandDeps d;
        d.requests = &central;
        d.http = fixedHttpClient(http);
        d.setLocalPassword = [this](QString, QString password, QString mid, QString) -> QCoro::Task<> {
            passwords << mid + u':' + password;
            co_return;
        };
        commands = std::make_unique<Commands>(std::move(d));
        ctx.commands = commands.get();
        ctx.links = &links;
        // The module's local link is up, as module() says.
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        navigator->setFactory([this](Screen screen, const ScreenArgs& args) { return routes::create(ctx, screen, args); });
    }

    // A module on the fake device's address, its local link connected.
    ModuleVM module(int64_t flags = 0) const {
        ModuleVM vm = fakeModule(QStringLiteral("M1"), QStringLiteral("Pump"));
        vm.pn = QStringLiteral("HV-4R");
        vm.localIp = device.address();
        vm.localStatus = WSReconnectStatus::connected;
        vm.configFlags = ConfigFlags(flags);
        vm.v = QStringLiteral("4.50+130");
        return vm;
    }
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
    QWidget* openScreen(Screen screen) {
        QWidget* page = navigator->open(screen, ScreenArgs::module(QStringLiteral("M1")));
        QApplication::processEvents();
        return page;
    }
    QString lastDeviceBody() const {
        return device.calls().isEmpty() ? QString() : dumpJsonQ(device.calls().last().body);
    }
};

}  // namespace halvo::test
