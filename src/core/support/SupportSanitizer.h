#pragma once
// Removes credentials, phone numbers and raw RF codes from everything a support upload
// carries: nested data by key and by context, free text by pattern. Works on copies; the
// stored records, the logs and the hub's data are never changed.
#include "core/json/Json.h"

#include <QString>

namespace halvo {

inline const QString kRemovedCredential = QStringLiteral("[removed credential]");
inline const QString kRemovedRfCode = QStringLiteral("[removed RF code]");

struct SanitizeOptions {
    bool omitSecurityCode = false;          // drop code fields of this value's maps
    bool rfCodeCollection = false;          // a list of RF codes: every element loses its codes
    bool securitySensorCollection = false;  // a security list: RF entries lose their codes
};

// A sanitised copy of a JSON value. A value under a secret-looking key becomes
// "[removed credential]" whatever it holds; a phone number under a phone key keeps only
// its last four digits; texts go through sanitizeSupportText.
Json sanitizeSupportValue(const Json& value, const QString* key = nullptr, SanitizeOptions options = {});
inline Json sanitizeSupportValue(const Json& value, const QString& key, SanitizeOptions options = {}) {
    return sanitizeSupportValue(value, &key, options);
}

// A text that is a JSON map or list is sanitised as data and written back compactly; then
// credentials (with their names), RF codes and phone numbers are removed by pattern.
QString sanitizeSupportText(const QString& text);

// Lower-cased with everything but a-z and 0-9 removed: "RF_Codes" and "rf-codes" → "rfcodes".
QString supportCompactKey(const QString& key);

// An if-then condition on an RF code: its first type entry ("t"/"type") is 60 or RF_Trigger.
bool isRfIfttCondition(const Json& value);
// A security entry of an RF sensor or remote: type 1 or 10, or a word such as "wireless_rf".
bool isRfSecurityEntry(const Json& value);

// The key pattern alone, as the backend's support team documents it (white space runs of
// the key made "_" first). sanitizeSupportValue removes more than this.
bool matchesSecretKeyPattern(const QString& key);

}  // namespace halvo
