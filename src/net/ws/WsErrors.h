#pragma once
// Failures of the socket layer. Their kind ("timeout", "tls_handshake", "websocket",
// "socket", "http", "other") goes into logs and the connection journal.
#include "core/json/Json.h"
#include "core/util/AppError.h"

#include <QAbstractSocket>
#include <QString>
#include <exception>
#include <optional>

namespace halvo {

// The socket layer's own failures: a missing pong, a peer or client close, a disposal, a
// peer that broke the protocol or the size limits. The close code travels along when the
// failure closed the socket with one.
class WebSocketError : public AppError {
public:
    explicit WebSocketError(const QString& message, std::optional<int> closeCode = std::nullopt)
        : AppError(message, Kind::Network), m_closeCode(closeCode) {}
    std::optional<int> closeCode() const noexcept { return m_closeCode; }

private:
    std::optional<int> m_closeCode;
};

// A failure reported by the network below the socket: a refused or reset connection, a
// TLS handshake, or a handshake answered with an HTTP status other than 101. Callers
// classify it by the socket error and the HTTP status, never by its text.
class SocketTransportError : public AppError {
public:
    SocketTransportError(const QString& message, QAbstractSocket::SocketError socketError, int httpStatus = 0)
        : AppError(message, Kind::Network), m_socketError(socketError), m_httpStatus(httpStatus) {}
    QAbstractSocket::SocketError socketError() const noexcept { return m_socketError; }
    // The handshake's HTTP status when the server answered one other than 101, else 0.
    int httpStatus() const noexcept { return m_httpStatus; }
    // "tls_handshake", "http" or "socket".
    QString errorKind() const;

private:
    QAbstractSocket::SocketError m_socketError;
    int m_httpStatus;
};

// A module's reply that carries an error map: the whole frame travels with the failure.
class DeviceReplyError : public AppError {
public:
    DeviceReplyError(const QString& message, Json frame) : AppError(message), m_frame(std::move(frame)) {}
    const Json& frame() const noexcept { return m_frame; }

private:
    Json m_frame;
};

QString wsErrorKind(std::exception_ptr error);

// The demangled type name of the exception being handled (for "callback failed" logs).
QString currentExceptionTypeName();

}  // namespace halvo
