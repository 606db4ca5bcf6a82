#pragma once
// A small one-shot multicast DNS querier: it asks, listens for the answers until a time-out
// and never answers or announces anything itself. Every PTR answer keeps the datagram it
// came in, because discovery takes a module's address from the datagram's source.
#include "core/time/Clock.h"
#include "net/mdns/DatagramSocket.h"
#include "net/mdns/MdnsPacket.h"

#include <QObject>
#include <chrono>
#include <list>
#include <map>
#include <qcoro/qcorotask.h>

namespace halvo::mdns {

// The records one lookup delivers, in arrival order, until it closes.
class LookupStream : public QObject {
    Q_OBJECT
public:
    // The next record, or nothing once the stream is closed and every record was taken.
    QCoro::Task<std::optional<RecordPtr>> next();
    void push(RecordPtr record);
    void close();
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    void wake();
    QList<RecordPtr> m_queue;
    bool m_closed = false;
    bool m_waiting = false;
};

class LookupResolver {
public:
    explicit LookupResolver(Clock& clock) : m_clock(clock) {}
    ~LookupResolver() { clearPendingRequests(); }
    // The stream closes when the time-out ends or the requests are cleared.
    std::shared_ptr<LookupStream> addPendingRequest(int type, const QString& name, std::chrono::milliseconds timeout);
    void handleResponse(const QList<RecordPtr>& records);
    void clearPendingRequests();
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    struct PendingRequest {
        quint64 id;
        int type;
        QString name;  // lower case
        std::shared_ptr<LookupStream> stream;
        Timer* timer;
    };
    Clock& m_clock;
    std::list<PendingRequest> m_pending;
    quint64 m_nextId = 0;
};

class ResourceRecordCache {
public:
    void updateRecords(const QList<RecordPtr>& records);
    // The unexpired records of exactly that name and type; expired ones are dropped.
    QList<RecordPtr> lookup(const QString& name, int type, qint64 nowMs);

private:
    std::map<int, std::map<QString, QList<RecordPtr>>> m_cache;
};

class MDnsClient : public QObject {
    Q_OBJECT
public:
    using InterfacesFactory =
        std::function<QList<platform::NetworkInterfaceAddress>(QAbstractSocket::NetworkLayerProtocol)>;

    explicit MDnsClient(DatagramSocketFactory socketFactory, InterfacesFactory interfaces = &allInterfacesFactory,
                        Clock& clock = Clock::defaultClock(), QObject* parent = nullptr);
    ~MDnsClient() override;

    // Opens the sockets and joins the group on every interface; throws on failure, leaving
    // nothing open. Does nothing when already started.
    void start();
    // Throws AppError when the querier is not started.
    std::shared_ptr<LookupStream> lookup(const ResourceRecordQuery& query, std::chrono::milliseconds timeout);
    void stop();
    bool isStarted() const { return m_started; }

    static QList<platform::NetworkInterfaceAddress> allInterfacesFactory(QAbstractSocket::NetworkLayerProtocol family);

private:
    void _handleIncoming();
    void closeAll();

    DatagramSocketFactory m_socketFactory;
    InterfacesFactory m_interfaces;
    Clock& m_clock;
    bool m_starting = false;
    bool m_started = false;
    DatagramSocket* m_listener = nullptr;
    std::vector<std::unique_ptr<DatagramSocket>> m_sockets;     // to send on
    std::vector<std::unique_ptr<DatagramSocket>> m_toBeClosed;  // only to close
    LookupResolver m_resolver;
    ResourceRecordCache m_cache;
    QHostAddress m_group;
    quint16 m_port = 0;
};

}  // namespace halvo::mdns
