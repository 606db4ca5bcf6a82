#pragma once
// The backend's HTTP side on 127.0.0.1: JSON-RPC on "/api/v1/rpc" with scripted answers per
// method, plus REST routes by method and path. Every request is recorded.
#include "core/json/Json.h"
#include "simkit/LoopbackHttpServer.h"

#include <QList>
#include <QObject>
#include <functional>
#include <map>
#include <optional>

namespace halvo::test {

class FakeBackend : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;  // sent as it is (JSON text, or nothing)
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        static Reply json(const Json& j, int status = 200) { return {status, QByteArray::fromStdString(dumpJson(j))}; }
    };
    using Route = std::function<Reply(const LoopbackRequest&)>;

    struct Call {
        LoopbackRequest http;
        Json body;       // decoded request body, null when not JSON
        QString method;  // JSON-RPC method, empty for REST calls
    };

    explicit FakeBackend(QObject* parent = nullptr);

    bool start();             // 127.0.0.1, a free port
    QString baseUrl() const;  // "http://127.0.0.1:<port>"
    void stop() { m_http.close(); }

    // JSON-RPC answers; a method without one answers {"error": {"message": "Unknown method"}}.
    void setRpcReply(const QString& method, Json reply, int status = 200);
    void setRpcRaw(const QString& method, Reply reply);
    // REST routes, e.g. ("POST", "/support/diagnostics"); unrouted paths answer 404 without body.
    void setRoute(const QByteArray& httpMethod, const QString& path, Route route);
    void setRoute(const QByteArray& httpMethod, const QString& path, Reply reply);

    // The account's REST side: SMS code, sign-in with and without the second password, the
    // profile and the location settings, answering as `account()` says at request time.
    struct Account {
        QString code = QStringLiteral("123456");
        std::optional<QString> password;  // the second password; none: the account has none
        Json user = Json{{"_id", "u-100"}, {"displayName", "Sam"}, {"phone", "+4915112345678"}};
        QString token = QStringLiteral("tok-100");
        QString tempToken = QStringLiteral("temp-100");
        int smsStatus = 200;             // another status fails the SMS code request with it
        int profileStatus = 200;         // another status fails GET /user/me and PATCH /user/profile
        bool requireBearer = true;       // the profile and settings routes refuse a wrong token
        Json settings = Json::object();  // the stored location settings (none yet: {})
        bool adoptTypedPhone = false;    // sign-in makes the typed phone the user's own
    };
    void serveAccount();
    void serveAccount(Account account);
    Account& account() { return m_account; }
    // Calls to one path, in order.
    QList<Call> callsTo(const QString& path) const;

    const QList<Call>& calls() const { return m_calls; }
    const Call& lastCall() const { return m_calls.constLast(); }

    // Answers one request as this backend does; for a server that plays more than one part.
    void handle(const LoopbackRequest& req, LoopbackResponder responder);

private:
    LoopbackHttpServer m_http;
    std::map<QString, Reply> m_rpc;
    std::map<std::pair<QByteArray, QString>, Route> m_routes;
    QList<Call> m_calls;
    Account m_account;
};

}  // namespace halvo::test
