/*
 * Implements Avahi's poll interface on the Qt event loop, so the library needs no thread or loop
 * of its own. A watch becomes a pair of socket notifiers, one for reading and one for writing, and
 * a time-out becomes a single-shot timer from the clock. Avahi calls the functions in the table
 * that the constructor fills, and they find their adapter through its userdata pointer. Every live
 * watch and time-out is also listed in the adapter, so its destructor can free what the client
 * left behind.
 */
#include "platform/avahi/AvahiQtPoll.h"

#include <QSocketNotifier>
#include <sys/time.h>

using halvo::platform::AvahiQtPoll;

// The library declares these types and leaves their content to the poll implementation.
struct AvahiWatch {
    AvahiQtPoll* poll;
    int fd;
    AvahiWatchEvent events;
    AvahiWatchEvent happened;  // what the current callback was called for
    AvahiWatchCallback callback;
    void* userdata;
    QSocketNotifier* read;
    QSocketNotifier* write;
};

struct AvahiTimeout {
    AvahiQtPoll* poll;
    halvo::Timer* timer;
    AvahiTimeoutCallback callback;
    void* userdata;
};

namespace {

AvahiQtPoll* pollOf(const AvahiPoll* api) { return static_cast<AvahiQtPoll*>(api->userdata); }

void dispatch(AvahiWatch* w, AvahiWatchEvent event) {
    w->happened = event;
    // The callback may free the watch: nothing touches w after it.
    w->callback(w, w->fd, event, w->userdata);
}

// Both notifiers exist for the watch's whole life; changing the events only switches them on or
// off.
void watchUpdate(AvahiWatch* w, AvahiWatchEvent events) {
    w->events = events;
    w->read->setEnabled(events & AVAHI_WATCH_IN);
    w->write->setEnabled(events & AVAHI_WATCH_OUT);
}

AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata) {
    auto* w = new AvahiWatch{pollOf(api),
                             fd,
                             events,
                             AvahiWatchEvent(0),
                             callback,
                             userdata,
                             new QSocketNotifier(fd, QSocketNotifier::Read),
                             new QSocketNotifier(fd, QSocketNotifier::Write)};
    QObject::connect(w->read, &QSocketNotifier::activated, w->read, [w] { dispatch(w, AVAHI_WATCH_IN); });
    QObject::connect(w->write, &QSocketNotifier::activated, w->write, [w] { dispatch(w, AVAHI_WATCH_OUT); });
    watchUpdate(w, events);
    w->poll->m_watches.insert(w);
    return w;
}

// Valid during a callback, where it gives the one event dispatch stored; before the first callback
// it is 0.
AvahiWatchEvent watchGetEvents(AvahiWatch* w) { return w->happened; }

void watchFree(AvahiWatch* w) {
    // Freed from inside its own notifier's signal at times, so the notifiers go later.
    for (QSocketNotifier* n : {w->read, w->write}) {
        n->setEnabled(false);
        n->disconnect();
        n->deleteLater();
    }
    w->poll->m_watches.erase(w);
    delete w;
}

// Turns an absolute wall-clock time into a delay. Rounding up keeps the timer from firing early:
// 1500 µs ahead gives 2 ms, and a time already past gives 0.
std::chrono::milliseconds delayUntil(const struct timeval* tv) {
    struct timeval now {};
    gettimeofday(&now, nullptr);
    const int64_t us = (static_cast<int64_t>(tv->tv_sec) - now.tv_sec) * 1000000 + (tv->tv_usec - now.tv_usec);
    return std::chrono::milliseconds(us <= 0 ? 0 : (us + 999) / 1000);
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv) {
    // Avahi passes a null time to disable a time-out without freeing it.
    if (tv) t->timer->start(delayUntil(tv));
    else t->timer->stop();
}

AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* tv, AvahiTimeoutCallback callback,
                         void* userdata) {
    AvahiQtPoll* poll = pollOf(api);
    auto* t = new AvahiTimeout{poll, poll->clock().createTimer(nullptr), callback, userdata};
    t->timer->setSingleShot(true);
    // The callback may free t, so nothing uses t afterwards.
    QObject::connect(t->timer, &halvo::Timer::timeout, t->timer, [t] { t->callback(t, t->userdata); });
    timeoutUpdate(t, tv);
    poll->m_timeouts.insert(t);
    return t;
}

void timeoutFree(AvahiTimeout* t) {
    // The timer may be the one whose signal is running, so it is silenced now and deleted later,
    // while t itself goes at once.
    t->timer->stop();
    t->timer->disconnect();
    t->timer->deleteLater();
    t->poll->m_timeouts.erase(t);
    delete t;
}

}  // namespace

namespace halvo::platform {

// The table points back to this object, so the adapter has to stay at its address while a client
// uses it.
AvahiQtPoll::AvahiQtPoll(Clock& clock) : m_clock(clock) {
    m_api.userdata = this;
    m_api.watch_new = watchNew;
    m_api.watch_update = watchUpdate;
    m_api.watch_get_events = watchGetEvents;
    m_api.watch_free = watchFree;
    m_api.timeout_new = timeoutNew;
    m_api.timeout_update = timeoutUpdate;
    m_api.timeout_free = timeoutFree;
}

// Each free call erases its own entry, so the loops take the first element afresh until the sets
// are empty.
AvahiQtPoll::~AvahiQtPoll() {
    // The client frees its watches and time-outs; anything left is freed here.
    while (!m_watches.empty()) watchFree(*m_watches.begin());
    while (!m_timeouts.empty()) timeoutFree(*m_timeouts.begin());
}

}  // namespace halvo::platform
