#pragma once
// The backend of the alert rules screen and the road to a module's SIM rules, scripted: each
// call is recorded, answers come from functions the test sets, and a call can be held until
// the test releases it.
#include "core/module/ModuleVM.h"
#include "net/notify/AlertRulesController.h"
#include "support/RecordTest.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorosignal.h>

namespace halvo::test {

// What the module's SIM road answers, shared by every transport the backend hands out.
struct SimScript {
    QStringList methods;  // every request sent, by method
    QList<Json> requests;
    std::function<DirectNotifRpcExchange(const Json&)> answer;
    std::optional<LConfigM> lconfig;
    QList<LConfigM> saved;
};

class ScriptedTransport final : public DirectNotifTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<SimScript> s) : m_s(std::move(s)) {}
    QCoro::Task<DirectNotifRpcExchange> send(DirectNotifModule, Json request, bool, std::optional<QString>,
                                             bool) override {
        m_s->methods << toQ(request["method"].get<std::string>());
        m_s->requests << request;
        co_return m_s->answer ? m_s->answer(request) : DirectNotifRpcExchange{};
    }
    QCoro::Task<std::optional<LConfigM>> loadLegacy(DirectNotifModule, QString) override {
        m_s->methods << QStringLiteral("lconfig.get");
        co_return m_s->lconfig;
    }
    QCoro::Task<> saveLegacy(DirectNotifModule, QString, LConfigM configuration) override {
        m_s->methods << QStringLiteral("lconfig.set");
        m_s->saved << configuration;
        m_s->lconfig = configuration;  // the module keeps what it was sent
        co_return;
    }

private:
    std::shared_ptr<SimScript> m_s;
};

class FakeAlertBackend final : public QObject, public IAlertBackend {
    Q_OBJECT
public:
    QStringList calls;
    std::function<Json()> getall = [] { return J(R"({"params":[]})"); };
    std::function<Json(const QString&)> set = [](const QString&) { return J(R"({"result":"ok"})"); };
    std::function<std::optional<Json>()> credit = [] { return std::optional<Json>(Json(1200)); };
    bool holdGetAll = false, holdSet = false;
    std::shared_ptr<SimScript> sim = std::make_shared<SimScript>();

    QCoro::Task<Json> notifGetAll(QString) override {
        calls << QStringLiteral("notif.getall");
        const auto reply = getall;
        if (holdGetAll) co_await qCoro(this, &FakeAlertBackend::released);
        co_return reply();
    }
    QCoro::Task<Json> notifSet(QString, QString type, QString method, bool value) override {
        const QString call = QStringLiteral("notif.set %1 %2 %3").arg(type, method, value ? "1" : "0");
        calls << call;
        if (holdSet) co_await qCoro(this, &FakeAlertBackend::released);
        co_return set(call);
    }
    QCoro::Task<std::optional<Json>> creditGet(QString) override {
        calls << QStringLiteral("credit.get");
        co_return credit();
    }
    std::unique_ptr<DirectNotifTransport> directTransport() const override {
        return std::make_unique<ScriptedTransport>(sim);
    }

Q_SIGNALS:
    void released();
};

// A "dnotif.get" reply: two SIM users and an SMS rule for "Alarm Triggered".
inline const char* const kSimGet = R"({"params":{"susers":[{"ph":"09121112222","n":"Ali"},{"ph":"09123334444"}],
    "dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"]}]}]}})";

// A module with SIM hardware, the security system and SIM alerts through the cloud (flags),
// whose cloud access is on.
inline ModuleVM alertModule(int64_t flags = 0x10021) {
    ModuleVM vm;
    vm.mid = QStringLiteral("m1");
    vm.name = QStringLiteral("Garage");
    vm.configFlags = ConfigFlags(flags);
    vm.network = NetworkConnection_t::Local_Remote;
    return vm;
}

}  // namespace halvo::test
