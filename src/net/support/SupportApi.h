#pragma once
// The support calls of the backend client, answered as support records.
#include "core/support/SupportRecords.h"
#include "net/rpc/RPC_Remote_Service.h"

#include <qcoro/qcorotask.h>

namespace halvo {

class SupportApi {
public:
    // The backend client must outlive every call (it is registered for the process).
    explicit SupportApi(RPC_Remote_Service& rpc) : m_rpc(rpc) {}

    QCoro::Task<SupportConfiguration> configuration();
    QCoro::Task<SupportTicketList> ticketsList();
    QCoro::Task<SupportTicketDetail> ticketGet(QString ticketId);
    QCoro::Task<> ticketRead(QString ticketId, int64_t messageSequence, QString idempotencyKey);
    // The command replies carry nothing the client keeps; the ticket is read again after.
    QCoro::Task<> ticketReply(QString ticketId, QString body, int64_t expectedRevision, QString idempotencyKey);
    QCoro::Task<> ticketStatus(QString ticketId, QString action, int64_t expectedRevision, QString idempotencyKey);
    QCoro::Task<> messageWithdraw(QString ticketId, int64_t messageId, int64_t expectedRevision,
                                  QString idempotencyKey);
    QCoro::Task<SupportDiagnosticReceipt> diagnosticCreate(Json payload);
    // Sends only the five diagnostic keys of the payload besides the three given.
    QCoro::Task<> diagnosticAppend(QString ticketId, QString requestId, QString idempotencyKey, Json payload);
    QCoro::Task<QByteArray> attachmentDownload(int64_t attachmentId);

private:
    RPC_Remote_Service& m_rpc;
};

}  // namespace halvo
