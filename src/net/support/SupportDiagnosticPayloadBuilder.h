#pragma once
// The body of a new support request and the content of a requested device snapshot: what
// the user wrote, a short description of the application, the last log entries and
// inbound packets in a compact, sanitised form, and the client snapshot.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/support/SupportRecords.h"
#include "core/time/Clock.h"
#include "net/log/PacketLogger.h"

#include <QList>
#include <optional>

namespace halvo {

struct SupportDiagnosticInputs : SupportTicketFields {
    QString platform = QStringLiteral("windows");
    QString version;
    QString build;
    QString locale;
    bool cloudAuthenticated = false;
    QList<LogA::Entry> logs;  // oldest first
    QList<PacketM> packets;   // oldest first
    Json clientSnapshot = Json::object();
};

class SupportDiagnosticPayloadBuilder {
public:
    static constexpr int kLogLimit = 100;
    static constexpr int kPacketLimit = 50;
    static constexpr int kMessageLimit = 1000;
    static constexpr int kTypeLimit = 100;
    static constexpr int64_t kMaxAgeMs = 604800000;  // seven days

    // Pure apart from one reading of the clock. The user's subject and description pass
    // the sanitiser too, so a pasted password or full phone number does not leave.
    static Json build(const SupportDiagnosticInputs& in, const Clock& clock = Clock::defaultClock());

    // "error" for fatal and error, "warning", "info", else "debug".
    static QString levelName(LogA::Level level);
    // The packet's kind from its top-level "method", "type" or "t"; "packet" without one.
    static Json packetType(const Json* data);
};

}  // namespace halvo
