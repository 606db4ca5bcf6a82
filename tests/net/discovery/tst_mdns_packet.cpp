/*
 * Checks the mDNS packet code from both sides: the bytes of the discovery query, and the decoding
 * of answers that are valid, damaged or random. Messages are built byte by byte with DnsBytes, or
 * read from sample files, and mostly go through the local decode helper, which fixes the receive
 * time at 1000 so that expiry times can be compared exactly. A datagram that is malformed or is no
 * answer gives no list at all, while an answer holding only skipped records gives an empty one.
 * The two answer builders have external linkage because the namespace test sends one of them over
 * a real socket, and both also seed the fuzz test.
 */
#include "MdnsBytes.h"
#include "net/mdns/MdnsPacket.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace halvo;
using namespace halvo::mdns;
using halvo::test::DnsBytes;

namespace {

// Takes 21 bytes uncompressed: 9 + 5 + 6 for the labels with their length bytes, and 1 for the
// end.
const QStringList kService{QStringLiteral("_arduino"), QStringLiteral("_tcp"), QStringLiteral("local")};

// Size of a name on the wire without compression: a length byte per label, the label in UTF-8 and
// one closing zero. velto-AB12.local gives 11 + 6 + 1 = 18.
int nameSize(const QStringList& labels) {
    int n = 1;
    for (const QString& l : labels) n += 1 + static_cast<int>(l.toUtf8().size());
    return n;
}

// Wraps the bytes as if they had come from the given address and port 5353. The sender is
// independent of any address inside the records.
std::shared_ptr<const ReceivedDatagram> datagramOf(const QByteArray& bytes, const char* from = "192.168.1.50") {
    return std::make_shared<const ReceivedDatagram>(
        ReceivedDatagram{bytes, QHostAddress(QString::fromLatin1(from)), 5353});
}

// Empty optional and empty list differ: the first means rejected, the second means accepted with
// no usable record.
std::optional<QList<RecordPtr>> decode(const QByteArray& bytes) {
    return decodeMDnsResponse(bytes, datagramOf(bytes), 1000);
}

}  // namespace

// Full answers as a module's responder sends them; shared with the fuzz test as seeds.
QByteArray plainAnswer() {
    const QStringList instance{QStringLiteral("velto-AB12"), QStringLiteral("_arduino"), QStringLiteral("_tcp"),
                               QStringLiteral("local")};
    const QStringList host{QStringLiteral("velto-AB12"), QStringLiteral("local")};
    DnsBytes m;
    // No questions, one answer, no authority records and three additional ones.
    m.header(0, 1, 0, 3);
    m.name(kService).rr(12, 1, 4500, nameSize(instance)).name(instance);
    // 0x8001 is class IN with the cache-flush bit set. The data length is 6 bytes for priority,
    // weight and port plus 18 for the host name.
    m.name(instance).rr(33, 0x8001, 120, 6 + nameSize(host)).u16(0).u16(0).u16(80).name(host);
    // The 17 bytes are 1 + 11 for the first string, 1 for an empty one and 1 + 3 for the last. The
    // empty string checks that it adds no line to the decoded text.
    m.name(instance).rr(16, 0x8001, 4500, 17).u8(11).raw("board=esp32").u8(0).u8(3).raw("v=1");
    // 0xC0A80132 is 192.168.1.50.
    m.name(host).rr(1, 0x8001, 120, 4).u32(0xC0A80132);
    return m.bytes();
}

QByteArray compressedAnswer() {
    DnsBytes m;
    m.header(0, 1, 0, 2);
    // Offsets are taken from the builder as it writes, because a compression pointer counts from
    // the start of the message, header included.
    const int service = m.pos();  // "_arduino._tcp.local" at 12, "local" 14 bytes later
    // The 13 bytes of data are the label velto-AB12 with its length byte, 11, and a 2-byte pointer
    // to the service name.
    m.name(kService).rr(12, 1, 4500, 13);
    const int instance = m.pos();
    m.name({QStringLiteral("velto-AB12")}, service);
    // With no labels of its own, the owner is just a pointer to the instance name in the PTR data.
    // The length is 6 fixed bytes plus a 13-byte target.
    m.name({}, instance).rr(33, 0x8001, 120, 6 + 13).u16(1).u16(2).u16(80);
    // Taken after the three fixed fields, so the A record's owner points into the data of the SRV
    // record.
    const int host = m.pos();
    m.name({QStringLiteral("velto-AB12")}, service + 14);
    m.name({}, host).rr(1, 0x8001, 120, 4).u32(0xC0A80132);
    return m.bytes();
}

class TestMdnsPacket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void discoveryQueryBytes() {
        const QByteArray q = ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local")).encode();
        // The length 21 is given because the name ends in a zero byte, at which a plain C string
        // would stop.
        const QByteArray expected = QByteArray::fromHex("000000000001000000000000") +
                                    QByteArray("\x08_arduino\x04_tcp\x05local\x00", 21) +
                                    QByteArray::fromHex("000c0001");
        // 12 bytes of header, 21 of name, 2 of type and 2 of class.
        QCOMPARE(q.size(), 37);
        QCOMPARE(q.toHex(), expected.toHex());
        // The unicast-response question differs only in the class's top bit.
        const QByteArray qu = ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local"), false).encode();
        QCOMPARE(qu.right(2).toHex(), QByteArray("8001"));
        // A query is no answer: our own query looped back yields nothing.
        QVERIFY(!decode(q));
    }

    // Short service names are expected to be completed with _tcp and local, while a name without a
    // leading underscore is only split at its dots.
    void nameParts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one part") << "_arduino" << kService;
        QTest::newRow("service and protocol") << "_arduino._tcp" << kService;
        QTest::newRow("full") << "_arduino._tcp.local" << kService;
        QTest::newRow("two parts, no underscore") << "host.lan" << QStringList{"host", "lan"};
    }
    void nameParts() {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        QCOMPARE(processDnsNameParts(name), parts);
    }

    void answers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withTxt");
        QTest::newRow("plain") << plainAnswer() << true;
        QTest::newRow("compressed") << compressedAnswer() << false;
    }
    void answers() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withTxt);
        const auto datagram = datagramOf(bytes, "10.0.0.7");
        const auto records = decodeMDnsResponse(bytes, datagram, 1000);
        QVERIFY(records);
        // PTR comes first, SRV second and A last in both answers. Only the plain one has a TXT
        // record, at index 2.
        QCOMPARE(records->size(), withTxt ? 4 : 3);

        const ResourceRecord& ptr = *records->at(0);
        QCOMPARE(ptr.resourceRecordType, 12);
        QCOMPARE(ptr.name, QStringLiteral("_arduino._tcp.local"));
        QCOMPARE(ptr.ptr()->domainName, QStringLiteral("velto-AB12._arduino._tcp.local"));
        // The TTL is in seconds and the clock in milliseconds: 1000 + 4500 * 1000 = 4501000.
        QCOMPARE(ptr.validUntil, 1000 + 4500 * 1000LL);
        // Compares shared pointers, so it has to be the very same datagram object and not an equal
        // copy.
        QCOMPARE(ptr.datagram, datagram);  // the source address travels with the record

        const ResourceRecord& srv = *records->at(1);
        QCOMPARE(srv.name, QStringLiteral("velto-AB12._arduino._tcp.local"));
        QCOMPARE(std::get<SrvResourceRecord>(srv.data).target, QStringLiteral("velto-AB12.local"));
        QCOMPARE(std::get<SrvResourceRecord>(srv.data).port, quint16(80));
        QVERIFY(!srv.datagram);

        const ResourceRecord& a = *records->last();
        QCOMPARE(a.resourceRecordType, 1);  // the cache-flush bit is no class of its own
        QCOMPARE(a.name, QStringLiteral("velto-AB12.local"));
        QCOMPARE(std::get<IPAddressResourceRecord>(a.data).address, QHostAddress(QStringLiteral("192.168.1.50")));
        if (withTxt)
            QCOMPARE(std::get<TxtResourceRecord>(records->at(2)->data).text, QStringLiteral("board=esp32\nv=1\n"));
    }

    // Answers shaped like those of real responders (kept as seeds for the fuzz test too).
    void corpusAnswers() {
        // A file that cannot be opened gives empty bytes. These do not decode, so the QVERIFY
        // after each read catches a missing sample too.
        const auto read = [](const char* name) {
            QFile f(test::dataFile(QStringLiteral("mdns/") + QLatin1String(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto full = decode(read("answer-full.bin"));
        QVERIFY(full);
        QCOMPARE(full->size(), 5);  // NSEC is skipped
        QCOMPARE(full->at(0)->ptr()->domainName, QStringLiteral("velto-7F3A._arduino._tcp.local"));
        QCOMPARE(std::get<TxtResourceRecord>(full->at(1)->data).text,
                 QStringLiteral("board=esp32\ntcp_check=no\nssh_upload=no\nauth_upload=no\n"));
        QCOMPARE(std::get<IPAddressResourceRecord>(full->at(3)->data).address,
                 QHostAddress(QStringLiteral("192.168.4.23")));

        const auto goodbye = decode(read("goodbye.bin"));
        QVERIFY(goodbye);
        // A goodbye has a TTL of 0, so the record expires at the moment it was received.
        QCOMPARE(goodbye->at(0)->validUntil, 1000);

        const auto two = decode(read("two-instances.bin"));
        QVERIFY(two);
        QCOMPARE(two->size(), 2);
        QCOMPARE(two->at(1)->ptr()->domainName, QStringLiteral("velto-B2._arduino._tcp.local"));
    }

    void skippedRecordsKeepTheirPlace() {
        // A non-IN class, an unknown type and an AAAA record: the next record is found
        // right after each one's data, whatever its kind.
        DnsBytes m;
        m.header(0, 4);
        // This record is skipped for its class, but its owner name at offset 12 is still used as a
        // pointer target by the last record.
        m.name({QStringLiteral("chaos")}).rr(12, 3, 60, 3).raw("abc");
        // The data begins with 0xC0FF, which would read as a pointer past the end of the message.
        // Data of an unknown type must be stepped over by its length and not parsed.
        m.name({QStringLiteral("x")}).rr(47, 1, 60, 5).raw(QByteArray::fromHex("c0ff000102"));
        m.name({QStringLiteral("v6")}).rr(28, 1, 60, 16).raw(QByteArray::fromHex("fe800000000000000000000000000001"));
        // The owner is velto-1 followed by a pointer to offset 12, giving velto-1.chaos, and the
        // data is a bare pointer to the same place.
        m.name({QStringLiteral("velto-1")}, 12).rr(12, 1, 0xFFFFFFFF, 2).u16(0xC000 | 12);
        const auto records = decode(m.bytes());
        QVERIFY(records);
        QCOMPARE(records->size(), 2);
        QCOMPARE(std::get<IPAddressResourceRecord>(records->at(0)->data).address,
                 QHostAddress(QStringLiteral("fe80::1")));
        QCOMPARE(records->at(1)->name, QStringLiteral("velto-1.chaos"));
        QCOMPARE(records->at(1)->ptr()->domainName, QStringLiteral("chaos"));
        // 0xFFFFFFFF is read as -1, so the expiry is one second before the receive time, at 0.
        QCOMPARE(records->at(1)->validUntil, 1000 - 1000LL);  // TTL is signed

        // Only skipped records: an answer with nothing usable, not a failure.
        DnsBytes only;
        // Empty PTR data would be an error in class IN, as the malformed rows show. Here the class
        // is ruled out first, so the data is never read as a name.
        only.header(0, 1).name({QStringLiteral("a")}).rr(12, 4, 1, 0);
        QCOMPARE(decode(only.bytes())->size(), 0);
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray label63(63, 'x');
        const auto rows = [&](const char* name, const QByteArray& b) { QTest::newRow(name) << b; };
        // One byte short of the 12-byte header.
        rows("shorter than the header", QByteArray(11, '\0'));
        rows("question name cut", DnsBytes().header(1, 1).u8(8).raw("_a").bytes());
        rows("question without class", DnsBytes().header(1, 1).name({"a"}).u16(12).bytes());
        rows("owner label past the end", DnsBytes().header(0, 1).u8(10).raw("abc").bytes());
        rows("owner name without end", DnsBytes().header(0, 1).u8(1).raw("a").bytes());
        rows("record header cut", DnsBytes().header(0, 1).name({"a"}).u16(12).u16(1).bytes());
        // The type is unknown, yet its length must still fit in the datagram, or the next record
        // could not be found.
        rows("data length past the end", DnsBytes().header(0, 1).name({"a"}).rr(99, 1, 1, 20).raw("bb").bytes());
        rows("A of 3 bytes", DnsBytes().header(0, 1).name({"a"}).rr(1, 1, 1, 3).raw("\x01\x02\x03").bytes());
        rows("AAAA of 4 bytes", DnsBytes().header(0, 1).name({"a"}).rr(28, 1, 1, 4).u32(1).bytes());
        // The data is 3 bytes but the string claims 5. The bytes cdef lie in the datagram, so this
        // fails only if strings are held to the record's data and not just to the datagram.
        rows("TXT string past its data",
             DnsBytes().header(0, 1).name({"a"}).rr(16, 1, 1, 3).u8(5).raw("ab").raw("cdef").bytes());
        rows("SRV without port", DnsBytes().header(0, 1).name({"a"}).rr(33, 1, 1, 2).u16(0).bytes());
        rows("PTR target past the end", DnsBytes().header(0, 1).name({"a"}).rr(12, 1, 1, 0).bytes());
        // The header announces two records and the bytes end after the first.
        rows("more records than sent", DnsBytes().header(0, 2).name({"a"}).rr(1, 1, 1, 4).u32(1).bytes());
        // Names start at offset 12, and 0xC00C is a pointer to offset 12, which is the pointer
        // itself.
        rows("pointer to itself", DnsBytes().header(0, 1).u16(0xC00C).rr(1, 1, 1, 4).u32(1).bytes());
        // The target, offset 14, holds a well-formed name, so what is wrong is the direction of
        // the jump.
        rows("pointer forward", DnsBytes().header(0, 1).u16(0xC00E).name({"a"}).rr(1, 1, 1, 4).u32(1).bytes());
        rows("pointer past the datagram", DnsBytes().header(0, 1).name({"a"}).rr(12, 1, 1, 2).u16(0xFFFF).bytes());
        rows("pointer cut in half", DnsBytes().header(0, 1).u8(0xC0).bytes());
        // Owner of the second record jumps to 25, whose name jumps to 29, which jumps back to 25.
        rows("pointer loop", DnsBytes()
                                 .header(0, 2)
                                 .name({"x"})
                                 .rr(99, 1, 1, 6)
                                 .u8(1)
                                 .raw("a")
                                 .u16(0xC000 | 29)
                                 .u16(0xC000 | 25)
                                 .u16(0xC000 | 25)
                                 .rr(1, 1, 1, 4)
                                 .u32(1)
                                 .bytes());
        // 64 needs the bit 0x40 in the length byte, which belongs to the label type, so 63 is the
        // longest label.
        rows("label of 64 bytes", DnsBytes().header(0, 1).name({QString(64, 'y')}).rr(1, 1, 1, 4).u32(1).bytes());
        rows("reserved label type 0x80", DnsBytes().header(0, 1).u8(0x80).u8(0).rr(1, 1, 1, 4).u32(1).bytes());
        // Four labels of 63 bytes take 4 * 64 + 1 = 257 bytes.
        rows("name over 255 bytes",
             DnsBytes().header(0, 1).name({label63, label63, label63, label63}).rr(1, 1, 1, 4).u32(1).bytes());
        // 193 bytes of name in skipped data, then an owner of one more label pointing at it.
        rows("name over 255 bytes through a pointer", DnsBytes()
                                                          .header(0, 2)
                                                          .name({"x"})
                                                          .rr(99, 1, 1, 193)
                                                          .name({label63, label63, label63})
                                                          .name({label63}, 25)
                                                          .rr(1, 1, 1, 4)
                                                          .u32(1)
                                                          .bytes());
    }
    void malformed() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!decode(bytes));
        // Losing its last byte must not turn a malformed datagram into an accepted one.
        QVERIFY(!decode(bytes.left(bytes.size() - 1)));
    }

    void nameLimitsAreInclusive() {
        // 63-byte labels and a 255-byte name are still names.
        const QString l63(63, 'z');
        const QString l61(61, 'z');
        DnsBytes m;
        // Three labels of 64 bytes with their length bytes, one of 62 and the closing zero make
        // 192 + 62 + 1 = 255.
        m.header(0, 1).name({l63, l63, l63, l61}).rr(1, 1, 1, 4).u32(1);
        QCOMPARE(nameSize({l63, l63, l63, l61}), 255);
        const auto records = decode(m.bytes());
        QVERIFY(records);
        // As text there are 250 label characters and three dots. The first length byte and the end
        // byte have no counterpart.
        QCOMPARE(records->at(0)->name.size(), 253);
        try {
            // Calls the name reader directly, since decodeMDnsResponse returns an empty optional
            // where this one throws. The name is a pointer to itself at offset 12, and the
            // exception must report that offset.
            _readFQDN(DnsBytes().header(0, 0).u16(0xC00C).bytes(), 12);
            QFAIL("expected a decode error");
        } catch (const MDnsDecodeException& e) {
            QCOMPARE(e.offset(), 12);
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Decoding error at 12"));
        }
    }

    void invalidUtf8IsReplaced() {
        DnsBytes m;
        // The 4 data bytes are a length of 2, two bytes that are not valid UTF-8, and the end.
        // Each bad byte should become one replacement character, and the record is kept.
        m.header(0, 1).name({QStringLiteral("_arduino")}).rr(12, 1, 1, 4).u8(2).raw("\xff\xfe").u8(0);
        const auto records = decode(m.bytes());
        QVERIFY(records);
        QCOMPARE(records->at(0)->ptr()->domainName.size(), 2);
        QVERIFY(records->at(0)->ptr()->domainName.contains(QChar::ReplacementCharacter));
    }

    // Random and mutated datagrams, bounded in time: decoding must neither crash (the CI
    // build has sanitizers) nor hang, and whatever it accepts keeps DNS's limits.
    void fuzzDecode() {
        QList<QByteArray> seeds{plainAnswer(), compressedAnswer(),
                                ResourceRecordQuery::serverPointer(QStringLiteral("_arduino._tcp.local")).encode()};
        const QDir corpus(test::dataFile(QStringLiteral("mdns")));
        for (const QString& f : corpus.entryList({QStringLiteral("*.bin")}, QDir::Files)) {
            QFile file(corpus.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            seeds << file.readAll();
        }
        // Three seeds are built in, so more than three proves that sample files were found.
        QVERIFY(seeds.size() > 3);

        const quint32 seed = qEnvironmentVariableIsSet("HALVO_FUZZ_SEED")
                                 ? qEnvironmentVariableIntValue("HALVO_FUZZ_SEED")
                                 : QRandomGenerator::global()->generate();
        qInfo("fuzz seed %u (HALVO_FUZZ_SEED repeats it)", seed);
        QRandomGenerator rng(seed);
        // An entry listed twice is drawn twice as often. The list has no terminator, so sizeof is
        // exactly the number of entries.
        static const char interesting[] = {'\0', '\x01', '\x3f', '\x40', '\x7f', '\xc0', '\xc0', '\xff'};
        QElapsedTimer elapsed;
        elapsed.start();
        int runs = 0;
        int accepted = 0;
        // A fixed number of datagrams keeps the run repeatable; the time cap only guards a
        // badly loaded machine.
        while (runs < 3000 && elapsed.elapsed() < 30000) {
            QByteArray b;
            // About one datagram in eight is pure noise of 0 to 63 bytes. The rest are damaged
            // copies of real messages, which get further into the decoder.
            if (rng.bounded(8) == 0) {
                b.resize(rng.bounded(64));
                for (auto& c : b) c = static_cast<char>(rng.bounded(256));
            } else {
                b = seeds[rng.bounded(static_cast<int>(seeds.size()))];
                const int edits = 1 + rng.bounded(6);
                // A truncation can leave nothing, and an empty array has no position to pick, so
                // the edits end there.
                for (int e = 0; e < edits && !b.isEmpty(); ++e) {
                    const int at = rng.bounded(static_cast<int>(b.size()));
                    switch (rng.bounded(5)) {
                    case 0: b[at] = static_cast<char>(b[at] ^ (1 << rng.bounded(8))); break;
                    case 1: b[at] = interesting[rng.bounded(int(sizeof interesting))]; break;
                    case 2: b.truncate(at); break;
                    // Copies up to 15 bytes from elsewhere in the message, which shifts what
                    // follows and makes later lengths and pointers wrong.
                    case 3: b.insert(at, b.mid(rng.bounded(static_cast<int>(b.size())), rng.bounded(16))); break;
                    default:  // a pointer to somewhere in the message
                        // The low two bits and the next byte form the offset, from 0 to 1023. On
                        // the last byte only half a pointer is written.
                        b[at] = static_cast<char>(0xC0 | rng.bounded(4));
                        if (at + 1 < b.size()) b[at + 1] = static_cast<char>(rng.bounded(256));
                    }
                }
            }
            if (const auto records = decode(b)) {
                ++accepted;
                for (const RecordPtr& r : *records) {
                    // A name at the 255-byte limit is 253 characters of text, so this bound has
                    // one to spare.
                    QVERIFY(r->name.size() <= 254);
                    if (const auto* p = r->ptr()) QVERIFY(p->domainName.size() <= 254);
                }
            }
            ++runs;
        }
        qInfo("fuzz: %d datagrams, %d accepted", runs, accepted);
        QVERIFY(runs > 0);
    }
};

HALVO_TEST(TestMdnsPacket)
#include "tst_mdns_packet.moc"
