#pragma once
// How much a peer may send us, in one place. A module, the backend or anything that
// answers on their addresses may be broken or hostile: a reply that never ends, a
// socket message of endless continuation frames or a reply that trickles must end in a
// clear failure while memory stays bounded. Each use picks its own cap here; nothing
// else in the client names a number of its own.
#include <QtGlobal>
#include <chrono>

namespace halvo::limits {

inline constexpr qint64 kKiB = 1024;
inline constexpr qint64 kMiB = 1024 * kKiB;

// HTTP reply bodies read into memory as one JSON document.
// A module's local JSON-RPC replies (configurations, collections, Wi-Fi scans) stay far
// below this; the backend's lists (events, modules, support records) are larger.
inline constexpr qint64 kModuleJsonReplyBytes = 2 * kMiB;
inline constexpr qint64 kBackendJsonReplyBytes = 8 * kMiB;
// Files streamed to a sink, never held whole in memory (firmware images, attachments).
inline constexpr qint64 kFileDownloadBytes = 64 * kMiB;

// Incoming WebSocket messages and frames. A module's packets are small; the cloud socket
// relays whole collections and device lists. A message may span frames, so the frame cap
// equals the message cap (a peer that sends one big frame is as legal as many small ones).
inline constexpr qint64 kModuleSocketMessageBytes = 1 * kMiB;
inline constexpr qint64 kModuleSocketFrameBytes = kModuleSocketMessageBytes;
inline constexpr qint64 kCloudSocketMessageBytes = 8 * kMiB;
inline constexpr qint64 kCloudSocketFrameBytes = kCloudSocketMessageBytes;

}  // namespace halvo::limits
