#pragma once
// Runs the Avahi client library on the Qt event loop: its file watches become socket
// notifiers and its time-outs Clock timers, so every Avahi callback happens on the UI thread.
#include "core/time/Clock.h"

#include <avahi-common/watch.h>
#include <unordered_set>

namespace halvo::platform {

class AvahiQtPoll {
public:
    explicit AvahiQtPoll(Clock& clock = Clock::defaultClock());
    ~AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    const AvahiPoll* api() const { return &m_api; }
    Clock& clock() const { return m_clock; }
    int watchCount() const { return static_cast<int>(m_watches.size()); }
    int timeoutCount() const { return static_cast<int>(m_timeouts.size()); }

    // Book-keeping of the adapter's C callbacks.
    std::unordered_set<AvahiWatch*> m_watches;
    std::unordered_set<AvahiTimeout*> m_timeouts;

private:
    AvahiPoll m_api;
    Clock& m_clock;
};

}  // namespace halvo::platform
