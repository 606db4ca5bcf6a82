#pragma once
// Shared set-up of the socket tests: options wired to a FakeClock, a private journal and
// a recorder of every callback.
#include "core/util/AppError.h"
#include "net/ws/WebsocketAuto.h"
#include "support/FakeClock.h"

#include <QList>
#include <QString>
#include <memory>

namespace halvo::test {

struct WsRecorder {
    QList<WSReconnectStatus> statuses;
    QList<WsMessage> frames;
    QStringList errors;
    QList<std::optional<int>> dones;

    QStringList texts() const {
        QStringList out;
        for (const auto& f : frames)
            if (!f.isBinary) out << f.text();
        return out;
    }
};

inline WebsocketAutoOptions wire(WebsocketAutoOptions o, FakeClock& clock, ConnectionTransitionJournal& journal,
                                 std::shared_ptr<WsRecorder> rec) {
    o.clock = &clock;
    o.journal = &journal;
    o.jitterMs = [] { return 0; };
    o.onStatus = [rec](WSReconnectStatus s) { rec->statuses << s; };
    o.onData = [rec](const WsMessage& m) { rec->frames << m; };
    o.onError = [rec](std::exception_ptr e) { rec->errors << errorText(e); };
    o.onDone = [rec](std::optional<int> code) { rec->dones << code; };
    return o;
}

// The reasons of the journal's records, oldest first.
inline QStringList journalReasons(const ConnectionTransitionJournal& j) {
    QStringList out;
    for (const auto& t : j.snapshot()) out << reasonWireName(t.reason);
    return out;
}

}  // namespace halvo::test
