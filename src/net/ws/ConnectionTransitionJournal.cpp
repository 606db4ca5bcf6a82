/*
 * Cleans each reported socket change into a record, files it in a queue chosen by route and mid,
 * and trims the queues so that memory use stays bounded. One counter, shared by the queues, orders
 * records independently of the clock: trimming uses it to choose between queues of equal length,
 * the snapshot to break ties in time. The route name serves both the JSON and the queue key. No
 * lock is taken here, so calls on one journal must not overlap.
 */
#include "net/ws/ConnectionTransitionJournal.h"

#include "net/ws/WsErrors.h"

#include <algorithm>

namespace halvo {

namespace {
// 2147483648, one more than a 32-bit int holds, so the 1 is widened before the shift.
constexpr int64_t kMaxCounter = int64_t(1) << 31;
constexpr int64_t kMaxAgeMs = 604800000;  // 7 days

int64_t clampTo(int64_t v, int64_t hi) { return std::clamp<int64_t>(v, 0, hi); }
std::optional<int64_t> clampOpt(std::optional<int64_t> v, int64_t hi) {
    // An absent value stays absent instead of turning into 0, so toJson() can leave its key out.
    if (!v) return std::nullopt;
    return clampTo(*v, hi);
}
}  // namespace

QString statusName(WSReconnectStatus s) {
    switch (s) {
    case WSReconnectStatus::disconnected: return QStringLiteral("disconnected");
    case WSReconnectStatus::connecting: return QStringLiteral("connecting");
    case WSReconnectStatus::connected: return QStringLiteral("connected");
    case WSReconnectStatus::closed: return QStringLiteral("closed");
    case WSReconnectStatus::disposed: return QStringLiteral("disposed");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return QStringLiteral("disconnected");
}

QString routeWireName(ConnectionRoute r) {
    return r == ConnectionRoute::remoteWs ? QStringLiteral("remote_ws") : QStringLiteral("local_ws");
}

QString reasonWireName(ConnectionTransitionReason r) {
    using R = ConnectionTransitionReason;
    switch (r) {
    case R::connectStart: return QStringLiteral("connect_start");
    case R::connectSucceeded: return QStringLiteral("connect_succeeded");
    case R::connectTimeout: return QStringLiteral("connect_timeout");
    case R::connectError: return QStringLiteral("connect_error");
    case R::socketError: return QStringLiteral("socket_error");
    case R::sendError: return QStringLiteral("send_error");
    case R::pongTimeout: return QStringLiteral("pong_timeout");
    case R::normalClose: return QStringLiteral("normal_close");
    case R::peerGoingAway: return QStringLiteral("peer_going_away");
    case R::peerClosed: return QStringLiteral("peer_closed");
    case R::authenticationFailed: return QStringLiteral("authentication_failed");
    case R::connectionRefused: return QStringLiteral("connection_refused");
    case R::connectionReset: return QStringLiteral("connection_reset");
    case R::connectionAborted: return QStringLiteral("connection_aborted");
    case R::clientClose: return QStringLiteral("client_close");
    case R::disposed: return QStringLiteral("disposed");
    case R::staleConnectCompletion: return QStringLiteral("stale_connect_completion");
    case R::messageTooLarge: return QStringLiteral("message_too_large");
    case R::protocolError: return QStringLiteral("protocol_error");
    }
    return {};
}

Json ConnectionTransition::toJson() const {
    Json j = Json::object();
    j["at"] = toStd(ts::formatIso8601Utc(at));
    if (mid) j["mid"] = toStd(*mid);
    j["route"] = toStd(routeWireName(route));
    j["generation"] = generation;
    j["attempt"] = attempt;
    j["from"] = toStd(from);
    j["to"] = toStd(to);
    j["reason"] = toStd(reasonWireName(reason));
    if (closeCode) j["closeCode"] = *closeCode;
    if (errorClass) j["errorClass"] = toStd(*errorClass);
    if (attemptAgeMs) j["attemptAgeMs"] = *attemptAgeMs;
    if (socketAgeMs) j["socketAgeMs"] = *socketAgeMs;
    if (lastInboundAgeMs) j["lastInboundAgeMs"] = *lastInboundAgeMs;
    return j;
}

ConnectionTransitionJournal& ConnectionTransitionJournal::shared() {
    static ConnectionTransitionJournal journal;
    return journal;
}

std::optional<QString> ConnectionTransitionJournal::safeMid(const std::optional<QString>& mid) {
    if (!mid) return std::nullopt;
    // Upper case comes first, since the loop below accepts only A to Z and would turn lower-case
    // letters into underscores: " ab/1 " gives "AB_1".
    QString s = mid->trimmed().toUpper();
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.' || u == ':' || u == '-';
        if (!ok) c = u'_';
    }
    if (s.isEmpty()) return std::nullopt;
    return s.left(128);
}

void ConnectionTransitionJournal::record(const TransitionEvent& e) {
    ConnectionTransition t;
    t.at = m_clock.now();
    t.mid = safeMid(e.mid);
    t.route = e.route;
    t.generation = clampTo(e.generation, kMaxCounter);
    t.attempt = clampTo(e.attempt, kMaxCounter);
    t.from = statusName(e.from);
    t.to = statusName(e.to);
    t.reason = e.reason;
    t.closeCode = clampOpt(e.closeCode, 65535);
    if (e.error) t.errorClass = wsErrorKind(e.error);
    t.attemptAgeMs = clampOpt(e.attemptAgeMs, kMaxAgeMs);
    t.socketAgeMs = clampOpt(e.socketAgeMs, kMaxAgeMs);
    t.lastInboundAgeMs = clampOpt(e.lastInboundAgeMs, kMaxAgeMs);

    // Built from the cleaned mid, so "ab" and " AB " share the queue "local_ws:AB", and built
    // before t is moved away below.
    const QString key = routeWireName(e.route) + u':' + t.mid.value_or(QStringLiteral("-"));
    auto it = std::find_if(m_lists.begin(), m_lists.end(), [&](const auto& p) { return p.first == key; });
    if (it == m_lists.end()) {
        m_lists.emplace_back(key, std::deque<Sequenced>{});
        it = std::prev(m_lists.end());
    }
    it->second.push_back({m_seq++, std::move(t)});
    while (it->second.size() > kPerKeyLimit) it->second.pop_front();
    enforceGlobalLimit();
}

// Takes records from the longest queue first, so a busy connection loses history before a quiet
// one. Seven full queues hold 7 * 32 = 224 records, more than the 200 allowed, so the per-key
// limit alone is not enough.
void ConnectionTransitionJournal::enforceGlobalLimit() {
    auto total = [this] {
        size_t n = 0;
        for (const auto& [k, l] : m_lists) n += l.size();
        return n;
    };
    while (total() > kGlobalLimit) {
        std::deque<Sequenced>* victim = nullptr;
        for (auto& [k, l] : m_lists) {
            if (l.empty()) continue;
            // Between equal lengths, the queue with the oldest front record gives way: of 201
            // queues with one record each, the one with the lowest sequence number is emptied.
            if (!victim || l.size() > victim->size() ||
                (l.size() == victim->size() && l.front().seq < victim->front().seq))
                victim = &l;
        }
        if (!victim) break;
        victim->pop_front();
    }
    // Done after the loop, because victim points into m_lists and erasing moves its elements.
    // Dropping empty queues leaves at most 200 keys to search.
    std::erase_if(m_lists, [](const auto& p) { return p.second.empty(); });
}

QList<ConnectionTransition> ConnectionTransitionJournal::snapshot() const {
    std::vector<const Sequenced*> all;
    for (const auto& [k, l] : m_lists)
        for (const auto& s : l) all.push_back(&s);
    std::sort(all.begin(), all.end(), [](const Sequenced* a, const Sequenced* b) {
        // The sequence number makes the order total, so std::sort, which is not stable, still
        // gives one fixed result for records with the same time.
        return a->t.at != b->t.at ? a->t.at < b->t.at : a->seq < b->seq;
    });
    QList<ConnectionTransition> out;
    out.reserve(static_cast<qsizetype>(all.size()));
    for (const auto* s : all) out.append(s->t);
    return out;
}

}  // namespace halvo
