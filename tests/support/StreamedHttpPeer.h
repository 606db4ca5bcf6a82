#pragma once
// A peer on 127.0.0.1 for replies the loopback server does not write, such as a body that
// streams in chunks without a length: each request is answered with the bytes its answer
// function gives for the request's method (status line, headers and body as they stand),
// then the connection closes.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace halvo::test {

class StreamedHttpPeer {
public:
    using Answer = std::function<QByteArray(const QByteArray& method)>;

    explicit StreamedHttpPeer(Answer answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // The request's head as it arrives; cleared to null once answered.
                auto head = std::make_shared<std::optional<QByteArray>>(QByteArray());
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    if (!*head) return;
                    **head += socket->readAll();
                    if (!(*head)->contains("\r\n\r\n")) return;
                    const QByteArray method = (*head)->left((*head)->indexOf(' '));
                    head->reset();
                    socket->write(m_answer(method));
                    socket->disconnectFromHost();
                });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    Answer m_answer;
};

// A whole reply whose body goes in chunks of chunkBytes ("Transfer-Encoding: chunked"),
// without a length.
inline QByteArray chunkedReply(int status, const QByteArray& body,
                               const QList<std::pair<QByteArray, QByteArray>>& headers = {},
                               qsizetype chunkBytes = 4096) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status / 100 == 2 ? " OK" : " Failed") + "\r\n";
    out += "Content-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    chunkBytes = std::max<qsizetype>(1, chunkBytes);
    for (qsizetype at = 0; at < body.size(); at += chunkBytes) {
        const QByteArray chunk = body.mid(at, chunkBytes);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}

}  // namespace halvo::test
