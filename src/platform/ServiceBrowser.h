#pragma once
// The operating system's DNS service discovery: browse one service type, resolving every
// instance found to its host name and IPv4 addresses. On Linux this is the Avahi daemon.
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace halvo::platform {

struct DiscoveredService {
    std::optional<QString> name;  // the instance name
    std::optional<QString> hostName;
    QList<QHostAddress> addresses;  // resolved addresses, in the order given
};

enum class ServiceStatus { found, lost };

// One running browse. Its signals arrive as events of the UI event loop, never from inside
// the discovery library's own calls.
class ServiceBrowse : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Ends the browse; throws AppError when the service reports a failure doing so.
    virtual void stop() = 0;

Q_SIGNALS:
    void serviceChanged(const halvo::platform::DiscoveredService& service, halvo::platform::ServiceStatus status);
    // The browse stopped working (e.g. the daemon went away); no more services follow.
    void failed(const QString& error);
};

class ServiceBrowser {
public:
    virtual ~ServiceBrowser() = default;
    // Starts browsing the type (e.g. "_arduino._tcp") in the local domain; throws AppError
    // when discovery is unavailable (e.g. "Daemon not running").
    virtual std::unique_ptr<ServiceBrowse> browse(const QString& serviceType) = 0;

    // The platform's discovery.
    static std::unique_ptr<ServiceBrowser> createDefault();
};

}  // namespace halvo::platform
