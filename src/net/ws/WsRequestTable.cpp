/*
 * Matches replies to requests sent over one socket. send() registers a pending entry under
 * destination and sequence number, writes the envelope and suspends; offer() looks an inbound
 * frame up under its source and sequence number and settles the entry. A timeout, a failed write
 * or failAll() can settle it instead, and whichever comes first decides the result. The coroutine
 * then drops the entry, closes the command log record and returns the frame or throws.
 */
#include "net/ws/WsRequestTable.h"

#include "core/log/LogA.h"
#include "net/log/PacketLogger.h"
#include "net/ws/WsErrors.h"

#include <QPointer>
#include <QRandomGenerator>
#include <qcoro/qcorosignal.h>

namespace halvo {

namespace detail {
// The completion of one request in the envelope.
class WsPendingRequest : public QObject {
    Q_OBJECT
public:
    bool settled = false;
    Json value;
    std::exception_ptr error;
    void complete(Json v) {
        // The first outcome wins: a reply after a timeout, or a timeout after a reply, changes
        // nothing. The result is stored before done() is emitted, because the waiting coroutine
        // reads it once resumed.
        if (settled) return;
        settled = true;
        value = std::move(v);
        Q_EMIT done();
    }
    void fail(std::exception_ptr e) {
        if (settled) return;
        settled = true;
        error = std::move(e);
        Q_EMIT done();
    }
Q_SIGNALS:
    void done();
};
}  // namespace detail

using detail::WsPendingRequest;

namespace {

// "null" for a missing value, the text of a string, the JSON text of anything else.
QString keyPartOf(const Json* v) {
    if (!v || v->is_null()) return QStringLiteral("null");
    if (v->is_string()) return toQ(v->get<std::string>());
    return toQ(dumpJson(*v));
}

// The command log's outcome of a failed request, and the device's error code if any.
std::pair<QString, Json> outcomeOf(std::exception_ptr error) {
    try {
        // DeviceReplyError and WebSocketError derive from AppError, so they have to be caught
        // before it. An AppError of another kind than Timeout leaves the try block and ends as
        // "transport_error".
        std::rethrow_exception(error);
    } catch (const DeviceReplyError& e) {
        Json code;
        if (auto err = WsRequestTable::rpcError(e.frame()))
            if (const Json* c = json::find(*err, "code")) code = *c;
        return {QStringLiteral("device_error"), code};
    } catch (const WebSocketError&) {
        return {QStringLiteral("disconnected"), Json()};
    } catch (const AppError& e) {
        if (e.kind() == AppError::Kind::Timeout) return {QStringLiteral("timeout"), Json()};
    } catch (...) {
    }
    return {QStringLiteral("transport_error"), Json()};
}

}  // namespace

WsRequestTable::WsRequestTable(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

WsRequestTable::~WsRequestTable() {
    failAll(std::make_exception_ptr(WebSocketError(QStringLiteral("WebSocket disposed by client"))));
}

std::optional<Json> WsRequestTable::rpcError(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    if (const Json* e = json::find(reply, "error"); e && e->is_object()) return *e;
    if (const Json* p = json::find(reply, "payload"); p && p->is_object())
        if (const Json* e = json::find(*p, "error"); e && e->is_object()) return *e;
    return std::nullopt;
}

QString WsRequestTable::createCommandCorrelationId() {
    QByteArray bytes(12, Qt::Uninitialized);
    // Three 32-bit words fill exactly the 12 uninitialised bytes; the two counts must change
    // together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 3);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void WsRequestTable::failAll(std::exception_ptr error) {
    if (m_pending.isEmpty()) return;
    // The map is emptied before anyone is told, so a request added in response to a failure goes
    // into the fresh map and neither disturbs this loop nor fails with it.
    const auto all = std::exchange(m_pending, {});
    for (const auto& p : all) p->fail(error);
}

// The result tells whether the frame's type is one of the envelope's, not whether a request
// matched: an unmatched "ACK" gives true, while a matched reply without a type gives false.
bool WsRequestTable::offer(const Json& frame) {
    if (!frame.is_object()) return false;
    const Json* header = json::find(frame, "header");
    if (!header || !header->is_object()) return false;
    // A request to "dev1" with sequence number 7 waits under "dev1-7", and a reply whose src is
    // "dev1" and seq is 7, as number or string, finds it.
    const QString key = keyPartOf(json::find(*header, "src")) + u'-' + keyPartOf(json::find(*header, "seq"));
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        // The copy keeps the request alive after the erase, and a duplicate reply no longer finds
        // an entry.
        auto pending = *it;
        m_pending.erase(it);
        if (auto err = rpcError(frame)) {
            const Json* msg = json::find(*err, "msg");
            pending->fail(std::make_exception_ptr(DeviceReplyError(
                msg && msg->is_string() ? toQ(msg->get<std::string>()) : QStringLiteral("Device error"), frame)));
        } else {
            pending->complete(frame);
        }
    }
    const Json* type = json::find(*header, "type");
    if (!type || !type->is_string()) return false;
    const std::string& t = type->get_ref<const std::string&>();
    return t == "REQ" || t == "RESP" || t == "ACK";
}

QCoro::Task<Json> WsRequestTable::send(Json payload, QString destination, int64_t timeoutMs, QString userId,
                                       std::function<void(const QString&)> write, QString logUrl) {
    const int64_t seq = m_seq++;
    const QString cid = createCommandCorrelationId();
    Json header = Json::object();
    header["type"] = "REQ";
    header["src"] = toStd(userId + QStringLiteral(":phone"));
    header["dst"] = toStd(destination);
    header["seq"] = seq;
    header["cid"] = toStd(cid);
    header["exp"] = m_clock.nowMs() + timeoutMs;
    Json envelope = Json::object();
    envelope["header"] = std::move(header);
    envelope["payload"] = payload;

    const QString key = destination + u'-' + QString::number(seq);
    // Registered before the write, so that a reply arriving during it already finds its entry.
    auto pending = std::make_shared<WsPendingRequest>();
    m_pending.insert(key, pending);
    QPointer<WsRequestTable> self(this);
    // With a timeout below 1 no timer runs, and the request waits until a reply, a failed write or
    // failAll() settles it.
    if (timeoutMs >= 1) {
        Timer* timer = m_clock.createTimer(pending.get());
        timer->setSingleShot(true);
        connect(timer, &Timer::timeout, pending.get(), [self, key, destination, p = pending.get()] {
            p->fail(
                std::make_exception_ptr(AppError(QStringLiteral("WebSocket request to %1 timed out").arg(destination),
                                                 AppError::Kind::Timeout)));
            if (self && self->m_pending.value(key).get() == p) self->m_pending.remove(key);
        });
        timer->start(std::chrono::milliseconds(timeoutMs));
    }

    const Json* method = json::find(payload, "method");
    LogA::d(QStringLiteral("[WS]Sending ") +
            (method && method->is_string() ? toQ(method->get<std::string>()) : QStringLiteral("null")) +
            QStringLiteral(" to ") + logUrl);
    PacketLogger::startCommand(envelope);
    try {
        // A throwing write becomes this request's failure, so it takes the same cleanup and
        // logging path as the others.
        write(dumpJsonQ(envelope));
    } catch (...) {
        pending->fail(std::current_exception());
    }

    // If the request is already settled, done() has been emitted and waiting for it now would
    // never end.
    if (!pending->settled) co_await qCoro(pending.get(), &WsPendingRequest::done);
    // The table may be gone after the wait, so it is reached only through the guarded pointer; the
    // identity check removes nothing but this request's own entry.
    if (self && self->m_pending.value(key) == pending) self->m_pending.remove(key);

    if (!pending->error) {
        PacketLogger::finishCommand(cid, QStringLiteral("ok"));
        co_return pending->value;
    }
    const auto [outcome, code] = outcomeOf(pending->error);
    PacketLogger::finishCommand(cid, outcome, code);
    std::rethrow_exception(pending->error);
}

}  // namespace halvo

#include "WsRequestTable.moc"
