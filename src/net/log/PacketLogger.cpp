/*
 * Keeps the recent inbound packets and the recent cloud commands in one process-wide Logs object
 * that the logging methods reach through logs(). add() weighs a packet, swaps a large one for an
 * excerpt, appends it and then drops the oldest entries until the count and byte limits hold.
 * startCommand() appends a pending record, and finishCommand() later completes that same record in
 * place, found by its cid. Nothing here locks, so calls have to come from one thread; only the
 * freeing of dropped packets goes to a worker.
 */
#include "net/log/PacketLogger.h"

#include "core/time/Clock.h"

#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <iterator>
#include <vector>

namespace halvo {

namespace {
// A command record with the handle that finishes it in place.
struct CommandEntry {
    PacketM entry;
    std::shared_ptr<Json> record;
};
// packets and packetBytes run index for index, so whatever adds or removes a packet must update
// both, and keptBytes with them.
struct Logs {
    QList<PacketM> packets;
    QList<CommandEntry> commands;
    QList<qint64> packetBytes;  // roughly what each of `packets` holds in memory
    qint64 keptBytes = 0;       // their sum
};

// Packets dropped from the log are freed on a worker: freeing a decoded packet costs about
// what reading it did, and at hundreds of packets a second that is a share of the UI
// thread's time worth keeping. The packets are never changed, and whoever else still holds
// one keeps it alive.
void freeElsewhere(QList<PacketM> dropped) {
    if (QThreadPool* pool = QThreadPool::globalInstance())  // none: the process is ending
        pool->start([dropped = std::move(dropped)]() mutable { dropped.clear(); });
}

// Roughly what a decoded value holds in memory; counting stops soon after stopAt.
qint64 approxBytes(const Json& root, qint64 stopAt) {
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack. A
    // result up to stopAt is the full count; a larger one only says that the limit was passed.
    // {"a":"xyz"} counts two Json nodes, one std::string and 1 + 3 characters.
    qint64 total = 0;
    std::vector<const Json*> pending{&root};
    while (!pending.empty() && total <= stopAt) {
        const Json* v = pending.back();
        pending.pop_back();
        total += qint64(sizeof(Json));
        if (v->is_string()) {
            total += qint64(v->get_ref<const std::string&>().size());
        } else if (v->is_object()) {
            for (auto it = v->begin(); it != v->end() && total <= stopAt; ++it) {
                total += qint64(it.key().size() + sizeof(std::string));
                pending.push_back(&it.value());
            }
        } else if (v->is_array()) {
            for (auto it = v->begin(); it != v->end() && total <= stopAt; ++it) {
                total += qint64(sizeof(Json));
                pending.push_back(&*it);
            }
        }
    }
    return total;
}
Logs& logs() {
    static Logs l;
    return l;
}
constexpr int64_t kMaxDurationMs = 604800000;

bool isCorrelationId(const QString& cid) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{16}")));
    return re.match(cid).hasMatch();
}

QString textForm(const Json& v) {
    if (v.is_string()) return toQ(v.get<std::string>());
    return toQ(dumpJson(v));
}
}  // namespace

Json PacketM::toMap() const {
    return Json{{"data", data ? *data : Json()}, {"src", toStd(src)}, {"ts", toStd(ts::formatIso8601Utc(ts))}};
}

Json PacketLogger::bounded(const Json& value, int maxLength) {
    if (value.is_null()) return Json();
    QString s = textForm(value);
    // Works on UTF-16 units, so a character outside the basic plane becomes two "_". After this
    // the text is plain ASCII and the cut cannot split a character: "a b/c" cut to 4 gives "a_b_".
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '.' || u == ':' || u == '-';
        if (!ok) c = u'_';
    }
    return toStd(s.left(maxLength));
}

void PacketLogger::add(Json packet, const QString& source) {
    add(std::make_shared<const Json>(std::move(packet)), source);
}

void PacketLogger::add(std::shared_ptr<const Json> packet, const QString& source) {
    Logs& all = logs();
    auto& l = all.packets;
    qint64 bytes = packet ? approxBytes(*packet, kPacketEntryBytes) : 0;
    if (bytes > kPacketEntryBytes) {
        // A large packet is kept as its start only: holding it would keep megabytes alive.
        Json start = Json::object();
        start["cut"] = true;
        start["start"] = toStd(dumpJsonExcerpt(*packet, kPacketExcerptBytes));
        // A new object is stored; the caller's packet, which others may hold, stays as it was.
        packet = std::make_shared<const Json>(std::move(start));
        bytes = approxBytes(*packet, kPacketEntryBytes);
    }
    l.append({std::move(packet), Clock::defaultClock().now(), source});
    all.packetBytes.append(bytes);
    all.keptBytes += bytes;
    // The 1001st packet drops 50 at once and leaves 951, so the count forces no further removal
    // for the next 49 packets.
    qsizetype drop = l.size() > kPacketLimit ? kPacketDrop : 0;
    qint64 kept = all.keptBytes;
    // Takes off the bytes of the packets already chosen; the next loop then drops more from the
    // old end while the rest is still too heavy. Its bound on drop spares the newest packet
    // whatever its size.
    for (qsizetype i = 0; i < drop; ++i) kept -= all.packetBytes.at(i);
    while (kept > kPacketBytesLimit && drop < l.size() - 1) kept -= all.packetBytes.at(drop++);
    if (drop > 0) {
        // Moved out before they go: the worker must hold the last reference the log had.
        QList<PacketM> gone(std::make_move_iterator(l.begin()), std::make_move_iterator(l.begin() + drop));
        // The non-const begin() above has detached the list, so a copy handed out by getLogs()
        // keeps its packets.
        l.remove(0, drop);
        freeElsewhere(std::move(gone));
        all.packetBytes.remove(0, drop);
        all.keptBytes = kept;
    }
}

void PacketLogger::startCommand(const Json& envelope) {
    if (!envelope.is_object()) return;
    const auto h = envelope.find("header");
    const auto p = envelope.find("payload");
    if (h == envelope.end() || p == envelope.end() || !h->is_object() || !p->is_object()) return;
    const auto cidIt = h->find("cid");
    const QString cid = cidIt != h->end() && !cidIt->is_null() ? textForm(*cidIt) : QString();
    if (!isCorrelationId(cid)) return;

    auto& l = logs().commands;
    // A cid sent again replaces its earlier record, so the log holds at most one record for each
    // cid.
    l.removeIf([&](const CommandEntry& e) { return e.record->value("cid", std::string()) == toStd(cid); });
    const Micros now = Clock::defaultClock().now();
    const auto method = p->find("method");
    const auto dst = h->find("dst");
    const auto seq = h->find("seq");
    Json record = Json::object();
    record["kind"] = "command";
    record["cid"] = toStd(cid);
    record["method"] = bounded(method != p->end() ? *method : Json(), 100);
    record["mid"] = bounded(dst != h->end() ? *dst : Json(), 128);
    record["seq"] = seq != h->end() ? *seq : Json();
    record["transport"] = "remote_ws";
    record["stage"] = "sent";
    record["outcome"] = "pending";
    record["startedAt"] = toStd(ts::formatIso8601Utc(now));
    // One object behind two pointers: a copy taken from getCommandLogs() shows the outcome too
    // once the command finishes.
    auto kept = std::make_shared<Json>(std::move(record));
    l.append({PacketM{kept, now, QStringLiteral("remote")}, kept});
    while (l.size() > kCommandLimit) l.removeFirst();
}

// Searches from the newest record back and does nothing when no record has this cid, for instance
// after newer commands pushed it out. Finishing the same cid again overwrites the outcome and
// times.
void PacketLogger::finishCommand(const QString& cid, const QString& outcome, const Json& errorCode) {
    auto& l = logs().commands;
    const std::string id = toStd(cid);
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        Json& r = *it->record;
        if (!r.is_object() || r.value("cid", std::string()) != id) continue;
        const Micros now = Clock::defaultClock().now();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - it->entry.ts).count();
        r["stage"] = "completed";
        r["outcome"] = bounded(Json(toStd(outcome)), 40);
        // A clock set back in between would give a negative time, which becomes 0; the upper bound
        // equals seven days.
        r["durationMs"] = std::clamp<int64_t>(ms, 0, kMaxDurationMs);
        r["completedAt"] = toStd(ts::formatIso8601Utc(now));
        if (errorCode.is_string() || errorCode.is_number()) r["errorCode"] = bounded(errorCode, 50);
        return;
    }
}

// Returns an implicitly shared QList: no packet is copied, and later calls to add() leave the
// caller's list unchanged.
QList<PacketM> PacketLogger::getLogs() { return logs().packets; }
QList<PacketM> PacketLogger::getCommandLogs() {
    QList<PacketM> out;
    out.reserve(logs().commands.size());
    for (const CommandEntry& c : logs().commands) out.append(c.entry);
    return out;
}

qint64 PacketLogger::keptBytes() { return logs().keptBytes; }

void PacketLogger::resetForTests() {
    logs().keptBytes = 0;
    logs().packetBytes.clear();
    logs().packets.clear();
    logs().commands.clear();
}

}  // namespace halvo
