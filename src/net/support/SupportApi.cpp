/*
 * Forwards each support call to the backend client and turns the replies that matter into support
 * records. Every method follows the same path: start the backend task, hold it in a local, await
 * it, then convert the reply or drop it. A failure of the backend call comes out of the await and
 * so reaches whoever awaits the method here.
 */
#include "net/support/SupportApi.h"

namespace halvo {

// Each call starts the backend request before its first suspension and touches no member
// after it, so a call in flight does not depend on this object.

QCoro::Task<SupportConfiguration> SupportApi::configuration() {
    QCoro::Task<Json> call = m_rpc.v1_support_configuration();
    // The conversion runs inside this coroutine, so an exception thrown by fromJson also arrives
    // through the returned task.
    co_return SupportConfiguration::fromJson(co_await std::move(call));
}

QCoro::Task<SupportTicketList> SupportApi::ticketsList() {
    QCoro::Task<Json> call = m_rpc.v1_support_tickets_list();
    co_return SupportTicketList::fromJson(co_await std::move(call));
}

QCoro::Task<SupportTicketDetail> SupportApi::ticketGet(QString ticketId) {
    // The id is a by-value parameter held in the coroutine frame, so it can be moved on without
    // depending on the caller's string.
    QCoro::Task<Json> call = m_rpc.v1_support_ticket_get(std::move(ticketId));
    co_return SupportTicketDetail::fromJson(co_await std::move(call));
}

QCoro::Task<> SupportApi::ticketRead(QString ticketId, int64_t messageSequence, QString idempotencyKey) {
    // The backend call takes the key before the sequence, the reverse of this method's own order.
    QCoro::Task<> call = m_rpc.v1_support_ticket_read(std::move(ticketId), std::move(idempotencyKey), messageSequence);
    co_await std::move(call);
}

QCoro::Task<> SupportApi::ticketReply(QString ticketId, QString body, int64_t expectedRevision,
                                      QString idempotencyKey) {
    QCoro::Task<Json> call = m_rpc.v1_support_ticket_reply(std::move(ticketId), std::move(body), expectedRevision,
                                                           std::move(idempotencyKey));
    // The reply is dropped, but the await must stay: it is what delivers a refused or failed
    // command to the caller.
    co_await std::move(call);
}

QCoro::Task<> SupportApi::ticketStatus(QString ticketId, QString action, int64_t expectedRevision,
                                       QString idempotencyKey) {
    QCoro::Task<Json> call = m_rpc.v1_support_ticket_status(std::move(ticketId), std::move(action), expectedRevision,
                                                            std::move(idempotencyKey));
    co_await std::move(call);
}

QCoro::Task<> SupportApi::messageWithdraw(QString ticketId, int64_t messageId, int64_t expectedRevision,
                                          QString idempotencyKey) {
    // messageId and expectedRevision have the same type, so the compiler would not notice if they
    // were swapped.
    QCoro::Task<Json> call = m_rpc.v1_support_ticket_message_withdraw(std::move(ticketId), messageId, expectedRevision,
                                                                      std::move(idempotencyKey));
    co_await std::move(call);
}

QCoro::Task<SupportDiagnosticReceipt> SupportApi::diagnosticCreate(Json payload) {
    QCoro::Task<Json> call = m_rpc.v1_support_diagnostic_create(std::move(payload));
    co_return SupportDiagnosticReceipt::fromJson(co_await std::move(call));
}

QCoro::Task<> SupportApi::diagnosticAppend(QString ticketId, QString requestId, QString idempotencyKey, Json payload) {
    // Three strings in a row: keep the order ticket, request, key, since a mix-up would still
    // compile.
    QCoro::Task<Json> call = m_rpc.v1_support_diagnostic_append(std::move(ticketId), std::move(requestId),
                                                                std::move(idempotencyKey), std::move(payload));
    co_await std::move(call);
}

QCoro::Task<QByteArray> SupportApi::attachmentDownload(int64_t attachmentId) {
    QCoro::Task<QByteArray> call = m_rpc.v1_support_attachment_download(attachmentId);
    co_return co_await std::move(call);
}

}  // namespace halvo
