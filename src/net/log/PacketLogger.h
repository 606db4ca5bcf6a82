#pragma once
// Two bounded in-memory logs for support diagnostics: inbound packets with where they
// came from, and requests sent through the cloud envelope with how they ended. Nothing is
// written to disk; both start empty at every start.
#include "core/json/Json.h"
#include "core/time/Timestamp.h"

#include <QList>
#include <QString>
#include <memory>

namespace halvo {

struct PacketM {
    // Shared with the log (and, for a packet, with everyone who holds the decoded frame):
    // a command record may still be finished after a copy was taken.
    std::shared_ptr<const Json> data;
    Micros ts;
    QString src;  // "local" or "remote"

    Json toMap() const;
};

class PacketLogger {
public:
    static constexpr int kPacketLimit = 1000;
    static constexpr int kPacketDrop = 50;
    // The packet log is bounded in bytes as well: a packet larger than kPacketEntryBytes is
    // kept as the first kPacketExcerptBytes of its text, and the oldest packets go while
    // the kept ones hold more than kPacketBytesLimit.
    static constexpr qint64 kPacketEntryBytes = 64 * 1024;
    static constexpr int kPacketExcerptBytes = 1024;
    static constexpr qint64 kPacketBytesLimit = 8 * 1024 * 1024;
    static constexpr int kCommandLimit = 100;

    static void add(Json packet, const QString& source);
    // Keeps the decoded packet itself: nothing is copied or formatted until the log is read.
    static void add(std::shared_ptr<const Json> packet, const QString& source);
    static void startCommand(const Json& envelope);
    // errorCode is kept when it is text or a number.
    static void finishCommand(const QString& cid, const QString& outcome, const Json& errorCode = Json());
    static QList<PacketM> getLogs();
    // Roughly what the kept packets hold in memory.
    static qint64 keptBytes();
    static QList<PacketM> getCommandLogs();

    // Text form of a value with every character outside A-Z a-z 0-9 _ . : - made "_",
    // cut to maxLength; null stays null.
    static Json bounded(const Json& value, int maxLength);

    // Empties both logs; for tests, which share one process.
    static void resetForTests();
};

}  // namespace halvo
