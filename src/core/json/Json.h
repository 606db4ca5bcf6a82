#pragma once
// The one JSON type of the client and the checked readers every record uses.
//
// ordered_json keeps key order and keeps integers apart from reals, which the wire and
// file formats rely on. Peer and file data are read only through these helpers: plain
// get<int>() silently converts 2.7 to 2 and true to 1.
#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvo {

using Json = nlohmann::ordered_json;

// QString <-> UTF-8 at the Json boundary. Invalid UTF-16 (a lone surrogate) becomes U+FFFD
// so that dump() never throws on text we produced.
std::string toStd(const QString& s);
QString toQ(const std::string& s);
inline Json jsonText(const QString& s) { return Json(toStd(s)); }

// Containers nested deeper than this make a text bad JSON: copying, comparing or dumping
// a value recurses once per level, so a peer's 80,000 nested brackets would overflow the
// stack long after the parse. Nothing the client reads or writes nests near it.
inline constexpr int kMaxJsonDepth = 64;

// Parses untrusted text; nullopt when it is not JSON or nests deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);
std::optional<Json> parseJson(const QByteArray& text);
// Why parseJson refuses a text (for logs); empty when it parses.
QString jsonError(std::string_view text);
// Whether no container in the text nests deeper than maxDepth (strings are skipped; the
// text need not be valid JSON).
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);
// Compact text with raw UTF-8 (no \u escapes), invalid bytes replaced instead of throwing.
std::string dumpJson(const Json& j, int indent = -1);
QString dumpJsonQ(const Json& j, int indent = -1);
// The start of dumpJson(j) for log lines, at most maxBytes of UTF-8 (cut at a character
// boundary) followed by "…" when it goes on. Stops writing at the cap, so a large
// document costs no more than the excerpt.
QString dumpJsonExcerpt(const Json& j, int maxBytes = 512);

namespace json {

// Real -> integer truncated toward zero; nullopt for NaN, infinities and values outside int64.
std::optional<int64_t> truncToInt(double d);

// The value under key, or nullptr when the key is missing or holds null ("absent").
const Json* find(const Json& map, std::string_view key);
bool has(const Json& map, std::string_view key);

// Strict readers: absent/null gives nullopt, a value of another kind throws AppError
// naming the key.
std::optional<QString> optText(const Json& map, std::string_view key);
std::optional<int64_t> optInt(const Json& map, std::string_view key);         // integers only
std::optional<int64_t> optIntOrTrunc(const Json& map, std::string_view key);  // integer, or real truncated
std::optional<double> optReal(const Json& map, std::string_view key);         // integer or real
std::optional<bool> optBool(const Json& map, std::string_view key);
const Json* optList(const Json& map, std::string_view key);
const Json* optMap(const Json& map, std::string_view key);

// Required forms: absent throws as well.
QString reqText(const Json& map, std::string_view key);
int64_t reqInt(const Json& map, std::string_view key);

// Lenient integer reading shared by several records: absent gives none; an integer as it
// is; a real truncated toward zero; text trimmed (blank gives none), then a decimal integer
// with optional sign or hexadecimal after "0x"; any other value is read from its text form,
// which in practice gives none.
std::optional<int64_t> lenientInt(const Json* v);
inline std::optional<int64_t> lenientInt(const Json& map, std::string_view key) { return lenientInt(find(map, key)); }
// The text part of lenientInt: decimal with optional sign, or "0x" hex; nullopt otherwise.
std::optional<int64_t> parseIntText(const QString& text);

// Text form of a scalar: text as is, numbers and booleans by their JSON text. Absent, null
// and containers give none.
std::optional<QString> scalarText(const Json* v);

// A list of texts; throws when any item is not text.
QStringList textList(const Json& list);

// Throws AppError("<what>: expected a JSON object") when j is not an object.
void requireObject(const Json& j, std::string_view what);

}  // namespace json
}  // namespace halvo
