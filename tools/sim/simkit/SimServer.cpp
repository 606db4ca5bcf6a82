/*
 * Runs the simulated backend on one loopback port by joining a cloud (socket and JSON-RPC), an
 * account REST backend and the records kept about modules. A REST request meets the active fault
 * first, then the update check, then the firmware and support paths, and whatever is left goes to
 * the account backend. Socket requests are relayed to the module they name, while module signals
 * travel the other way as frames to the sockets. Modules are held by QPointer and not owned here,
 * so loops skip null entries. start() has to succeed before comeBack() is of use, because
 * comeBack() listens on the port that start() remembered.
 */
#include "simkit/SimServer.h"

#include "simkit/SimModule.h"

#include <QDateTime>
#include <QTimer>

namespace halvo::test {

namespace {
QString isoIn(qint64 seconds) { return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs); }
}  // namespace

SimServer::SimServer(QObject* parent) : QObject(parent) {
    m_cloud.setFallback([this](const LoopbackRequest& req, LoopbackResponder responder) { onRequest(req, responder); });
    // The greeting goes to the cloud before the signal is emitted, so a slot on socketOpened runs
    // after module state and bstat were pushed.
    connect(&m_cloud, &FakeCloud::socketOpened, this, [this] {
        greet();
        Q_EMIT socketOpened();
    });
    m_backend.serveAccount();
    m_backend.account().adoptTypedPhone = true;
    m_cloud.setRpcHandler([this](const QString& method, const Json& params) { return cloudRpc(method, params); });
    m_cloud.setAccountModules(QStringList());
}

SimServer::~SimServer() = default;

// m_port takes the port the cloud reports after listening, not the argument, so comeBack() can ask
// for the same one even when start() was called with 0.
bool SimServer::start(quint16 port) {
    if (!m_cloud.start(port)) return false;
    m_port = m_cloud.port();
    m_up = true;
    return true;
}

// m_port and the module list are kept for comeBack(). While m_up is false, relayed frames are
// dropped, not queued.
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

// Null and a module already listed are ignored, so a claim for a module still on the account
// changes nothing here.
void SimServer::addModule(SimModule* module) {
    if (!module || m_modules.contains(module)) return;
    m_modules.append(module);
    // m_known keeps a module after removeModule, and so does this event connection. Connecting
    // again when a claim brings the module back would record each event twice.
    if (!m_known.contains(module)) {
        m_known.append(module);
        connect(module, &SimModule::event, this,
                [this, mid = module->mid()](const Json& e) { m_records.addEvent(mid, e); });
    }
    if (!m_records.hasModule(module->mid())) m_records.addModule(module->mid(), module->name());
    QStringList mids;
    for (const auto& m : m_modules)
        if (m) mids << m->mid();
    m_cloud.setAccountModules(mids);
    // The script holds the mid instead of the pointer. relayToModule looks it up on each request,
    // so a module that was destroyed or removed is simply not found.
    m_cloud.scriptModuleAsync(module->mid(), [this, mid = module->mid()](const Json& payload,
                                                                          FakeCloud::Answer answer) {
        relayToModule(mid, payload, std::move(answer));
    });
    // A module whose cloud connection is switched off tells the cloud nothing.
    auto relayFrame = [this, module = QPointer<SimModule>(module)](const Json& frame) {
        if (m_up && module && module->cloudEnabled()) m_cloud.sendToAll(frame);
    };
    connect(module, &SimModule::stateChanged, this, relayFrame);
    connect(module, &SimModule::cloudFrame, this, relayFrame);
    connect(module, &SimModule::cloudAccessChanged, this, [this, module](bool on) {
        // Cloud access alone does not make a module online: with on true and the module down, this
        // still pushes online false.
        pushBstat(module, on && !module->isDown());
        if (on)
            for (const Json& frame : module->cloudGreeting()) m_cloud.sendToAll(frame);
    });
    // With a socket already open, the app has to hear of the module now: first the list change,
    // then its greeting, then bstat. With none open nothing is pushed, since greet() does this
    // when a socket opens.
    if (m_cloud.openSockets() > 0) {
        m_cloud.pushDeviceListChanged(QStringLiteral("added"), module->mid());
        for (const Json& frame : module->cloudGreeting()) m_cloud.sendToAll(frame);
        pushBstat(module, true);
    }
}

// A module that is not listed returns early, so removing it twice does no harm, for instance first
// through a cloud delete and then through the simulator.
void SimServer::removeModule(SimModule* module) {
    if (!module || !m_modules.removeOne(module)) return;
    // Only the three relays are cut. If they stayed, a later addModule would connect them again
    // and send each frame twice. The event connection stays because addModule makes it once per
    // module.
    disconnect(module, &SimModule::stateChanged, this, nullptr);
    disconnect(module, &SimModule::cloudFrame, this, nullptr);
    disconnect(module, &SimModule::cloudAccessChanged, this, nullptr);
    m_cloud.scriptModule(module->mid(), [](const Json&) { return std::nullopt; });
    QStringList mids;
    for (const auto& m : m_modules)
        if (m) mids << m->mid();
    m_cloud.setAccountModules(mids);
    m_cloud.pushDeviceListChanged(QStringLiteral("removed"), module->mid());
}

// The module answers through the cloud as it would locally: late, or not at all, when a
// fault says so.
void SimServer::relayToModule(const QString& mid, const Json& payload, FakeCloud::Answer answer) {
    for (const auto& m : m_modules) {
        if (!m || m->mid() != mid) continue;
        if (!m->cloudEnabled()) return;  // not connected to the cloud: nothing comes back
        const SimModule::Outcome o = m->respond(payload);
        if (!o.body) return;
        // The body is copied into the lambda because o ends with this call. With this as the
        // timer's context, the answer is not sent once the server is destroyed.
        if (o.delayMs > 0) QTimer::singleShot(o.delayMs, this, [answer, body = *o.body] { answer(body); });
        else answer(*o.body);
        return;
    }
}

std::optional<Json> SimServer::cloudRpc(const QString& method, const Json& params) {
    if (method == QLatin1String("auth.local_actor_token_get")) return std::nullopt;  // no assertions here
    if (method == QLatin1String("user.delete_account")) {
        deleteAccount();
        return Json{{"result", "ok"}, {"params", {{"deleted", true}}}};
    }
    // Params that are no object, or hold no mid, give an empty mid, so the lookup below finds no
    // module instead of failing.
    const QString mid = params.is_object() ? json::optText(params, "mid").value_or(QString()) : QString();
    SimModule* module = nullptr;
    for (const auto& m : m_modules)
        if (m && m->mid() == mid) module = m;
    // Only the account's modules are the backend's to answer for; a claim may bring one back.
    const bool accountLevel = method.startsWith(QLatin1String("support.")) ||
                              method == QLatin1String("module.enrollment_status") ||
                              method == QLatin1String("module.claim");
    // Without a module, a method that SimAccount lists gets an error reply and any other gets
    // nullopt. Account-level methods go on to the records.
    if (!module && !accountLevel) {
        if (!SimAccount::methods().contains(method)) return std::nullopt;
        return Json{{"error", {{"message", "Module not found"}}}};
    }
    std::optional<Json> reply = m_records.answer(method, params);
    if (!reply) return std::nullopt;
    // An error reply leaves before the side effects below, so a refused transfer, delete or claim
    // does not change the module list. Past this point module is set for get, transfer and delete,
    // because they are not account-level and stopped above without one.
    if (reply->contains("error")) return reply;
    if (method == QLatin1String("module.get")) {
        (*reply)["params"]["online"] = !module->isDown();
    } else if (method == QLatin1String("module.transfer_ownership") || method == QLatin1String("module.delete")) {
        removeModule(module);
    } else if (method == QLatin1String("module.claim")) {
        // The search runs over m_known because a removed module is no longer in m_modules.
        for (const auto& known : m_known)
            if (known && known->mid() == mid) addModule(known);
    }
    return reply;
}

void SimServer::deleteAccount() {
    FakeBackend::Account& a = m_backend.account();
    a.user.erase("displayName");
    a.user.erase("name");
    a.password.reset();
    // Replacing the token is what ends the old sign-in, as answerRest compares with the current
    // one. The counter rises first, so from its start of 100 the first new token is "tok-101".
    a.token = QStringLiteral("tok-%1").arg(++m_tokens);
}

QByteArray SimServer::firmwareImage(const QString& version) {
    // A made-up image of 64 KiB that differs per version and is the same on every run.
    QByteArray image(64 * 1024, Qt::Uninitialized);
    // The version's bytes are folded into the start value, so the same text gives the same image.
    // The arithmetic relies on uint32_t wrapping around. Each byte comes from the top of x because
    // the low bits of such a generator repeat after far fewer steps.
    uint32_t x = 2166136261u;
    for (const char c : version.toUtf8()) x = (x ^ uint8_t(c)) * 16777619u;
    for (char& b : image) {
        x = x * 1664525u + 1013904223u;
        b = char(x >> 24);
    }
    return image;
}

// The REST paths beside the account's: the support desk's uploads and attachments, and
// the firmware endpoint. False when the path is none of these.
bool SimServer::answerRest(const LoopbackRequest& req, LoopbackResponder& responder) {
    auto sendJson = [&](int status, const Json& body) {
        responder.send(status, QByteArray::fromStdString(dumpJson(body)));
    };
    // Firmware is answered before the bearer check below, so it needs no token.
    if (req.path == QLatin1String("/firmware/update")) {
        if (!m_firmware) {
            responder.send(404, {}, "text/plain");
        } else if (req.method == "HEAD") {
            responder.send(200, {}, "application/octet-stream", {{"x-halvo-fw-version", m_firmware->toUtf8()}});
        } else if (req.method == "GET") {
            responder.send(200, firmwareImage(*m_firmware), "application/octet-stream",
                           {{"x-halvo-fw-version", m_firmware->toUtf8()}});
        } else {
            responder.send(405, {}, "text/plain");
        }
        return true;
    }
    if (!req.path.startsWith(QLatin1String("/support/"))) return false;
    // The token is checked before the rest of the path, so an unknown support path gets 401
    // without it. With it, the path returns false and goes on to the account backend.
    const bool bearerOk = req.header("Authorization") == QByteArray("Bearer ") + account().token.toUtf8();
    if (!bearerOk) {
        sendJson(401, Json{{"message", "Unauthorized"}});
        return true;
    }
    const auto body = parseJson(req.body);
    if (req.method == "POST" && req.path == QLatin1String("/support/diagnostics")) {
        if (!body || !body->is_object()) sendJson(400, Json{{"message", "Invalid diagnostic payload"}});
        else sendJson(200, m_records.createDiagnostic(*body));
        return true;
    }
    if (req.method == "POST" && req.path == QLatin1String("/support/diagnostics/snapshots")) {
        const auto receipt = body && body->is_object() ? m_records.appendSnapshot(*body) : std::nullopt;
        if (receipt) sendJson(200, *receipt);
        else sendJson(404, Json{{"message", "Ticket not found"}});
        return true;
    }
    static const QString attachments = QStringLiteral("/support/attachments/");
    if (req.method == "GET" && req.path.startsWith(attachments)) {
        bool ok = false;
        // The whole rest of the path must be a number: "12" looks up attachment 12, while "12x" or
        // nothing clears ok and ends in 404.
        const qint64 id = req.path.mid(attachments.size()).toLongLong(&ok);
        const auto bytes = ok ? m_records.attachment(id) : std::nullopt;
        if (bytes) responder.send(200, *bytes, "application/octet-stream");
        else sendJson(404, Json{{"message", "Attachment not found"}});
        return true;
    }
    return false;
}

void SimServer::greet() {
    for (const auto& m : m_modules) {
        if (!m) continue;
        // A module that is down or off the cloud is still announced, as offline, but sends no
        // greeting.
        pushBstat(m, !m->isDown() && m->cloudEnabled());
        if (m->isDown() || !m->cloudEnabled()) continue;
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
    // Refusal is set before the sockets are closed, so a client that reconnects at once is turned
    // away. Any other fault clears it again.
    m_cloud.setRefuseStatus(fault == Fault::rejectToken ? std::optional<int>(401) : std::nullopt);
    if (fault == Fault::rejectToken) m_cloud.closeAll(4401, QStringLiteral("token rejected"));
    // Only none releases the requests held by hang; changing to another fault leaves them waiting.
    // They get 503 and are not handled late.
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
    // The mode's position is added so that each mode has its own revision: with m_policyRevision
    // at 1, none gives 1, banner 2, dialog 3 and required 4.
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
    // Keeping the responder leaves the request open until setFault(none) answers it.
    case Fault::hang: m_held.append(responder); return;
    case Fault::badBodies: responder.send(200, "<html>not what you asked for", "text/html"); return;
    case Fault::rejectToken:
        // Requests without an Authorization header go on to the normal handlers.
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
    if (answerRest(req, responder)) return;
    m_backend.handle(req, responder);
}

}  // namespace halvo::test
