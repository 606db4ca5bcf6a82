#pragma once
// The network and internet pages in a window with the app's navigator and routes: the
// commands talk to a fake module and a fake backend on loopback; modules come from a fake
// list.
#include "../ModuleScreenRig.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/http/HttpClient.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "simkit/FakeBackend.h"
#include "simkit/FakeModule.h"
#include "ui/kit/form/WTextField.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QTest>

namespace halvo::test {

// How long a test waits for answers over loopback (a loaded machine answers late).
constexpr int kLoopback = 20000;

struct NetworkRig : ModuleScreenRig {
    FakeModule device;
    FakeBackend backend;
    HttpClient http;
    std::unique_ptr<RPC_Remote_Service> remote;
    std::unique_ptr<Handlers> handlers;
    QStringList removed;  // device-list removals

    explicit NetworkRig(QSize size = {900, 800}) : ModuleScreenRig(size) {
        device.start();
        device.setModuleId(QStringLiteral("M1"));
        backend.start();
        http.setProxy(QNetworkProxy::NoProxy);
        remote = std::make_unique<RPC_Remote_Service>(http, [this] { return backend.baseUrl(); });
        HandlersDeps d;
        d.requests = &bench.f.requests;
        d.router = bench.f.router.get();
        d.states = bench.f.states.get();
        d.data = bench.f.data.get();
        d.configs = bench.f.configs.get();
        d.ui = &ui;
        d.http = fixedHttpClient(http);
        d.remote = remote.get();
        // The module's next state would confirm the switch: the list shows it at once.
        d.setRemoteAccessFlag = [this](const QString& mid, bool on) {
            if (const ModuleVM* vm = modules->find(mid)) {
                ModuleVM changed = *vm;
                if (on) changed.statusFlags.set();
                else changed.statusFlags.clear();
                source->put(changed);
                QCoro::connect(modules->refresh(), window.get(), [] {});
            }
        };
        d.removeDevice = [this](QString mid) -> QCoro::Task<> {
            removed << mid;
            source->remove(mid);
            co_await modules->refresh();
        };
        handlers = std::make_unique<Handlers>(std::move(d));
        ctx.commands = &handlers->commands();
        ctx.handlers = handlers.get();
    }
    ~NetworkRig() { window.reset(); }

    ModuleVM module(const QString& firmware = QStringLiteral("4.50+130")) const {
        ModuleVM vm = fakeModule(QStringLiteral("M1"), QStringLiteral("Pump"));
        vm.localIp = device.address();
        vm.localStatus = WSReconnectStatus::connected;
        vm.v = firmware;
        return vm;
    }
    QStringList deviceMethods() const {
        QStringList out;
        for (const auto& c : device.calls()) out << c.method;
        return out;
    }
    QStringList backendMethods() const {
        QStringList out;
        for (const auto& c : backend.calls()) out << c.method;
        return out;
    }
};

// Replaces the field's text as a user would.
inline void typeText(WTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    // Key by key, with the character as the key's text (also for letters no key code names).
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace halvo::test
