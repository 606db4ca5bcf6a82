/*
 * Plays the network and the OS service browser for the code under test, which reaches them through
 * a socket factory and a browse() call. An incoming datagram goes from deliver() through
 * listener() into that socket's queue, and readyRead tells the receiver to fetch it with
 * receive(). Sockets and browses belong to the caller; the fakes watch them through QPointers,
 * which turn null on deletion. Sockets keep a raw pointer to their network, so it must outlive
 * them, while browses share their state through a shared_ptr.
 */
#pragma once
// Datagram sockets without a network, for the querier and discovery tests: binds, group
// joins and sends are recorded, and datagrams are handed to the socket bound to 0.0.0.0.
// Nothing here touches a real socket, so no multicast leaves the test.
#include "core/util/AppError.h"
#include "net/mdns/DatagramSocket.h"
#include "platform/ServiceBrowser.h"

#include <QPointer>

namespace halvo::test {

class FakeMdnsNetwork {
public:
    struct Bind {
        QHostAddress host;
        quint16 port;
        bool reuseAddress;
        bool reusePort;
        int ttl;
    };
    struct Sent {
        QHostAddress from;
        QByteArray data;
        QHostAddress to;
        quint16 port;
    };

    class Socket final : public mdns::DatagramSocket {
    public:
        Socket(FakeMdnsNetwork* net, QHostAddress local) : m_net(net), m_local(std::move(local)) {}
        QHostAddress localAddress() const override { return m_local; }
        void setMulticastInterface(const platform::NetworkInterfaceAddress& iface) override {
            m_net->multicastInterfaces.append({m_local, iface.name});
        }
        void joinMulticastGroup(const QHostAddress& group, const platform::NetworkInterfaceAddress& iface) override {
            // Thrown before the append, so a refused join is missing from joins. The default empty
            // failJoinOn matches no interface listed below.
            if (iface.name == m_net->failJoinOn) throw AppError(QStringLiteral("cannot join on ") + iface.name);
            m_net->joins.append({iface.name, group});
        }
        bool send(const QByteArray& data, const QHostAddress& to, quint16 port) override {
            m_net->sent.append({m_local, data, to, port});
            return true;
        }
        std::optional<mdns::ReceivedDatagram> receive() override {
            if (m_queue.isEmpty()) return std::nullopt;
            return m_queue.takeFirst();
        }
        void close() override { closed = true; }
        void inject(mdns::ReceivedDatagram d) {
            // Queued before the signal, because a directly connected slot calls receive() while
            // the emit is still running.
            m_queue.append(std::move(d));
            Q_EMIT readyRead();
        }
        bool closed = false;

    private:
        FakeMdnsNetwork* m_net;
        QHostAddress m_local;
        QList<mdns::ReceivedDatagram> m_queue;
    };

    mdns::DatagramSocketFactory factory() {
        return [this](const QHostAddress& host, quint16 port, bool reuseAddress, bool reusePort, int ttl) {
            // Recorded before the failure check, so a refused bind is in binds but has no entry in
            // sockets.
            binds.append({host, port, reuseAddress, reusePort, ttl});
            if (host == failBindOn) throw AppError(QStringLiteral("cannot bind ") + host.toString());
            auto s = std::make_unique<Socket>(this, host);
            sockets.append(s.get());
            return s;
        };
    }

    // One loopback, one private and one link-local address, so a test can see that a scan leaves
    // none of the three kinds out.
    static QList<platform::NetworkInterfaceAddress> interfaces() {
        return {{QStringLiteral("lo"), 1, QHostAddress(QStringLiteral("127.0.0.1")), true},
                {QStringLiteral("eth0"), 2, QHostAddress(QStringLiteral("192.168.1.10")), false},
                {QStringLiteral("eth1"), 3, QHostAddress(QStringLiteral("169.254.7.7")), false}};
    }

    // The socket that receives: the one bound to the any address.
    Socket* listener() const {
        for (const auto& s : sockets)
            if (s && s->localAddress() == QHostAddress(QHostAddress::AnyIPv4) && !s->closed) return s;
        return nullptr;
    }
    // False means no open listener was left to take the datagram, which tests use to prove that a
    // scan has stopped.
    bool deliver(const QByteArray& bytes, const char* from) {
        Socket* l = listener();
        if (!l) return false;
        l->inject({bytes, QHostAddress(QString::fromLatin1(from)), 5353});
        return true;
    }
    int openSockets() const {
        int n = 0;
        for (const auto& s : sockets)
            if (s && !s->closed) ++n;
        return n;
    }

    QList<Bind> binds;
    QList<QPair<QHostAddress, QString>> multicastInterfaces;  // socket address, interface
    QList<QPair<QString, QHostAddress>> joins;                // interface, group
    QList<Sent> sent;
    // Entries stay after a socket is deleted, so size() counts the sockets ever created; the loops
    // above skip the null ones.
    QList<QPointer<Socket>> sockets;
    QHostAddress failBindOn;
    QString failJoinOn;
};

// The OS discovery, driven by the test through the shared state.
class FakeServiceBrowser final : public platform::ServiceBrowser {
public:
    class Browse;
    struct Shared {
        QString startError;  // browse() throws it
        QString stopError;   // stop() throws it
        // Null until a browse() succeeds, and null again once its owner deletes the browse.
        QPointer<Browse> last;
        QStringList types;
        int stops = 0;
    };

    class Browse final : public platform::ServiceBrowse {
    public:
        explicit Browse(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
        void stop() override {
            // Counted before the throw, so a stop that fails still shows up in stops.
            ++m_shared->stops;
            if (!m_shared->stopError.isEmpty()) throw AppError(m_shared->stopError);
        }
        void found(const platform::DiscoveredService& s) { Q_EMIT serviceChanged(s, platform::ServiceStatus::found); }
        void lost(const platform::DiscoveredService& s) { Q_EMIT serviceChanged(s, platform::ServiceStatus::lost); }
        void fail(const QString& error) { Q_EMIT failed(error); }

    private:
        std::shared_ptr<Shared> m_shared;
    };

    explicit FakeServiceBrowser(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    std::unique_ptr<platform::ServiceBrowse> browse(const QString& type) override {
        // The type is kept even when startError makes the call throw; last is then left as it was.
        m_shared->types.append(type);
        if (!m_shared->startError.isEmpty()) throw AppError(m_shared->startError);
        auto b = std::make_unique<Browse>(m_shared);
        m_shared->last = b.get();
        return b;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace halvo::test
