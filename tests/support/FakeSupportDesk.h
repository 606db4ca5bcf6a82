/*
 * Stands in for the support desk and the share service with in-memory answers. The coroutine
 * methods of the desk all pass through enter(), which records the call, waits at the gate if the
 * method is held, and throws if it is marked as failing; only then is the scripted reply read.
 * Thus a test can hold a call, look at the screen while it waits, change the reply or the failure,
 * and emit opened() to let it finish. buildReport is synchronous and goes its own way.
 */
#pragma once
// The support desk of UI tests: canned answers, recorded calls, chosen failures, and a
// gate that holds calls of one method until the test lets them through.
#include "app/support/SupportDesk.h"
#include "core/util/AppError.h"
#include "platform/ShareService.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <qcoro/qcorosignal.h>

namespace halvo::test {

class SupportGate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Carries no method name, so one emission resumes all calls waiting at that moment, whatever
    // their method.
    void opened();
};

struct FakeSupportDesk final : SupportDesk {
    struct Call {
        QString method;
        QStringList args;
    };
    // In order of arrival, including calls that are still held or that failed.
    QList<Call> calls;
    // Methods that fail with "Exception: boom"-style errors (AppError "boom").
    QSet<QString> failing;
    // Methods whose calls wait until gate.opened() is emitted.
    QSet<QString> held;
    SupportGate gate;

    SupportConfiguration configurationReply;
    SupportTicketList ticketsReply;
    // By default it echoes the requested id, so a detail can be asked for without any scripting.
    std::function<SupportTicketDetail(const QString&)> detailReply = [](const QString& id) {
        SupportTicketDetail d;
        d.ticket.id = id;
        return d;
    };
    SupportDiagnosticReceipt receipt = [] {
        SupportDiagnosticReceipt r;
        r.ticketId = QStringLiteral("t-new");
        return r;
    }();
    // Keyed by attachment id; an id without an entry makes the download fail.
    QHash<int64_t, QByteArray> files;
    QList<SupportDeviceOption> options;
    QList<SupportReportRequest> reports;
    QList<Json> payloads;  // what diagnosticCreate and diagnosticAppend were given

    QStringList methods() const {
        QStringList out;
        for (const Call& c : calls) out << c.method;
        return out;
    }
    QList<Call> callsOf(const QString& method) const {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.method == method) out << c;
        return out;
    }

    // The parameters are taken by value because the coroutine may outlive the caller's arguments
    // while it is held.
    QCoro::Task<> enter(QString method, QStringList args) {
        calls << Call{method, args};
        // The set is checked once, on entry. Taking a method out of it later does not release a
        // call already waiting; only the signal does.
        if (held.contains(method)) co_await qCoro(&gate, &SupportGate::opened);
        // Looked up after the wait, so a test may decide on failure while the call is held.
        if (failing.contains(method)) throw AppError(QStringLiteral("boom"));
    }

    QCoro::Task<SupportConfiguration> configuration() override {
        // A QCoro task starts running when it is created, so the call is already recorded here,
        // before the co_await.
        QCoro::Task<> entered = enter(QStringLiteral("configuration"), {});
        co_await std::move(entered);
        const SupportConfiguration out = configurationReply;  // co_return of a member moves it out
        co_return out;
    }
    QCoro::Task<SupportTicketList> ticketsList() override {
        QCoro::Task<> entered = enter(QStringLiteral("ticketsList"), {});
        co_await std::move(entered);
        // Read after the gate, so a list replaced while the call was held is the one returned.
        const SupportTicketList out = ticketsReply;  // co_return of a member moves it out
        co_return out;
    }
    QCoro::Task<SupportTicketDetail> ticketGet(QString ticketId) override {
        QCoro::Task<> entered = enter(QStringLiteral("ticketGet"), {ticketId});
        co_await std::move(entered);
        co_return detailReply(ticketId);
    }
    QCoro::Task<> ticketRead(QString ticketId, int64_t sequence, QString key) override {
        // Numbers are recorded as decimal text: ticket "t1", sequence 5 and key "k" give the
        // arguments "t1", "5", "k".
        QCoro::Task<> entered = enter(QStringLiteral("ticketRead"), {ticketId, QString::number(sequence), key});
        co_await std::move(entered);
    }
    QCoro::Task<> ticketReply(QString ticketId, QString body, int64_t revision, QString key) override {
        QCoro::Task<> entered = enter(QStringLiteral("ticketReply"), {ticketId, body, QString::number(revision), key});
        co_await std::move(entered);
    }
    QCoro::Task<> ticketStatus(QString ticketId, QString action, int64_t revision, QString key) override {
        QCoro::Task<> entered = enter(QStringLiteral("ticketStatus"), {ticketId, action, QString::number(revision), key});
        co_await std::move(entered);
    }
    QCoro::Task<> messageWithdraw(QString ticketId, int64_t messageId, int64_t revision, QString key) override {
        QCoro::Task<> entered = enter(QStringLiteral("messageWithdraw"), {ticketId, QString::number(messageId), QString::number(revision), key});
        co_await std::move(entered);
    }
    QCoro::Task<SupportDiagnosticReceipt> diagnosticCreate(Json payload) override {
        // Kept before enter(), so the payload can be inspected even when the call is held or
        // fails.
        payloads << payload;
        // A payload object without the key is recorded with an empty argument.
        QCoro::Task<> entered = enter(QStringLiteral("diagnosticCreate"), {toQ(payload.value("idempotencyKey", std::string()))});
        co_await std::move(entered);
        const SupportDiagnosticReceipt out = receipt;  // co_return of a member moves it out
        co_return out;
    }
    QCoro::Task<> diagnosticAppend(QString ticketId, QString requestId, QString key, Json payload) override {
        payloads << payload;
        // The arguments hold only the identifiers; the payload itself is found in payloads.
        QCoro::Task<> entered = enter(QStringLiteral("diagnosticAppend"), {ticketId, requestId, key});
        co_await std::move(entered);
    }
    QCoro::Task<QByteArray> attachmentDownload(int64_t attachmentId) override {
        QCoro::Task<> entered = enter(QStringLiteral("attachmentDownload"), {QString::number(attachmentId)});
        co_await std::move(entered);
        // Comes after enter(), so a method marked as failing reports "boom" even when the file is
        // absent too.
        if (!files.contains(attachmentId)) throw AppError(QStringLiteral("not found"));
        co_return files.value(attachmentId);
    }
    QCoro::Task<QList<SupportDeviceOption>> deviceOptions() override {
        QCoro::Task<> entered = enter(QStringLiteral("deviceOptions"), {});
        co_await std::move(entered);
        const QList<SupportDeviceOption> out = options;  // co_return of a member moves it out
        co_return out;
    }
    // Does not use enter(): it adds nothing to calls and cannot be held. The request lands in
    // reports even when the build then fails.
    Json buildReport(const SupportReportRequest& r) override {
        reports << r;
        if (failing.contains(QStringLiteral("buildReport"))) throw AppError(QStringLiteral("store unreadable"));
        Json p = Json::object();
        p["description"] = r.description.trimmed().toStdString();
        // A blank subject leaves the key out, while an unset category, priority or module is
        // written as null. A subject of two spaces therefore gives no "subject" at all, and " Door
        // " gives "Door".
        if (r.subject && !r.subject->trimmed().isEmpty()) p["subject"] = r.subject->trimmed().toStdString();
        p["categoryKey"] = r.categoryKey ? Json(r.categoryKey->toStdString()) : Json(nullptr);
        p["priority"] = r.priority ? Json(r.priority->toStdString()) : Json(nullptr);
        p["moduleId"] = r.moduleId ? Json(r.moduleId->toStdString()) : Json(nullptr);
        p["idempotencyKey"] = r.idempotencyKey.toStdString();
        return p;
    }
};

// Keeps what was shared instead of passing it on. A failing call throws before recording, so
// shared lists successful calls only.
struct FakeShareService final : ShareService {
    struct Shared {
        QByteArray bytes;
        QString mimeType;
        QString title;
    };
    QList<Shared> shared;
    bool fail = false;
    QCoro::Task<> shareFile(QByteArray bytes, QString mimeType, QString title) override {
        if (fail) throw AppError(QStringLiteral("Could not open the file"));
        shared << Shared{bytes, mimeType, title};
        co_return;
    }
};

}  // namespace halvo::test
