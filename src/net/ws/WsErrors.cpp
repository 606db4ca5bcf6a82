/*
 * Turns an exception into the short words that logs carry: a failure kind picked by its type, or
 * the type's readable name.
 */
#include "net/ws/WsErrors.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace halvo {

QString SocketTransportError::errorKind() const {
    // Tested first, so a TLS failure wins even when an HTTP status is set.
    if (m_socketError == QAbstractSocket::SslHandshakeFailedError) return QStringLiteral("tls_handshake");
    if (m_httpStatus != 0) return QStringLiteral("http");
    return QStringLiteral("socket");
}

QString wsErrorKind(std::exception_ptr error) {
    if (!error) return QStringLiteral("other");
    try {
        // The stored exception's type shows only once it is rethrown; the derived types must be
        // caught before their base AppError.
        std::rethrow_exception(error);
    } catch (const SocketTransportError& e) {
        return e.errorKind();
    } catch (const WebSocketError&) {
        return QStringLiteral("websocket");
    } catch (const AppError& e) {
        if (e.kind() == AppError::Kind::Timeout) return QStringLiteral("timeout");
    } catch (...) {
    }
    return QStringLiteral("other");
}

QString currentExceptionTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return QStringLiteral("unknown");
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type->name());
}

}  // namespace halvo
