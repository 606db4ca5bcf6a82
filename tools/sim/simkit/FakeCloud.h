#pragma once
// The cloud's socket endpoint on 127.0.0.1 ("/api/v1"): accepts sockets, records every
// frame, and answers enveloped requests at once or when the test says, in any order, or
// sends frames of its own (foreign replies, pushed packets). It can relay requests to a
// fake module's HTTP endpoint (or a scripted module) and carry the answer back, push the
// cloud's own notices, and answer the account's module list on "/api/v1/rpc".
#include "core/json/Json.h"
#include "simkit/LoopbackHttpServer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

class QNetworkAccessManager;
class QWebSocket;
class QWebSocketServer;

namespace halvo::test {

class FakeModule;

class FakeCloud : public QObject {
    Q_OBJECT
public:
    explicit FakeCloud(QObject* parent = nullptr);
    ~FakeCloud() override;

    bool start(quint16 port = 0);  // listens on 127.0.0.1, a free port unless one is named
    void stop();                   // stops listening and drops every socket (1001)
    quint16 port() const { return m_http.port(); }
    // "ws://127.0.0.1:<port>/api/v1" with the query given (already encoded).
    QString socketUrl(const QString& query = {}) const;
    LoopbackHttpServer& http() { return m_http; }

    // When set, handshakes are refused with this HTTP status.
    void setRefuseStatus(std::optional<int> status) { m_refuse = status; }
    // Answer every "REQ" at once with a "RESP" whose payload is {"result": "ok"}.
    void setAutoReply(bool on) { m_autoReply = on; }

    int handshakes() const { return m_handshakes; }
    int openSockets() const;
    const std::optional<LoopbackRequest>& lastHandshake() const { return m_http.lastUpgrade(); }
    const QStringList& frames() const { return m_frames; }  // every text frame received
    QList<Json> requests() const;                           // the decoded "REQ" envelopes

    // A frame answering an envelope: header {type, src: its dst, dst: its src, seq, cid}.
    static Json replyFor(const Json& envelope, const Json& payload, const QString& type = QStringLiteral("RESP"));
    void reply(const Json& envelope, const Json& payload, const QString& type = QStringLiteral("RESP"));
    void sendToAll(const QString& text);
    void sendToAll(const Json& frame);
    void closeAll(int code, const QString& reason = {});
    std::optional<int> lastCloseCode() const { return m_lastCloseCode; }
    QString lastCloseReason() const { return m_lastCloseReason; }

    // --- relay to modules ---
    // A scripted module behind the cloud: answers a request's payload with the payload of
    // the reply, or nullopt to stay silent.
    using ModuleScript = std::function<std::optional<Json>(const Json& payload)>;
    // Requests whose "dst" is mid are posted to the module's "/api/rpc" and its reply body
    // goes back as the payload of a frame of the given type ("RESP" or "ACK").
    void relayTo(const QString& mid, FakeModule* module, const QString& replyType = QStringLiteral("RESP"));
    void scriptModule(const QString& mid, ModuleScript script, const QString& replyType = QStringLiteral("RESP"));
    // The same for a module that answers when it likes: it calls answer once, or never.
    using Answer = std::function<void(const Json& payload)>;
    using AsyncModuleScript = std::function<void(const Json& payload, Answer answer)>;
    void scriptModuleAsync(const QString& mid, AsyncModuleScript script,
                           const QString& replyType = QStringLiteral("RESP"));
    // The "REQ" envelopes addressed to mid.
    QList<Json> requestsTo(const QString& mid) const;

    // --- the cloud's own notices ---
    void pushDeviceListChanged(const QString& action, const QString& mid);
    void pushNotifyDatas(const QString& mid, const QList<Json>& items);
    // A framed backend status report of a module.
    void pushBstat(const QString& mid, bool online);

    // --- the account's JSON-RPC on "/api/v1/rpc" ---
    QString baseUrl() const;  // "http://127.0.0.1:<port>"
    // "module.list_for_user" answers these module ids ({"params": [{"module": {"mid"}}]});
    // unset (the default), it answers an error.
    void setAccountModules(std::optional<QStringList> mids) { m_accountModules = std::move(mids); }
    // Answers for other methods: the reply map for a request, or nullopt for the default
    // error. "module.list_for_user" keeps its own answer.
    using RpcHandler = std::function<std::optional<Json>(const QString& method, const Json& params)>;
    void setRpcHandler(RpcHandler handler) { m_rpcHandler = std::move(handler); }
    // While held, JSON-RPC calls stay unanswered until releaseRpc().
    void holdRpc(bool on) { m_holdRpc = on; }
    void releaseRpc();
    const QStringList& rpcMethods() const { return m_rpcMethods; }  // every call, in order

    // Requests to other paths than "/api/v1/rpc" (the backend's REST side, when one server
    // plays both); unset, they answer 404.
    void setFallback(LoopbackHttpServer::Handler handler) { m_fallback = std::move(handler); }

Q_SIGNALS:
    void socketOpened();

private:
    struct ModuleRoute {
        QPointer<FakeModule> module;
        ModuleScript script;
        QString replyType;
        AsyncModuleScript async = {};
    };
    void onFrame(const QString& text);
    void relay(const Json& envelope, const ModuleRoute& route);
    void onRpc(const LoopbackRequest& req, LoopbackResponder responder);
    void answerRpc(const QString& method, const Json& params, LoopbackResponder responder);

    LoopbackHttpServer m_http;
    QWebSocketServer* m_ws;
    std::optional<int> m_refuse;
    bool m_autoReply = false;
    int m_handshakes = 0;
    QList<QPointer<QWebSocket>> m_sockets;
    QStringList m_frames;
    std::optional<int> m_lastCloseCode;
    QString m_lastCloseReason;
    std::map<QString, ModuleRoute> m_routes;
    QNetworkAccessManager* m_nam = nullptr;
    std::optional<QStringList> m_accountModules;
    bool m_holdRpc = false;
    struct HeldRpc {
        QString method;
        Json params;
        LoopbackResponder responder;
    };
    QList<HeldRpc> m_heldRpc;
    QStringList m_rpcMethods;
    LoopbackHttpServer::Handler m_fallback;
    RpcHandler m_rpcHandler;
};

}  // namespace halvo::test
