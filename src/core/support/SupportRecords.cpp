/*
 * Converts backend answers about support into plain records. The supportread helpers absorb
 * missing fields and wrong types by returning a fallback, and the fromJson methods build on them,
 * the larger records calling those of their parts. Incomplete fields therefore do not reject a
 * record by themselves, but categories without a key and tickets without an id are dropped from
 * their lists.
 */
#include "core/support/SupportRecords.h"

#include <cmath>

namespace halvo {

namespace supportread {

QString text(const Json& map, std::string_view key, const QString& fallback) {
    return optText(map, key).value_or(fallback);
}

std::optional<QString> optText(const Json& map, std::string_view key) {
    if (!map.is_object()) return std::nullopt;
    const Json* v = json::find(map, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return toQ(v->get<std::string>());
    // Nested values are kept as their JSON text, so an object sent where text was expected is
    // shown rather than replaced by the fallback.
    if (v->is_object() || v->is_array()) return QString::fromStdString(dumpJson(*v));
    return json::scalarText(v);
}

int64_t integer(const Json* v) {
    if (!v || v->is_null() || v->is_boolean()) return 0;
    // Unsigned values are checked first because is_number_integer() is also true for them, and a
    // value above the int64 maximum would then come out negative. Such values give 0.
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? 0 : int64_t(u);
    }
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number()) return json::truncToInt(v->get<double>()).value_or(0);
    if (v->is_string()) return json::parseIntText(toQ(v->get<std::string>()).trimmed()).value_or(0);
    return 0;
}

Micros date(const Json& map, std::string_view key) {
    const std::optional<QString> t = optText(map, key);
    // A missing or unreadable date becomes the start of 1970 instead of an error, so sorting by
    // time treats it as very old.
    if (!t) return ts::fromEpochMicros(0);
    return ts::parseIso8601(t->trimmed()).value_or(ts::fromEpochMicros(0));
}

const Json& map(const Json& parent, std::string_view key) {
    static const Json kEmpty = Json::object();
    const Json* v = parent.is_object() ? json::find(parent, key) : nullptr;
    // The result refers into parent or to the shared empty object, so parent must outlive it.
    // Callers cannot tell a missing or non-object value from an empty map.
    return v && v->is_object() ? *v : kEmpty;
}

}  // namespace supportread

SupportCategory SupportCategory::fromJson(const Json& m) {
    SupportCategory c;
    c.key = supportread::text(m, "key", {});
    c.name = supportread::text(m, "name", {});
    c.defaultPriority = supportread::text(m, "defaultPriority", QStringLiteral("normal"));
    return c;
}

SupportConfiguration SupportConfiguration::fromJson(const Json& m) {
    SupportConfiguration c;
    // The key is what localizedSupportCategoryName matches, so a category without one is left out.
    for (SupportCategory& cat : supportread::list<SupportCategory>(m, "categories"))
        if (!cat.key.isEmpty()) c.categories << std::move(cat);
    return c;
}

bool SupportTicket::isActive() const {
    // A status unknown to this client counts as active.
    return status != QLatin1String("resolved") && status != QLatin1String("closed");
}

SupportTicket SupportTicket::fromJson(const Json& m) {
    SupportTicket t;
    t.id = supportread::text(m, "id", {});
    t.ticketNumber = supportread::text(m, "ticketNumber", {});
    t.subject = supportread::text(m, "subject", {});
    t.status = supportread::text(m, "status", QStringLiteral("new"));
    t.responseState = supportread::text(m, "responseState", QStringLiteral("none"));
    t.revision = supportread::integer(m, "revision");
    t.lastActivityAt = supportread::date(m, "lastActivityAt");
    return t;
}

SupportTicketList SupportTicketList::fromJson(const Json& m) {
    SupportTicketList l;
    for (SupportTicket& t : supportread::list<SupportTicket>(m, "data"))
        if (!t.id.isEmpty()) l.tickets << std::move(t);
    // This is the backend's figure, not the length of tickets; the two can differ, for instance
    // when rows without an id were dropped.
    l.total = supportread::integer(m, "total");
    return l;
}

SupportMessage SupportMessage::fromJson(const Json& m) {
    SupportMessage msg;
    msg.id = supportread::integer(m, "id");
    msg.sequence = supportread::integer(m, "sequence");
    msg.authorType = supportread::text(m, "authorType", QStringLiteral("system"));
    msg.body = supportread::text(m, "body", {});
    msg.createdAt = supportread::date(m, "createdAt");
    return msg;
}

SupportAttachment SupportAttachment::fromJson(const Json& m) {
    SupportAttachment a;
    a.id = supportread::integer(m, "id");
    a.filename = supportread::text(m, "filename", QStringLiteral("attachment"));
    a.mimeType = supportread::text(m, "mimeType", QStringLiteral("application/octet-stream"));
    a.byteSize = supportread::integer(m, "byteSize");
    // Looking the key up first keeps an absent messageId unset, where integer() alone would make
    // it 0. A present value that cannot be read still gives 0.
    if (const Json* v = json::find(m, "messageId")) a.messageId = supportread::integer(v);
    return a;
}

SupportSnapshotRequest SupportSnapshotRequest::fromJson(const Json& m) {
    return SupportSnapshotRequest{supportread::text(m, "requestId", {}), supportread::text(m, "instructions", {})};
}

SupportDeviceSnapshotStatus SupportDeviceSnapshotStatus::fromJson(const Json& m) {
    SupportDeviceSnapshotStatus s;
    s.selectedModuleId = supportread::optText(m, "selectedModuleId");
    const Json& pending = supportread::map(m, "pendingRequest");
    // map() returns an empty object when nothing is pending, and building a request from it would
    // give one with two empty texts.
    if (!pending.empty()) s.pendingRequest = SupportSnapshotRequest::fromJson(pending);
    return s;
}

SupportTicketDetail SupportTicketDetail::fromJson(const Json& m) {
    SupportTicketDetail d;
    // Without a "ticket" object this still yields a ticket, with an empty id and the status "new".
    d.ticket = SupportTicket::fromJson(supportread::map(m, "ticket"));
    d.messages = supportread::list<SupportMessage>(m, "messages");
    d.attachments = supportread::list<SupportAttachment>(m, "attachments");
    d.lastReadMessageSequence = supportread::integer(m, "lastReadMessageSequence");
    d.deviceSnapshots = SupportDeviceSnapshotStatus::fromJson(supportread::map(m, "deviceSnapshots"));
    return d;
}

SupportDiagnosticReceipt SupportDiagnosticReceipt::fromJson(const Json& m) {
    SupportDiagnosticReceipt r;
    r.state = supportread::text(m, "state", QStringLiteral("report_created"));
    // Left unset when missing, which keeps a receipt without a ticket distinct from one with an
    // empty id.
    r.ticketId = supportread::optText(m, "ticketId");
    return r;
}

}  // namespace halvo
