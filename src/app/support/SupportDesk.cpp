/*
 * Forwards the support pages' calls to the support API and assembles the diagnostic report from
 * this client's state. Pages see only the abstract desk that makeSupportDesk returns. The API
 * calls are coroutines that pass arguments and results through unchanged, whereas buildReport runs
 * synchronously, gathers logs, packets and a database snapshot, and returns the report without
 * sending it.
 */
#include "app/support/SupportDesk.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "net/log/PacketLogger.h"
#include "net/support/SupportApi.h"
#include "net/support/SupportDeviceService.h"
#include "net/support/SupportDiagnosticPayloadBuilder.h"
#include "net/support/SupportSnapshotBundle.h"

#include <QLocale>

namespace halvo {

namespace {

// The parts are set once at construction and then only read. The database and the clock in them
// are raw pointers, so their owners must outlive the desk.
class AppSupportDesk final : public SupportDesk {
public:
    explicit AppSupportDesk(SupportDeskParts parts) : m_parts(std::move(parts)) {}

    // Each call starts its request before the first suspension and keeps the API alive
    // through its own reference, so a closed page or a replaced desk cannot cut it short.
    QCoro::Task<SupportConfiguration> configuration() override {
        auto api = m_parts.api;
        co_return co_await api->configuration();
    }
    QCoro::Task<SupportTicketList> ticketsList() override {
        auto api = m_parts.api;
        co_return co_await api->ticketsList();
    }
    QCoro::Task<SupportTicketDetail> ticketGet(QString ticketId) override {
        auto api = m_parts.api;
        co_return co_await api->ticketGet(std::move(ticketId));
    }
    QCoro::Task<> ticketRead(QString ticketId, int64_t sequence, QString key) override {
        auto api = m_parts.api;
        co_await api->ticketRead(std::move(ticketId), sequence, std::move(key));
    }
    QCoro::Task<> ticketReply(QString ticketId, QString body, int64_t revision, QString key) override {
        auto api = m_parts.api;
        // The desk neither creates a key nor retries: revision and key reach the API exactly as
        // the page gave them, here and in the other ticket changes.
        co_await api->ticketReply(std::move(ticketId), std::move(body), revision, std::move(key));
    }
    QCoro::Task<> ticketStatus(QString ticketId, QString action, int64_t revision, QString key) override {
        auto api = m_parts.api;
        co_await api->ticketStatus(std::move(ticketId), std::move(action), revision, std::move(key));
    }
    QCoro::Task<> messageWithdraw(QString ticketId, int64_t messageId, int64_t revision, QString key) override {
        auto api = m_parts.api;
        co_await api->messageWithdraw(std::move(ticketId), messageId, revision, std::move(key));
    }
    QCoro::Task<SupportDiagnosticReceipt> diagnosticCreate(Json payload) override {
        auto api = m_parts.api;
        co_return co_await api->diagnosticCreate(std::move(payload));
    }
    QCoro::Task<> diagnosticAppend(QString ticketId, QString requestId, QString key, Json payload) override {
        auto api = m_parts.api;
        co_await api->diagnosticAppend(std::move(ticketId), std::move(requestId), std::move(key), std::move(payload));
    }
    QCoro::Task<QByteArray> attachmentDownload(int64_t attachmentId) override {
        auto api = m_parts.api;
        co_return co_await api->attachmentDownload(attachmentId);
    }
    QCoro::Task<QList<SupportDeviceOption>> deviceOptions() override {
        auto devices = m_parts.devices;
        // No device service is a normal state, answered with an empty list and not with an error.
        if (!devices) co_return QList<SupportDeviceOption>{};
        co_return co_await devices->loadSupportDeviceOptions();
    }

    Json buildReport(const SupportReportRequest& r) override {
        SupportSnapshotSources sources;
        sources.db = m_parts.db;
        sources.clock = m_parts.clock;
        SupportDiagnosticInputs in;
        // Copies just the ticket fields that both types inherit. The request's device options are
        // not part of that base and go to the snapshot separately below.
        static_cast<SupportTicketFields&>(in) = r;
        in.version = m_parts.version;
        in.build = m_parts.build;
        in.locale = QLocale().bcp47Name();
        // Calling an empty std::function throws, so it is tested first; a desk without this
        // callback reports the user as not signed in.
        in.cloudAuthenticated = m_parts.signedIn && m_parts.signedIn();
        in.logs = LogA::getLogs();
        in.packets = PacketLogger::getLogs();
        // This step reads the database, so an unreadable store ends the whole report with its
        // exception.
        in.clientSnapshot = buildSupportSnapshotBundle(r.options, r.moduleId, sources);
        // The payload builder takes the clock by reference and needs a real one, while the
        // snapshot sources above receive the pointer as it is, null included.
        const Clock& clock = m_parts.clock ? *m_parts.clock : Clock::defaultClock();
        return SupportDiagnosticPayloadBuilder::build(in, clock);
    }

private:
    SupportDeskParts m_parts;
};

}  // namespace

std::shared_ptr<SupportDesk> makeSupportDesk(SupportDeskParts parts) {
    return std::make_shared<AppSupportDesk>(std::move(parts));
}

}  // namespace halvo
