#pragma once
// Service discovery through the Avahi daemon (over the system D-Bus), run on the Qt event
// loop. Without a daemon, browse() fails with Avahi's "Daemon not running".
#include "core/time/Clock.h"
#include "platform/ServiceBrowser.h"

namespace halvo::platform {

class AvahiDiscovery final : public ServiceBrowser {
public:
    explicit AvahiDiscovery(Clock& clock = Clock::defaultClock()) : m_clock(clock) {}
    std::unique_ptr<ServiceBrowse> browse(const QString& serviceType) override;

private:
    Clock& m_clock;
};

}  // namespace halvo::platform
