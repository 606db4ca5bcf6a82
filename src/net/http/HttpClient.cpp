#include "net/http/HttpClient.h"

#include "core/log/LogA.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <qcoro/qcorosignal.h>

namespace halvo {

namespace {

int64_t g_requestCounter = 0;

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// How much of a reply Qt may hold before we read it: its HTTP thread stops reading the
// socket while this much is unread, so a peer faster than us queues in the kernel, not here.
constexpr qint64 kReadBufferBytes = 256 * 1024;

struct WatchLimits {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds receive;
    std::chrono::milliseconds total;
    qint64 maxBody;
    bool headOnly;  // a HEAD reply announces the length of a body it never sends
    std::function<void(qint64, qint64)> uploaded;
    std::function<void(qint64, qint64)> downloaded;
};

// Watches one reply and reads its body as it arrives. The connect deadline runs until the
// request is on the wire, the receive deadline then runs between received chunks, the
// total deadline from the start to the end. A deadline, a body over the cap or a sink that
// cannot take the data aborts the reply; `failure` then says why.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    ReplyWatch(QNetworkReply* reply, Clock& clock, WatchLimits limits, QIODevice* sink)
        : m_reply(reply), m_limits(limits), m_sink(sink) {
        m_connectTimer = clock.createTimer(this);
        m_connectTimer->setSingleShot(true);
        m_receiveTimer = clock.createTimer(this);
        m_receiveTimer->setSingleShot(true);
        m_totalTimer = clock.createTimer(this);
        m_totalTimer->setSingleShot(true);
        connect(m_connectTimer, &Timer::timeout, this, [this] { expire(QStringLiteral("connect"), m_limits.connect); });
        connect(m_receiveTimer, &Timer::timeout, this, [this] { expire(QStringLiteral("receive"), m_limits.receive); });
        connect(m_totalTimer, &Timer::timeout, this, [this] { expire(QStringLiteral("request"), m_limits.total); });
        connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::activity);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            activity();
            checkAnnouncedLength();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            activity();
            drain();
        });
        if (m_limits.uploaded)
            connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
                if (sent <= 0) return;
                activity();
                m_limits.uploaded(sent, total);
            });
        connect(reply, &QObject::destroyed, this, &ReplyWatch::done);
        connect(reply, &QNetworkReply::finished, this, [this] {
            drain();
            m_connectTimer->stop();
            m_receiveTimer->stop();
            m_totalTimer->stop();
            Q_EMIT done();
        });
        // A request without a body starts inside get(), and its HTTP thread hears the limit
        // at once. One with a body starts in a later turn of the event loop, and a limit set
        // before that never reaches the thread, which then reads whatever the peer sends (an
        // endless body grew the process by hundreds of MiB before the cap's abort): it is set
        // again once that turn has run.
        reply->setReadBufferSize(kReadBufferBytes);
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
        m_connectTimer->start(limits.connect);
        m_totalTimer->start(limits.total);
    }

    struct Failure {
        QString message;
        AppError::Kind kind;
    };
    std::optional<Failure> failure;
    QByteArray body;
    qint64 received = 0;

Q_SIGNALS:
    void done();

private:
    void activity() {
        m_connectTimer->stop();
        m_receiveTimer->start(m_limits.receive);
    }
    void expire(const QString& phase, std::chrono::milliseconds limit) {
        fail(QStringLiteral("HTTP %1 timed out after %2 ms").arg(phase).arg(limit.count()), AppError::Kind::Timeout);
    }
    void fail(const QString& message, AppError::Kind kind) {
        if (failure || !m_reply || m_reply->isFinished()) return;
        failure = Failure{message, kind};
        m_reply->abort();
    }
    void tooLarge() {
        fail(QStringLiteral("HTTP reply body exceeds %1 bytes").arg(m_limits.maxBody), AppError::Kind::Network);
    }
    // A peer that announces more than we accept is refused before it sends it.
    void checkAnnouncedLength() {
        if (!m_reply || m_limits.headOnly) return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBody) tooLarge();
    }

public:
    // Reads what has arrived; also after a reply that finished before it was watched.
    void drain() {
        if (failure || !m_reply || !m_reply->isOpen()) return;
        while (m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(kReadBufferBytes);
            if (chunk.isEmpty()) break;
            received += chunk.size();
            if (received > m_limits.maxBody) {
                tooLarge();
                return;
            }
            if (!m_sink) {
                body += chunk;
            } else if (m_sink->write(chunk) != chunk.size()) {
                fail(QStringLiteral("Could not store the downloaded data"), AppError::Kind::General);
                return;
            }
            if (m_limits.downloaded) {
                const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
                m_limits.downloaded(received, length.isValid() ? length.toLongLong() : -1);
            }
        }
    }

private:
    QPointer<QNetworkReply> m_reply;
    WatchLimits m_limits;
    QPointer<QIODevice> m_sink;
    Timer* m_connectTimer;
    Timer* m_receiveTimer;
    Timer* m_totalTimer;
};

// The transfer of a 2xx reply broke off: the network reported an error, or fewer bytes
// came than the reply announced (a compressed body is measured after decompression, so
// only the network's verdict counts there).
std::optional<QString> brokenTransfer(QNetworkReply* reply, const QByteArray& method, qint64 received) {
    if (reply->error() != QNetworkReply::NoError)
        return QStringLiteral("HTTP reply broke off after %1 bytes (%2)").arg(received).arg(reply->errorString());
    if (method == "HEAD" || reply->hasRawHeader("Content-Encoding")) return std::nullopt;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != received)
        return QStringLiteral("HTTP reply cut short: %1 of %2 bytes").arg(received).arg(length.toLongLong());
    return std::nullopt;
}

}  // namespace

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    removeHeader(name);
    headers.append({name, value});
}

void HttpRequest::removeHeader(const QByteArray& name) {
    headers.removeIf([&](const HttpHeader& h) { return sameName(h.first, name); });
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name)) return h.second;
    return std::nullopt;
}

HttpRequest HttpRequest::postJson(QUrl url, Json body) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

HttpRequest HttpRequest::get(QUrl url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::download(QUrl url, QIODevice* sink) {
    HttpRequest r;
    r.url = std::move(url);
    r.maxBodyBytes = limits::kFileDownloadBytes;
    r.bodySink = sink;
    return r;
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name)) return h.second;
    return std::nullopt;
}

std::optional<Json> HttpResponse::json() const { return parseJson(body); }

std::optional<Json> HttpError::bodyJson() const { return parseJson(m_body); }

// --- interceptor -------------------------------------------------------------------------

int64_t HttpInterceptor::requestCount() { return g_requestCounter; }

QString HttpInterceptor::bodyLogText(const HttpRequest& request) {
    if (request.redactBody) return QStringLiteral("<redacted support payload>");
    return request.body ? dumpJsonQ(*request.body) : QStringLiteral("null");
}

int64_t HttpInterceptor::elapsedMs(const HttpRequest& request) const {
    return Clock::defaultClock().monotonicMs() - request.startMs;
}

void HttpInterceptor::onRequest(HttpRequest& request) {
    request.reqId = ++g_requestCounter;
    request.startMs = Clock::defaultClock().monotonicMs();
    LogA::d(QStringLiteral("[HTTP] %1:%2 %3 %4")
                .arg(request.reqId)
                .arg(QString::fromLatin1(request.method), request.url.toString(), bodyLogText(request)));
}

void HttpInterceptor::onResponse(const HttpRequest& request, const HttpResponse& response) {
    const int64_t ms = elapsedMs(request);
    const QString line = QStringLiteral("[HTTP] %1:[%2] %3 %4 - %5ms")
                             .arg(request.reqId)
                             .arg(response.status)
                             .arg(QString::fromLatin1(request.method), request.url.toString())
                             .arg(ms);
    if (response.status >= 400) LogA::w(line);
    else if (ms >= 500) LogA::i(line);
    else LogA::d(line);
}

void HttpInterceptor::onError(const HttpRequest& request, const HttpError& error) {
    const QString head = error.hasResponse() ? QString::number(error.statusCode()) : error.message();
    LogA::e(QStringLiteral("[HTTP] ") + head + u' ' + QString::fromLatin1(request.method) + u' ' +
            request.url.toString());
}

// --- client --------------------------------------------------------------------------------

HttpClient::HttpClient(QObject* parent, Clock& clock)
    : QObject(parent),
      m_clock(clock),
      m_nam(new QNetworkAccessManager(this)),
      m_interceptor(std::make_shared<HttpInterceptor>()) {
    // Time-outs are ours; Qt's own inactivity limit would race them.
    m_nam->setTransferTimeout(0);
}

HttpClient::~HttpClient() = default;

void HttpClient::setInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    m_interceptor = interceptor ? std::move(interceptor) : std::make_shared<HttpInterceptor>();
}

void HttpClient::setProxy(const QNetworkProxy& proxy) { m_nam->setProxy(proxy); }

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    auto interceptor = m_interceptor;  // kept alive across the await
    interceptor->onRequest(request);

    QNetworkRequest nr(request.url);
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    nr.setTransferTimeout(0);
    QByteArray payload;
    if (request.body) {
        payload = QByteArray::fromStdString(dumpJson(*request.body));
        nr.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    } else if (request.rawBody) {
        payload = *request.rawBody;
    }
    for (const auto& [name, value] : request.headers) nr.setRawHeader(name, value);

    // The manager owns its replies; a guarded pointer survives the client going away.
    // HEAD through its own call: as a custom verb Qt would wait for a body after it.
    QPointer<QNetworkReply> reply = request.method == "HEAD" ? m_nam->head(nr)
                                    : request.body || request.rawBody || request.method != "GET"
                                        ? m_nam->sendCustomRequest(nr, request.method, payload)
                                        : m_nam->get(nr);
    const auto release = qScopeGuard([reply] {
        if (reply) reply->deleteLater();
    });
    // A raw body is watched while it goes out, reported or not.
    std::function<void(qint64, qint64)> uploaded;
    if (request.rawBody) uploaded = request.onUploadProgress ? request.onUploadProgress : [](qint64, qint64) {};
    const auto connectLimit = request.connectTimeout.value_or(m_timeouts.connect);
    const auto receiveLimit = request.receiveTimeout.value_or(m_timeouts.receive);
    ReplyWatch watch(reply, m_clock,
                     {connectLimit, receiveLimit, request.totalTimeout.value_or(connectLimit + receiveLimit),
                      request.maxBodyBytes, request.method == "HEAD",
                      uploaded, request.onDownloadProgress},
                     request.bodySink);
    if (!reply->isFinished()) co_await qCoro(&watch, &ReplyWatch::done);
    if (!reply) throw HttpError(QStringLiteral("HTTP client closed"), AppError::Kind::Network);
    watch.drain();

    auto fail = [&](HttpError err) {
        interceptor->onError(request, err);
        throw err;
    };
    if (watch.failure) fail(HttpError(watch.failure->message, watch.failure->kind));

    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = std::move(watch.body);
    response.bodyBytes = watch.received;
    for (const auto& h : reply->rawHeaderPairs()) response.headers.append(h);

    if (response.status == 0) fail(HttpError(reply->errorString(), AppError::Kind::Network));
    if (response.status < 200 || response.status > 299) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(HttpError(
            QStringLiteral("HTTP %1%2").arg(response.status).arg(reason.isEmpty() ? QString() : u' ' + reason),
            AppError::Kind::Network, response.status, response.body, reason));
    }
    if (auto broken = brokenTransfer(reply, request.method, watch.received))
        fail(HttpError(*broken, AppError::Kind::Network));
    interceptor->onResponse(request, response);
    co_return response;
}

}  // namespace halvo

#include "HttpClient.moc"
