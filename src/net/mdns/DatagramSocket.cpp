/*
 * Implements the DatagramSocket interface on top of a QUdpSocket. bindUdpSocket() creates the
 * object and binds it before handing it out, so a caller gets either a bound socket or an
 * AppError. After that the caller picks the sending interface, joins groups, and on readyRead
 * takes datagrams out with receive().
 */
#include "net/mdns/DatagramSocket.h"

#include "core/util/AppError.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace halvo::mdns {

namespace {

class UdpDatagramSocket final : public DatagramSocket {
public:
    // Qt stays quiet about new datagrams while an announced one is unread, so a slot on this
    // signal should call receive() until it returns nothing.
    UdpDatagramSocket() { connect(&m_socket, &QUdpSocket::readyRead, this, &DatagramSocket::readyRead); }

    void bind(const QHostAddress& host, quint16 port, bool reuseAddress, bool reusePort, int ttl) {
        // Qt's ShareAddress is SO_REUSEADDR on Linux and never SO_REUSEPORT, which the
        // querier's sockets must not use: a second process could then steal the answers.
        Q_UNUSED(reusePort);
        const auto mode = reuseAddress ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                       : QAbstractSocket::DontShareAddress;
        if (!m_socket.bind(host, port, mode))
            throw AppError(
                QStringLiteral("Cannot bind %1:%2: %3").arg(host.toString()).arg(port).arg(m_socket.errorString()),
                AppError::Kind::Network);
        // Set after the bind, because an unopened QUdpSocket has no native socket to hold the
        // option.
        m_socket.setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(ttl));
    }

    QHostAddress localAddress() const override { return m_socket.localAddress(); }

    void setMulticastInterface(const platform::NetworkInterfaceAddress& iface) override {
#ifdef Q_OS_UNIX
        if (iface.address.protocol() == QAbstractSocket::IPv4Protocol) {
            in_addr addr{};
            addr.s_addr = htonl(iface.address.toIPv4Address());
            if (::setsockopt(static_cast<int>(m_socket.socketDescriptor()), IPPROTO_IP, IP_MULTICAST_IF, &addr,
                             sizeof addr) != 0)
                throw AppError(QStringLiteral("Cannot send multicast on %1: %2")
                                   .arg(iface.name, QString::fromLocal8Bit(std::strerror(errno))),
                               AppError::Kind::Network);
            return;
        }
#endif
        m_socket.setMulticastInterface(QNetworkInterface::interfaceFromIndex(iface.index));
    }

    void joinMulticastGroup(const QHostAddress& group, const platform::NetworkInterfaceAddress& iface) override {
        // QUdpSocket joins a group only once it is bound, which bindUdpSocket() has already done.
        if (!m_socket.joinMulticastGroup(group, QNetworkInterface::interfaceFromIndex(iface.index)))
            throw AppError(
                QStringLiteral("Cannot join %1 on %2: %3").arg(group.toString(), iface.name, m_socket.errorString()),
                AppError::Kind::Network);
    }

    bool send(const QByteArray& data, const QHostAddress& to, quint16 port) override {
        // writeDatagram() returns -1 on failure, so an error gives false rather than an exception.
        return m_socket.writeDatagram(data, to, port) == data.size();
    }

    std::optional<ReceivedDatagram> receive() override {
        if (!m_socket.hasPendingDatagrams()) return std::nullopt;
        const QNetworkDatagram d = m_socket.receiveDatagram();
        // A failed read looks the same to the caller as an empty queue.
        if (!d.isValid()) return std::nullopt;
        QHostAddress from = d.senderAddress();
        // A dual-stack report of an IPv4 sender ("::ffff:a.b.c.d") is the IPv4 address.
        bool ok = false;
        // Also succeeds for a plain IPv4 sender, which stays unchanged; an ordinary IPv6 sender
        // leaves ok false and keeps its address.
        const quint32 v4 = from.toIPv4Address(&ok);
        if (ok) from = QHostAddress(v4);
        return ReceivedDatagram{d.data(), from, static_cast<quint16>(d.senderPort())};
    }

    void close() override { m_socket.close(); }

private:
    QUdpSocket m_socket;
};

}  // namespace

std::unique_ptr<DatagramSocket> bindUdpSocket(const QHostAddress& host, quint16 port, bool reuseAddress, bool reusePort,
                                              int multicastTtl) {
    auto s = std::make_unique<UdpDatagramSocket>();
    // If bind() throws, the unique_ptr destroys the socket on the way out.
    s->bind(host, port, reuseAddress, reusePort, multicastTtl);
    return s;
}

}  // namespace halvo::mdns
