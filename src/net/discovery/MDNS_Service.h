#pragma once
// Module discovery: modules announce themselves as "_arduino._tcp" instances named "velto-"
// and their module id. A scan asks the operating system's service discovery first and runs
// the own multicast DNS querier only when that fails.
#include "core/time/Clock.h"
#include "net/mdns/DatagramSocket.h"
#include "net/mdns/MDnsClient.h"
#include "platform/ServiceBrowser.h"

#include <QList>
#include <QString>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace halvo {

// One sighting of a module.
struct MDNSClient {
    QString ip;    // where it was seen: an IPv4 address, or a host name from the OS discovery
    QString name;  // the instance name as announced; "unknown" when the OS reports none
    // The module id under which the hub files the sighting: every "velto-" removed.
    QString mid() const;
    bool operator==(const MDNSClient&) const = default;
};

class MDNS_Service {
public:
    MDNS_Service() = delete;

    // Listens for the window; one sighting per address, in the order first seen. Fails only
    // when the multicast fallback fails.
    static QCoro::Task<QList<MDNSClient>> scan_clients(std::chrono::milliseconds window);
    static QCoro::Task<QList<MDNSClient>> _scanWithNsd(std::chrono::milliseconds window);
    static QCoro::Task<QList<MDNSClient>> _scanWithMulticastDns(std::chrono::milliseconds window);

    // The first resolved IPv4 address as text, else the host name (which may be absent).
    static std::optional<QString> _serviceIp(const platform::DiscoveredService& service);
    // The any-IPv4 address for an absent or "0.0.0.0" host, else the host.
    static QHostAddress _normalizeDatagramBindHost(const QHostAddress& host);
    static QHostAddress _normalizeDatagramBindHost(const QString& host);

    // What a scan talks to. Tests replace the parts; a default-built one is the real thing.
    struct Environment {
        std::function<std::unique_ptr<platform::ServiceBrowser>()> serviceBrowser =
            &platform::ServiceBrowser::createDefault;
        mdns::DatagramSocketFactory bindSocket = &mdns::bindUdpSocket;
        mdns::MDnsClient::InterfacesFactory interfaces = &mdns::MDnsClient::allInterfacesFactory;
        Clock* clock = nullptr;  // Clock::defaultClock() when null
    };
    static void setEnvironment(Environment environment);
    static void resetEnvironment() { setEnvironment({}); }

    static inline const QString kServiceType = QStringLiteral("_arduino._tcp");
    static inline const QString kQueryName = QStringLiteral("_arduino._tcp.local");
};

}  // namespace halvo
