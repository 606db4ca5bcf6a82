// Discovery against a fake module responder over real multicast. Multicast to 224.0.0.251
// may only run inside a private network namespace that holds nothing but loopback, so the
// test re-runs its own executable under `unshare` and refuses to send anywhere else.
#include "MdnsBytes.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/discovery/MDNS_Service.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <net/route.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace halvo;
using namespace std::chrono_literals;

QByteArray compressedAnswer();  // tst_mdns_packet.cpp: velto-AB12

namespace {

// Set by the outer test for the child process it starts. Only its presence counts, so the value is
// never read.
constexpr const char* kInsideVar = "HALVO_MDNS_PRIVATE_NETNS";

// The variable alone proves nothing about the network, since a caller could set it by hand. That
// is why initTestCase also inspects the interfaces before it touches them.
bool insideNamespace() { return qEnvironmentVariableIsSet(kInsideVar); }

// Loopback up with multicast, and a route for 224.0.0.0/4 through it.
QString prepareLoopback() {
    // The socket is only a handle for the ioctl calls below; no packet goes through it.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return QStringLiteral("socket: ") + QString::fromLocal8Bit(std::strerror(errno));
    ifreq ifr{};
    // ifr starts zeroed and at most IFNAMSIZ - 1 bytes are copied, so the name stays terminated.
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    QString error;
    // SIOCSIFFLAGS replaces the whole flag set, so the present flags are read first and the two
    // new bits are added to them.
    if (::ioctl(fd, SIOCGIFFLAGS, &ifr) != 0) {
        error = QStringLiteral("SIOCGIFFLAGS");
    } else {
        ifr.ifr_flags |= IFF_UP | IFF_MULTICAST;
        if (::ioctl(fd, SIOCSIFFLAGS, &ifr) != 0) error = QStringLiteral("SIOCSIFFLAGS");
    }
    // The route comes second because the kernel takes no route through an interface that is still
    // down.
    if (error.isEmpty()) {
        rtentry rt{};
        auto* dst = reinterpret_cast<sockaddr_in*>(&rt.rt_dst);
        dst->sin_family = AF_INET;
        dst->sin_addr.s_addr = inet_addr("224.0.0.0");
        auto* mask = reinterpret_cast<sockaddr_in*>(&rt.rt_genmask);
        mask->sin_family = AF_INET;
        mask->sin_addr.s_addr = inet_addr("240.0.0.0");
        rt.rt_flags = RTF_UP;
        char dev[] = "lo";
        rt.rt_dev = dev;
        // EEXIST means the route is already there, which serves just as well.
        if (::ioctl(fd, SIOCADDRT, &rt) != 0 && errno != EEXIST) error = QStringLiteral("SIOCADDRT");
    }
    // The errno text is taken before close(), which could overwrite errno.
    if (!error.isEmpty()) error += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    // An empty string means success, as it does for checkOnlyLoopback and FakeResponder::start.
    return error;
}

// Nothing but loopback can carry a packet: no multicast can leave.
QString checkOnlyLoopback() {
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : all) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        // An interface that is down and has no address is tolerated, because it cannot carry a
        // packet. Either condition alone is enough to refuse.
        if (i.flags().testFlag(QNetworkInterface::IsUp) || !i.addressEntries().isEmpty())
            return QStringLiteral("interface %1 is up or has an address").arg(i.name());
    }
    return {};
}

// A module responder on loopback: answers each discovery query from 127.0.0.2 (velto-NS1)
// and from 127.0.0.3 (velto-AB12, a compressed answer).
class FakeResponder : public QObject {
public:
    // Returns an empty string once all three sockets are bound, otherwise the error of the first
    // one that failed. The mode lets them share port 5353 with each other and with the sockets of
    // the service under test.
    QString start() {
        const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
        if (!m_rx.bind(QHostAddress::AnyIPv4, 5353, mode)) return m_rx.errorString();
        if (!m_rx.joinMulticastGroup(QHostAddress(QStringLiteral("224.0.0.251")),
                                     QNetworkInterface::interfaceFromName("lo")))
            return m_rx.errorString();
        // Each sending socket is bound to its own loopback address, so its answers arrive with a
        // different source. The test tells the two modules apart by that source.
        for (auto [socket, address] : {std::pair{&m_tx1, "127.0.0.2"}, std::pair{&m_tx2, "127.0.0.3"}}) {
            if (!socket->bind(QHostAddress(QString::fromLatin1(address)), 5353, mode)) return socket->errorString();
            socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));
        }
        connect(&m_rx, &QUdpSocket::readyRead, this, [this] { onDatagrams(); });
        return {};
    }
    // Counts only datagrams that match the discovery query byte for byte.
    int queries = 0;

private:
    void onDatagrams() {
        const QByteArray query =
            mdns::ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local")).encode();
        while (m_rx.hasPendingDatagrams()) {
            // The group also delivers this responder's own answers to m_rx. Replying to those
            // would start an endless exchange.
            if (m_rx.receiveDatagram().data() != query) continue;  // answers, ours included
            ++queries;
            // The data length 31 is the uncompressed name that follows: 10 bytes for velto-NS1
            // with its length byte, 9 for _arduino, 5 for _tcp, 6 for local and 1 for the end.
            const QByteArray answer = test::DnsBytes()
                                          .header(0, 1)
                                          .name({"_arduino", "_tcp", "local"})
                                          .rr(12, 1, 120, 31)
                                          .name({"velto-NS1", "_arduino", "_tcp", "local"})
                                          .bytes();
            m_tx1.writeDatagram(answer, QHostAddress(QStringLiteral("224.0.0.251")), 5353);
            m_tx2.writeDatagram(compressedAnswer(), QHostAddress(QStringLiteral("224.0.0.251")), 5353);
        }
    }
    QUdpSocket m_rx, m_tx1, m_tx2;
};

// The order in which answers arrive is not fixed, so the entries are sorted before they are
// compared as one string.
QString sorted(const QList<MDNSClient>& list) {
    QStringList parts;
    for (const auto& s : list) parts << s.ip + u'=' + s.name;
    parts.sort();
    return parts.join(QStringLiteral(", "));
}

// Searches the whole log, so a caller that wants only its own warnings has to clear the entries
// first.
bool warned(const QString& prefix) {
    const auto entries = LogA::entries();
    for (const auto& e : entries)
        if (e.level == LogA::Level::Warning && e.message.startsWith(prefix)) return true;
    return false;
}

}  // namespace

// Runs only inside the namespace that TestMdnsNamespace creates.
class MdnsInsideNamespace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A skip or failure here keeps the test functions of this class from running. The guard must
    // come before prepareLoopback, which changes interface flags and routes and would otherwise do
    // so on the host.
    void initTestCase() {
        if (!insideNamespace()) QSKIP("runs only inside the private network namespace that TestMdnsNamespace creates");
        const QString guard = checkOnlyLoopback();
        if (!guard.isEmpty())
            QFAIL(qPrintable(QStringLiteral("not a private network namespace, no multicast sent: ") + guard));
        const QString prepared = prepareLoopback();
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        // Checked again now that loopback is up, just before the tests start to send.
        QVERIFY(checkOnlyLoopback().isEmpty());
        LogA::setPrintEnabled(false);
    }
    // Runs after each test, so the throwing browser set by querierFindsResponders does not leak
    // into defaultDiscovery.
    void cleanup() { MDNS_Service::resetEnvironment(); }

    void querierFindsResponders() {
        FakeResponder responder;
        const QString started = responder.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        MDNS_Service::Environment env;
        // A factory that throws stands for an OS discovery that is not available, which sends the
        // scan to the multicast querier.
        env.serviceBrowser = []() -> std::unique_ptr<platform::ServiceBrowser> {
            throw AppError(QStringLiteral("Daemon not running"));
        };
        MDNS_Service::setEnvironment(env);
        // The responder lives on this thread, so it can answer only while an event loop runs here
        // during the scan.
        const QList<MDNSClient> found = test::runSync(MDNS_Service::scan_clients(1500ms));
        QCOMPARE(sorted(found), QStringLiteral("127.0.0.2=velto-NS1, 127.0.0.3=velto-AB12"));
        // Sent from the socket on 0.0.0.0 and from the one on the loopback interface.
        QCOMPARE(responder.queries, 2);
    }

    // The whole default path: the OS discovery first, the querier when it fails.
    void defaultDiscovery() {
        FakeResponder responder;
        QVERIFY(responder.start().isEmpty());
        LogA::clearEntries();
        const QList<MDNSClient> found = test::runSync(MDNS_Service::scan_clients(1500ms));
        // The warning is the evidence that the querier was used. Without it the fake modules
        // cannot be expected in the result.
        if (!warned(QStringLiteral("NSD scan failed on Windows, falling back to multicast DNS: ")))
            QSKIP("the OS discovery works here, so the querier is not asked");
        QCOMPARE(sorted(found), QStringLiteral("127.0.0.2=velto-NS1, 127.0.0.3=velto-AB12"));
    }
};

// The outer half: it finds a way to enter a new network namespace, runs MdnsInsideNamespace there
// in a child process and judges it by exit code and output.
class TestMdnsNamespace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endToEndInPrivateNetworkNamespace() {
        if (insideNamespace()) QSKIP("already inside");
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("unshare is not installed; the multicast end-to-end test needs a private network namespace");
        QStringList flags;
        QString refusal;
        // -rn also creates a user namespace and maps the caller to root in it, which can work
        // without privileges; -n alone needs them already. The first form that manages to run
        // `true` is used.
        for (const QString& f : {QStringLiteral("-rn"), QStringLiteral("-n")}) {
            QProcess probe;
            probe.start(unshare, {f, QStringLiteral("true")});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
                flags = {f};
                break;
            }
            refusal += QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + u' ';
        }
        if (flags.isEmpty()) {
            const QByteArray why = "network namespaces are not allowed here (unshare -rn and -n refused: " +
                                   refusal.trimmed().toLocal8Bit() + "); the multicast end-to-end test cannot run";
            QSKIP(why.constData());
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kInsideVar), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The -- ends unshare's own options, and the class name selects the tests the child runs.
        child.start(unshare, flags + QStringList{QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                                 QStringLiteral("MdnsInsideNamespace")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
        // Skipped tests also give exit code 0, so the PASS line is required as proof that the
        // multicast exchange took place. defaultDiscovery is not required, since it may skip.
        QVERIFY2(out.contains("PASS   : MdnsInsideNamespace::querierFindsResponders()"), out.constData());
    }
};

HALVO_TEST(TestMdnsNamespace)
HALVO_TEST(MdnsInsideNamespace)
#include "tst_mdns_netns.moc"
