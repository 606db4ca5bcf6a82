/*
 * Browses for services through an Avahi client and reports each as found or lost by Qt signals.
 * Each browse owns its client, its service browser, the resolvers still at work and the poll
 * adapter that drives them on the event loop. A new instance starts a resolver, whose answer
 * becomes a found signal; a removal becomes a lost signal directly. The callbacks copy what they
 * need out of Avahi's memory and queue the signal through post, which drops it if the browse was
 * released in the meantime.
 */
#include "platform/avahi/AvahiDiscovery.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "platform/avahi/AvahiQtPoll.h"

#include <QPointer>
#include <QSet>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>

namespace halvo::platform {

namespace {

QString avahiErrorText(int error) { return QString::fromUtf8(avahi_strerror(error)); }

class AvahiBrowse final : public ServiceBrowse {
public:
    // The poll adapter has to exist before the client, which registers its watches and time-outs
    // with it. Callbacks can arrive from avahi_client_new on, so they get this as their userdata
    // from the start.
    AvahiBrowse(const QString& serviceType, Clock& clock) : m_poll(std::make_unique<AvahiQtPoll>(clock)) {
        int error = 0;
        // Without AVAHI_CLIENT_NO_FAIL a missing daemon fails here at once instead of
        // leaving the client waiting for one, which is what lets the own querier take over.
        m_client = avahi_client_new(m_poll->api(), AvahiClientFlags(0), &AvahiBrowse::onClient, this, &error);
        if (!m_client) fail(avahiErrorText(error));
        if (avahi_client_get_state(m_client) == AVAHI_CLIENT_CONNECTING) fail(avahiErrorText(AVAHI_ERR_NO_DAEMON));
        const QByteArray type = serviceType.toUtf8();
        m_browser = avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.constData(), nullptr,
                                              AvahiLookupFlags(0), &AvahiBrowse::onBrowse, this);
        // The error text is built before fail runs, because fail frees the client it is read from.
        if (!m_browser) fail(avahiErrorText(avahi_client_errno(m_client)));
    }

    ~AvahiBrowse() override { release(); }

    void stop() override { release(); }

private:
    // Called from the constructor, where a throw means the destructor will not run, so everything
    // acquired so far is released by hand first.
    [[noreturn]] void fail(const QString& error) {
        release();
        throw AppError(error, AppError::Kind::Network);
    }

    // Runs from fail, stop and the destructor. Cleared pointers and an emptied set make a second
    // call harmless. The resolvers and the browser belong to the client, so they are freed before
    // it.
    void release() {
        m_released = true;
        for (AvahiServiceResolver* r : std::as_const(m_resolvers)) avahi_service_resolver_free(r);
        m_resolvers.clear();
        if (m_browser) avahi_service_browser_free(m_browser);
        m_browser = nullptr;
        if (m_client) avahi_client_free(m_client);
        m_client = nullptr;
        m_poll.reset();  // after the client, which frees its watches through it
    }

    // Signals leave through the event loop, never from inside an Avahi call: a listener
    // that stops the browse must not free the library's objects under its feet.
    void post(std::function<void()> emitter) {
        // Queued even on the same thread. A stop between queuing and delivery sets m_released, so
        // a listener hears nothing more after stopping, although the object still exists.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<AvahiBrowse>(this), emitter = std::move(emitter)] {
                if (self && !self->m_released) emitter();
            },
            Qt::QueuedConnection);
    }

    static void onClient(AvahiClient* client, AvahiClientState state, void* userdata) {
        auto* self = static_cast<AvahiBrowse*>(userdata);
        if (state == AVAHI_CLIENT_FAILURE) {
            // Read now, since the client may be gone when the queued signal is delivered.
            const QString error = avahiErrorText(avahi_client_errno(client));
            self->post([self, error] { Q_EMIT self->failed(error); });
        }
    }

    // Avahi reports an instance separately for each interface and protocol it is seen on, so a
    // listener can get the same name more than once.
    static void onBrowse(AvahiServiceBrowser*, AvahiIfIndex iface, AvahiProtocol protocol, AvahiBrowserEvent event,
                         const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
                         void* userdata) {
        auto* self = static_cast<AvahiBrowse*>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW: {
            // Resolve to the host name and its IPv4 address.
            AvahiServiceResolver* r =
                avahi_service_resolver_new(self->m_client, iface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                           AvahiLookupFlags(0), &AvahiBrowse::onResolve, self);
            // Remembered until it answers, so that release can free a resolver that is still
            // waiting.
            if (r) self->m_resolvers.insert(r);
            else
                LogA::d(QStringLiteral("Avahi cannot resolve ") + QString::fromUtf8(name),
                        avahiErrorText(avahi_client_errno(self->m_client)));
            break;
        }
        case AVAHI_BROWSER_REMOVE: {
            // A removal carries no host name or addresses, so listeners have to match it by the
            // instance name.
            DiscoveredService s;
            if (name) s.name = QString::fromUtf8(name);
            self->post([self, s] { Q_EMIT self->serviceChanged(s, ServiceStatus::lost); });
            break;
        }
        case AVAHI_BROWSER_FAILURE: {
            const QString error = avahiErrorText(avahi_client_errno(self->m_client));
            self->post([self, error] { Q_EMIT self->failed(error); });
            break;
        }
        // These mark the end of the first batch and of the cached entries; the browse goes on.
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_CACHE_EXHAUSTED: break;
        }
    }

    static void onResolve(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                          const char* name, const char*, const char*, const char* host, const AvahiAddress* address,
                          uint16_t, AvahiStringList*, AvahiLookupResultFlags, void* userdata) {
        auto* self = static_cast<AvahiBrowse*>(userdata);
        if (event == AVAHI_RESOLVER_FOUND) {
            DiscoveredService s;
            if (name) s.name = QString::fromUtf8(name);
            if (host) s.hostName = QString::fromUtf8(host);
            if (address) {
                char text[AVAHI_ADDRESS_STR_MAX];
                if (avahi_address_snprint(text, sizeof text, address))
                    s.addresses.append(QHostAddress(QString::fromLatin1(text)));
            }
            self->post([self, s] { Q_EMIT self->serviceChanged(s, ServiceStatus::found); });
        } else {
            // An instance that cannot be resolved is only logged: no signal is sent and the browse
            // continues.
            LogA::d(QStringLiteral("Avahi could not resolve ") + QString::fromUtf8(name ? name : ""),
                    avahiErrorText(avahi_client_errno(self->m_client)));
        }
        // One answer is enough, so the resolver ends here. It leaves the set before it is freed,
        // or release would free it a second time.
        self->m_resolvers.remove(r);
        avahi_service_resolver_free(r);
    }

    std::unique_ptr<AvahiQtPoll> m_poll;
    AvahiClient* m_client = nullptr;
    AvahiServiceBrowser* m_browser = nullptr;
    QSet<AvahiServiceResolver*> m_resolvers;
    bool m_released = false;
};

}  // namespace

// The clock is passed on by reference and has to outlive the browse. Failures in the constructor
// reach the caller as AppError.
std::unique_ptr<ServiceBrowse> AvahiDiscovery::browse(const QString& serviceType) {
    return std::make_unique<AvahiBrowse>(serviceType, m_clock);
}

std::unique_ptr<ServiceBrowser> ServiceBrowser::createDefault() { return std::make_unique<AvahiDiscovery>(); }

}  // namespace halvo::platform
