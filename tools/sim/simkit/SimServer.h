#pragma once
// The backend of the simulator on one loopback port, as the app reaches it through one base
// URL: the account's REST calls, "/app-updates/check", the cloud JSON-RPC on "/api/v1/rpc"
// and the cloud socket on "/api/v1", which relays enveloped requests to the simulated
// modules and pushes their state, backend status (bstat), NotifyDatas and
// DeviceListChanged.
#include "core/json/Json.h"
#include "simkit/FakeBackend.h"
#include "simkit/FakeCloud.h"
#include "simkit/SimAccount.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace halvo::test {

class SimModule;

class SimServer : public QObject {
    Q_OBJECT
public:
    enum class UpdateMode { none, banner, dialog, required };
    enum class Fault {
        none,
        hang,         // every REST call stays unanswered
        badBodies,    // every REST call answers 200 with a body that is no JSON
        rejectToken,  // the signed-in token is refused (401) where a token is needed
    };

    explicit SimServer(QObject* parent = nullptr);
    ~SimServer() override;

    bool start(quint16 port = 0);  // 127.0.0.1
    void stop();                   // the backend goes away: listening and sockets end
    bool comeBack();               // listens again on the same port
    bool isUp() const { return m_up; }
    quint16 port() const { return m_cloud.port(); }
    QString baseUrl() const { return m_cloud.baseUrl(); }

    FakeCloud& cloud() { return m_cloud; }
    FakeBackend& backend() { return m_backend; }
    FakeBackend::Account& account() { return m_backend.account(); }
    // What the backend keeps of the account beside the modules (users, alerts, events, support).
    SimAccount& records() { return m_records; }
    // The latest firmware "/firmware/update" offers (HEAD: its version; GET: an image);
    // none: it answers 404, no newer firmware.
    void setFirmware(std::optional<QString> version) { m_firmware = std::move(version); }
    static QByteArray firmwareImage(const QString& version);
    // The account is deleted: its name and second password are forgotten and its token no
    // longer works; the modules stay for the next sign-in.
    void deleteAccount();

    // The account's modules: listed by "module.list_for_user", reachable through the cloud
    // socket, their state relayed as it changes.
    void addModule(SimModule* module);
    void removeModule(SimModule* module);
    const QList<QPointer<SimModule>>& modules() const { return m_modules; }
    // Tells connected apps about the account's modules (state, bstat) as a new socket hears.
    void greet();
    void pushBstat(SimModule* module, bool online);

    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    UpdateMode updateMode() const { return m_updateMode; }
    void setFault(Fault fault);
    Fault fault() const { return m_fault; }

Q_SIGNALS:
    void socketOpened();

private:
    void onRequest(const LoopbackRequest& req, LoopbackResponder responder);
    FakeBackend::Reply updateCheck() const;
    bool answerRest(const LoopbackRequest& req, LoopbackResponder& responder);
    void relayToModule(const QString& mid, const Json& payload, FakeCloud::Answer answer);
    std::optional<Json> cloudRpc(const QString& method, const Json& params);

    FakeCloud m_cloud;
    FakeBackend m_backend;
    SimAccount m_records{[this] { return m_backend.account().user; }};
    QList<QPointer<SimModule>> m_known;  // every module ever on the account (a claim brings one back)
    std::optional<QString> m_firmware = QStringLiteral("4.80+170");
    int m_tokens = 100;
    QList<QPointer<SimModule>> m_modules;
    QList<LoopbackResponder> m_held;
    UpdateMode m_updateMode = UpdateMode::none;
    Fault m_fault = Fault::none;
    quint16 m_port = 0;
    bool m_up = false;
    int m_policyRevision = 1;
};

}  // namespace halvo::test
