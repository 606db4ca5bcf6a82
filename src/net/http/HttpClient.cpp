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

// Watches one reply: the connect deadline runs until the request is on the wire, the
// receive deadline then runs between received chunks. Either one aborts the reply.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    ReplyWatch(QNetworkReply* reply, Clock& clock, std::chrono::milliseconds connectLimit,
               std::chrono::milliseconds receive)
        : m_reply(reply), m_receive(receive) {
        m_connectTimer = clock.createTimer(this);
        m_connectTimer->setSingleShot(true);
        m_receiveTimer = clock.createTimer(this);
        m_receiveTimer->setSingleShot(true);
        connect(m_connectTimer, &Timer::timeout, this, [this, connectLimit] { expire(QStringLiteral("connect"), connectLimit); });
        connect(m_receiveTimer, &Timer::timeout, this, [this] { expire(QStringLiteral("receive"), m_receive); });
        connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::activity);
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::activity);
        connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::activity);
        connect(reply, &QObject::destroyed, this, &ReplyWatch::done);
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_connectTimer->stop();
            m_receiveTimer->stop();
            Q_EMIT done();
        });
        m_connectTimer->start(connectLimit);
    }

    std::optional<QString> timeoutMessage;

Q_SIGNALS:
    void done();

private:
    void activity() {
        m_connectTimer->stop();
        m_receiveTimer->start(m_receive);
    }
    void expire(const QString& phase, std::chrono::milliseconds limit) {
        if (timeoutMessage || !m_reply || m_reply->isFinished()) return;
        timeoutMessage = QStringLiteral("HTTP %1 timed out after %2 ms").arg(phase).arg(limit.count());
        m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_receive;
    Timer* m_connectTimer;
    Timer* m_receiveTimer;
};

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
    if (response.status >= 400)
        LogA::w(line);
    else if (ms >= 500)
        LogA::i(line);
    else
        LogA::d(line);
}

void HttpInterceptor::onError(const HttpRequest& request, const HttpError& error) {
    const QString head = error.hasResponse() ? QString::number(error.statusCode()) : error.message();
    LogA::e(QStringLiteral("[HTTP] ") + head + u' ' + QString::fromLatin1(request.method) + u' ' +
            request.url.toString());
}

// --- client --------------------------------------------------------------------------------

HttpClient::HttpClient(QObject* parent, Clock& clock)
    : QObject(parent), m_clock(clock), m_nam(new QNetworkAccessManager(this)),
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
    }
    for (const auto& [name, value] : request.headers) nr.setRawHeader(name, value);

    // The manager owns its replies; a guarded pointer survives the client going away.
    QPointer<QNetworkReply> reply =
        request.body || request.method != "GET" ? m_nam->sendCustomRequest(nr, request.method, payload)
                                                : m_nam->get(nr);
    const auto release = qScopeGuard([reply] {
        if (reply) reply->deleteLater();
    });
    ReplyWatch watch(reply, m_clock, request.connectTimeout.value_or(m_timeouts.connect),
                     request.receiveTimeout.value_or(m_timeouts.receive));
    if (!reply->isFinished()) co_await qCoro(&watch, &ReplyWatch::done);
    if (!reply) throw HttpError(QStringLiteral("HTTP client closed"), AppError::Kind::Network);

    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen()) response.body = reply->readAll();
    for (const auto& h : reply->rawHeaderPairs()) response.headers.append(h);

    if (watch.timeoutMessage) {
        HttpError err(*watch.timeoutMessage, AppError::Kind::Timeout);
        interceptor->onError(request, err);
        throw err;
    }
    if (response.status == 0) {
        HttpError err(reply->errorString(), AppError::Kind::Network);
        interceptor->onError(request, err);
        throw err;
    }
    if (response.status < 200 || response.status > 299) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        HttpError err(QStringLiteral("HTTP %1%2").arg(response.status).arg(reason.isEmpty() ? QString() : u' ' + reason),
                      AppError::Kind::Network, response.status, response.body, reason);
        interceptor->onError(request, err);
        throw err;
    }
    interceptor->onResponse(request, response);
    co_return response;
}

}  // namespace halvo

#include "HttpClient.moc"
