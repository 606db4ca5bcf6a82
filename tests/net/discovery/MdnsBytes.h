#pragma once
// Writes DNS messages byte by byte for the tests, so fixtures read like the wire format.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace halvo::test {

class DnsBytes {
public:
    DnsBytes& header(quint16 questions, quint16 answers, quint16 authority = 0, quint16 additional = 0,
                     quint16 flags = 0x8400) {
        u16(0).u16(flags).u16(questions).u16(answers).u16(authority).u16(additional);
        return *this;
    }
    // Labels, then a pointer to `pointer` when given, else the zero byte.
    DnsBytes& name(const QStringList& labels, int pointer = -1) {
        for (const QString& l : labels) {
            const QByteArray b = l.toUtf8();
            m_b.append(static_cast<char>(b.size()));
            m_b.append(b);
        }
        if (pointer >= 0) u16(static_cast<quint16>(0xC000 | pointer));
        else m_b.append('\0');
        return *this;
    }
    DnsBytes& u8(quint8 v) {
        m_b.append(static_cast<char>(v));
        return *this;
    }
    DnsBytes& u16(quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        m_b.append(b, 2);
        return *this;
    }
    DnsBytes& u32(quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        m_b.append(b, 4);
        return *this;
    }
    DnsBytes& raw(const QByteArray& b) {
        m_b.append(b);
        return *this;
    }
    // Type, class, TTL and data length of a record; the caller writes the data.
    DnsBytes& rr(quint16 type, quint16 cls, quint32 ttl, quint16 length) {
        return u16(type).u16(cls).u32(ttl).u16(length);
    }
    int pos() const { return m_b.size(); }
    QByteArray bytes() const { return m_b; }

private:
    QByteArray m_b;
};

}  // namespace halvo::test
