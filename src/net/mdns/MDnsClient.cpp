/*
 * Sends one-shot multicast DNS questions and hands the answers to waiting coroutines. start()
 * opens one listening socket plus a sending socket per interface; lookup() needs it to have run,
 * and either answers from the cache or registers a request and sends the query. _handleIncoming()
 * decodes each datagram, updates the cache and passes the records to the resolver, which pushes
 * them into the matching LookupStreams. A stream fed from the network ends at its time-out or at
 * stop().
 */
#include "net/mdns/MDnsClient.h"

#include "core/util/AppError.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>

namespace halvo::mdns {

// Looks at the queue again after each wake, and closing does not empty it, so records pushed ahead
// of close() are still delivered: two cached records come out as two results, then nothing. The
// coroutine keeps only `this`, so the caller must hold the stream until it finishes.
QCoro::Task<std::optional<RecordPtr>> LookupStream::next() {
    while (m_queue.isEmpty() && !m_closed) {
        m_waiting = true;
        co_await qCoro(this, &LookupStream::changed);
    }
    if (m_queue.isEmpty()) co_return std::nullopt;
    co_return m_queue.takeFirst();
}

void LookupStream::wake() {
    // One signal per wait: QCoro resumes through a queued call, and a second queued call
    // for the same wait would reach an awaiter that is already gone.
    if (!m_waiting) return;
    // Cleared before the signal: records pushed until the consumer resumes only join the queue,
    // and next() finds them there.
    m_waiting = false;
    Q_EMIT changed();
}

void LookupStream::push(RecordPtr record) {
    if (m_closed) return;
    m_queue.append(std::move(record));
    wake();
}

void LookupStream::close() {
    if (m_closed) return;
    m_closed = true;
    wake();
}

std::shared_ptr<LookupStream> LookupResolver::addPendingRequest(int type, const QString& name,
                                                                std::chrono::milliseconds timeout) {
    auto stream = std::make_shared<LookupStream>();
    const quint64 id = m_nextId++;
    Timer* timer = m_clock.createTimer(nullptr);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, timer, [this, id] {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->id != id) continue;
            // Taken out of the list before the close, so whoever reacts to it finds the request
            // gone. The erase invalidates the iterator, hence the return below.
            PendingRequest done = std::move(*it);
            m_pending.erase(it);
            done.timer->deleteLater();  // it is emitting right now
            done.stream->close();
            return;
        }
    });
    // The name must come without a trailing dot: handleResponse() strips one from the record's
    // name only.
    m_pending.push_back({id, type, name.toLower(), stream, timer});
    timer->start(timeout);
    return stream;
}

void LookupResolver::handleResponse(const QList<RecordPtr>& records) {
    for (const RecordPtr& r : records) {
        QString name = r->name.toLower();
        if (name.endsWith(u'.')) name.chop(1);
        for (const PendingRequest& p : m_pending) {
            // A match leaves the request open, so answers from further modules still reach it
            // until the time-out.
            if (p.type == r->resourceRecordType && p.name == name) p.stream->push(r);
        }
    }
}

// Stopping the timers matters in the destructor too, because their callbacks hold `this`.
void LookupResolver::clearPendingRequests() {
    std::list<PendingRequest> pending;
    pending.swap(m_pending);
    for (PendingRequest& p : pending) {
        p.timer->stop();
        p.timer->deleteLater();
        p.stream->close();
    }
}

void ResourceRecordCache::updateRecords(const QList<RecordPtr>& records) {
    QSet<QPair<int, QString>> replaced;
    for (const RecordPtr& r : records) {
        QList<RecordPtr>& list = m_cache[r->resourceRecordType][r->name];
        // The first record of a name and type in one answer replaces what was known.
        if (!replaced.contains({r->resourceRecordType, r->name})) {
            // With two PTR records of one name in the same answer, the first empties the list and
            // the second finds its key in `replaced` and is appended, so both stay.
            replaced.insert({r->resourceRecordType, r->name});
            list.clear();
        }
        list.append(r);
    }
}

QList<RecordPtr> ResourceRecordCache::lookup(const QString& name, int type, qint64 nowMs) {
    const auto byType = m_cache.find(type);
    if (byType == m_cache.end()) return {};
    const auto byName = byType->second.find(name);
    if (byName == byType->second.end()) return {};
    byName->second.removeIf([nowMs](const RecordPtr& r) { return r->validUntil < nowMs; });
    return byName->second;
}

MDnsClient::MDnsClient(DatagramSocketFactory socketFactory, InterfacesFactory interfaces, Clock& clock, QObject* parent)
    : QObject(parent),
      m_socketFactory(std::move(socketFactory)),
      m_interfaces(std::move(interfaces)),
      m_clock(clock),
      m_resolver(clock) {}

MDnsClient::~MDnsClient() { stop(); }

QList<platform::NetworkInterfaceAddress> MDnsClient::allInterfacesFactory(
    QAbstractSocket::NetworkLayerProtocol family) {
    if (family != QAbstractSocket::IPv4Protocol) return {};
    return platform::ipv4Interfaces();
}

void MDnsClient::start() {
    if (m_started || m_starting) return;
    m_starting = true;
    m_port = kMdnsPort;
    m_group = QHostAddress();
    try {
        auto listener = m_socketFactory(QHostAddress(QHostAddress::AnyIPv4), kMdnsPort, true, true, kMulticastTtl);
        m_listener = listener.get();
        const bool ipv6 = listener->localAddress() == QHostAddress(QHostAddress::AnyIPv6);
        (ipv6 ? m_toBeClosed : m_sockets).push_back(std::move(listener));
        m_group = ipv6 ? mDnsAddressIPv6() : mDnsAddressIPv4();

        const auto interfaces = m_interfaces(ipv6 ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol);
        for (const platform::NetworkInterfaceAddress& iface : interfaces) {
            // Stored before the calls that may throw, so closeAll() in the handler finds it. Only
            // the listener joins the group and is connected; these sockets just send.
            m_sockets.push_back(m_socketFactory(iface.address, kMdnsPort, true, true, kMulticastTtl));
            m_sockets.back()->setMulticastInterface(iface);
            m_listener->joinMulticastGroup(m_group, iface);
        }
        connect(m_listener, &DatagramSocket::readyRead, this, &MDnsClient::_handleIncoming);
    } catch (...) {
        closeAll();
        m_starting = false;
        throw;
    }
    m_started = true;
    m_starting = false;
}

std::shared_ptr<LookupStream> MDnsClient::lookup(const ResourceRecordQuery& query, std::chrono::milliseconds timeout) {
    if (!m_started || m_port == 0) throw AppError(QStringLiteral("mDNS client must be started before calling lookup."));
    const QList<RecordPtr> cached = m_cache.lookup(query.fullyQualifiedName, query.resourceRecordType, m_clock.nowMs());
    if (!cached.isEmpty()) {
        auto stream = std::make_shared<LookupStream>();
        for (const RecordPtr& r : cached) stream->push(r);
        stream->close();
        return stream;
    }
    // Registered before sending, so an early answer finds its request.
    auto stream = m_resolver.addPendingRequest(query.resourceRecordType, query.fullyQualifiedName, timeout);
    const QByteArray packet = query.encode();
    // A failed send is not retried; the lookup still ends at its time-out.
    for (const auto& socket : m_sockets) socket->send(packet, m_group, m_port);
    return stream;
}

void MDnsClient::stop() {
    if (!m_started) return;
    closeAll();
    // Ends the waiting lookups. The cache is kept, so a lookup after a restart may be answered
    // without a query.
    m_resolver.clearPendingRequests();
    m_started = false;
}

void MDnsClient::closeAll() {
    // deleteLater: stop() may run while a socket is still inside its own signal.
    for (auto* list : {&m_sockets, &m_toBeClosed}) {
        for (auto& s : *list) {
            // No readyRead may reach this client from a socket that is waiting for its deletion.
            s->disconnect(this);
            s->close();
            s.release()->deleteLater();
        }
        list->clear();
    }
    // Ends the loop in _handleIncoming() when the sockets are closed from within it.
    m_listener = nullptr;
}

void MDnsClient::_handleIncoming() {
    QPointer<MDnsClient> self(this);
    // Handling records may stop or delete the client, so both are checked before each read, self
    // first because m_listener is a member.
    while (self && m_listener) {
        std::optional<ReceivedDatagram> d = m_listener->receive();
        if (!d) return;
        auto datagram = std::make_shared<const ReceivedDatagram>(std::move(*d));
        // Undecodable datagrams are dropped without a word: anyone on the network may send them.
        const auto records = decodeMDnsResponse(datagram->data, datagram, m_clock.nowMs());
        if (!records) continue;
        m_cache.updateRecords(*records);
        m_resolver.handleResponse(*records);
    }
}

}  // namespace halvo::mdns
