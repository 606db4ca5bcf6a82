#pragma once
// What the support pages ask of the backend and of this client: the support calls, the
// modules a request can name, and the diagnostic report built from this client's state.
// Pages hold it through the screen context; tests give them a fake.
#include "core/json/Json.h"
#include "core/support/SupportDeviceOption.h"
#include "core/support/SupportRecords.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class SupportApi;
class SupportDeviceService;
class IDb;
class Clock;

// What a page knows when it asks for a report; the desk adds the application, the logs
// and the client snapshot.
struct SupportReportRequest : SupportTicketFields {
    QList<SupportDeviceOption> options;  // the modules the snapshot covers first
};

class SupportDesk {
public:
    virtual ~SupportDesk() = default;

    virtual QCoro::Task<SupportConfiguration> configuration() = 0;
    virtual QCoro::Task<SupportTicketList> ticketsList() = 0;
    virtual QCoro::Task<SupportTicketDetail> ticketGet(QString ticketId) = 0;
    virtual QCoro::Task<> ticketRead(QString ticketId, int64_t messageSequence, QString key) = 0;
    virtual QCoro::Task<> ticketReply(QString ticketId, QString body, int64_t revision, QString key) = 0;
    virtual QCoro::Task<> ticketStatus(QString ticketId, QString action, int64_t revision, QString key) = 0;
    virtual QCoro::Task<> messageWithdraw(QString ticketId, int64_t messageId, int64_t revision, QString key) = 0;
    virtual QCoro::Task<SupportDiagnosticReceipt> diagnosticCreate(Json payload) = 0;
    virtual QCoro::Task<> diagnosticAppend(QString ticketId, QString requestId, QString key, Json payload) = 0;
    virtual QCoro::Task<QByteArray> attachmentDownload(int64_t attachmentId) = 0;

    // The modules a request can name; fails only when the stored ones cannot be read.
    virtual QCoro::Task<QList<SupportDeviceOption>> deviceOptions() = 0;
    // The sanitised report with its client snapshot. Synchronous; throws when the store
    // cannot be read.
    virtual Json buildReport(const SupportReportRequest& request) = 0;
};

// The desk of the running application.
struct SupportDeskParts {
    std::shared_ptr<SupportApi> api;
    std::shared_ptr<SupportDeviceService> devices;  // none: only "No device selected"
    const IDb* db = nullptr;
    const Clock* clock = nullptr;
    QString version;
    QString build;
    // The signed-in user holds a valid session.
    std::function<bool()> signedIn;
};
std::shared_ptr<SupportDesk> makeSupportDesk(SupportDeskParts parts);

}  // namespace halvo
