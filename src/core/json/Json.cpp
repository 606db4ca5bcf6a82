/*
 * Converts between Qt strings, JSON text and JSON values, and reads typed fields out of parsed
 * objects. Text goes through jsonDepthWithin before the parser sees it, so later recursive work on
 * the value is bounded. Most field readers start at find, which treats null as absent; the strict
 * ones report a wrong kind through wrongKind as an AppError, while the lenient ones return none.
 * Output replaces invalid UTF-8 instead of throwing, and dumpJsonExcerpt stops the serializer
 * early by an exception that it catches itself.
 */
#include "core/json/Json.h"

#include "core/util/AppError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvo {

namespace {

// Lets toStd convert the usual well-formed string directly and rebuild only one that needs it.
bool hasLoneSurrogate(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!s[i].isSurrogate()) continue;
        // A high half followed by a low half is a valid pair, and the extra step keeps the low
        // half from being judged alone.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        else return true;
    }
    return false;
}

}  // namespace

// Half of a surrogate pair (typed, pasted or cut off) stands for no character: it is left
// out rather than written as "?".
std::string toStd(const QString& s) {
    QByteArray u;
    if (hasLoneSurrogate(s)) {
        QString kept;
        kept.reserve(s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            // The comma fixes the order: the high half is appended before i moves on to the low
            // half. "a", a lone half and "b" come out as "ab".
            if (!s[i].isSurrogate()) kept += s[i];
            else if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) kept += s[i], kept += s[++i];
        }
        u = kept.toUtf8();
    } else {
        u = s.toUtf8();
    }
    // The size is passed along, so a NUL character inside the text does not cut it short.
    return std::string(u.constData(), static_cast<size_t>(u.size()));
}

QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A single pass without recursion, so the check itself cannot exhaust the stack on deeply nested
// input.
bool jsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            // Skips the escaped character, so in "a\"[" the inner quote does not end the string
            // and the bracket is not counted.
            if (c == '\\') ++p;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // With maxDepth 2, "[[1]]" passes and "[[[" is refused at the third bracket, without
            // reading the rest.
            if (++depth > maxDepth) return false;
            break;
        case ']':
        // Bracket kinds are not matched, and a stray closer takes the count below zero. The parser
        // refuses such text afterwards.
        case '}': --depth; break;
        default: break;
        }
    }
    return true;
}

QString jsonError(std::string_view text) {
    // The same test in the same order as parseJson, so the reason given fits the refusal.
    if (!jsonDepthWithin(text)) return QStringLiteral("nested deeper than %1 levels").arg(kMaxJsonDepth);
    try {
        [[maybe_unused]] const Json parsed = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

std::optional<Json> parseJson(std::string_view text) {
    if (!jsonDepthWithin(text)) return std::nullopt;
    // The last argument turns parser exceptions off; a syntax error then comes back as a discarded
    // value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<Json> parseJson(const QByteArray& text) {
    return parseJson(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

// A negative indent gives one compact line. The false keeps non-ASCII characters as raw UTF-8.
std::string dumpJson(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

namespace {
// Thrown to leave the serializer's recursion. It does not derive from std::exception, so a handler
// for that type would not catch it.
struct ExcerptFull {};

// Takes the serializer's output up to a cap, then stops it.
class CappedOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    // Writes into the caller's string by reference, so what was collected is still there after the
    // throw; the string must outlive this object.
    CappedOutput(std::string& out, size_t cap) : m_out(out), m_cap(cap) {}
    void write_character(char c) override { write_characters(&c, 1); }
    void write_characters(const char* s, std::size_t length) override {
        // The min keeps the unsigned subtraction from wrapping. With cap 5 and 3 bytes held, room
        // is 2: a 4-byte write adds 2 and stops.
        const size_t room = m_cap - std::min(m_cap, m_out.size());
        // Output that fills the cap exactly does not throw, so a document of just that size gets
        // no "…".
        if (length > room) {
            m_out.append(s, room);
            throw ExcerptFull{};
        }
        m_out.append(s, length);
    }

private:
    std::string& m_out;
    size_t m_cap;
};

// Drops a UTF-8 sequence that the cut left incomplete.
void trimToCharacter(std::string& s) {
    // Steps back over continuation bytes, leaving lead one past the last byte that starts a
    // character.
    size_t lead = s.size();
    while (lead > 0 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return;
    const auto b = static_cast<unsigned char>(s[lead - 1]);
    const size_t need = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // For "a" followed by the first two bytes of "€", lead is 2, three bytes are needed and two
    // are there, so the string is cut back to "a".
    if (s.size() - (lead - 1) < need) s.resize(lead - 1);
}
}  // namespace

QString dumpJsonExcerpt(const Json& j, int maxBytes) {
    std::string out;
    // A negative limit becomes 0, and the result is then just "…".
    const size_t cap = static_cast<size_t>(std::max(maxBytes, 0));
    // These are nlohmann's internal detail types, so check this function when the library is
    // upgraded. Fill character and error handling match dumpJson, which makes the excerpt a true
    // beginning of its text.
    nlohmann::detail::serializer<Json> writer(std::make_shared<CappedOutput>(out, cap), ' ',
                                              Json::error_handler_t::replace);
    try {
        writer.dump(j, false, false, 0);
    } catch (const ExcerptFull&) {
        trimToCharacter(out);
        return toQ(out) + QChar(0x2026);
    }
    return toQ(out);
}

QString dumpJsonQ(const Json& j, int indent) { return toQ(dumpJson(j, indent)); }

namespace json {

namespace {
[[noreturn]] void wrongKind(std::string_view key, const char* expected) {
    // Both values go into one arg() call, so a key that itself contains "%2" is not substituted
    // again. Being noreturn, it lets callers use the value right after their check.
    throw AppError(QStringLiteral("%1: expected %2")
                       .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                            QString::fromLatin1(expected)),
                   AppError::Kind::Format);
}
}  // namespace

std::optional<int64_t> truncToInt(double d) {
    // Converting NaN, an infinity or an out-of-range real to an integer is undefined behaviour, so
    // these are sorted out before the cast.
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(t);
}

const Json* find(const Json& map, std::string_view key) {
    // A value that is not an object reads as one without keys. The returned pointer leads into map
    // and is good only while map lives unchanged.
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

bool has(const Json& map, std::string_view key) { return find(map, key) != nullptr; }

std::optional<QString> optText(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrongKind(key, "text");
    return toQ(v->get_ref<const std::string&>());
}

static std::optional<int64_t> integerOf(const Json& v) {
    // The parser stores non-negative integers as unsigned. One above the int64 maximum, such as
    // 9223372036854775808, gives none instead of wrapping to a negative number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    return v.get<int64_t>();
}

std::optional<int64_t> optInt(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return std::nullopt;
    // Also true for unsigned values, but not for 2.0, which is stored as a real and refused here.
    if (!v->is_number_integer()) wrongKind(key, "an integer");
    auto i = integerOf(*v);
    if (!i) wrongKind(key, "an integer in range");
    return i;
}

std::optional<int64_t> optIntOrTrunc(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        auto i = integerOf(*v);
        if (!i) wrongKind(key, "a number in range");
        return i;
    }
    // An integer literal too large for 64 bits is parsed as a real, so it lands here and fails the
    // range check.
    if (v->is_number_float()) {
        auto i = truncToInt(v->get<double>());
        if (!i) wrongKind(key, "a finite number in range");
        return i;
    }
    wrongKind(key, "a number");
}

std::optional<double> optReal(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrongKind(key, "a number");
    // Integers are widened to double; beyond 2^53 they may be rounded.
    return v->get<double>();
}

std::optional<bool> optBool(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) wrongKind(key, "a boolean");
    return v->get<bool>();
}

const Json* optList(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return nullptr;
    if (!v->is_array()) wrongKind(key, "a list");
    return v;
}

const Json* optMap(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v) return nullptr;
    if (!v->is_object()) wrongKind(key, "a map");
    return v;
}

QString reqText(const Json& map, std::string_view key) {
    auto v = optText(map, key);
    // A key holding null ends here too, since optText reports it as absent.
    if (!v) wrongKind(key, "text");
    return *v;
}

int64_t reqInt(const Json& map, std::string_view key) {
    auto v = optInt(map, key);
    if (!v) wrongKind(key, "an integer");
    return *v;
}

std::optional<int64_t> parseIntText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    qlonglong v = 0;
    QString body = t;
    bool negative = false;
    // The sign is taken off by hand so that it also works before hexadecimal: "-0x10" is -16. A
    // second sign, as in "+-5", fails the digit check.
    if (body.startsWith(u'+') || body.startsWith(u'-')) {
        negative = body.startsWith(u'-');
        body = body.mid(1);
    }
    if (body.startsWith(QLatin1String("0x")) || body.startsWith(QLatin1String("0X"))) {
        const QString hex = body.mid(2);
        if (hex.isEmpty()) return std::nullopt;
        // toLongLong would accept a further sign or "0x" prefix by itself; this check refuses
        // "0x0x1".
        for (QChar c : hex)
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
                return std::nullopt;
        v = hex.toLongLong(&ok, 16);
    } else {
        // Base 10 only: "012" is twelve, never octal.
        for (QChar c : body)
            if (c < u'0' || c > u'9') return std::nullopt;
        // A lone sign leaves an empty body, which passes the loop but fails here, as does a number
        // too large for int64.
        v = body.toLongLong(&ok, 10);
    }
    if (!ok) return std::nullopt;
    // The magnitude is parsed first, so the smallest result is -9223372036854775807 and the
    // negation cannot overflow.
    return negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

std::optional<QString> scalarText(const Json* v) {
    if (!v) return std::nullopt;
    if (v->is_string()) return toQ(v->get_ref<const std::string&>());
    if (v->is_number() || v->is_boolean()) return toQ(dumpJson(*v));
    return std::nullopt;
}

std::optional<int64_t> lenientInt(const Json* v) {
    if (!v || v->is_null()) return std::nullopt;
    // Never throws for a number out of range: it gives none, unlike optInt.
    if (v->is_number_integer()) return integerOf(*v);
    if (v->is_number_float()) return truncToInt(v->get<double>());
    if (v->is_string()) return parseIntText(toQ(v->get_ref<const std::string&>()));
    // Booleans, lists and maps: their text form never parses as an integer.
    return parseIntText(toQ(dumpJson(*v)));
}

QStringList textList(const Json& list) {
    QStringList out;
    if (!list.is_array()) wrongKind("list", "a list");
    for (const auto& item : list) {
        // The first item that is not text ends the call, and the texts collected so far are
        // dropped. An empty list gives an empty result.
        if (!item.is_string()) wrongKind("list item", "text");
        out << toQ(item.get_ref<const std::string&>());
    }
    return out;
}

void requireObject(const Json& j, std::string_view what) {
    if (!j.is_object()) wrongKind(what, "a JSON object");
}

}  // namespace json
}  // namespace halvo
