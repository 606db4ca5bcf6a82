#pragma once
// The one HTTP client of the application: JSON requests to the backend and to modules.
//
// QNetworkAccessManager only knows an inactivity time-out and follows redirects by
// itself; this wrapper adds a connect, a receive and a total time-out on the injectable
// Clock, refuses redirects (a token must never follow one) and turns every status outside
// 200..299 into an HttpError that keeps the status code and the body, so callers can
// build the user's message from the backend's answer.
//
// A peer is never trusted with our memory or our time: every reply body has a cap (a
// reply announcing or sending more fails at once), a reply that trickles ends at the
// total deadline, and a reply whose transfer broke (cut short, reset) is a failure even
// when its status said 200.
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "net/http/PeerLimits.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class QNetworkAccessManager;

namespace halvo {

using HttpHeader = std::pair<QByteArray, QByteArray>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<HttpHeader> headers;
    std::optional<Json> body;  // sent as JSON text
    // Bytes sent as they are (a file upload; the caller names their content type in the
    // headers); ignored when a JSON body is set. While they go out, every chunk the peer
    // takes counts as activity, so the receive limit becomes the longest stall.
    std::optional<QByteArray> rawBody;
    // Keeps the body out of the log (passwords, tokens, phone numbers, assertions).
    bool redactBody = false;
    // Overrides of the client's defaults for this request only. The receive limit is the
    // longest silence allowed; the total limit bounds the whole request, however steadily
    // the reply trickles in. Without one, the total is the connect plus the receive limit.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> totalTimeout;

    // The largest reply body accepted (see PeerLimits.h); a reply that announces or sends
    // more fails with an HttpError and the transfer is aborted.
    qint64 maxBodyBytes = limits::kBackendJsonReplyBytes;
    // When set, the body is written here as it arrives instead of being kept in the
    // response (file downloads). The device must stay open until the request ends.
    QPointer<QIODevice> bodySink;
    // Progress of the raw body going out and of the reply's body coming in: (bytes so far,
    // total, -1 when the peer announced none).
    std::function<void(qint64 done, qint64 total)> onUploadProgress;
    std::function<void(qint64 done, qint64 total)> onDownloadProgress;

    // Set by the interceptor before sending.
    int64_t reqId = 0;
    int64_t startMs = 0;

    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    std::optional<QByteArray> header(const QByteArray& name) const;  // any letter case

    static HttpRequest postJson(QUrl url, Json body);
    static HttpRequest get(QUrl url);
    // A GET whose body is streamed to the sink, with the file download cap.
    static HttpRequest download(QUrl url, QIODevice* sink);
};

struct HttpResponse {
    int status = 0;
    QByteArray body;       // empty when the request streamed it to a sink
    qint64 bodyBytes = 0;  // bytes received, kept or streamed
    QList<HttpHeader> headers;

    std::optional<QByteArray> header(const QByteArray& name) const;  // any letter case
    // The body decoded as JSON; nullopt when it is empty or not JSON.
    std::optional<Json> json() const;
};

// A failed request: no response (statusCode 0, kind Network or Timeout) or a response
// outside 200..299 (the status, its reason phrase and the body are kept).
class HttpError : public AppError {
public:
    HttpError(const QString& message, Kind kind, int statusCode = 0, QByteArray body = {}, QString statusText = {})
        : AppError(message, kind), m_status(statusCode), m_body(std::move(body)), m_statusText(std::move(statusText)) {}

    int statusCode() const noexcept { return m_status; }
    bool hasResponse() const noexcept { return m_status != 0; }
    const QByteArray& body() const noexcept { return m_body; }
    const QString& statusText() const noexcept { return m_statusText; }
    std::optional<Json> bodyJson() const;

private:
    int m_status;
    QByteArray m_body;
    QString m_statusText;
};

// Hooks around every request: numbering and logging here; a subclass may add headers
// (the backend's bearer token) before sending and read headers of responses.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual void onRequest(HttpRequest& request);
    virtual void onResponse(const HttpRequest& request, const HttpResponse& response);
    virtual void onError(const HttpRequest& request, const HttpError& error);

    // Requests numbered so far in this process (the first request is number 1).
    static int64_t requestCount();
    // The log line's text of a request body ("<redacted support payload>" when marked).
    static QString bodyLogText(const HttpRequest& request);

protected:
    int64_t elapsedMs(const HttpRequest& request) const;
};

class HttpClient : public QObject {
    Q_OBJECT
public:
    struct Timeouts {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds receive{15000};
    };

    explicit HttpClient(QObject* parent = nullptr, Clock& clock = Clock::defaultClock());
    ~HttpClient() override;

    void setTimeouts(Timeouts t) { m_timeouts = t; }
    Timeouts timeouts() const { return m_timeouts; }
    void setInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    HttpInterceptor& interceptor() const { return *m_interceptor; }
    // Tests pin NoProxy so loopback peers are reached directly.
    void setProxy(const QNetworkProxy& proxy);
    Clock& clock() const { return m_clock; }

    // Sends one request. Fails with HttpError on no response, a time-out, a status outside
    // 200..299 (redirects included), a body over the request's cap, or a transfer that
    // broke off (fewer bytes than announced, a reset).
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    Clock& m_clock;
    QNetworkAccessManager* m_nam;
    Timeouts m_timeouts;
    std::shared_ptr<HttpInterceptor> m_interceptor;
};

}  // namespace halvo
