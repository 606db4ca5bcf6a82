/*
 * Translates between the mDNS wire format and records: it builds one-question queries and decodes
 * answers. decodeMDnsResponse() is the entry for incoming data; decodeOrThrow() walks the message
 * with a moving offset and uses _readFQDN() for names, which may point back into earlier parts of
 * the message. The fixed-width readers check their bounds and throw MDnsDecodeException, which
 * decodeMDnsResponse() turns into nullopt. A decoding error in one record therefore discards the
 * whole message.
 */
#include "net/mdns/MdnsPacket.h"

#include "core/util/AppError.h"

#include <QtEndian>

namespace halvo::mdns {

const QHostAddress& mDnsAddressIPv4() {
    static const QHostAddress a(QStringLiteral("224.0.0.251"));
    return a;
}

const QHostAddress& mDnsAddressIPv6() {
    static const QHostAddress a(QStringLiteral("FF02::FB"));
    return a;
}

MDnsDecodeException::MDnsDecodeException(int offset)
    : std::runtime_error("Decoding error at " + std::to_string(offset)), m_offset(offset) {}

ResourceRecordQuery ResourceRecordQuery::serverPointer(const QString& name, bool multicast) {
    return {ResourceRecordType::serverPointer, name,
            multicast ? ResourceRecordQueryType::multicast : ResourceRecordQueryType::unicast};
}

QByteArray ResourceRecordQuery::encode() const {
    return encodeMDnsQuery(processDnsNameParts(fullyQualifiedName), resourceRecordType,
                           questionType == ResourceRecordQueryType::multicast);
}

QString ResourceRecordQuery::toString() const {
    return QStringLiteral("ResourceRecordQuery{type: %1, name: %2, question: %3}")
        .arg(resourceRecordType)
        .arg(fullyQualifiedName)
        .arg(questionType);
}

QString ResourceRecord::toString() const {
    QString detail;
    if (const auto* p = std::get_if<PtrResourceRecord>(&data)) {
        detail = p->domainName;
    } else if (const auto* s = std::get_if<SrvResourceRecord>(&data)) {
        detail = QStringLiteral("%1:%2 (priority %3, weight %4)")
                     .arg(s->target)
                     .arg(s->port)
                     .arg(s->priority)
                     .arg(s->weight);
    } else if (const auto* t = std::get_if<TxtResourceRecord>(&data)) {
        detail = t->text;
    } else if (const auto* a = std::get_if<IPAddressResourceRecord>(&data)) {
        detail = a->address.toString();
    }
    return QStringLiteral("ResourceRecord{%1, type %2, %3}").arg(name).arg(resourceRecordType).arg(detail);
}

// Completes short names: "_foo" becomes _foo._tcp.local and "_foo._tcp" gains local, while
// "host.local" and names of three or more parts stay as they are.
QStringList processDnsNameParts(const QString& name) {
    QStringList parts = name.split(u'.');
    if (parts.size() == 1) {
        parts << QStringLiteral("_tcp") << QStringLiteral("local");
    } else if (parts.size() == 2 && parts[1].startsWith(u'_')) {
        parts << QStringLiteral("local");
    }
    return parts;
}

QByteArray encodeMDnsQuery(const QStringList& nameParts, int type, bool multicast) {
    QByteArray out(kHeaderSize, '\0');
    // Identifier 0 and flags 0 (RFC 6762 section 18); one question, nothing else.
    qToBigEndian<quint16>(1, out.data() + 4);
    // Each label is a length byte and its UTF-8 bytes: "_tcp" is 04 and four characters. An empty
    // part would write a zero length and end the name early, so names come without leading,
    // doubled or trailing dots.
    for (const QString& part : nameParts) {
        const QByteArray label = part.toUtf8();
        if (label.size() > kMaxLabelLength)
            throw AppError(QStringLiteral("DNS label too long: ") + part, AppError::Kind::Format);
        out.append(static_cast<char>(label.size()));
        out.append(label);
    }
    out.append('\0');
    char tail[4];
    qToBigEndian<quint16>(static_cast<quint16>(type), tail);
    // mDNS uses the top bit of a question's class to ask for a unicast answer, so IN goes out as
    // 0x0001 or 0x8001.
    qToBigEndian<quint16>(multicast ? kClassIn : static_cast<quint16>(kClassIn | kUnicastResponseBit), tail + 2);
    out.append(tail, 4);
    return out;
}

namespace {

quint8 byteAt(const QByteArray& data, int pos) {
    if (pos < 0 || pos >= data.size()) throw MDnsDecodeException(pos);
    return static_cast<quint8>(data[pos]);
}

quint16 u16At(const QByteArray& data, int pos) {
    if (pos < 0 || pos + 2 > data.size()) throw MDnsDecodeException(pos);
    return qFromBigEndian<quint16>(data.constData() + pos);
}

qint32 i32At(const QByteArray& data, int pos) {
    if (pos < 0 || pos + 4 > data.size()) throw MDnsDecodeException(pos);
    return qFromBigEndian<qint32>(data.constData() + pos);
}

// Checks no bounds itself; callers must have made sure that pos + length lies inside data.
QString textOf(const QByteArray& data, int pos, int length) {
    // fromUtf8 replaces malformed sequences rather than failing.
    return QString::fromUtf8(data.constData() + pos, length);
}

}  // namespace

// Reads a possibly compressed name. bytesRead covers only what the name takes up at offset, so the
// caller can go on behind it: a name that is just C0 0C takes 2 bytes, however long the text at
// offset 12 is.
_FQDNReadResult _readFQDN(const QByteArray& data, int offset) {
    _FQDNReadResult result;
    int pos = offset;
    // Every pointer must go below the one before (the first below the name's own start),
    // which is what makes a loop impossible.
    int pointerLimit = offset;
    bool jumped = false;
    // Counts the name as if written out in full; labels reached through pointers count too, which
    // keeps a small message from unfolding into a huge name.
    int wireLength = 1;  // the final zero byte
    for (;;) {
        const quint8 len = byteAt(data, pos);
        if (len == 0) {
            if (!jumped) result.bytesRead = pos + 1 - offset;
            return result;
        }
        if (len >= 0xC0) {
            // The low six bits and the next byte form an offset from the start of the message: C1
            // 05 is 0x105, or 261.
            const int target = ((len & 0x3F) << 8) | byteAt(data, pos + 1);
            if (target >= pointerLimit) throw MDnsDecodeException(pos);
            if (!jumped) result.bytesRead = pos + 2 - offset;
            jumped = true;
            pointerLimit = target;
            pos = target;
            continue;
        }
        // 0x40..0xBF are no label lengths DNS allows (RFC 1035: at most 63).
        if (len > kMaxLabelLength) throw MDnsDecodeException(pos);
        if (pos + 1 + len > data.size()) throw MDnsDecodeException(pos);
        wireLength += 1 + len;
        if (wireLength > kMaxNameLength) throw MDnsDecodeException(pos);
        result.labels << textOf(data, pos + 1, len);
        pos += 1 + len;
    }
}

namespace {

std::optional<QList<RecordPtr>> decodeOrThrow(const QByteArray& data,
                                              const std::shared_ptr<const ReceivedDatagram>& datagram, qint64 nowMs) {
    const int questions = u16At(data, 4);
    // Answer, authority and additional records share one layout and lie back to back, so one loop
    // reads all three.
    const int records = u16At(data, 6) + u16At(data, 8) + u16At(data, 10);
    // A message without answer, authority or additional records is a query (our own
    // looped-back one included), not an answer.
    if (records == 0) return std::nullopt;
    QList<RecordPtr> out;

    int pos = kHeaderSize;
    for (int i = 0; i < questions; ++i) {
        // Questions are skipped: the name, then two bytes of type and two of class.
        pos += _readFQDN(data, pos).bytesRead + 4;
        if (pos > data.size()) throw MDnsDecodeException(pos);
    }

    for (int i = 0; i < records; ++i) {
        const _FQDNReadResult owner = _readFQDN(data, pos);
        pos += owner.bytesRead;
        const int type = u16At(data, pos);
        // The top bit of the class is a flag in mDNS answers; 0x8001 becomes 0x0001 and passes the
        // IN check below.
        const int cls = u16At(data, pos + 2) & ~kCacheFlushBit;
        const qint32 ttl = i32At(data, pos + 4);
        const int length = u16At(data, pos + 8);
        pos += 10;
        const int start = pos;
        const int next = pos + length;
        if (next > data.size()) throw MDnsDecodeException(pos);
        // Moved on before anything can skip the record, so the next round starts at the right
        // place whatever this record holds.
        pos = next;
        if (cls != kClassIn) continue;

        auto rec = std::make_shared<ResourceRecord>();
        rec->name = owner.fqdn();
        rec->resourceRecordType = type;
        // Widened before multiplying, as a time to live above 2147483 seconds would overflow 32
        // bits. 120 seconds give nowMs + 120000; a value with its top bit set reads as negative
        // and has expired already.
        rec->validUntil = nowMs + static_cast<qint64>(ttl) * 1000;
        switch (type) {
        case ResourceRecordType::addressIPv4:
            if (length != 4) throw MDnsDecodeException(start);
            rec->data = IPAddressResourceRecord{QHostAddress(qFromBigEndian<quint32>(data.constData() + start))};
            break;
        case ResourceRecordType::addressIPv6:
            if (length != 16) throw MDnsDecodeException(start);
            rec->data =
                IPAddressResourceRecord{QHostAddress(reinterpret_cast<const quint8*>(data.constData() + start))};
            break;
        case ResourceRecordType::serverPointer:
            // Gets the whole message and not just this record's bytes, because a compressed name
            // may point to earlier parts.
            rec->data = PtrResourceRecord{_readFQDN(data, start).fqdn()};
            rec->datagram = datagram;
            break;
        case ResourceRecordType::service: {
            SrvResourceRecord srv;
            srv.priority = u16At(data, start);
            srv.weight = u16At(data, start + 2);
            srv.port = u16At(data, start + 4);
            srv.target = _readFQDN(data, start + 6).fqdn();
            rec->data = srv;
            break;
        }
        case ResourceRecordType::text: {
            QString text;
            // Each string has its own length byte: 03 a=1 00 03 b=2 becomes "a=1\nb=2\n", the
            // empty string adding nothing.
            for (int p = start; p < next;) {
                const int len = byteAt(data, p);
                if (p + 1 + len > next) throw MDnsDecodeException(p);
                if (len > 0) text += textOf(data, p + 1, len) + u'\n';
                p += 1 + len;
            }
            rec->data = TxtResourceRecord{text};
            break;
        }
        // Continues the record loop, not the switch, so unknown types are left out; a message with
        // nothing but those gives an empty list, not nullopt.
        default: continue;
        }
        out.append(std::move(rec));
    }
    return out;
}

}  // namespace

std::optional<QList<RecordPtr>> decodeMDnsResponse(const QByteArray& data,
                                                   std::shared_ptr<const ReceivedDatagram> datagram, qint64 nowMs) {
    if (data.size() < kHeaderSize) return std::nullopt;
    try {
        return decodeOrThrow(data, datagram, nowMs);
    } catch (const MDnsDecodeException&) {
        return std::nullopt;
    }
}

}  // namespace halvo::mdns
