#pragma once
// Large text messages are parsed on a thread of their own: a peer's multi-megabyte packet
// would otherwise hold the event loop for as long as its parse takes (a 7 MB one, about a
// quarter of a second).
//
// One thread for the whole process, kept for its whole life, so that each large message
// reuses the heap the last one left behind instead of a fresh thread's. A large document
// is freed on that thread too, wherever its last user lets go of it, and then the free
// memory of every heap is handed back to the system: glibc would keep what a thread's heap
// once held resident, and handing pages back is slow work for the event loop's thread.
#include "net/ws/WsMessage.h"

#include <QByteArray>
#include <QObject>
#include <functional>

namespace halvo {

// Texts from this size on are parsed on the parse thread; smaller ones cost less than the
// hand-over.
inline constexpr qsizetype kLargeMessageBytes = 256 * 1024;

// Parses the text (as WsMessage::fromUtf8 does) on the parse thread, then calls `done` with
// the message on the main thread, in the order of the calls. Nothing is called when
// `context` (an object of the main thread) is gone by then.
void parseLargeMessage(QByteArray utf8, QObject* context, std::function<void(WsMessage)> done);

}  // namespace halvo
