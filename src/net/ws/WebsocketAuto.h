#pragma once
// The one WebSocket client of the application: one logical connection to one URL for the
// object's whole life. It connects at once, watches the link with a deadline and a
// liveness ping, journals every status change, and reconnects by itself after each
// failure with a growing, jittered interval until it is closed or disposed. Requests with
// replies (the cloud envelope) ride on the same object.
//
// Every handler first checks that its event still belongs to the pending attempt (by
// identity) or to the attached socket (by identity and generation): late events of an
// older socket, timer or handshake do nothing.
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "net/http/PeerLimits.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "net/ws/WsMessage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class Timer;
class WsClient;
class WsRequestTable;

using WsHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct WebsocketAutoOptions {
    QString url;
    std::chrono::milliseconds connectDeadline{5000};
    ConnectionRoute route = ConnectionRoute::localWs;
    // The handshake's headers, asked for at every attempt: a token renewed meanwhile (a
    // module unlocked again) is sent on the next reconnect. May be empty.
    std::function<WsHeaders()> headers;
    // The URL of each attempt, for a URL that carries a credential which can be renewed
    // meanwhile; `url` when unset. Only its query may differ from `url`, which the logs show.
    std::function<QString()> urlAtAttempt;

    // Each inbound message that is passed on, parsed once (replies and pongs are not).
    std::function<void(const WsMessage&)> onData;
    std::function<void(std::exception_ptr)> onError;
    std::function<void(WSReconnectStatus)> onStatus;
    std::function<void(std::optional<int>)> onDone;  // the close code when the socket ends

    // With textPing the object sends "ping" at this interval and expects "pong" within
    // 4 s; without it the interval is the protocol ping interval. Zero switches pings off.
    std::chrono::milliseconds pingInterval{0};
    bool textPing = false;

    std::optional<QString> diagnosticMid;
    std::chrono::milliseconds maxRetryInterval{30000};
    std::chrono::milliseconds retryBackoffAfter{0};  // the fast-retry window

    // A peer whose message or single frame exceeds these is dropped (close code 1009,
    // journal reason "message_too_large") and the normal reconnect follows.
    qint64 maxIncomingMessageBytes = limits::kModuleSocketMessageBytes;
    qint64 maxIncomingFrameBytes = limits::kModuleSocketFrameBytes;

    // The signed-in user's id, for the envelope's "src"; none when nobody is signed in.
    std::function<std::optional<QString>()> userId;

    // Seams for tests; defaults are the process-wide ones.
    Clock* clock = nullptr;
    ConnectionTransitionJournal* journal = nullptr;
    std::function<int()> jitterMs;  // 0..299

    // The two kinds of socket in use.
    static WebsocketAutoOptions cloud(QString url);
    static WebsocketAutoOptions module(QString url, QString mid);
};

class WebsocketAuto : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPongDeadline{4000};
    static constexpr std::chrono::milliseconds kBaseRetry{5000};
    static constexpr std::chrono::milliseconds kSecondRetry{8000};

    // Starts the first connect attempt at once.
    explicit WebsocketAuto(WebsocketAutoOptions options, QObject* parent = nullptr);
    // Disposes without calling the owner back.
    ~WebsocketAuto() override;

    WSReconnectStatus status() const { return m_status; }
    const QString& url() const { return m_opt.url; }
    // The URL with its query replaced by "redacted=1", for every log line.
    QString logUrl() const;
    static QString logUrlFor(const QString& url);

    // One text frame, no reply awaited. Throws "WebSocket is not connected" when down.
    void add(const QString& text);
    // One request in the cloud envelope; completes with the whole reply frame.
    QCoro::Task<Json> send(Json payload, QString destination, int64_t timeoutMs);

    // Ends the connection for good; finishes when the socket is closed.
    QCoro::Task<> close();
    // Ends the connection for good at once.
    void dispose();
    // Connects now when waiting for a reconnect, pings now when connected.
    void nudgeConnection(bool resetBackoff = false);

    // The error map of a reply: its "error" map, else the "error" map of its "payload".
    static std::optional<Json> rpcError(const Json& reply);
    // Requests awaiting a reply on this object (for diagnostics and tests).
    int pendingRequestCount() const;
    // 12 bytes of a secure random source, URL-safe base64 without padding (16 characters).
    static QString createCommandCorrelationId();
    // Direct (no proxy) for localhost, ".local" names, loopback, link-local and private IPv4.
    static bool shouldBypassProxy(const QString& url);

    // The reconnect intervals as they stand (for diagnostics and tests).
    std::chrono::milliseconds currentRetryInterval() const { return m_currentRetry; }

private:
    struct ConnectAttempt;
    using Reason = ConnectionTransitionReason;

    struct StatusDetails {
        int64_t attempt = 0;
        int64_t generation = 0;
        std::optional<int64_t> attemptAgeMs;
        std::optional<int64_t> socketAgeMs;
        std::optional<int64_t> lastInboundAgeMs;
        std::optional<int64_t> closeCode;
        std::exception_ptr error;
    };

    Clock& clock() const { return *m_clock; }
    void startConnect();
    void openAttempt(std::shared_ptr<ConnectAttempt> attempt);
    bool claimPending(const std::shared_ptr<ConnectAttempt>& attempt);
    void handleConnectSuccess(std::shared_ptr<ConnectAttempt> attempt, WsClient* socket);
    void handleConnectError(std::shared_ptr<ConnectAttempt> attempt, std::exception_ptr error);
    void handleConnectTimeout(std::shared_ptr<ConnectAttempt> attempt);
    void handleConnectionLost(WsClient* socket, int64_t generation, std::exception_ptr error, Reason reason,
                              std::optional<int> closeCode = std::nullopt);
    void handleSocketDone(WsClient* socket, int64_t generation, std::optional<int> closeCode, QString closeReason);
    bool isAttached(WsClient* socket, int64_t generation) const;
    void handleText(WsClient* socket, int64_t generation, const QByteArray& utf8);
    void takeText(const WsMessage& message);
    void handleBinary(WsClient* socket, int64_t generation, const QByteArray& bytes);
    void handleDisconnected(WsClient* socket, int64_t generation, const std::shared_ptr<ConnectAttempt>& attempt);

    void startPinging();
    void stopPinging();
    void sendTextPing();
    void setPongTimeout();
    void protocolPingTick();

    void scheduleReconnect(int64_t generation);
    void advanceRetryBackoff();
    void resetRetryBackoff();

    void setStatus(WSReconnectStatus status, Reason reason, const StatusDetails& details);
    void recordEvent(WSReconnectStatus from, WSReconnectStatus to, Reason reason, const StatusDetails& details);
    void detachSocket();
    void closeSocket(WsClient* socket, int code, const QString& reason);
    void failPending(std::exception_ptr error);
    void notifyError(std::exception_ptr error);
    void notifyData(const WsMessage& message);
    void notifyDone(std::optional<int> closeCode);
    template <typename Call>
    void guarded(const char* which, Call&& call);
    std::optional<int64_t> ageOf(const std::optional<int64_t>& startMs) const;
    WsClient* takeForClose(WSReconnectStatus status, Reason reason, std::exception_ptr failure);

    static Reason reasonForError(std::exception_ptr error, bool handshakePhase);
    static Reason reasonForPeerClose(std::optional<int> code, const QString& reason);

    WebsocketAutoOptions m_opt;
    Clock* m_clock;
    ConnectionTransitionJournal* m_journal;
    bool m_callbacksEnabled = true;

    WSReconnectStatus m_status = WSReconnectStatus::disconnected;
    int64_t m_generation = 0;
    int64_t m_attempt = 0;
    bool m_closed = false;
    std::shared_ptr<ConnectAttempt> m_pendingAttempt;

    QPointer<WsClient> m_socket;
    int64_t m_socketGeneration = 0;
    int64_t m_socketAttempt = 0;
    std::optional<int64_t> m_socketStartMs;
    std::optional<int64_t> m_lastInboundMs;

    Timer* m_pingTimer;
    Timer* m_pongTimer;
    Timer* m_reconnectTimer;
    bool m_protocolPingOutstanding = false;
    int64_t m_reconnectGeneration = 0;

    std::optional<int64_t> m_failureWindowStartMs;
    std::chrono::milliseconds m_currentRetry{kBaseRetry};
    std::chrono::milliseconds m_nextRetry{kSecondRetry};

    WsRequestTable* m_requests;
};

}  // namespace halvo
