#pragma once
// The signed-in user as the backend and the secret store hold it, and the outcome of an
// SMS-code sign-in.
#include "core/json/Json.h"

#include <QString>
#include <optional>

namespace halvo {

struct UserModel {
    std::optional<QString> uid;  // "_id"
    std::optional<QString> displayName;
    std::optional<QString> phone;
    std::optional<QString> avatar;
    std::optional<QString> token;
    std::optional<bool> hasPassword;

    // Both the id and the token are present and not blank.
    bool hasValidSession() const;

    // No map gives no user. "_id" (else "id") and the other texts are read from any scalar;
    // the name is the first non-blank of "displayName" and "name", trimmed; "hasPassword"
    // only when it is a boolean.
    static std::optional<UserModel> fromMap(const Json& map);
    // All six keys, unset ones as null.
    Json toMap() const;
    QString toJson() const;
    // Throws AppError(Format) "Invalid user JSON" for text that is no JSON or JSON null.
    static std::optional<UserModel> fromJson(const QString& text);

    // For logs: every field by name except the token's value.
    QString toString() const;

    bool operator==(const UserModel&) const = default;
};

size_t qHash(const UserModel& u, size_t seed = 0);

class SmsSignInResult {
public:
    static SmsSignInResult success() { return SmsSignInResult(std::nullopt); }
    static SmsSignInResult awaitingPassword(QString tempToken) { return SmsSignInResult(std::move(tempToken)); }
    const std::optional<QString>& tempToken() const { return m_tempToken; }
    bool requiresPassword() const { return m_tempToken && !m_tempToken->isEmpty(); }

private:
    explicit SmsSignInResult(std::optional<QString> t) : m_tempToken(std::move(t)) {}
    std::optional<QString> m_tempToken;
};

}  // namespace halvo
