#pragma once
// Failures of the socket layer. Their kind ("timeout", "tls_handshake", "websocket",
// "socket", "http", "other") goes into logs and the connection journal.
#include "core/json/Json.h"
#include "core/util/AppError.h"

#include <QString>
#include <exception>
#include <optional>

namespace halvo {

// The socket layer's own failures: a missing pong, a peer or client close, a disposal.
class WebSocketError : public AppError {
public:
    explicit WebSocketError(const QString& message) : AppError(message, Kind::Network) {}
};

// A failure reported by the network below the socket: a refused or reset connection, a
// TLS handshake, or a handshake answered with an HTTP status other than 101.
class SocketTransportError : public AppError {
public:
    SocketTransportError(const QString& message, QString kind)
        : AppError(message, Kind::Network), m_kind(std::move(kind)) {}
    const QString& errorKind() const noexcept { return m_kind; }

private:
    QString m_kind;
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
