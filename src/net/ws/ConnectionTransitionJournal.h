#pragma once
// Every status change of every socket, kept in memory for support diagnostics: bounded per
// connection (32) and in total (200), sanitised when recorded so that an export needs no
// further checks.
#include "core/json/Json.h"
#include "core/module/WSReconnectStatus.h"
#include "core/time/Clock.h"

#include <QList>
#include <QString>
#include <deque>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace halvo {

enum class ConnectionRoute { localWs, remoteWs };
enum class ConnectionTransitionReason {
    connectStart,
    connectSucceeded,
    connectTimeout,
    connectError,
    socketError,
    sendError,
    pongTimeout,
    normalClose,
    peerGoingAway,
    peerClosed,
    authenticationFailed,
    connectionRefused,
    connectionReset,
    connectionAborted,
    clientClose,
    disposed,
    staleConnectCompletion,
    // The peer broke the socket's size limits or the protocol (close codes 1009, 1002 and
    // 1007): the client drops it and reconnects as after any failure.
    messageTooLarge,
    protocolError,
};

QString statusName(WSReconnectStatus status);
QString routeWireName(ConnectionRoute route);
QString reasonWireName(ConnectionTransitionReason reason);

struct ConnectionTransition {
    Micros at;
    std::optional<QString> mid;
    ConnectionRoute route = ConnectionRoute::localWs;
    int64_t generation = 0;
    int64_t attempt = 0;
    QString from;
    QString to;
    ConnectionTransitionReason reason = ConnectionTransitionReason::connectStart;
    std::optional<int64_t> closeCode;
    std::optional<QString> errorClass;
    std::optional<int64_t> attemptAgeMs;
    std::optional<int64_t> socketAgeMs;
    std::optional<int64_t> lastInboundAgeMs;

    Json toJson() const;
};

// What a socket reports for one change; the journal sanitises it.
struct TransitionEvent {
    ConnectionRoute route = ConnectionRoute::localWs;
    std::optional<QString> mid;
    int64_t generation = 0;
    int64_t attempt = 0;
    WSReconnectStatus from = WSReconnectStatus::disconnected;
    WSReconnectStatus to = WSReconnectStatus::disconnected;
    ConnectionTransitionReason reason = ConnectionTransitionReason::connectStart;
    std::optional<int64_t> attemptAgeMs;
    std::optional<int64_t> socketAgeMs;
    std::optional<int64_t> lastInboundAgeMs;
    std::optional<int64_t> closeCode;
    std::exception_ptr error;  // only its kind is kept
};

class ConnectionTransitionJournal {
public:
    static constexpr int kPerKeyLimit = 32;
    static constexpr int kGlobalLimit = 200;

    explicit ConnectionTransitionJournal(Clock& clock = Clock::defaultClock()) : m_clock(clock) {}
    // The one journal of the process.
    static ConnectionTransitionJournal& shared();

    void record(const TransitionEvent& event);
    // All records, ordered by time, then by the order they were made.
    QList<ConnectionTransition> snapshot() const;

    static std::optional<QString> safeMid(const std::optional<QString>& mid);

private:
    struct Sequenced {
        uint64_t seq;
        ConnectionTransition t;
    };
    void enforceGlobalLimit();

    Clock& m_clock;
    uint64_t m_seq = 0;
    std::vector<std::pair<QString, std::deque<Sequenced>>> m_lists;  // insertion order
};

}  // namespace halvo
