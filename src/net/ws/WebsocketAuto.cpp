/*
 * Keeps one WebSocket link to an address going: it connects, watches the link with pings, reports
 * status and data to the owner, and reconnects after a failure. An attempt runs from startConnect
 * through openAttempt to one outcome of success, error or deadline; a successful client becomes
 * m_socket, and when that is lost the path leads through scheduleReconnect and a timer back to
 * startConnect. Signals carry their client and generation, so late ones from an earlier client are
 * told apart from the current socket's. Owner callbacks may close or delete this object, so the
 * connect and loss handlers set their state first, then check a QPointer and the state again.
 * Incoming text is offered to the request table before the owner sees it.
 */
#include "net/ws/WebsocketAuto.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "net/log/PacketLogger.h"
#include "net/ws/LargeMessageParse.h"
#include "net/ws/WsClient.h"
#include "net/ws/WsErrors.h"
#include "net/ws/WsRequestTable.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebSocketProtocol>
#include <qcoro/qcorosignal.h>

// Status details are written with designated initializers; the fields left out are absent.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace halvo {

using namespace std::chrono_literals;

// One handshake: its counters, its age, its watchdog and the client that runs it.
struct WebsocketAuto::ConnectAttempt {
    // Copied into the client's signal handlers and later into m_socketGeneration, so a signal can
    // be matched to the link it belongs to.
    int64_t generation = 0;
    int64_t attempt = 0;
    int64_t startedMs = 0;
    Timer* watchdog = nullptr;
    QPointer<WsClient> client;

    // The timer is deleted later, not at once, because this can run inside its own timeout, by way
    // of handleConnectTimeout and claimPending. Deleting it also lets go of the share of the
    // attempt that its slot holds.
    void cancelWatchdog() {
        if (!watchdog) return;
        watchdog->stop();
        watchdog->deleteLater();
        watchdog = nullptr;
    }
    // Forced: the handshake is abandoned. Otherwise the client became the socket and is
    // only forgotten here.
    void closeClient(bool force) {
        // The member is cleared and the signals are cut before abort, so whatever abort emits
        // cannot come back into the handlers as a second failure of the same attempt.
        WsClient* ws = client;
        client = nullptr;
        if (!force || !ws) return;
        ws->disconnect();
        ws->abort();
        ws->deleteLater();
    }
};

namespace {

std::optional<std::array<int, 4>> strictIpv4(const QString& host) {
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    std::array<int, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 3) return std::nullopt;
        // Characters are checked one by one because toInt would also accept a sign, as in "+12".
        for (QChar c : p)
            if (c < u'0' || c > u'9') return std::nullopt;
        out[i] = p.toInt();
        if (out[i] > 255) return std::nullopt;
    }
    return out;
}

// The handshake's HTTP status travels with the socket code so that reasonForError can tell a
// refused login from a broken connection.
std::exception_ptr transportError(WsClient* ws, QAbstractSocket::SocketError code) {
    return std::make_exception_ptr(SocketTransportError(ws->errorString(), code, ws->handshakeStatus()));
}

// Close codes with which the socket client drops a peer that broke the size limits or the
// protocol; the peer may also have named them. Either way the exchange is broken.
std::optional<std::pair<ConnectionTransitionReason, QString>> brokenExchange(int closeCode) {
    using R = ConnectionTransitionReason;
    // Other codes, 1000 and 1001 among them, give nothing and are handled as an ordinary end of
    // the stream by handleDisconnected.
    switch (closeCode) {
    case QWebSocketProtocol::CloseCodeTooMuchData:
        return std::pair{R::messageTooLarge, QStringLiteral("WebSocket message too large")};
    case QWebSocketProtocol::CloseCodeProtocolError:
    case QWebSocketProtocol::CloseCodeWrongDatatype:
        return std::pair{R::protocolError, QStringLiteral("WebSocket protocol error")};
    default: return std::nullopt;
    }
}

// A "pong" may come with white space around it. The text is decoded only when it is short
// enough to be one: a large message is not copied to be trimmed.
bool isTextPong(const QByteArray& utf8) {
    // The first trim works on a view and copies nothing. The second, on the decoded text, also
    // removes Unicode spaces, which the byte trim leaves in place. The comparison is
    // case-sensitive, and the quoted form is the same word sent as a JSON string.
    const QByteArrayView core = QByteArrayView(utf8).trimmed();
    if (core.size() > 32) return false;  // room for a few non-ASCII spaces too
    const QString trimmed = QString::fromUtf8(core).trimmed();
    return trimmed == QLatin1String("pong") || trimmed == QLatin1String("\"pong\"");
}

}  // namespace

// --- options -------------------------------------------------------------------------------

WebsocketAutoOptions WebsocketAutoOptions::cloud(QString url) {
    WebsocketAutoOptions o;
    o.url = std::move(url);
    o.connectDeadline = 15s;
    o.route = ConnectionRoute::remoteWs;
    o.pingInterval = 5s;
    o.textPing = false;
    o.maxRetryInterval = 30s;
    // With zero here no failure counts as early, so advanceRetryBackoff lengthens the delay from
    // the first failure on.
    o.retryBackoffAfter = 0s;
    o.maxIncomingMessageBytes = limits::kCloudSocketMessageBytes;
    o.maxIncomingFrameBytes = limits::kCloudSocketFrameBytes;
    return o;
}

// Unlike the cloud preset, this one pings with text messages, keeps the shortest retry delay for
// the first minute of an outage, and leaves the incoming size limits at the defaults of the
// options type.
WebsocketAutoOptions WebsocketAutoOptions::module(QString url, QString mid) {
    WebsocketAutoOptions o;
    o.url = std::move(url);
    o.connectDeadline = 5s;
    o.route = ConnectionRoute::localWs;
    o.pingInterval = 15s;
    o.textPing = true;
    o.maxRetryInterval = 60s;
    o.retryBackoffAfter = 60s;
    o.diagnosticMid = std::move(mid);
    return o;
}

// --- construction --------------------------------------------------------------------------

WebsocketAuto::WebsocketAuto(WebsocketAutoOptions options, QObject* parent)
    : QObject(parent),
      m_opt(std::move(options)),
      m_clock(m_opt.clock ? m_opt.clock : &Clock::defaultClock()),
      m_journal(m_opt.journal ? m_opt.journal : &ConnectionTransitionJournal::shared()),
      m_requests(new WsRequestTable(*m_clock, this)) {
    m_pingTimer = clock().createTimer(this);
    m_pongTimer = clock().createTimer(this);
    m_pongTimer->setSingleShot(true);
    m_reconnectTimer = clock().createTimer(this);
    m_reconnectTimer->setSingleShot(true);
    connect(m_pingTimer, &Timer::timeout, this, [this] {
        if (!m_socket || m_status != WSReconnectStatus::connected) return;
        if (m_opt.textPing) sendTextPing();
        else protocolPingTick();
    });
    // Armed by setPongTimeout after a text ping and stopped by a text pong; running out means the
    // peer stayed silent, and the link is given up as lost.
    connect(m_pongTimer, &Timer::timeout, this, [this] {
        if (!m_socket) return;
        handleConnectionLost(m_socket, m_socketGeneration,
                             std::make_exception_ptr(WebSocketError(QStringLiteral("pong timeout"))),
                             Reason::pongTimeout);
    });
    // The generation was noted when the timer was armed. If another attempt has begun since,
    // m_generation has moved on and this tick does nothing.
    connect(m_reconnectTimer, &Timer::timeout, this, [this] {
        if (m_status == WSReconnectStatus::disconnected && !m_pendingAttempt && !m_socket &&
            m_reconnectGeneration == m_generation)
            startConnect();
    });
    // The cap applies here too, so a maxRetryInterval shorter than kSecondRetry holds from the
    // second delay on.
    m_nextRetry = std::min<std::chrono::milliseconds>(kSecondRetry, m_opt.maxRetryInterval);
    // The first attempt starts inside the constructor, so the owner's status, address and header
    // callbacks can run before the constructor has returned.
    startConnect();
}

WebsocketAuto::~WebsocketAuto() {
    // Turned off before dispose, whose setStatus would otherwise call the owner while this object
    // is being destroyed.
    m_callbacksEnabled = false;
    dispose();
}

QString WebsocketAuto::logUrl() const { return logUrlFor(m_opt.url); }

QString WebsocketAuto::logUrlFor(const QString& url) {
    QUrl u(url);
    if (!u.isValid() || u.query().isEmpty()) return url;
    u.setQuery(QStringLiteral("redacted=1"));
    return u.toString();
}

// Decides by the text of the address alone, without looking up names: a name other than localhost
// or one under .local goes through the default proxy even if it leads to a local machine.
bool WebsocketAuto::shouldBypassProxy(const QString& url) {
    const QUrl u(url);
    if (!u.isValid()) return false;
    const QString host = u.host().toLower();
    if (host.isEmpty()) return false;
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".local"))) return true;
    // QUrl::host gives an IPv6 address without its brackets, so a colon can only mean IPv6 here.
    if (host.contains(u':')) {
        const QHostAddress a(host);
        return !a.isNull() && (a.isLoopback() || a.isLinkLocal());
    }
    const auto ip = strictIpv4(host);
    if (!ip) return false;
    const auto [a, b, c, d] = *ip;
    return a == 127 || a == 10 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

// --- attempts ------------------------------------------------------------------------------

std::optional<int64_t> WebsocketAuto::ageOf(const std::optional<int64_t>& startMs) const {
    // An unset start gives an absent age rather than zero, so "no message yet" stays distinct from
    // "a message just now".
    if (!startMs) return std::nullopt;
    return clock().monotonicMs() - *startMs;
}

void WebsocketAuto::startConnect() {
    // Keeps the rule that there is at most one pending attempt or one socket, and that nothing
    // starts after close or dispose.
    if (m_status != WSReconnectStatus::disconnected || m_pendingAttempt || m_socket || m_closed) return;
    m_reconnectTimer->stop();
    ++m_generation;
    ++m_attempt;
    auto attempt = std::make_shared<ConnectAttempt>();
    attempt->generation = m_generation;
    attempt->attempt = m_attempt;
    attempt->startedMs = clock().monotonicMs();
    // Stored before the status callback runs, so a close from inside that callback finds this
    // attempt and ends it; the comparison after setStatus then notices.
    m_pendingAttempt = attempt;

    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::connecting, Reason::connectStart,
              {.attempt = attempt->attempt, .generation = attempt->generation, .attemptAgeMs = 0});
    if (!self || m_pendingAttempt != attempt) return;  // the owner closed it from the callback

    attempt->watchdog = clock().createTimer(this);
    attempt->watchdog->setSingleShot(true);
    connect(attempt->watchdog, &Timer::timeout, this, [this, attempt] { handleConnectTimeout(attempt); });
    // Started before openAttempt, because an attempt can fail within that call and claimPending
    // must then find the watchdog to cancel it.
    attempt->watchdog->start(m_opt.connectDeadline);
    openAttempt(attempt);
}

void WebsocketAuto::openAttempt(std::shared_ptr<ConnectAttempt> attempt) {
    // A fresh client per attempt, so each attempt applies its own proxy rule.
    // The client is chosen by the address the attempt will use: TLS is set up only for wss.
    // The caller's address and header callbacks may throw (the attempt fails with it) or
    // close this socket or start another attempt: false then, and nothing is opened.
    const auto ask = [this, &attempt](const auto& call) -> bool {
        // The QPointer is taken before the call, since the callback may delete this object; after
        // that neither the members nor the attempt's place in them may be read without the check.
        QPointer<WebsocketAuto> self(this);
        try {
            call();
        } catch (...) {
            if (self) handleConnectError(attempt, std::current_exception());
            return false;
        }
        return self && m_pendingAttempt == attempt;
    };
    QString url = m_opt.url;
    if (m_opt.urlAtAttempt && !ask([&] { url = m_opt.urlAtAttempt(); })) return;
    auto* ws = WsClient::create(QUrl(url), this);
    ws->setProxy(shouldBypassProxy(m_opt.url) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                              : QNetworkProxy(QNetworkProxy::DefaultProxy));
    ws->setIncomingLimits(m_opt.maxIncomingMessageBytes, m_opt.maxIncomingFrameBytes);
    // Stored at once, so that whichever path ends the attempt from here on, closeClient can abort
    // and delete the client.
    attempt->client = ws;
    const int64_t gen = attempt->generation;

    connect(ws, &WsClient::connected, this, [this, attempt, ws] { handleConnectSuccess(attempt, ws); });
    connect(ws, &WsClient::errorOccurred, this, [this, attempt, ws, gen](QAbstractSocket::SocketError code) {
        // One signal serves both phases: from the attached socket it means a lost link, from any
        // other client a failed handshake, which handleConnectError ignores unless that attempt is
        // still pending.
        if (ws == m_socket && gen == m_socketGeneration) {
            // A peer that simply goes away ends the stream; "disconnected" follows.
            if (code == QAbstractSocket::RemoteHostClosedError) return;
            auto err = transportError(ws, code);
            handleConnectionLost(ws, gen, err, reasonForError(err, false));
        } else {
            handleConnectError(attempt, transportError(ws, code));
        }
    });
    connect(ws, &WsClient::disconnected, this, [this, attempt, ws, gen] { handleDisconnected(ws, gen, attempt); });
    // A peer's close frame ends the link now, not when its TCP connection finally goes: a
    // module that closes and then reads nothing more would stay "connected" until the
    // next ping failed.
    connect(ws, &WsClient::streamEnded, this, [this, attempt, ws, gen] {
        // During the handshake the client is not attached yet, so this does nothing then. Once it
        // has ended the link, closeSocket has cut the client's signals to this object, and the
        // later "disconnected" is not handled a second time.
        if (isAttached(ws, gen)) handleDisconnected(ws, gen, attempt);
    });
    connect(ws, &WsClient::textMessageReceived, this, [this, ws, gen](const QByteArray& t) { handleText(ws, gen, t); });
    connect(ws, &WsClient::binaryMessageReceived, this,
            [this, ws, gen](const QByteArray& b) { handleBinary(ws, gen, b); });
    connect(ws, &WsClient::pong, this, [this, ws, gen] {
        if (ws == m_socket && gen == m_socketGeneration) m_protocolPingOutstanding = false;
    });

    if (m_pendingAttempt != attempt || m_status != WSReconnectStatus::connecting || m_closed) {
        attempt->closeClient(true);
        return;
    }
    WsHeaders headers;
    // If the callback throws, handleConnectError disposes of the client; if the owner closes this
    // object from it, takeForClose does. That is why a plain return is enough.
    if (m_opt.headers && !ask([&] { headers = m_opt.headers(); })) return;
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    ws->open(request);
}

// The gate that lets just one outcome of an attempt take effect. Success, error and deadline all
// pass through it, and the first clears m_pendingAttempt, so when an error is followed by
// "disconnected" the second finds nothing to claim.
bool WebsocketAuto::claimPending(const std::shared_ptr<ConnectAttempt>& attempt) {
    if (m_pendingAttempt != attempt || m_status != WSReconnectStatus::connecting || m_closed) return false;
    m_pendingAttempt.reset();
    attempt->cancelWatchdog();
    return true;
}

void WebsocketAuto::handleConnectSuccess(std::shared_ptr<ConnectAttempt> attempt, WsClient* socket) {
    if (!claimPending(attempt)) {
        recordEvent(m_status, m_status, Reason::staleConnectCompletion,
                    {.attempt = attempt->attempt,
                     .generation = attempt->generation,
                     .attemptAgeMs = clock().monotonicMs() - attempt->startedMs});
        // From here closeSocket looks after the client's deletion, so the attempt must no longer
        // refer to it.
        attempt->client = nullptr;
        closeSocket(socket, 4001, QStringLiteral("superseded"));
        return;
    }
    // The attempt only forgets the client; a forced close here would abort the connection that has
    // just succeeded.
    attempt->closeClient(false);
    // The socket fields are set before the status is announced, so the owner can already call add
    // or send from its "connected" callback.
    m_socket = socket;
    m_socketGeneration = attempt->generation;
    m_socketAttempt = attempt->attempt;
    m_socketStartMs = clock().monotonicMs();
    m_lastInboundMs.reset();
    m_reconnectTimer->stop();
    resetRetryBackoff();

    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::connected, Reason::connectSucceeded,
              {.attempt = attempt->attempt,
               .generation = attempt->generation,
               .attemptAgeMs = clock().monotonicMs() - attempt->startedMs,
               .socketAgeMs = 0});
    if (!self) return;
    // The callback may have closed the link or lost it by sending; pings start only if this same
    // socket is still the current one.
    if (m_socket == socket && m_socketGeneration == attempt->generation && m_status == WSReconnectStatus::connected)
        startPinging();
}

void WebsocketAuto::handleConnectError(std::shared_ptr<ConnectAttempt> attempt, std::exception_ptr error) {
    if (!claimPending(attempt)) return;
    attempt->closeClient(true);
    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::disconnected, reasonForError(error, true),
              {.attempt = attempt->attempt,
               .generation = attempt->generation,
               .attemptAgeMs = clock().monotonicMs() - attempt->startedMs,
               .error = error});
    if (!self) return;
    // Requests still waiting are failed before the owner's error callback, so they have their
    // answer by the time the owner reacts.
    failPending(error);
    notifyError(error);
    if (!self) return;
    // If the owner has already started a new attempt from a callback, through nudgeConnection,
    // scheduleReconnect sees it and arms nothing.
    scheduleReconnect(attempt->generation);
}

void WebsocketAuto::handleConnectTimeout(std::shared_ptr<ConnectAttempt> attempt) {
    if (!claimPending(attempt)) return;
    // The client's signals are cut with it, so aborting the slow handshake is reported once, as a
    // timeout, and not also as a connection error.
    attempt->closeClient(true);
    LogA::i(QStringLiteral("[WS] handshake deadline of %1 ms passed for ").arg(m_opt.connectDeadline.count()) +
            logUrl());
    auto error = std::make_exception_ptr(
        AppError(QStringLiteral("WebSocket handshake deadline exceeded"), AppError::Kind::Timeout));
    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::disconnected, Reason::connectTimeout,
              {.attempt = attempt->attempt,
               .generation = attempt->generation,
               .attemptAgeMs = clock().monotonicMs() - attempt->startedMs,
               .error = error});
    if (!self) return;
    failPending(error);
    notifyError(error);
    if (!self) return;
    scheduleReconnect(attempt->generation);
}

// --- open socket ---------------------------------------------------------------------------

bool WebsocketAuto::isAttached(WsClient* socket, int64_t generation) const {
    // The pointer alone would not do, since a new client can be allocated at the address of a
    // deleted one; the generation tells them apart. After detachSocket the test fails for
    // whichever client asks.
    return socket && socket == m_socket && generation == m_socketGeneration;
}

void WebsocketAuto::handleDisconnected(WsClient* ws, int64_t gen, const std::shared_ptr<ConnectAttempt>& attempt) {
    if (isAttached(ws, gen)) {
        const int code = static_cast<int>(ws->closeCode());
        // A peer dropped for breaking the limits or the protocol is reported as a failure, through
        // onError; any other close code ends the stream through onDone.
        if (auto broken = brokenExchange(code)) {
            LogA::w(QStringLiteral("[WS] dropping peer of ") + logUrl() + QStringLiteral(" (close code ") +
                    QString::number(code) + QStringLiteral(", limits: message ") +
                    QString::number(m_opt.maxIncomingMessageBytes) + QStringLiteral(" bytes)"));
            handleConnectionLost(ws, gen, std::make_exception_ptr(WebSocketError(broken->second, code)), broken->first,
                                 code);
            return;
        }
        handleSocketDone(ws, gen, code, ws->closeReason());
    } else if (m_pendingAttempt == attempt) {
        // Reached when the client disconnects before the handshake is done and no error has
        // claimed the attempt; an empty error text is replaced by a general one.
        handleConnectError(attempt, std::make_exception_ptr(
                                        SocketTransportError(ws->errorString().isEmpty()
                                                                 ? QStringLiteral("WebSocket handshake failed")
                                                                 : ws->errorString(),
                                                             ws->error(), ws->handshakeStatus())));
    }
}

void WebsocketAuto::handleBinary(WsClient* socket, int64_t generation, const QByteArray& bytes) {
    if (!isAttached(socket, generation) || m_status != WSReconnectStatus::connected) return;
    m_lastInboundMs = clock().monotonicMs();
    // Binary messages go straight to the owner; only text is matched against waiting requests.
    notifyData(WsMessage::fromBinary(bytes));
}

void WebsocketAuto::handleText(WsClient* socket, int64_t generation, const QByteArray& utf8) {
    if (!isAttached(socket, generation) || m_status != WSReconnectStatus::connected) return;
    m_lastInboundMs = clock().monotonicMs();
    if (isTextPong(utf8)) {
        // The pong is used up here and does not reach the owner. Other messages refresh
        // m_lastInboundMs but leave the pong deadline running.
        m_pongTimer->stop();
        return;
    }
    // A large message is parsed on the parse thread while its socket holds back what came
    // after it; it is handed on when parsed, and the socket goes on.
    if (utf8.size() >= kLargeMessageBytes && utf8.startsWith('{') && socket->holdIncoming()) {
        QPointer<WsClient> held(socket);
        parseLargeMessage(utf8, this, [this, held, generation](WsMessage message) {
            // Released first and regardless of the link's state, because takeText runs owner code
            // that may close the link. The message is passed on only if the same link is still
            // connected, so one parsed after a reconnect is dropped.
            if (held) held->releaseIncoming();
            if (isAttached(held, generation) && m_status == WSReconnectStatus::connected) takeText(message);
        });
        return;
    }
    takeText(WsMessage::fromUtf8(utf8));
}

// Parsed once; the reply matcher and the owner read the same document.
void WebsocketAuto::takeText(const WsMessage& message) {
    // A reply the request table accepts ends here; text without a parsed document, or that no
    // request claims, goes to the owner.
    if (message.json && m_requests->offer(*message.json)) return;
    notifyData(message);
}

void WebsocketAuto::startPinging() {
    // Clears what an earlier link left behind, so a ping still unanswered there cannot count
    // against the new one. An interval of zero means no pings at all.
    stopPinging();
    m_protocolPingOutstanding = false;
    if (m_opt.pingInterval > 0ms) m_pingTimer->start(m_opt.pingInterval);
}

void WebsocketAuto::stopPinging() {
    m_pingTimer->stop();
    m_pongTimer->stop();
    m_protocolPingOutstanding = false;
}

void WebsocketAuto::sendTextPing() {
    if (!m_socket || m_status != WSReconnectStatus::connected || !m_opt.textPing) return;
    // A failed write is taken as proof that the link is gone, without waiting for the pong
    // deadline.
    if (m_socket->sendTextMessage(QStringLiteral("ping")) < 0 || !m_socket->isValid()) {
        handleConnectionLost(m_socket, m_socketGeneration,
                             std::make_exception_ptr(SocketTransportError(m_socket->errorString(), m_socket->error())),
                             Reason::sendError);
        return;
    }
    setPongTimeout();
}

void WebsocketAuto::setPongTimeout() {
    m_pongTimer->stop();
    // Each text ping starts the deadline afresh, so kPongDeadline has to be shorter than the ping
    // interval: a longer one would be pushed back by the next ping before it could run out.
    m_pongTimer->start(kPongDeadline);
}

// Protocol pings: a ping that is still unanswered at the next tick means a silent peer,
// and the stream ends as if the peer had gone (no close code of its own).
void WebsocketAuto::protocolPingTick() {
    WsClient* ws = m_socket;
    // With a 5 s interval the first ping leaves at 5 s; if no pong has come by the tick at 10 s,
    // the link is ended there. Without a code or a reason text, reasonForPeerClose reports it as
    // peerClosed.
    if (m_protocolPingOutstanding) {
        const int64_t gen = m_socketGeneration;
        handleSocketDone(ws, gen, std::nullopt, QString());
        return;
    }
    // Set before the ping goes out, so an answer is always recorded after the question and cannot
    // be overwritten.
    m_protocolPingOutstanding = true;
    ws->ping();
}

void WebsocketAuto::handleConnectionLost(WsClient* socket, int64_t generation, std::exception_ptr error, Reason reason,
                                         std::optional<int> closeCode) {
    // One failure can be signalled more than once, for example as an error and then a disconnect;
    // the first call detaches the socket, so later ones stop here.
    if (!isAttached(socket, generation) || m_status == WSReconnectStatus::closed ||
        m_status == WSReconnectStatus::disposed)
        return;
    // Collected before detachSocket, which clears the attempt number and both times.
    StatusDetails d{.attempt = m_socketAttempt,
                    .generation = generation,
                    .socketAgeMs = ageOf(m_socketStartMs),
                    .lastInboundAgeMs = ageOf(m_lastInboundMs),
                    .error = error};
    if (closeCode) d.closeCode = *closeCode;
    // Detached before the status callback, so a nudge from there can start a new attempt, which
    // startConnect refuses while m_socket is set. Signals from the old client that arrive before
    // closeSocket cuts them no longer count as attached.
    detachSocket();
    stopPinging();
    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::disconnected, reason, d);
    if (!self) return;
    failPending(error);
    closeSocket(socket, 4000, reasonWireName(reason));
    notifyError(error);
    if (!self) return;
    scheduleReconnect(generation);
}

void WebsocketAuto::handleSocketDone(WsClient* socket, int64_t generation, std::optional<int> closeCode,
                                     QString closeReason) {
    if (!socket || socket != m_socket || generation != m_socketGeneration) return;
    StatusDetails d{.attempt = m_socketAttempt,
                    .generation = generation,
                    .socketAgeMs = ageOf(m_socketStartMs),
                    .lastInboundAgeMs = ageOf(m_lastInboundMs)};
    if (closeCode) d.closeCode = *closeCode;
    detachSocket();
    stopPinging();
    // The ages and the close reason are already held in locals here, so the client can be let go
    // before the owner hears of it.
    closeSocket(socket, 1001, QString());
    QPointer<WebsocketAuto> self(this);
    setStatus(WSReconnectStatus::disconnected, reasonForPeerClose(closeCode, closeReason), d);
    if (!self) return;
    failPending(std::make_exception_ptr(WebSocketError(QStringLiteral("WebSocket closed unexpectedly"))));
    // The stream's end is told through onDone, not onError; the requests still waiting fail with
    // an error all the same.
    notifyDone(closeCode);
    if (!self) return;
    scheduleReconnect(generation);
}

void WebsocketAuto::detachSocket() {
    // Only forgets the socket. The caller keeps its own pointer and has to close the client with
    // it.
    m_socket = nullptr;
    m_socketGeneration = 0;
    m_socketAttempt = 0;
    m_socketStartMs.reset();
    m_lastInboundMs.reset();
}

void WebsocketAuto::closeSocket(WsClient* socket, int code, const QString& reason) {
    if (!socket) return;
    // Cuts only the connections to this object, so that closing on purpose is not taken for a lost
    // link.
    socket->disconnect(this);
    // A client that is already unconnected will not emit "disconnected" for this close, so waiting
    // for that signal would keep it around; it is deleted directly.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // Connected before close is called, in case the signal comes during that call.
    connect(socket, &WsClient::disconnected, socket, &QObject::deleteLater);
    socket->close(code, reason);
}

// --- reconnects ----------------------------------------------------------------------------

void WebsocketAuto::scheduleReconnect(int64_t generation) {
    // If the timer is already running it is left alone, so one failure neither postpones the retry
    // nor advances the delay twice.
    if (m_reconnectTimer->isActive() || m_status != WSReconnectStatus::disconnected || m_pendingAttempt || m_socket ||
        generation != m_generation)
        return;
    if (!m_failureWindowStartMs) m_failureWindowStartMs = clock().monotonicMs();
    // The delay is read before it is advanced: the first retry after a good connection waits
    // kBaseRetry, and the advance prepares the one after it.
    const auto delay = m_currentRetry;
    advanceRetryBackoff();
    // By default 0 to 299 ms are added, so that clients cut off at the same moment do not all come
    // back together.
    const int jitter = m_opt.jitterMs ? m_opt.jitterMs() : static_cast<int>(QRandomGenerator::global()->bounded(300));
    m_reconnectGeneration = generation;
    m_reconnectTimer->start(delay + std::chrono::milliseconds(jitter));
}

void WebsocketAuto::advanceRetryBackoff() {
    const auto cap = [this](std::chrono::milliseconds d) { return std::min(d, m_opt.maxRetryInterval); };
    // Until retryBackoffAfter has passed since the first failure, the delay stays at the base
    // value.
    if (m_failureWindowStartMs && clock().monotonicMs() - *m_failureWindowStartMs < m_opt.retryBackoffAfter.count()) {
        m_currentRetry = kBaseRetry;
        m_nextRetry = cap(kSecondRetry);
        return;
    }
    // Each new delay is the sum of the two before it, up to the cap. If the first two were 1 s and
    // 2 s with a cap of 30 s, the waits would be 1, 2, 3, 5, 8, 13, 21 and then 30 s.
    const auto oldCurrent = m_currentRetry;
    m_currentRetry = m_nextRetry;
    m_nextRetry = cap(oldCurrent + m_nextRetry);
}

void WebsocketAuto::resetRetryBackoff() {
    // Without a start time the next failure opens a new window, so the early phase of short delays
    // applies again.
    m_failureWindowStartMs.reset();
    m_currentRetry = kBaseRetry;
    m_nextRetry = std::min<std::chrono::milliseconds>(kSecondRetry, m_opt.maxRetryInterval);
}

// Cuts a reconnect wait short or, on a link with text pings, tests it at once instead of at the
// next tick. While an attempt is under way it changes nothing but the backoff, if asked to reset
// it.
void WebsocketAuto::nudgeConnection(bool resetBackoff) {
    if (m_status == WSReconnectStatus::closed || m_status == WSReconnectStatus::disposed) return;
    if (resetBackoff) resetRetryBackoff();
    if (m_status == WSReconnectStatus::disconnected) {
        m_reconnectTimer->stop();
        startConnect();
    } else if (m_status == WSReconnectStatus::connected && m_opt.textPing && m_socket) {
        sendTextPing();
    }
}

// --- status and callbacks ------------------------------------------------------------------

// Owner callbacks run guarded: an owner's failure is logged and the socket goes on.
template <typename Call>
void WebsocketAuto::guarded(const char* which, Call&& call) {
    if (!m_callbacksEnabled) return;
    try {
        call();
    } catch (...) {
        LogA::w(QStringLiteral("[WS] ") + QLatin1String(which) + QStringLiteral(" callback failed for ") + logUrl() +
                QStringLiteral(" (") + currentExceptionTypeName() + u')');
    }
}

void WebsocketAuto::setStatus(WSReconnectStatus status, Reason reason, const StatusDetails& d) {
    // Setting the same status again records no event and calls nobody. For a real change the
    // member is set and the event recorded first, so the callback already reads the new status.
    if (status == m_status) return;
    const auto from = m_status;
    m_status = status;
    recordEvent(from, status, reason, d);
    if (m_opt.onStatus) guarded("status", [&] { m_opt.onStatus(status); });
}

void WebsocketAuto::recordEvent(WSReconnectStatus from, WSReconnectStatus to, Reason reason, const StatusDetails& d) {
    TransitionEvent e;
    e.route = m_opt.route;
    e.mid = m_opt.diagnosticMid;
    e.generation = d.generation;
    e.attempt = d.attempt;
    e.from = from;
    e.to = to;
    e.reason = reason;
    e.attemptAgeMs = d.attemptAgeMs;
    e.socketAgeMs = d.socketAgeMs;
    e.lastInboundAgeMs = d.lastInboundAgeMs;
    e.closeCode = d.closeCode;
    e.error = d.error;
    m_journal->record(e);
}

void WebsocketAuto::notifyError(std::exception_ptr error) {
    // The log names the kind of error only; the error itself goes to the owner.
    LogA::w(QStringLiteral("[WS] connection error for ") + logUrl() + QStringLiteral(" (") + wsErrorKind(error) + u')');
    if (m_opt.onError) guarded("error", [&] { m_opt.onError(error); });
}

void WebsocketAuto::notifyData(const WsMessage& message) {
    if (m_opt.onData) guarded("data", [&] { m_opt.onData(message); });
}

void WebsocketAuto::notifyDone(std::optional<int> closeCode) {
    if (m_opt.onDone) guarded("done", [&] { m_opt.onDone(closeCode); });
}

// By what failed, never by the wording of a message: the handshake's HTTP status, the
// socket's error code.
WebsocketAuto::Reason WebsocketAuto::reasonForError(std::exception_ptr error, bool handshakePhase) {
    const Reason fallback = handshakePhase ? Reason::connectError : Reason::socketError;
    if (!error) return fallback;
    try {
        // Rethrown to sort it by type; an error that is not a SocketTransportError ends up with
        // the fallback.
        std::rethrow_exception(error);
    } catch (const SocketTransportError& e) {
        // An HTTP status outranks the socket code, since the server did answer: 401 gives
        // authenticationFailed, while 503 in the handshake gives connectError whatever the socket
        // reports.
        if (e.httpStatus() == 401 || e.httpStatus() == 403) return Reason::authenticationFailed;
        if (e.httpStatus() != 0) return fallback;
        switch (e.socketError()) {
        case QAbstractSocket::ConnectionRefusedError: return Reason::connectionRefused;
        case QAbstractSocket::RemoteHostClosedError: return Reason::connectionReset;
        default: return fallback;
        }
    } catch (...) {
    }
    return fallback;
}

WebsocketAuto::Reason WebsocketAuto::reasonForPeerClose(std::optional<int> code, const QString& reason) {
    if (code == 1000) return Reason::normalClose;
    if (code == 1001) return Reason::peerGoingAway;
    // With other codes the peer's own wording is the only hint left. The order matters: "401
    // connection reset" counts as a failed login, not as a reset.
    const QString t = reason.toLower();
    if (t.contains(QLatin1String("401")) || t.contains(QLatin1String("403")) ||
        t.contains(QLatin1String("unauthorized")) || t.contains(QLatin1String("forbidden")))
        return Reason::authenticationFailed;
    if (t.contains(QLatin1String("reset"))) return Reason::connectionReset;
    if (t.contains(QLatin1String("aborted"))) return Reason::connectionAborted;
    return Reason::peerClosed;
}

// --- closing -------------------------------------------------------------------------------

WsClient* WebsocketAuto::takeForClose(WSReconnectStatus status, Reason reason, std::exception_ptr failure) {
    // Set first, so that no callback further down can start a new attempt: startConnect and
    // claimPending both refuse once it is set.
    m_closed = true;
    stopPinging();
    m_reconnectTimer->stop();
    StatusDetails d;
    if (auto attempt = std::exchange(m_pendingAttempt, nullptr)) {
        attempt->cancelWatchdog();
        attempt->closeClient(true);
        d.attempt = attempt->attempt;
        d.generation = attempt->generation;
        d.attemptAgeMs = clock().monotonicMs() - attempt->startedMs;
    } else if (m_socket) {
        d.attempt = m_socketAttempt;
        d.generation = m_socketGeneration;
    } else {
        // Between attempts there is neither a client nor a socket, so the event carries the
        // numbers of the last attempt.
        d.attempt = m_attempt;
        d.generation = m_generation;
    }
    // The ages have to be read before detachSocket clears their start times.
    d.socketAgeMs = ageOf(m_socketStartMs);
    d.lastInboundAgeMs = ageOf(m_lastInboundMs);
    WsClient* socket = m_socket;
    detachSocket();
    setStatus(status, reason, d);
    failPending(failure);
    // Detached but still open: close waits for its closing handshake, while dispose hands it to
    // closeSocket and returns.
    return socket;
}

QCoro::Task<> WebsocketAuto::close() {
    if (m_status == WSReconnectStatus::closed || m_status == WSReconnectStatus::disposed) co_return;
    // A QPointer, because the client may be deleted while this coroutine is suspended.
    QPointer<WsClient> socket =
        takeForClose(WSReconnectStatus::closed, Reason::clientClose,
                     std::make_exception_ptr(WebSocketError(QStringLiteral("WebSocket closed by client"))));
    if (!socket) co_return;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        co_return;
    }
    // Fetched before the wait; after it only local variables are used, so the rest does not read
    // this object's members.
    Clock& clk = clock();
    // The socket is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures live in the lambda object.
    auto waitClosed = [](QPointer<WsClient> ws) -> QCoro::Task<> {
        if (ws && ws->state() != QAbstractSocket::UnconnectedState) co_await qCoro(ws.data(), &WsClient::disconnected);
    };
    // A QCoro task starts running when it is called, so it is already listening when close is sent
    // and does not miss a "disconnected" emitted during that call.
    auto closing = waitClosed(socket);
    socket->close();
    try {
        co_await withTimeout(std::move(closing), 5000ms, QStringLiteral("WebSocket close"), clk);
    } catch (const AppError&) {
        if (socket) socket->abort();  // a peer that never answers the close frame
    }
    if (socket) socket->deleteLater();
}

void WebsocketAuto::dispose() {
    // A closed object may still be disposed. There is no socket left then, and closeSocket returns
    // on null.
    if (m_status == WSReconnectStatus::disposed) return;
    WsClient* socket =
        takeForClose(WSReconnectStatus::disposed, Reason::disposed,
                     std::make_exception_ptr(WebSocketError(QStringLiteral("WebSocket disposed by client"))));
    closeSocket(socket, 4001, QStringLiteral("disposed"));
}

// --- requests ------------------------------------------------------------------------------

void WebsocketAuto::add(const QString& text) {
    if (m_status != WSReconnectStatus::connected || !m_socket)
        throw AppError(QStringLiteral("WebSocket is not connected"), AppError::Kind::NotConnected);
    m_socket->sendTextMessage(text);
}

void WebsocketAuto::failPending(std::exception_ptr error) { m_requests->failAll(std::move(error)); }

int WebsocketAuto::pendingRequestCount() const { return m_requests->pendingCount(); }

std::optional<Json> WebsocketAuto::rpcError(const Json& reply) { return WsRequestTable::rpcError(reply); }

QString WebsocketAuto::createCommandCorrelationId() { return WsRequestTable::createCommandCorrelationId(); }

QCoro::Task<Json> WebsocketAuto::send(Json payload, QString destination, int64_t timeoutMs) {
    if (m_status != WSReconnectStatus::connected)
        throw AppError(QStringLiteral("WebSocket is not connected"), AppError::Kind::NotConnected);
    const std::optional<QString> user = m_opt.userId ? m_opt.userId() : std::nullopt;
    // A missing userId callback counts as no signed-in user, just like an empty id.
    if (!user || user->isEmpty()) throw AppError(QStringLiteral("No signed-in user"));
    QPointer<WebsocketAuto> self(this);
    // The writer may run after this object is gone, so it holds a QPointer; add then checks the
    // connection again at the moment of writing.
    auto write = [self](const QString& text) {
        if (!self) throw AppError(QStringLiteral("WebSocket is not connected"), AppError::Kind::NotConnected);
        self->add(text);
    };
    // The reply arrives through takeText, which offers incoming documents to the same table; if
    // the link is lost first, failPending ends the wait with that error.
    co_return co_await m_requests->send(std::move(payload), std::move(destination), timeoutMs, *user, std::move(write),
                                        logUrl());
}

}  // namespace halvo
