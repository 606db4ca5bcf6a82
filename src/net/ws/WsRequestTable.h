#pragma once
// Requests with replies on one socket object (the cloud envelope): the sequence counter,
// the table of pending requests, their deadlines, the matching of inbound frames to them
// and the command log records. The socket owns one table and fails it as a whole when the
// connection fails, closes or is disposed.
#include "core/json/Json.h"
#include "core/time/Clock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace detail {
class WsPendingRequest;
}

class WsRequestTable : public QObject {
    Q_OBJECT
public:
    explicit WsRequestTable(Clock& clock, QObject* parent = nullptr);
    ~WsRequestTable() override;

    // Wraps the payload in the envelope, writes it through `write` (which throws when the
    // socket is down) and completes with the whole reply frame. Fails with a time-out
    // error after timeoutMs (none below 1 ms), with DeviceReplyError when the reply has an
    // error map, or with the error the table was failed with.
    QCoro::Task<Json> send(Json payload, QString destination, int64_t timeoutMs, QString userId,
                           std::function<void(const QString&)> write, QString logUrl);

    // Offers an inbound JSON frame. Completes the request it answers, if any; true when the
    // frame is consumed (a "REQ", "RESP" or "ACK" frame, whether it matched or not).
    bool offer(const Json& frame);

    // Fails every pending request with this error and empties the table.
    void failAll(std::exception_ptr error);

    int pendingCount() const { return m_pending.size(); }

    // The error map of a reply: its "error" map, else the "error" map of its "payload".
    static std::optional<Json> rpcError(const Json& reply);
    // 12 bytes of a secure random source, URL-safe base64 without padding (16 characters).
    static QString createCommandCorrelationId();

private:
    Clock& m_clock;
    int64_t m_seq = 0;
    QHash<QString, std::shared_ptr<detail::WsPendingRequest>> m_pending;
};

}  // namespace halvo
