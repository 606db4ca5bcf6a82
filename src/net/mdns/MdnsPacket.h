#pragma once
// Multicast DNS messages (RFC 6762 on the RFC 1035 format): the one query the client sends
// and the decoding of answers. Answers come from any host on the network, so decoding
// treats every byte as hostile: it never reads outside the datagram, never follows a
// compression pointer forwards (so it cannot loop) and bounds names to DNS's own limits.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace halvo::mdns {

inline constexpr quint16 kMdnsPort = 5353;
inline constexpr int kMulticastTtl = 255;
inline constexpr int kHeaderSize = 12;
inline constexpr quint16 kClassIn = 1;
inline constexpr quint16 kUnicastResponseBit = 0x8000;  // in a question's class
inline constexpr quint16 kCacheFlushBit = 0x8000;       // in a record's class
// RFC 1035 section 2.3.4.
inline constexpr int kMaxLabelLength = 63;
inline constexpr int kMaxNameLength = 255;

const QHostAddress& mDnsAddressIPv4();  // 224.0.0.251
const QHostAddress& mDnsAddressIPv6();  // FF02::FB

namespace ResourceRecordType {
inline constexpr int addressIPv4 = 1;
inline constexpr int serverPointer = 12;
inline constexpr int text = 16;
inline constexpr int addressIPv6 = 28;
inline constexpr int service = 33;
}  // namespace ResourceRecordType

namespace ResourceRecordQueryType {
inline constexpr int multicast = 0;
inline constexpr int unicast = 0x8000;
}  // namespace ResourceRecordQueryType

// A datagram as received: the PTR records decoded from it keep it, because discovery
// takes a module's address from the datagram's source.
struct ReceivedDatagram {
    QByteArray data;
    QHostAddress address;
    quint16 port = 0;
};

struct ResourceRecordQuery {
    int resourceRecordType = 0;
    QString fullyQualifiedName;
    int questionType = ResourceRecordQueryType::multicast;

    static ResourceRecordQuery serverPointer(const QString& name, bool multicast = true);
    QByteArray encode() const;
    bool operator==(const ResourceRecordQuery&) const = default;
    QString toString() const;
};

struct PtrResourceRecord {
    QString domainName;
    bool operator==(const PtrResourceRecord&) const = default;
};
struct SrvResourceRecord {
    QString target;
    quint16 port = 0;
    quint16 priority = 0;
    quint16 weight = 0;
    bool operator==(const SrvResourceRecord&) const = default;
};
struct TxtResourceRecord {
    QString text;  // every non-empty character string followed by "\n"
    bool operator==(const TxtResourceRecord&) const = default;
};
struct IPAddressResourceRecord {
    QHostAddress address;
    bool operator==(const IPAddressResourceRecord& o) const { return address == o.address; }
};

struct ResourceRecord {
    QString name;  // owner name, labels joined by ".", no trailing dot
    int resourceRecordType = 0;
    qint64 validUntil = 0;                             // epoch ms
    std::shared_ptr<const ReceivedDatagram> datagram;  // PTR records only
    std::variant<PtrResourceRecord, SrvResourceRecord, TxtResourceRecord, IPAddressResourceRecord> data;

    const PtrResourceRecord* ptr() const { return std::get_if<PtrResourceRecord>(&data); }
    // Equality leaves out the expiry and the datagram: two sightings of one record are equal.
    bool operator==(const ResourceRecord& o) const {
        return name == o.name && resourceRecordType == o.resourceRecordType && data == o.data;
    }
    QString toString() const;
};
using RecordPtr = std::shared_ptr<const ResourceRecord>;

class MDnsDecodeException : public std::runtime_error {
public:
    explicit MDnsDecodeException(int offset);
    int offset() const { return m_offset; }

private:
    int m_offset;
};

struct _FQDNReadResult {
    QStringList labels;
    int bytesRead = 0;  // bytes the name takes at its own place in the message
    QString fqdn() const { return labels.join(u'.'); }
};

// Splits a service name into labels, completing "_svc" and "_svc._tcp" to "….local".
QStringList processDnsNameParts(const QString& name);
QByteArray encodeMDnsQuery(const QStringList& nameParts, int type, bool multicast);

// Reads the name at offset; throws MDnsDecodeException on a bad name.
_FQDNReadResult _readFQDN(const QByteArray& data, int offset);

// The records of an answer, or nothing when the datagram is no usable answer (a query, or
// any malformation). nowMs stamps the expiry of each record.
std::optional<QList<RecordPtr>> decodeMDnsResponse(const QByteArray& data,
                                                   std::shared_ptr<const ReceivedDatagram> datagram, qint64 nowMs);

}  // namespace halvo::mdns
