#include "net/discovery/MDNS_Service.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"

#include <QHash>
#include <qcoro/qcorosignal.h>

namespace halvo {

namespace {

MDNS_Service::Environment& environment() {
    static MDNS_Service::Environment env;
    return env;
}

// The last failure of the OS discovery that was logged. A scan runs every few seconds, and
// a machine without the discovery daemon fails every one of them the same way: that is said
// once, until the failure changes or the OS discovery works again.
std::optional<QString>& lastOsFailure() {
    static std::optional<QString> failure;
    return failure;
}

void reportOsFailure(const QString& failure) {
    if (lastOsFailure() == failure) return;
    lastOsFailure() = failure;
    const QString message =
        QStringLiteral("System service discovery unavailable, using the own multicast DNS querier: ") + failure;
    // No daemon is a plain set-up (many desktops run none) that the fallback covers.
    if (failure == QLatin1String("Daemon not running")) LogA::i(message);
    else LogA::w(message);
}

Clock& clockOf(const MDNS_Service::Environment& env) { return env.clock ? *env.clock : Clock::defaultClock(); }

// Sightings keyed by address in the order first seen; a later name for the same address
// replaces the earlier one in place.
class Sightings {
public:
    void put(const QString& ip, const QString& name) {
        const auto it = m_index.constFind(ip);
        if (it != m_index.constEnd()) {
            m_list[*it].name = name;
            return;
        }
        m_index.insert(ip, static_cast<int>(m_list.size()));
        m_list.append({ip, name});
    }
    QList<MDNSClient> values() const { return m_list; }

private:
    QList<MDNSClient> m_list;
    QHash<QString, int> m_index;
};

// Ends a browse window: when the time is up, or early when the browse fails. It signals
// once only: QCoro resumes through a queued call, and a second one would find no awaiter.
class BrowseWindow : public QObject {
    Q_OBJECT
public:
    BrowseWindow(platform::ServiceBrowse* browse, std::chrono::milliseconds window, Clock& clock) {
        m_timer = clock.createTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &Timer::timeout, this, [this] { end(std::nullopt); });
        connect(browse, &platform::ServiceBrowse::failed, this, [this](const QString& error) { end(error); });
        m_timer->start(window);
    }
    std::optional<QString> m_error;

Q_SIGNALS:
    void ended();

private:
    void end(std::optional<QString> error) {
        if (m_ended) return;
        m_ended = true;
        m_timer->stop();
        m_error = std::move(error);
        Q_EMIT ended();
    }
    Timer* m_timer;
    bool m_ended = false;
};

}  // namespace

QString MDNSClient::mid() const {
    QString id = name;
    return id.remove(QStringLiteral("velto-"));
}

void MDNS_Service::setEnvironment(Environment env) {
    environment() = std::move(env);
    lastOsFailure().reset();
}

std::optional<QString> MDNS_Service::_serviceIp(const platform::DiscoveredService& service) {
    for (const QHostAddress& a : service.addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    }
    return service.hostName;
}

QHostAddress MDNS_Service::_normalizeDatagramBindHost(const QHostAddress& host) {
    if (host.isNull() || host.toString().isEmpty() || host == QHostAddress(QHostAddress::AnyIPv4))
        return QHostAddress(QHostAddress::AnyIPv4);
    return host;
}

QHostAddress MDNS_Service::_normalizeDatagramBindHost(const QString& host) {
    if (host.isEmpty() || host == QStringLiteral("0.0.0.0")) return QHostAddress(QHostAddress::AnyIPv4);
    return QHostAddress(host);
}

QCoro::Task<QList<MDNSClient>> MDNS_Service::scan_clients(std::chrono::milliseconds window) {
    QString failure;
    try {
        QList<MDNSClient> found = co_await _scanWithNsd(window);
        lastOsFailure().reset();
        co_return found;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    reportOsFailure(failure);
    co_return co_await _scanWithMulticastDns(window);
}

QCoro::Task<QList<MDNSClient>> MDNS_Service::_scanWithNsd(std::chrono::milliseconds window) {
    const Environment env = environment();
    Sightings found;
    std::unique_ptr<platform::ServiceBrowser> browser;
    std::unique_ptr<platform::ServiceBrowse> browse;
    std::exception_ptr failure;
    try {
        browser = env.serviceBrowser();
        browse = browser->browse(kServiceType);
        QObject::connect(browse.get(), &platform::ServiceBrowse::serviceChanged, browse.get(),
                         [&found](const platform::DiscoveredService& service, platform::ServiceStatus status) {
                             // A lost service keeps its sighting: the scan reports what it saw.
                             if (status != platform::ServiceStatus::found) return;
                             const std::optional<QString> ip = _serviceIp(service);
                             if (!ip || ip->isEmpty()) return;
                             const QString name = service.name.value_or(QStringLiteral("unknown"));
                             LogA::_logIfChanged(QStringLiteral("mdns:") + name, *ip,
                                                 QStringLiteral("NSD found: name=") + name + QStringLiteral(", addr=") +
                                                     *ip);
                             found.put(*ip, name);
                         });
        BrowseWindow waiter(browse.get(), window, clockOf(env));
        co_await qCoro(&waiter, &BrowseWindow::ended);
        if (waiter.m_error) throw AppError(*waiter.m_error, AppError::Kind::Network);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The caller reports the failure (once, not per scan).
        if (browse) {
            try {
                browse->stop();
            } catch (...) {
            }
        }
        std::rethrow_exception(failure);
    }
    browse->stop();
    co_return found.values();
}

QCoro::Task<QList<MDNSClient>> MDNS_Service::_scanWithMulticastDns(std::chrono::milliseconds window) {
    const Environment env = environment();
    const mdns::DatagramSocketFactory bind = env.bindSocket;
    mdns::MDnsClient client(
        [bind](const QHostAddress& host, quint16 port, bool, bool, int ttl) {
            // Address reuse lets the querier share 5353 with a local responder; port reuse
            // stays off so no other process can take the answers.
            return bind(_normalizeDatagramBindHost(host), port, true, false, ttl > 0 ? ttl : 1);
        },
        env.interfaces, clockOf(env));
    try {
        client.start();
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("mDNS client start failed: ") + errorText(e));
        throw;
    }

    Sightings found;
    std::exception_ptr failure;
    try {
        auto stream = client.lookup(mdns::ResourceRecordQuery::serverPointer(kQueryName), window);
        while (const std::optional<mdns::RecordPtr> record = co_await stream->next()) {
            const mdns::PtrResourceRecord* ptr = (*record)->ptr();
            if (!ptr || !(*record)->datagram) continue;
            QString name = ptr->domainName;
            name.remove(QStringLiteral("._arduino._tcp.local"));
            const QString address = (*record)->datagram->address.toString();
            found.put(address, name);
            LogA::_logIfChanged(QStringLiteral("mdns:") + name, address,
                                QStringLiteral("mDNS found: name=") + name + QStringLiteral(", addr=") + address);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    client.stop();
    if (failure) {
        LogA::e(QStringLiteral("mDNS lookup failed: ") + errorText(failure));
        std::rethrow_exception(failure);
    }
    co_return found.values();
}

}  // namespace halvo

#include "MDNS_Service.moc"
