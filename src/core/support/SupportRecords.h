#pragma once
// What the backend says about support: its categories, ticket pages, tickets with their
// messages, attachments and snapshot requests, and the receipts of uploads. Every reader is
// lenient: no missing or ill-typed key fails it; each field falls back to its default.
// Records are read once per reply and never written back or stored.
#include "core/json/Json.h"
#include "core/time/Timestamp.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvo {

// What the user wrote on the request form, and the key that makes a resend safe.
struct SupportTicketFields {
    QString description;
    std::optional<QString> subject;
    std::optional<QString> categoryKey;
    std::optional<QString> priority;
    std::optional<QString> moduleId;
    QString idempotencyKey;
};

// The lenient reading rules shared by every support record.
namespace supportread {
// Text form of a scalar (42 reads "42"); absent, null or a container give the default.
QString text(const Json& map, std::string_view key, const QString& fallback);
std::optional<QString> optText(const Json& map, std::string_view key);
// Integer as is, real truncated, text parsed (decimal or 0x hex, white space ignored);
// anything else 0.
int64_t integer(const Json* v);
inline int64_t integer(const Json& map, std::string_view key) { return integer(json::find(map, key)); }
// ISO-8601 text (no zone: local time); anything else the Unix epoch.
Micros date(const Json& map, std::string_view key);
// A map as is; anything else an empty map.
const Json& map(const Json& parent, std::string_view key);
// The list's items read as maps (a non-map item as an empty map).
template <class T>
QList<T> list(const Json& parent, std::string_view key) {
    QList<T> out;
    const Json* v = json::find(parent, key);
    if (!v || !v->is_array()) return out;
    static const Json kEmpty = Json::object();
    for (const Json& item : *v) out << T::fromJson(item.is_object() ? item : kEmpty);
    return out;
}
}  // namespace supportread

struct SupportCategory {
    QString key;
    QString name;
    QString defaultPriority = QStringLiteral("normal");
    static SupportCategory fromJson(const Json& map);
    bool operator==(const SupportCategory&) const = default;
};

struct SupportConfiguration {
    QList<SupportCategory> categories;  // in the order sent, those without a key dropped
    static SupportConfiguration fromJson(const Json& map);
};

struct SupportTicket {
    QString id;
    QString ticketNumber;
    QString subject;
    QString status = QStringLiteral("new");
    QString responseState = QStringLiteral("none");
    int64_t revision = 0;
    Micros lastActivityAt{};

    bool isActive() const;
    bool needsCustomerReply() const { return responseState == QLatin1String("waiting_for_customer"); }
    static SupportTicket fromJson(const Json& map);
};

struct SupportTicketList {
    QList<SupportTicket> tickets;  // those without an id dropped
    int64_t total = 0;             // as sent, not recounted
    static SupportTicketList fromJson(const Json& map);
};

struct SupportMessage {
    int64_t id = 0;
    int64_t sequence = 0;
    QString authorType = QStringLiteral("system");
    QString body;
    Micros createdAt{};

    bool isCustomer() const { return authorType == QLatin1String("external_customer"); }
    static SupportMessage fromJson(const Json& map);
};

struct SupportAttachment {
    int64_t id = 0;
    QString filename = QStringLiteral("attachment");
    QString mimeType = QStringLiteral("application/octet-stream");
    int64_t byteSize = 0;
    std::optional<int64_t> messageId;
    static SupportAttachment fromJson(const Json& map);
};

struct SupportSnapshotRequest {
    QString requestId;
    QString instructions;
    static SupportSnapshotRequest fromJson(const Json& map);
};

struct SupportDeviceSnapshotStatus {
    std::optional<QString> selectedModuleId;
    std::optional<SupportSnapshotRequest> pendingRequest;  // none for an empty map
    static SupportDeviceSnapshotStatus fromJson(const Json& map);
};

struct SupportTicketDetail {
    SupportTicket ticket;
    QList<SupportMessage> messages;
    QList<SupportAttachment> attachments;
    int64_t lastReadMessageSequence = 0;
    SupportDeviceSnapshotStatus deviceSnapshots;
    static SupportTicketDetail fromJson(const Json& map);
};

struct SupportDiagnosticReceipt {
    QString state = QStringLiteral("report_created");
    std::optional<QString> ticketId;
    static SupportDiagnosticReceipt fromJson(const Json& map);
};

}  // namespace halvo
