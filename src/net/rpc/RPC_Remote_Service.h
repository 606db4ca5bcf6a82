#pragma once
// The backend's account-level JSON-RPC over HTTP ("/api/v1/rpc") and the three support
// REST calls. Stateless: each call is one request through the shared HTTP client, whose
// interceptor adds the user's bearer token and logs the request.
#include "core/json/Json.h"
#include "core/support/SupportDeviceOption.h"
#include "net/http/HttpClientSource.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

enum class ModuleEnrollmentState { ownedByYou, sharedWithYou, unclaimed, ownedByAnother, notRegistered };
QString toString(ModuleEnrollmentState state);  // "ModuleEnrollmentState.ownedByYou"
std::optional<ModuleEnrollmentState> moduleEnrollmentStateFromWire(const QString& wire);

struct ModuleEnrollmentStatus {
    ModuleEnrollmentState status = ModuleEnrollmentState::notRegistered;
    std::optional<QString> ownerPhoneLast4;
    bool operator==(const ModuleEnrollmentStatus&) const = default;
};

class RPC_Remote_Service {
public:
    // serverUrl gives the backend base URL at the moment of each call, so a changed
    // setting applies to the next request.
    RPC_Remote_Service(HttpClient& http, std::function<QString()> serverUrl);
    RPC_Remote_Service(HttpClientSource http, std::function<QString()> serverUrl);

    // The registered instance, or nullptr before start-up registered one.
    static RPC_Remote_Service* I();

    // Posts {"method", "params"}; returns the reply map. Fails with the backend's message
    // when the reply reports an error, with the HTTP client's error on transport failure.
    QCoro::Task<Json> post_raw_v1(Json request, bool redactBody = false);

    QCoro::Task<QList<SupportDeviceOption>> v1_module_list_for_user();
    QCoro::Task<Json> v1_module_get(QString mid);  // the reply's "params"
    QCoro::Task<Json> v1_module_get_events(QString mid);
    QCoro::Task<Json> v1_module_get_users(QString mid);
    QCoro::Task<Json> v1_module_transfer_ownership(QString mid, QString phone);
    QCoro::Task<Json> v1_module_share_with_user(QString mid, QString phone);
    QCoro::Task<Json> v1_module_remove_user(QString mid, QString phone);
    QCoro::Task<Json> v1_module_delete(QString mid);
    QCoro::Task<> v1_module_claim(QString mid, QString claimCode);
    QCoro::Task<ModuleEnrollmentStatus> v1_module_enrollment_status(QString mid, QString claimCode);
    QCoro::Task<QString> v1_module_get_token_for_mqtt(QString mid);
    QCoro::Task<QString> v1_module_get_new_token(QString mid);
    QCoro::Task<Json> v1_module_notif_user_set(QString mid, Json values);
    QCoro::Task<Json> v1_notif_set(QString mid, QString type, QString method, bool value);
    QCoro::Task<Json> v1_notif_getall(QString mid);
    // The "credit" value; nullopt when the reply has no "params".
    QCoro::Task<std::optional<Json>> credit_get(QString mid);
    QCoro::Task<bool> v1_user_delete_account();

    // Support calls answer the reply's "params" map, read by the support records.
    QCoro::Task<Json> v1_support_configuration();
    QCoro::Task<Json> v1_support_tickets_list();
    QCoro::Task<Json> v1_support_ticket_get(QString ticketId);
    QCoro::Task<> v1_support_ticket_read(QString ticketId, QString idempotencyKey, int64_t messageSequence);
    QCoro::Task<Json> v1_support_ticket_reply(QString ticketId, QString body, int64_t expectedRevision,
                                              QString idempotencyKey);
    QCoro::Task<Json> v1_support_ticket_status(QString ticketId, QString action, int64_t expectedRevision,
                                               QString idempotencyKey);
    QCoro::Task<Json> v1_support_ticket_message_withdraw(QString ticketId, int64_t messageId, int64_t expectedRevision,
                                                         QString idempotencyKey);
    QCoro::Task<Json> v1_support_diagnostic_create(Json payload);
    QCoro::Task<Json> v1_support_diagnostic_append(QString ticketId, QString requestId, QString idempotencyKey,
                                                   Json payload);
    QCoro::Task<QByteArray> v1_support_attachment_download(int64_t attachmentId);

private:
    QCoro::Task<Json> _supportCall(QString method, Json params = Json::object());
    QCoro::Task<Json> postUpload(QString path, Json body, QString invalidMessage);
    QCoro::Task<QString> moduleToken(const char* method, QString mid);

    HttpClient& http() const;

    HttpClientSource m_http;
    std::function<QString()> m_serverUrl;
};

}  // namespace halvo
