#pragma once
#include <QString>
#include <stdexcept>

namespace halvo {

// The one failure type of the client: a short English message, shown to the user as a
// notice where the user acted. `kind` lets callers tell a time-out from other failures.
class AppError : public std::runtime_error {
public:
    enum class Kind { General, Timeout, Format, Network, NotConnected };

    explicit AppError(const QString& message, Kind kind = Kind::General)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}

    const QString& message() const noexcept { return m_message; }
    Kind kind() const noexcept { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

// Text of any caught exception, for logs and notices.
QString errorText(std::exception_ptr e);
QString errorText(const std::exception& e);

}  // namespace halvo
