// mdns: multicast DNS datagrams of any content decoded as answers. A datagram may be
// refused; whatever is accepted keeps DNS's name limits.
#include "FuzzKit.h"
#include "net/mdns/MdnsPacket.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

namespace halvo::fuzz::mdnsdecode {

namespace {

bool run(const QByteArray& input) {
    auto datagram = std::make_shared<const mdns::ReceivedDatagram>(
        mdns::ReceivedDatagram{input, QHostAddress(QStringLiteral("192.168.1.50")), 5353});
    const auto records = mdns::decodeMDnsResponse(input, datagram, 1000);
    if (!records) return false;
    for (const mdns::RecordPtr& r : *records) {
        FUZZ_CHECK(r->name.size() <= 254);
        if (const auto* p = r->ptr()) FUZZ_CHECK(p->domainName.size() <= 254);
    }
    return true;
}

QList<QByteArray> seeds() {
    QList<QByteArray> out;
    const QDir corpus(dataDir() + QStringLiteral("/mdns"));
    for (const QString& f : corpus.entryList({QStringLiteral("*.bin")}, QDir::Files)) {
        QFile file(corpus.filePath(f));
        if (file.open(QIODevice::ReadOnly)) out << file.readAll();
    }
    out << mdns::encodeMDnsQuery(mdns::processDnsNameParts(QStringLiteral("_arduino._tcp.local")), 12, false);
    return out;
}

// Byte changes, and now and then a compression pointer to somewhere in the message.
QByteArray mutate(const QByteArray& seed, QRandomGenerator& rng) {
    QByteArray b = mutateBytes(seed, rng);
    if (!b.isEmpty() && rng.bounded(4) == 0) {
        const int at = rng.bounded(int(b.size()));
        b[at] = char(0xC0 | rng.bounded(4));
        if (at + 1 < b.size()) b[at + 1] = char(rng.bounded(256));
    }
    return b;
}

const Registration kRegistered{Target{QStringLiteral("mdns"), QStringLiteral("multicast DNS answers decoded"),
                                      seeds, mutate, run}};

}  // namespace

}  // namespace halvo::fuzz::mdnsdecode
