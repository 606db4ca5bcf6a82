#include "simkit/SimServer.h"

#include "simkit/SimModule.h"

#include <QDateTime>

namespace halvo::test {

namespace {
QString isoIn(qint64 seconds) { return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs); }
}  // namespace

SimServer::SimServer(QObject* parent) : QObject(parent) {
    m_cloud.setFallback([this](const LoopbackRequest& req, LoopbackResponder responder) { onRequest(req, responder); });
    connect(&m_cloud, &FakeCloud::socketOpened, this, [this] {
        greet();
        Q_EMIT socketOpened();
    });
    m_backend.serveAccount();
    m_cloud.setRpcHandler([this](const QString& method, const Json& params) { return cloudRpc(method, params); });
    m_cloud.setAccountModules(QStringList());
}

SimServer::~SimServer() = default;

bool SimServer::start(quint16 port) {
    if (!m_cloud.start(port)) return false;
    m_port = m_cloud.port();
    m_up = true;
    return true;
}

void SimServer::stop() {
    m_cloud.stop();
    m_up = false;
}

bool SimServer::comeBack() {
    if (m_up) return true;
    if (!m_cloud.start(m_port)) return false;
    m_up = true;
    return true;
}

void SimServer::addModule(SimModule* module) {
    if (!module || m_modules.contains(module)) return;
    m_modules.append(module);
    QStringList mids;
    for (const auto& m : m_modules)
        if (m) mids << m->mid();
    m_cloud.setAccountModules(mids);
    m_cloud.scriptModule(module->mid(),
                         [this, mid = module->mid()](const Json& payload) { return relayToModule(mid, payload); });
    connect(module, &SimModule::stateChanged, this, [this](const Json& frame) {
        if (m_up) m_cloud.sendToAll(frame);
    });
    if (m_cloud.openSockets() > 0) {
        m_cloud.pushDeviceListChanged(QStringLiteral("add"), module->mid());
        for (const Json& frame : module->cloudGreeting()) m_cloud.sendToAll(frame);
        pushBstat(module, true);
    }
}

void SimServer::removeModule(SimModule* module) {
    if (!module || !m_modules.removeOne(module)) return;
    disconnect(module, nullptr, this, nullptr);
    QStringList mids;
    for (const auto& m : m_modules)
        if (m) mids << m->mid();
    m_cloud.setAccountModules(mids);
    m_cloud.pushDeviceListChanged(QStringLiteral("remove"), module->mid());
}

std::optional<Json> SimServer::relayToModule(const QString& mid, const Json& payload) {
    for (const auto& m : m_modules)
        if (m && m->mid() == mid) return m->answer(payload);
    return std::nullopt;
}

std::optional<Json> SimServer::cloudRpc(const QString& method, const Json& params) {
    const QString mid = params.is_object() ? json::optText(params, "mid").value_or(QString()) : QString();
    SimModule* module = nullptr;
    for (const auto& m : m_modules)
        if (m && m->mid() == mid) module = m;
    auto result = [](Json p) { return Json{{"result", "ok"}, {"params", std::move(p)}}; };
    if (method == QLatin1String("auth.local_actor_token_get")) return std::nullopt;  // no assertions here
    if (!module) return Json{{"error", {{"message", "Module not found"}}}};
    const std::string m = toStd(mid);
    if (method == QLatin1String("module.get"))
        return result(Json{{"mid", m}, {"name", toStd(module->options().name)}, {"online", !module->isDown()}});
    if (method == QLatin1String("module.get_users")) {
        const FakeBackend::Account& a = m_backend.account();
        Json owner{{"phone", a.user.value("phone", "")}, {"name", a.user.value("displayName", "")}, {"role", "owner"}};
        return result(Json::array({std::move(owner)}));
    }
    if (method == QLatin1String("module.get_events")) {
        Json online{{"index", 1}, {"type", "ESP_ONL"}, {"ts_server", toStd(isoIn(-60))}};
        return result(Json::array({std::move(online)}));
    }
    if (method == QLatin1String("module.get_new_token") || method == QLatin1String("module.get_token_for_mqtt"))
        return result(Json{{"token", "sim-token-" + m}});
    if (method == QLatin1String("module.share_with_user") || method == QLatin1String("module.remove_user") ||
        method == QLatin1String("module.transfer_ownership") || method == QLatin1String("module.notif_user_set"))
        return Json{{"result", "ok"}};
    return std::nullopt;
}

void SimServer::greet() {
    for (const auto& m : m_modules) {
        if (!m) continue;
        pushBstat(m, !m->isDown());
        if (m->isDown()) continue;
        for (const Json& frame : m->cloudGreeting()) m_cloud.sendToAll(frame);
    }
}

void SimServer::pushBstat(SimModule* module, bool online) {
    if (!module) return;
    if (module->generation() == 1) {
        m_cloud.pushBstat(module->mid(), online);
        return;
    }
    Json item{{"t", "bstat"}, {"mid", toStd(module->mid())}, {"online", online}};
    m_cloud.pushNotifyDatas(module->mid(), {item});
}

void SimServer::setFault(Fault fault) {
    m_fault = fault;
    m_backend.account().requireBearer = true;
    m_cloud.setRefuseStatus(fault == Fault::rejectToken ? std::optional<int>(401) : std::nullopt);
    if (fault == Fault::rejectToken) m_cloud.closeAll(4401, QStringLiteral("token rejected"));
    if (fault == Fault::none) {
        for (LoopbackResponder& r : m_held) r.send(503, "{\"message\":\"Service restarting\"}");
        m_held.clear();
    }
}

FakeBackend::Reply SimServer::updateCheck() const {
    Json d = Json::object();
    const char* mode = "none";
    switch (m_updateMode) {
    case UpdateMode::none: mode = "none"; break;
    case UpdateMode::banner: mode = "recommended"; break;
    case UpdateMode::dialog: mode = "persistent"; break;
    case UpdateMode::required: mode = "required"; break;
    }
    d["mode"] = mode;
    d["reason"] = m_updateMode == UpdateMode::none ? "up_to_date" : "simulated";
    d["policyRevision"] = m_policyRevision + static_cast<int>(m_updateMode);
    d["checkedAt"] = toStd(isoIn(0));
    d["validUntil"] = toStd(isoIn(3600));
    if (m_updateMode != UpdateMode::none) {
        d["latestVersion"] = "9.9.0";
        d["latestBuild"] = 999;
        d["updateUrl"] = "https://example.invalid/halvo/download";
        d["message"] = Json{{"title", "A new version is ready"}, {"body", "Version 9.9.0 brings fixes."}};
        d["remindAfterHours"] = 24;
    }
    return FakeBackend::Reply::json(d);
}

void SimServer::onRequest(const LoopbackRequest& req, LoopbackResponder responder) {
    switch (m_fault) {
    case Fault::hang: m_held.append(responder); return;
    case Fault::badBodies: responder.send(200, "<html>not what you asked for", "text/html"); return;
    case Fault::rejectToken:
        if (req.header("Authorization")) {
            responder.send(401, "{\"message\":\"Invalid token\"}");
            return;
        }
        break;
    case Fault::none: break;
    }
    if (req.method == "POST" && req.path == QLatin1String("/app-updates/check")) {
        const FakeBackend::Reply reply = updateCheck();
        responder.send(reply.status, reply.body);
        return;
    }
    m_backend.handle(req, responder);
}

}  // namespace halvo::test
