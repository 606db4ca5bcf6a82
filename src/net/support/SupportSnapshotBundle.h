#pragma once
// The client snapshot of a support upload: every module the client has stored or seen,
// with its records, observations and connection history, and the recent logs, packets,
// commands and cloud connection changes. Everything in it has passed the sanitiser.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/support/SupportDeviceOption.h"
#include "core/time/Clock.h"
#include "net/log/PacketLogger.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "store/IDb.h"

#include <QList>
#include <functional>
#include <optional>

namespace halvo {

// Where the snapshot reads from. Unset functions read the process-wide logs and journal;
// no observations function means no hub is registered.
struct SupportSnapshotSources {
    const IDb* db = nullptr;
    std::function<QList<Json>()> observations;
    std::function<QList<ConnectionTransition>()> transitions;
    std::function<QList<LogA::Entry>()> appLogs;
    std::function<QList<PacketM>()> packets;
    std::function<QList<PacketM>()> commands;
    const Clock* clock = nullptr;
};

// Module ids from different sources match by this key: trimmed and upper-cased; the
// "velto-" prefix is kept.
QString supportMidKey(const QString& mid);

// Synchronous: the store keeps its records in memory. Throws when a store cannot be read.
Json buildSupportSnapshotBundle(const QList<SupportDeviceOption>& options,
                                const std::optional<QString>& selectedModuleId, const SupportSnapshotSources& sources);

}  // namespace halvo
