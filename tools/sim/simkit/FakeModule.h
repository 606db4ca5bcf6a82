#pragma once
// A module on 127.0.0.1: HTTP JSON-RPC on "/api/rpc" and its live socket on "/ws", with
// local-token checks and modes that misbehave (slow, silent, refusing, no pong).
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "simkit/LoopbackHttpServer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWebSocket>
#include <functional>
#include <map>
#include <optional>

class QWebSocketServer;

namespace halvo::test {

class FakeModule : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        Json body = Json::object();
        int delayMs = 0;      // answered this late (on the module's clock)
        bool silent = false;  // never answered; the connection stays open
    };
    using MethodHandler = std::function<Reply(const Json& request)>;

    struct RpcCall {
        Json body;  // the request as posted (null when it was not JSON)
        QString method;
        LoopbackRequest http;
    };

    // Slow answers after slowDelayMs on the module's clock (real time unless setClock gave
    // another); Refuse answers every request 401.
    enum class HttpMode { Normal, Slow, Silent, Refuse };
    // Refuse answers the upgrade with 503, Unauthorized with 401.
    enum class WsAccept { Accept, Refuse, Hang, Unauthorized };
    enum class PongStyle { Plain, Quoted, Padded, None };

    explicit FakeModule(QObject* parent = nullptr);
    ~FakeModule() override;

    bool start();  // listens on 127.0.0.1, a free port
    void stop();   // stops listening (new connections are refused)

    // Several modules side by side: each has its own port, id and password.
    // "config.get" answers {"params": {"mid": id, "nodeName": name}} unless scripted.
    void setModuleId(const QString& mid, const QString& nodeName = {});
    QString moduleId() const { return m_mid; }
    // Locks the module: every request but "local_auth.login" and the socket need the token
    // that a login with this password issues (a fresh one per login).
    void setPassword(const QString& password);
    int logins() const { return m_logins; }
    // Methods a locked module answers without a token (e.g. the address probe's "config.get").
    void setOpenMethods(QStringList methods) { m_openMethods = std::move(methods); }
    // Goes away: closes every socket (1001) and stops listening.
    void drop();
    // Comes back on the same port after drop(); false when the port was taken meanwhile.
    bool comeBack();
    // Number of requests of one method received so far.
    int callCount(const QString& method) const;
    quint16 port() const { return m_http.port(); }
    QString address() const { return m_http.hostPort(); }  // "127.0.0.1:<port>"

    // When set, "/api/rpc" answers 401 without the header "X-HALVO-Local-Token" of this
    // value, and "/ws" refuses a handshake without it (header or query "lt").
    void setLocalToken(std::optional<QString> token) { m_token = std::move(token); }

    // The clock slow answers wait on; a test gives its fake clock so no test waits for a
    // slow module in real time.
    void setClock(Clock* clock) { m_clock = clock; }
    void setHttpMode(HttpMode mode, int slowDelayMs = 0) {
        m_httpMode = mode;
        m_slowDelayMs = slowDelayMs;
    }
    // Scripted answers per method; methods without one answer {"result": "ok"}.
    void setReply(const QString& method, Json body, int status = 200);
    void setHandler(const QString& method, MethodHandler handler);
    // Answers every method that has no handler of its own (instead of {"result": "ok"}).
    void setDefaultHandler(MethodHandler handler) { m_defaultHandler = std::move(handler); }
    // Answers another path than "/api/rpc" (the token is checked first, as for requests).
    using PathHandler = std::function<void(const LoopbackRequest&, LoopbackResponder)>;
    void setPathHandler(const QString& path, PathHandler handler) { m_paths[path] = std::move(handler); }
    // A new password (none: the module is open again); a token issued before stays valid.
    void changePassword(std::optional<QString> password);
    bool hasPassword() const { return m_password.has_value(); }
    const QList<RpcCall>& calls() const { return m_calls; }

    void setWsAccept(WsAccept mode) { m_wsAccept = mode; }
    void setPongStyle(PongStyle style) { m_pong = style; }
    int wsHandshakes() const { return m_wsHandshakes; }  // accepted ones
    int openSockets() const;
    const QStringList& wsFrames() const { return m_wsFrames; }  // text frames received
    const std::optional<LoopbackRequest>& lastWsHandshake() const { return m_http.lastUpgrade(); }
    void sendToAll(const QString& text);
    void closeAll(int code, const QString& reason = {});
    // Close code and reason of the last socket the client closed (or that ended).
    std::optional<int> lastCloseCode() const { return m_lastCloseCode; }
    QString lastCloseReason() const { return m_lastCloseReason; }

Q_SIGNALS:
    // A socket was accepted (what a module sends first goes here).
    void socketOpened(QWebSocket* socket);
    // A text frame arrived on one of its sockets (pings included).
    void frameReceived(const QString& text);

private:
    void onRpc(const LoopbackRequest& req, LoopbackResponder responder);
    std::optional<int> gateUpgrade(const LoopbackRequest& req);
    void onWsConnection();
    bool tokenOk(const LoopbackRequest& req, bool allowQuery) const;

    LoopbackHttpServer m_http;
    QWebSocketServer* m_ws;
    std::optional<QString> m_token;
    QString m_mid;
    QString m_nodeName;
    std::optional<QString> m_password;
    QStringList m_openMethods;
    int m_logins = 0;
    quint16 m_lastPort = 0;
    HttpMode m_httpMode = HttpMode::Normal;
    int m_slowDelayMs = 0;
    Clock* m_clock = nullptr;
    std::map<QString, MethodHandler> m_handlers;
    MethodHandler m_defaultHandler;
    std::map<QString, PathHandler> m_paths;
    QList<RpcCall> m_calls;
    QList<LoopbackResponder> m_held;  // silent mode keeps the connections open
    WsAccept m_wsAccept = WsAccept::Accept;
    PongStyle m_pong = PongStyle::Plain;
    int m_wsHandshakes = 0;
    QList<QPointer<QWebSocket>> m_sockets;
    QStringList m_wsFrames;
    std::optional<int> m_lastCloseCode;
    QString m_lastCloseReason;
};

}  // namespace halvo::test
