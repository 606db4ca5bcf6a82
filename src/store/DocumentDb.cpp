#include "store/DocumentDb.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "store/DbAppender.h"
#include "store/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace halvo {

namespace {

const char kMainStore[] = "_main";
constexpr size_t kCompactionFlushChars = 5000000;
// While the lines appended during a compaction are more than this, they are carried over
// without holding up appends; the rest under the lock, right before the rename.
constexpr size_t kCatchUpChars = 64 * 1024;
// After a failed compaction (disk full, folder not writable) the next attempt waits for
// this many more lines, so a lasting fault does not rewrite the file on every write.
constexpr qint64 kCompactionRetryLines = 1000;
// A compaction's snapshot of a large database is taken in slices of about this long.
constexpr qint64 kSnapshotSliceMs = 4;

using fileops::syncFolderOf;
using fileops::sysError;

void writeAll(int fd, const char* data, size_t size, const QString& path) {
    fileops::writeAllOrThrow(fd, data, size, path);
}

bool renameFile(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A content problem that makes the file unusable; the caller moves the file aside.
struct RefusedFile {
    QString message;
};

// Lines of a file read in blocks: a line ends at LF, CR or CR LF; a last line without an
// end is passed as well. fn returns false to stop.
template <typename Fn>
void forEachLine(const QString& path, Fn&& fn) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // A small block, used again and again: each new page the buffer touches costs a page
    // fault, a large part of an open's time on some machines, and the records are copied out
    // of it anyway. A longer line makes the buffer grow to hold it.
    constexpr qint64 kBlock = 1 << 16;
    std::string buf;
    size_t pos = 0;   // start of the current line
    size_t scan = 0;  // where the search for a line end continues
    bool eof = false;
    auto readMore = [&] {
        buf.erase(0, pos);
        scan -= pos;
        pos = 0;
        const size_t old = buf.size();
        buf.resize(old + kBlock);
        const qint64 n = file.read(buf.data() + old, kBlock);
        if (n < 0) throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        buf.resize(old + static_cast<size_t>(n));
        if (n == 0) eof = true;
    };
    for (;;) {
        size_t i = scan;
        const size_t size = buf.size();
        const char* d = buf.data();
        while (i < size && d[i] != '\n' && d[i] != '\r') ++i;
        if (i == size) {
            if (eof) {
                if (pos < size) fn(std::string_view(d + pos, size - pos));
                return;
            }
            scan = i;
            readMore();
            continue;
        }
        if (d[i] == '\r' && i + 1 == size && !eof) {
            // A CR at the end of the block may be the first half of CR LF.
            scan = i;
            readMore();
            continue;
        }
        size_t next = i + 1;
        if (d[i] == '\r' && next < size && d[next] == '\n') ++next;
        if (!fn(std::string_view(d + pos, i - pos))) return;
        pos = next;
        scan = next;
    }
}

// What one line holds, found without building its tree: the parse of every line at open
// is the cost that matters, and record values are kept as text anyway.
class LineScan {
public:
    using string_t = Json::string_t;
    enum class Root { None, Null, Object, Other };
    enum class Kind { Absent, Text, Null, Other };

    Root root = Root::None;
    int topKeys = 0;
    std::string order[3];
    Kind keyKind = Kind::Absent;
    std::string keyText;
    Kind storeKind = Kind::Absent;
    std::string storeText;
    bool deletedTrue = false;
    bool hasValue = false;
    bool valueIsObject = false;
    bool hasVersion = false;
    bool hasKey() const { return keyKind != Kind::Absent; }

    bool null() { return scalar(Kind::Null); }
    bool boolean(bool v) {
        if (m_depth == 1 && m_topKey == "deleted") deletedTrue = v;
        return scalar(Kind::Other);
    }
    bool number_integer(Json::number_integer_t) { return scalar(Kind::Other); }
    bool number_unsigned(Json::number_unsigned_t) { return scalar(Kind::Other); }
    bool number_float(Json::number_float_t, const string_t&) { return scalar(Kind::Other); }
    bool string(string_t& v) {
        if (m_depth == 1) {
            if (m_topKey == "key") keyText = v;
            else if (m_topKey == "store") storeText = v;
        }
        return scalar(Kind::Text);
    }
    bool binary(Json::binary_t&) { return false; }
    // A line nested past the bound reads as a damaged one: its value would overflow the
    // stack when copied or written.
    bool start_object(std::size_t) {
        if (m_depth >= kMaxJsonDepth) return false;
        container(true);
        ++m_depth;
        return true;
    }
    bool end_object() {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) {
        if (m_depth >= kMaxJsonDepth) return false;
        container(false);
        ++m_depth;
        return true;
    }
    bool end_array() {
        --m_depth;
        return true;
    }
    bool key(string_t& k) {
        if (m_depth == 1) {
            m_topKey = k;
            if (topKeys < 3) order[topKeys] = k;
            ++topKeys;
            if (k == "key") keyKind = Kind::Other;
            else if (k == "store") storeKind = Kind::Other;
            else if (k == "deleted") deletedTrue = false;
            else if (k == "version") hasVersion = true;
            else if (k == "value") {
                hasValue = true;
                valueIsObject = false;
            }
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    void container(bool object) {
        if (m_depth == 0) {
            root = object ? Root::Object : Root::Other;
        } else if (m_depth == 1) {
            setTopKind(Kind::Other);
            if (m_topKey == "value") valueIsObject = object;
        }
    }
    void setTopKind(Kind k) {
        if (m_topKey == "key") keyKind = k;
        else if (m_topKey == "store") storeKind = k;
    }
    bool scalar(Kind kind) {
        if (m_depth == 0) {
            root = kind == Kind::Null ? Root::Null : Root::Other;
        } else if (m_depth == 1) {
            setTopKind(kind);
            if (m_topKey == "value") valueIsObject = false;
        }
        return true;
    }

    int m_depth = 0;
    std::string m_topKey;
};

std::string dumpKeyText(const std::string& utf8) { return dumpJson(Json(utf8)); }

// Checks a value before it is written: whether it needs "@" wrapping, and that it holds no
// number JSON cannot carry (the dump would turn NaN into null and change its kind).
bool scanForWrite(const Json& v) {
    switch (v.type()) {
    case Json::value_t::object: {
        bool wrap = v.size() == 1 && !v.begin().key().empty() && v.begin().key()[0] == '@';
        for (const auto& child : v) wrap = scanForWrite(child) || wrap;
        return wrap;
    }
    case Json::value_t::array: {
        bool wrap = false;
        for (const auto& child : v) wrap = scanForWrite(child) || wrap;
        return wrap;
    }
    case Json::value_t::number_float:
        if (!std::isfinite(v.get<double>()))
            throw AppError(QStringLiteral("Invalid map value: a number is not finite"), AppError::Kind::Format);
        return false;
    default: return false;
    }
}

Json decodeChildren(const Json& v);

}  // namespace

namespace dbfile {

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c == 0xED) len = 3, hi = 0x9F;  // no surrogates
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        else return false;
        if (i + static_cast<size_t>(len) > n) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (int k = 2; k < len; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

Json encodeValue(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& child : value) out.push_back(encodeValue(child));
        return out;
    }
    if (!value.is_object()) {
        scanForWrite(value);
        return value;
    }
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = encodeValue(it.value());
    if (value.size() == 1 && !value.begin().key().empty() && value.begin().key()[0] == '@') {
        Json wrapped = Json::object();
        wrapped["@"] = std::move(out);
        return wrapped;
    }
    return out;
}

Json decodeValue(const Json& stored) {
    if (stored.is_object() && stored.size() == 1 && stored.begin().key() == "@") {
        const Json& inner = stored.begin().value();
        // The wrapped object itself is plain; only its children may hold further wrapping.
        return inner.is_object() ? decodeChildren(inner) : decodeValue(inner);
    }
    // Any other one-key "@" object, tagged value or not, reads as the plain object: this
    // client stores no timestamps or bytes.
    return decodeChildren(stored);
}

}  // namespace dbfile

namespace {
Json decodeChildren(const Json& v) {
    if (v.is_object()) {
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = dbfile::decodeValue(it.value());
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const auto& child : v) out.push_back(dbfile::decodeValue(child));
        return out;
    }
    return v;
}

// Reads the plain JSON the record texts nearly always are, about twice as fast as the
// general parser: compact or spaced, texts without escapes or control characters, integers
// of up to 18 digits, reals, nesting within the bound. It gives up (false) on anything else,
// and the general parser reads that text; what it does read is the value the general parser
// gives: the same kinds (unsigned, integer, real), the last of equal keys in the place of the
// first, the real nearest to the digits. Without Build it only checks that the text is such
// JSON, building nothing: what the file's load needs of a record line whose value is read
// later anyway.
template <bool Build>
class PlainJson {
    struct Nothing {};

public:
    using Out = std::conditional_t<Build, Json, Nothing>;
    explicit PlainJson(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    // depth: how deep the text sits in a document (the bound counts from the document's root).
    bool read(Out& out, int depth = 0) {
        space();
        if (!value(out, depth)) return false;
        space();
        return m_p == m_end;
    }

private:
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }
    bool literal(std::string_view word) {
        if (static_cast<size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word) return false;
        m_p += word.size();
        return true;
    }
    template <class Text>
    bool text(Text& out) {
        const char* start = ++m_p;  // past the opening quote
        bool wide = false;
        for (; m_p < m_end; ++m_p) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                const std::string_view body(start, static_cast<size_t>(m_p - start));
                if (wide && !dbfile::isValidUtf8(body)) return false;
                if constexpr (Build) out.assign(body);
                ++m_p;
                return true;
            }
            if (c == '\\' || c < 0x20) return false;
            wide = wide || c >= 0x80;
        }
        return false;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    bool number(Out& out) {
        const char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative) ++m_p;
        const char* digits = m_p;
        while (m_p < m_end && digit(*m_p)) ++m_p;
        const auto count = static_cast<size_t>(m_p - digits);
        if (count == 0 || (count > 1 && *digits == '0')) return false;
        const bool real = m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E');
        if (!real) {
            if (count > 18) return false;
            if constexpr (Build) {
                uint64_t v = 0;
                for (const char* d = digits; d < m_p; ++d) v = v * 10 + static_cast<uint64_t>(*d - '0');
                if (negative) out = static_cast<Json::number_integer_t>(-static_cast<int64_t>(v));
                else out = static_cast<Json::number_unsigned_t>(v);
            }
            return true;
        }
        if (*m_p == '.') {
            const char* fraction = ++m_p;
            while (m_p < m_end && digit(*m_p)) ++m_p;
            if (m_p == fraction) return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            const char* exponent = m_p;
            while (m_p < m_end && digit(*m_p)) ++m_p;
            if (m_p == exponent) return false;
        }
        double v = 0;
        const auto [end, error] = std::from_chars(start, m_p, v);
        // Out of range (beyond the largest real, or below the smallest) is left to the
        // general parser, which has its own way with it.
        if (error != std::errc() || end != m_p) return false;
        if constexpr (Build) out = v;
        return true;
    }
    // Steps into a list or map at its opening bracket; true when it closes at once.
    bool empty(char close) {
        ++m_p;
        space();
        if (m_p >= m_end || *m_p != close) return false;
        ++m_p;
        return true;
    }
    // After an entry: More past a comma, Closed past the closing bracket.
    enum class Next { More, Closed, Bad };
    Next next(char close) {
        space();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            space();
            return Next::More;
        }
        if (m_p < m_end && *m_p == close) {
            ++m_p;
            return Next::Closed;
        }
        return Next::Bad;
    }
    // The entries of a list or map from its opening bracket to close, each read by entry().
    template <class Entry>
    bool entries(char close, Entry entry) {
        if (empty(close)) return true;
        for (;;) {
            if (!entry()) return false;
            if (const Next n = next(close); n != Next::More) return n == Next::Closed;
        }
    }
    bool value(Out& out, int depth) {
        if (m_p >= m_end) return false;
        switch (*m_p) {
        case '{': {
            if (++depth > kMaxJsonDepth) return false;
            return entries('}', [&, map = containerIn<Json::object_t>(out)] {
                std::conditional_t<Build, std::string, Nothing> key;
                if (m_p >= m_end || *m_p != '"' || !text(key)) return false;
                space();
                if (m_p >= m_end || *m_p != ':') return false;
                ++m_p;
                space();
                if constexpr (Build) {
                    // An equal key later in the object replaces the value in its first place.
                    return value(map->emplace(std::move(key), Json()).first->second, depth);
                } else {
                    return value(out, depth);
                }
            });
        }
        case '[': {
            if (++depth > kMaxJsonDepth) return false;
            return entries(']', [&, list = containerIn<Json::array_t>(out)] {
                if constexpr (Build) return value(list->emplace_back(), depth);
                else return value(out, depth);
            });
        }
        case '"': {
            if constexpr (Build) {
                std::string s;
                if (!text(s)) return false;
                out = std::move(s);
                return true;
            } else {
                return text(out);
            }
        }
        case 't': set(out, true); return literal("true");
        case 'f': set(out, false); return literal("false");
        case 'n': set(out, nullptr); return literal("null");
        default: return (*m_p == '-' || digit(*m_p)) && number(out);
        }
    }
    template <class V>
    static void set(Out& out, V v) {
        if constexpr (Build) out = v;
    }
    // The container out becomes, to fill in place; when only checking, out itself.
    template <class Container>
    static auto containerIn(Out& out) {
        if constexpr (Build) {
            out = Json(Container{});
            return &out.template get_ref<Container&>();
        } else {
            return &out;
        }
    }

    const char* m_p;
    const char* const m_end;
};
using PlainRecordReader = PlainJson<true>;

// The parts of a record line as this client writes it, `{"key":"<key>","store":"<store>",
// "value":{...}}` (no store part for the default store), found by position, with the value
// checked as plain JSON: a line of that form is a valid record line whatever a general parse
// would add. False for any other form, which the general parser then reads.
bool plainRecordLine(std::string_view line, std::string_view* key, std::optional<std::string_view>* store,
                     std::string_view* value) {
    const auto eat = [&line](std::string_view part) {
        if (line.substr(0, part.size()) != part) return false;
        line.remove_prefix(part.size());
        return true;
    };
    // A text without escapes or control characters, up to its closing quote.
    const auto name = [&line](std::string_view* out) {
        const size_t end = line.find('"');
        if (end == std::string_view::npos) return false;
        const std::string_view body = line.substr(0, end);
        if (std::any_of(body.begin(), body.end(), [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
            return false;
        *out = body;
        line.remove_prefix(end + 1);
        return true;
    };
    if (!eat("{\"key\":\"") || !name(key)) return false;
    if (eat(",\"store\":\"")) {
        std::string_view s;
        if (!name(&s) || !eat(",\"value\":")) return false;
        *store = s;
    } else if (eat(",\"value\":")) {
        *store = std::nullopt;
    } else {
        return false;
    }
    if (line.size() < 3 || line.front() != '{' || line.back() != '}') return false;
    line.remove_suffix(1);
    PlainJson<false>::Out nothing;
    if (!PlainJson<false>(line).read(nothing, 1)) return false;  // inside the line's object
    *value = line;
    return true;
}

Json valueFromText(const std::string& text) {
    Json value;
    if (!PlainRecordReader(text).read(value)) {
        std::optional<Json> j = parseJson(text);
        if (!j) throw AppError(QStringLiteral("Damaged record in the database"), AppError::Kind::Format);
        value = std::move(*j);
    }
    if (text.find("\"@") != std::string::npos) return dbfile::decodeValue(value);
    return value;
}

// Walks the top-level entries of a compact JSON object text: fn(key as written, start and
// end of the value, whether the key holds escapes) returns false to stop. Returns false
// when the text is no object or fn stopped.
template <typename Fn>
bool forEachTopLevel(const std::string& s, Fn&& fn) {
    const size_t n = s.size();
    size_t i = 0;
    auto ws = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    };
    auto skipString = [&] {  // at the opening quote; returns whether it held an escape
        bool escaped = false;
        for (++i; i < n && s[i] != '"'; ++i) {
            if (s[i] == '\\') {
                escaped = true;
                ++i;
            }
        }
        ++i;
        return escaped;
    };
    auto skipValue = [&] {
        if (s[i] == '"') {
            skipString();
            return;
        }
        if (s[i] == '{' || s[i] == '[') {
            int depth = 0;
            while (i < n) {
                const char c = s[i];
                if (c == '"') {
                    skipString();
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                else if (c == '}' || c == ']') {
                    ++i;
                    if (--depth == 0) return;
                    continue;
                }
                ++i;
            }
            return;
        }
        while (i < n && s[i] != ',' && s[i] != '}' && s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') ++i;
    };
    ws();
    if (i >= n || s[i] != '{') return false;
    ++i;
    for (;;) {
        ws();
        if (i >= n || s[i] != '"') return true;  // '}' of an empty object
        const size_t keyStart = i + 1;
        const bool escaped = skipString();
        const std::string_view key(s.data() + keyStart, i - 1 - keyStart);
        ws();
        ++i;  // ':'
        ws();
        const size_t valueStart = i;
        skipValue();
        if (!fn(key, valueStart, i, escaped)) return false;
        ws();
        if (i >= n || s[i] != ',') return true;
        ++i;
    }
}

// A value in file form.
std::string valueText(const Json& v) { return scanForWrite(v) ? dumpJson(dbfile::encodeValue(v)) : dumpJson(v); }

bool startsWithAt(std::string_view key) { return !key.empty() && key[0] == '@'; }

// A patch in file form, entry by entry: the whole patch dumped once, with where each
// top-level value lies in that text. Dumping each value on its own costs about as much
// again (a state snapshot has some thirty entries). Not made when a key holds escapes or
// the patch is itself a one-key "@" object (which the file form wraps whole).
struct PatchText {
    struct Entry {
        std::string_view key;
        std::string_view value;
        bool used = false;
    };
    std::string text;
    std::vector<Entry> entries;
};

// Fills out (in place: the entries point into its text); false for the cases above.
bool patchText(const Json& patch, PatchText& out) {
    if (patch.size() == 1 && startsWithAt(patch.begin().key())) return false;
    out.text = valueText(patch);
    out.entries.reserve(patch.size());
    const bool plain = forEachTopLevel(out.text, [&](std::string_view key, size_t from, size_t to, bool escaped) {
        if (escaped) return false;
        out.entries.push_back({key, std::string_view(out.text).substr(from, to - from)});
        return true;
    });
    return plain;
}

// The stored text with patch's entries set over it and the named entries removed, in the
// key order the same merge of parsed maps gives, without parsing the stored record. None
// when the text needs the parsed way: keys with escapes, a key twice, or an "@" wrapping
// of the whole record before or after.
std::optional<std::string> mergeText(const std::string& stored, const Json& patch,
                                     const std::vector<std::string>& remove) {
    PatchText given;
    if (!patchText(patch, given)) return std::nullopt;
    auto removed = [&](std::string_view key) { return std::find(remove.begin(), remove.end(), key) != remove.end(); };
    std::string out;
    out.reserve(stored.size() + given.text.size());
    out += '{';
    std::vector<std::string_view> seen;
    seen.reserve(given.entries.size());
    size_t entries = 0;
    std::string_view onlyKey;
    auto add = [&](std::string_view key) {
        if (entries++ > 0) out += ',';
        else onlyKey = key;
    };
    // A snapshot's entries mostly come in the stored order: the search starts where the
    // last one was found.
    size_t next = 0;
    auto find = [&](std::string_view key) -> PatchText::Entry* {
        auto& list = given.entries;
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t at = (next + i) % list.size();
            if (list[at].key == key) {
                next = at + 1;
                return &list[at];
            }
        }
        return nullptr;
    };
    const bool plain = forEachTopLevel(stored, [&](std::string_view key, size_t from, size_t to, bool escaped) {
        if (escaped || std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
        seen.push_back(key);
        PatchText::Entry* hit = find(key);
        if (hit) hit->used = true;
        if (removed(key)) return true;
        add(key);
        out += '"';
        out += key;
        out += "\":";
        if (hit) out += hit->value;
        else out.append(stored, from, to - from);
        return true;
    });
    if (!plain || (seen.size() == 1 && startsWithAt(seen.front()))) return std::nullopt;
    for (const PatchText::Entry& e : given.entries) {
        if (e.used || removed(e.key)) continue;
        add(e.key);
        out += '"';
        out += e.key;
        out += "\":";
        out += e.value;
    }
    out += '}';
    if (entries == 1 && startsWithAt(onlyKey)) return std::nullopt;
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------

// A compaction in flight: the snapshot it writes and, once done, its outcome. The snapshot
// shares the record texts, so taking it costs a pointer per record.
struct DocumentDb::CompactionJob {
    struct StoreSnapshot {
        std::string prefix;
        std::vector<std::pair<QString, std::shared_ptr<const std::string>>> records;
    };
    std::string meta;
    std::vector<StoreSnapshot> stores;
    CompactionProbe probe;
    qint64 linesAtStart = 0;
    qint64 obsoleteAtStart = 0;
    // While the snapshot is taken (the thread starts after): the store it is at and the
    // last key taken from it.
    bool walking = true;
    size_t walkStore = 0;
    std::optional<QString> walkAfter;
    // Written by the compaction's thread, read after done.
    qint64 written = 0;
    bool renamed = false;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    std::thread thread;
};

DocumentDb::DocumentDb(QString path)
    : m_path(std::move(path)),
      m_appender(std::make_unique<DbAppender>(m_path)),
      m_changes(std::make_unique<StoreChanges>()) {
    // Opening may run on a worker thread; the change events belong to the UI thread.
    if (auto* app = QCoreApplication::instance(); app && m_changes->thread() != app->thread())
        m_changes->moveToThread(app->thread());
}

DocumentDb::~DocumentDb() {
    if (m_job && m_job->thread.joinable()) m_job->thread.join();
}

QString DocumentDb::generatePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/database.db");
}

QString DocumentDb::tempPathFor(const QString& path) {
    const QFileInfo fi(path);
    return fi.dir().filePath(QStringLiteral("~") + fi.fileName());
}

QString DocumentDb::asidePathFor(const QString& path) { return path + QStringLiteral(".bad"); }

std::shared_ptr<DocumentDb> DocumentDb::init() { return open(generatePath()); }

std::shared_ptr<DocumentDb> DocumentDb::open(const QString& path) {
    std::shared_ptr<DocumentDb> db(new DocumentDb(path));
    db->openFile();
    return db;
}

qint64 DocumentDb::recordCount() const {
    qint64 n = 0;
    for (const auto& s : m_stores) n += static_cast<qint64>(s->records.size());
    return n;
}

void DocumentDb::openFile() {
    const QFileInfo fi(m_path);
    if (!QDir().mkpath(fi.absolutePath()))
        throw AppError(QStringLiteral("Cannot create the folder %1").arg(fi.absolutePath()));
    const QString tmp = tempPathFor(m_path);
    // A compaction of an earlier version may have stopped after removing the file and
    // before renaming the finished temporary file.
    if (!QFileInfo::exists(m_path) && QFileInfo::exists(tmp) && !renameFile(tmp, m_path))
        throw AppError(sysError(QStringLiteral("Cannot rename"), tmp));

    auto createEmpty = [this] {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw AppError(sysError(QStringLiteral("Cannot create"), m_path));
        ::close(fd);
    };
    if (!QFileInfo::exists(m_path)) createEmpty();

    bool firstLineBad = false;
    QString refused;
    try {
        if (!loadPass(1, &firstLineBad)) {
            resetContent();
            firstLineBad = false;
            loadPass(2, &firstLineBad);
        }
    } catch (const RefusedFile& e) {
        refused = e.message;
    }
    if (firstLineBad && refused.isEmpty()) refused = QStringLiteral("the first line is not a meta line");
    if (!refused.isEmpty()) {
        moveAside(refused);
        resetContent();
        createEmpty();
    }

    bool needsNewline = false;
    if (m_movedAsidePath.isEmpty() && QFileInfo(m_path).size() > 0) {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly) && f.seek(f.size() - 1)) {
            char last = 0;
            needsNewline = f.getChar(&last) && last != '\n' && last != '\r';
        }
    }
    m_appender->open(needsNewline);
    if (!m_hasMeta) {
        m_meta = Json::object();
        m_meta["version"] = 1;
        m_meta["docdb"] = 1;
        m_hasMeta = true;
        m_appender->append(dumpJson(m_meta) + "\n");
        ++m_lines;
    }
    if (m_damaged) {
        try {
            compact();
        } catch (const AppError& e) {
            LogA::w(QStringLiteral("Database: compaction after a damaged open failed"), e.message());
        }
    } else {
        maybeCompact();
    }
}

void DocumentDb::resetContent() {
    m_stores.clear();
    m_storeIndex.clear();
    m_meta = Json();
    m_hasMeta = false;
    m_damaged = false;
    m_lines = 0;
    m_obsolete = 0;
}

void DocumentDb::moveAside(const QString& reason) {
    const QString aside = asidePathFor(m_path);
    if (!renameFile(m_path, aside)) throw AppError(sysError(QStringLiteral("Cannot move aside"), m_path));
    m_movedAsidePath = aside;
    LogA::w(QStringLiteral("Database: %1; the file was moved to %2 and the app starts with an empty database")
                .arg(reason, aside));
}

// One reading pass. Pass 1 reads the file as strict UTF-8 and skips damaged lines; it
// returns false when the file must be read again by pass 2 (bytes that are not UTF-8, or a
// line that is JSON but no object). Pass 2 drops pieces that are not UTF-8 and refuses the
// file on any other bad line.
bool DocumentDb::loadPass(int pass, bool* firstLineBad) {
    bool failedAsWhole = false;
    bool first = true;
    qint64 lineNo = 0;
    auto bad = [&](const QString& message) {
        if (pass == 2) throw RefusedFile{message};
        m_damaged = true;
    };
    forEachLine(m_path, [&](std::string_view line) -> bool {
        ++lineNo;
        if (pass == 2 && line.empty()) return true;
        if (!dbfile::isValidUtf8(line)) {
            if (pass == 1) {
                failedAsWhole = true;
                return false;
            }
            // Dropped; the compaction that follows writes the file without it.
            m_damaged = true;
            return true;
        }
        ++m_lines;
        // A record's value from now on, in file form, under its store's name and its key.
        const auto put = [this](const std::string& storeName, const std::string& keyText,
                                std::shared_ptr<const std::string> text) {
            Store& st = storeNamed(QString::fromStdString(storeName));
            st.index.reset();  // none is made while the file is read; this keeps it so
            const QString key = QString::fromStdString(keyText);
            Record rec;
            rec.text = std::move(text);
            auto it = st.records.find(key);
            if (it != st.records.end()) {
                it->second = std::move(rec);
                ++m_obsolete;
            } else if (st.records.empty() || st.records.rbegin()->first < key) {
                // Files are mostly in key order after a compaction.
                st.records.emplace_hint(st.records.end(), key, std::move(rec));
            } else {
                st.records.emplace(key, std::move(rec));
            }
        };
        // The lines this client writes are checked without the general parser: their value
        // is parsed when it is read, and a second parse of every record here would double
        // the cost of the open.
        if (!first) {
            std::string_view key, value;
            std::optional<std::string_view> store;
            if (plainRecordLine(line, &key, &store, &value)) {
                put(store ? std::string(*store) : std::string(kMainStore), std::string(key),
                    std::make_shared<const std::string>(value));
                return true;
            }
        }
        LineScan scan;
        const bool parsed = Json::sax_parse(line.begin(), line.end(), &scan);
        if (parsed && scan.root == LineScan::Root::Other) {
            if (pass == 1) {
                failedAsWhole = true;
                return false;
            }
            throw RefusedFile{QStringLiteral("Invalid line length %1").arg(line.size())};
        }
        if (first) {
            first = false;
            if (!parsed || scan.root != LineScan::Root::Object || !scan.hasVersion) {
                m_damaged = true;
                *firstLineBad = true;
                return false;
            }
        }
        if (!parsed) {
            bad(QStringLiteral("Invalid line %1").arg(lineNo));
            return true;
        }
        if (scan.root != LineScan::Root::Object) {  // null
            bad(QStringLiteral("Invalid line %1").arg(lineNo));
            return true;
        }
        if (!scan.hasKey()) {
            if (!scan.hasVersion) {
                // Neither record nor meta: what follows cannot be trusted.
                m_damaged = true;
                return false;
            }
            Json meta = Json::parse(line);
            if (json::find(meta, "codec")) throw RefusedFile{QStringLiteral("Invalid codec signature")};
            m_meta = std::move(meta);
            m_hasMeta = true;
            return true;
        }
        const bool storeOk = scan.storeKind == LineScan::Kind::Absent || scan.storeKind == LineScan::Kind::Text ||
                             scan.storeKind == LineScan::Kind::Null;
        if (scan.keyKind != LineScan::Kind::Text || !storeOk) {
            bad(QStringLiteral("Invalid key or store in line %1").arg(lineNo));
            return true;
        }
        const std::string storeName = scan.storeKind == LineScan::Kind::Text ? scan.storeText : std::string(kMainStore);
        Store& st = storeNamed(QString::fromStdString(storeName));
        st.index.reset();  // none is made while the file is read; this keeps it so
        if (scan.deletedTrue) {
            if (const auto it = st.records.find(QString::fromStdString(scan.keyText)); it != st.records.end()) {
                st.records.erase(it);
                ++m_obsolete;
            }
            return true;
        }
        if (!scan.hasValue || !scan.valueIsObject) {
            bad(QStringLiteral("Invalid map value in line %1").arg(lineNo));
            return true;
        }
        // What follows the line's canonical start (`{"key":` with the key as written, then
        // the store's part), when it has one.
        std::string_view rest = line;
        const auto eat = [&rest](std::string_view part) {
            if (rest.substr(0, part.size()) != part) return false;
            rest.remove_prefix(part.size());
            return true;
        };
        const std::string& k = scan.keyText;
        const bool keyAsIs = std::none_of(k.begin(), k.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
        });
        const bool canonical =
            scan.storeKind != LineScan::Kind::Null &&
            scan.topKeys == (scan.storeKind == LineScan::Kind::Text ? 3 : 2) && scan.order[0] == "key" &&
            (scan.topKeys == 2 ? scan.order[1] == "value" : scan.order[1] == "store" && scan.order[2] == "value") &&
            (keyAsIs ? eat("{\"key\":\"") && eat(k) && eat("\"") : eat("{\"key\":") && eat(dumpKeyText(k))) &&
            eat(st.prefix) && !rest.empty() && rest.back() == '}';
        if (canonical) {
            put(storeName, k, std::make_shared<const std::string>(rest.substr(0, rest.size() - 1)));
        } else {
            // Written by another engine or by hand: keep the value in our own form.
            put(storeName, k, std::make_shared<const std::string>(dumpJson(Json::parse(line).at("value"))));
        }
        return true;
    });
    return !failedAsWhole;
}

DocumentDb::Store& DocumentDb::storeNamed(const QString& name) {
    if (Store* s = m_storeIndex.value(name)) return *s;
    auto st = std::make_unique<Store>();
    st->name = name;
    if (name == QLatin1String(kMainStore)) st->prefix = ",\"value\":";
    else st->prefix = ",\"store\":" + dumpKeyText(toStd(name)) + ",\"value\":";
    Store* raw = st.get();
    m_stores.push_back(std::move(st));
    m_storeIndex.insert(name, raw);
    return *raw;
}

const DocumentDb::Store* DocumentDb::findStore(const QString& name) const { return m_storeIndex.value(name); }

std::string DocumentDb::lineFor(const std::string& storePrefix, const QString& key, const std::string& valueText) {
    std::string line;
    const std::string keyText = dumpKeyText(toStd(key));
    line.reserve(8 + keyText.size() + storePrefix.size() + valueText.size() + 2);
    line += "{\"key\":";
    line += keyText;
    line += storePrefix;
    line += valueText;
    line += "}\n";
    return line;
}

DocumentDb::PreparedFilter DocumentDb::prepare(const std::optional<FilterData>& filterData) {
    PreparedFilter out;
    if (!filterData) return out;
    for (auto it = filterData->map.begin(); it != filterData->map.end(); ++it) {
        PreparedFilter::Test test;
        test.slot = it.key() == "mid" ? 1 : it.key() == "t" ? 2 : 0;
        test.key = it.key();
        test.value = it.value();
        if (it.value().is_string()) test.text = dumpJson(it.value());
        out.tests.push_back(std::move(test));
    }
    return out;
}

bool DocumentDb::matches(const Record& rec, const PreparedFilter& filter) {
    if (filter.tests.empty()) return true;
    std::optional<Json> value;
    for (const auto& test : filter.tests) {
        if (test.slot != 0) {
            if (!rec.scanned) scanTopLevel(rec);
            const Span& span = test.slot == 1 ? rec.mid : rec.t;
            if (rec.scanned == Record::kScanned && span.off != Span::kComplex) {
                if (span.len == 0) return false;
                const std::string_view slice(rec.text->data() + span.off, span.len);
                // Texts without escapes compare as written; anything else as parsed JSON.
                if (!test.text.empty() && slice.find('\\') == std::string_view::npos) {
                    if (slice != test.text) return false;
                } else if (!(Json::parse(slice) == test.value)) {
                    return false;
                }
                continue;
            }
        }
        if (!value) value = valueFromText(*rec.text);
        auto f = value->find(test.key);
        if (f == value->end() || !(*f == test.value)) return false;
    }
    return true;
}

// Finds the values of the top-level "mid" and "t" in a record's text, which is a valid
// JSON object. A key written with escapes leaves the record to the full parse.
void DocumentDb::scanTopLevel(const Record& rec) {
    const std::string& s = *rec.text;
    rec.mid = {};
    rec.t = {};
    rec.scanned = Record::kScanned;
    const bool whole = forEachTopLevel(s, [&](std::string_view key, size_t from, size_t to, bool escaped) {
        if (escaped) return false;
        Span* span = key == "mid" ? &rec.mid : key == "t" ? &rec.t : nullptr;
        if (span) {
            const bool complex = s[from] == '{' || s[from] == '[';
            span->off = complex ? Span::kComplex : static_cast<uint32_t>(from);
            span->len = static_cast<uint32_t>(to - from);
        }
        return true;
    });
    if (!whole) rec.scanned = Record::kParseOnly;
}

thread_local qint64 DocumentDb::s_tested = 0;

namespace {
// Where a record's field goes in the index: under its text, among the others, or nowhere
// (the record has no such field, so no filter on it matches).
enum class Slot { Text, Other, None };
}  // namespace

template <class Fn>
void DocumentDb::eachMatch(const Records& records, std::unique_ptr<Indexes>& index, const PreparedFilter& filter,
                           Fn&& fn) {
    // The narrowest index the filter allows: a module's records, else a type's.
    const PreparedFilter::Test* pick = nullptr;
    for (const auto& test : filter.tests)
        if (test.slot != 0 && !test.text.empty() && (!pick || test.slot == 1)) pick = &test;
    if (!pick) {
        for (auto it = records.begin(); it != records.end(); ++it) {
            ++s_tested;
            if (matches(it->second, filter)) fn(it);
        }
        return;
    }
    if (!index) {
        index = std::make_unique<Indexes>();
        indexAll(records, *index);
    }
    const FieldIndex& field = pick->slot == 1 ? index->mid : index->t;
    static const std::vector<Records::const_iterator> kNone;
    const auto found = field.byText.find(pick->text);
    const auto& named = found == field.byText.end() ? kNone : found->second;
    const auto& others = field.others;
    // Both lists are in key order: merged, the records come in key order as a scan gives them.
    auto a = named.begin(), b = others.begin();
    while (a != named.end() || b != others.end()) {
        const bool takeA = b == others.end() || (a != named.end() && (*a)->first < (*b)->first);
        const Records::const_iterator it = takeA ? *a++ : *b++;
        ++s_tested;
        if (matches(it->second, filter)) fn(it);
    }
}

void DocumentDb::indexAll(const Records& records, Indexes& index) {
    for (auto it = records.begin(); it != records.end(); ++it) indexUpdate(index, it, true);
}

namespace {
template <class Span>
Slot slotOf(const std::string& text, const Span& span, unsigned char scanned, unsigned char scannedOk,
            uint32_t complex, std::string_view* out) {
    if (scanned != scannedOk) return Slot::Other;  // read by the full parse only
    if (span.len == 0) return Slot::None;
    if (span.off == complex) return Slot::Other;
    const std::string_view slice(text.data() + span.off, span.len);
    if (slice.front() != '"' || slice.find('\\') != std::string_view::npos) return Slot::Other;
    *out = slice;
    return Slot::Text;
}
}  // namespace

void DocumentDb::indexUpdate(Indexes& index, Records::const_iterator it, bool add) {
    const Record& rec = it->second;
    if (!rec.scanned) scanTopLevel(rec);
    const auto byKey = [](Records::const_iterator x, Records::const_iterator y) { return x->first < y->first; };
    for (const bool mid : {true, false}) {
        FieldIndex& field = mid ? index.mid : index.t;
        std::string_view text;
        const Slot slot = slotOf(*rec.text, mid ? rec.mid : rec.t, rec.scanned, Record::kScanned, Span::kComplex, &text);
        if (slot == Slot::None) continue;
        if (add) {
            auto& list = slot == Slot::Text ? field.byText[std::string(text)] : field.others;
            list.insert(std::upper_bound(list.begin(), list.end(), it, byKey), it);
            continue;
        }
        const auto bucket = slot == Slot::Text ? field.byText.find(std::string(text)) : field.byText.end();
        if (slot == Slot::Text && bucket == field.byText.end()) continue;
        auto& list = slot == Slot::Text ? bucket->second : field.others;
        const auto at = std::lower_bound(list.begin(), list.end(), it, byKey);
        if (at != list.end() && *at == it) list.erase(at);
        if (slot == Slot::Text && list.empty()) field.byText.erase(bucket);
    }
}

std::vector<Json> DocumentDb::queryRecords(const Records& records, std::unique_ptr<Indexes>& index,
                                           const std::optional<FilterData>& filterData) {
    std::vector<Json> out;
    eachMatch(records, index, prepare(filterData),
              [&](Records::const_iterator it) { out.push_back(valueFromText(*it->second.text)); });
    return out;
}

void DocumentDb::queryRecordsEach(const Records& records, std::unique_ptr<Indexes>& index,
                                  const std::optional<FilterData>& filterData,
                                  const std::function<void(const Json&)>& fn) {
    eachMatch(records, index, prepare(filterData),
              [&](Records::const_iterator it) { fn(valueFromText(*it->second.text)); });
}

std::vector<Json> DocumentDb::query(const QString& store, const std::optional<FilterData>& filterData) const {
    const Store* st = findStore(store);
    return st ? queryRecords(st->records, st->index, filterData) : std::vector<Json>{};
}

void DocumentDb::queryEach(const QString& store, const std::optional<FilterData>& filterData,
                           const std::function<void(const Json&)>& fn) const {
    if (const Store* st = findStore(store)) queryRecordsEach(st->records, st->index, filterData, fn);
}

// The records of some stores as they were when it was taken. Each record is a copy (its
// text shared, never changed in place), so the field positions found while filtering are
// the snapshot's own. A store's copy is indexed whole on its first read, once, whichever
// thread reads first (every field position is found then): after that reads only read, so
// several threads may read the snapshot at once.
class DocumentDb::Snapshot final : public IDb {
public:
    struct Copy {
        Records records;
        mutable std::unique_ptr<Indexes> index;
        mutable std::once_flag indexed;
    };
    QHash<QString, std::shared_ptr<Copy>> stores;

    std::vector<Json> query(const QString& store, const std::optional<FilterData>& filterData) const override {
        const std::shared_ptr<Copy> c = indexed(store);
        return c ? queryRecords(c->records, c->index, filterData) : std::vector<Json>{};
    }
    void queryEach(const QString& store, const std::optional<FilterData>& filterData,
                   const std::function<void(const Json&)>& fn) const override {
        if (const std::shared_ptr<Copy> c = indexed(store)) queryRecordsEach(c->records, c->index, filterData, fn);
    }
    std::optional<Json> doc(const QString& store, const QString& key) const override {
        const std::shared_ptr<Copy> c = stores.value(store);
        if (!c) return std::nullopt;
        const auto rec = c->records.find(key);
        if (rec == c->records.end()) return std::nullopt;
        return valueFromText(*rec->second.text);
    }
    QString setData(const QString&, const Json&, const std::optional<QString>&, bool) override { readOnly(); }
    int deleteDocs(const QString&, const std::optional<FilterData>&) override { readOnly(); }

private:
    [[noreturn]] static void readOnly() { throw AppError(QStringLiteral("A database snapshot is read-only")); }
    std::shared_ptr<Copy> indexed(const QString& store) const {
        std::shared_ptr<Copy> c = stores.value(store);
        if (c)
            std::call_once(c->indexed, [&c] {
                auto index = std::make_unique<Indexes>();
                indexAll(c->records, *index);
                c->index = std::move(index);
            });
        return c;
    }
};

std::shared_ptr<IDb> DocumentDb::snapshot(const std::vector<QString>& stores) const {
    auto snap = std::make_shared<Snapshot>();
    for (const QString& name : stores) {
        if (const Store* st = findStore(name)) {
            auto copy = std::make_shared<Snapshot::Copy>();
            copy->records = st->records;
            snap->stores.insert(name, std::move(copy));
        }
    }
    return snap;
}

std::optional<Json> DocumentDb::doc(const QString& store, const QString& key) const {
    const Store* st = findStore(store);
    if (!st) return std::nullopt;
    auto it = st->records.find(key);
    if (it == st->records.end()) return std::nullopt;
    return valueFromText(*it->second.text);
}

QString DocumentDb::setData(const QString& store, const Json& value, const std::optional<QString>& key, bool merge) {
    if (!value.is_object())
        throw AppError(QStringLiteral("Invalid map value: a record must be a JSON object"), AppError::Kind::Format);
    if (merge && key) return patchData(store, *key, value);
    Store& st = storeNamed(store);
    const QString k = key ? *key : generateKey(st);
    return writeRecord(st, k, std::make_shared<const std::string>(valueText(value)));
}

QString DocumentDb::patchData(const QString& store, const QString& key, const Json& patch,
                              const std::vector<std::string>& remove) {
    if (!patch.is_object())
        throw AppError(QStringLiteral("Invalid map value: a record must be a JSON object"), AppError::Kind::Format);
    Store& st = storeNamed(store);
    const auto it = st.records.find(key);
    std::optional<std::string> text;
    if (it != st.records.end()) text = mergeText(*it->second.text, patch, remove);
    if (!text) {
        Json merged = it != st.records.end() ? valueFromText(*it->second.text) : Json::object();
        for (auto e = patch.begin(); e != patch.end(); ++e) merged[e.key()] = e.value();
        for (const auto& r : remove) merged.erase(r);
        text = valueText(merged);
    }
    return writeRecord(st, key, std::make_shared<const std::string>(std::move(*text)));
}

QString DocumentDb::writeRecord(Store& st, const QString& key, std::shared_ptr<const std::string> text) {
    reapCompaction(false);
    // Module state snapshots make nearly every write, each a cache of a module's last report
    // that its next report replaces: their lines are queued for the appender's thread (see
    // DbAppender::appendQueued for what a crash or a failing disk costs them). Every other
    // record is written before the call returns, so its caller learns when that fails.
    if (st.name == db::statesStore()) m_appender->appendQueued(lineFor(st.prefix, key, *text));
    else m_appender->append(lineFor(st.prefix, key, *text));
    ++m_lines;
    auto [it, added] = st.records.try_emplace(key);
    // A record rewritten under its key for another module leaves its old module too: that
    // module's listeners (and caches) must hear that it lost the record.
    QString oldMid;
    if (!added) {
        ++m_obsolete;
        oldMid = midOf(st, key, it->second);
        if (st.index) indexUpdate(*st.index, it, false);
    }
    it->second = Record{};
    it->second.text = std::move(text);
    const QString mid = midOf(st, key, it->second);
    if (st.index) indexUpdate(*st.index, it, true);
    if (!added && oldMid != mid) m_changes->post({st.name, key, oldMid, StoreChangeKind::remove});
    m_changes->post({st.name, key, mid, StoreChangeKind::upsert});
    maybeCompact();
    return key;
}

// The module a record belongs to: its "mid" text, else what its key says (the module id in
// "configs" and "states", the module id and "-" and the type in "datas").
QString DocumentDb::midOf(const Store& st, const QString& key, const Record& rec) const {
    if (!rec.scanned) scanTopLevel(rec);
    if (rec.scanned == Record::kScanned && rec.mid.len >= 2 && rec.mid.off != Span::kComplex &&
        (*rec.text)[rec.mid.off] == '"') {
        const std::string_view slice(rec.text->data() + rec.mid.off, rec.mid.len);
        if (slice.find('\\') == std::string_view::npos)
            return QString::fromUtf8(slice.data() + 1, static_cast<qsizetype>(slice.size() - 2));
        const Json v = Json::parse(slice, nullptr, false);
        if (v.is_string()) return toQ(v.get<std::string>());
    }
    if (rec.scanned == Record::kParseOnly) {
        // Keys written with escapes: filters see the parsed "mid", so the change must name it.
        const Json value = valueFromText(*rec.text);
        const Json* v = json::find(value, "mid");
        if (v && v->is_string()) return toQ(v->get<std::string>());
    }
    if (st.name == db::datasStore() && key.contains(u'-')) return key.section(u'-', 0, -2);
    return key;
}

int DocumentDb::deleteDocs(const QString& store, const std::optional<FilterData>& filterData) {
    reapCompaction(false);
    auto stIt = m_storeIndex.find(store);
    if (stIt == m_storeIndex.end()) return 0;
    Store& st = **stIt;
    const PreparedFilter filter = prepare(filterData);
    std::vector<std::map<QString, Record>::iterator> doomed;
    std::string lines;
    const std::string storeText = dumpKeyText(toStd(st.name));
    eachMatch(st.records, st.index, filter, [&](Records::const_iterator match) {
        // The same node, writable: erase takes it.
        const auto it = st.records.erase(match, match);
        doomed.push_back(it);
        lines += "{\"key\":" + dumpKeyText(toStd(it->first)) + ",\"deleted\":true";
        if (st.name != QLatin1String(kMainStore)) lines += ",\"store\":" + storeText;
        lines += "}\n";
    });
    if (doomed.empty()) return 0;
    m_appender->append(lines);
    const bool everything = doomed.size() == st.records.size();
    for (auto it : doomed) {
        if (!everything)
            m_changes->post({st.name, it->first, midOf(st, it->first, it->second), StoreChangeKind::remove});
        if (st.index && !everything) indexUpdate(*st.index, it, false);
        st.records.erase(it);
    }
    if (everything) st.index.reset();
    if (everything) m_changes->post({st.name, QString(), QString(), StoreChangeKind::clear});
    const auto n = static_cast<qint64>(doomed.size());
    m_lines += n;
    m_obsolete += n;
    maybeCompact();
    return static_cast<int>(n);
}

void DocumentDb::maybeCompact() {
    if (m_job || m_obsolete <= 5 || m_obsolete * 5 <= m_lines) return;
    if (m_lines < m_compactRetryAtLines) return;
    startCompaction();
}

void DocumentDb::startCompaction() {
    auto job = std::make_unique<CompactionJob>();
    job->meta = dumpJson(m_meta);
    job->probe = m_probe;
    job->linesAtStart = m_lines;
    job->obsoleteAtStart = m_obsolete;
    // From here on every appended line is carried over into the rewrite as well, so a record
    // may be taken into the snapshot at any time from now on: one written meanwhile ends up
    // as its last line either way.
    m_appender->beginCapture();
    m_job = std::move(job);
    // On the UI thread the snapshot is taken a slice per turn of the event loop; elsewhere
    // (the database opening on a worker) at once.
    const QCoreApplication* app = QCoreApplication::instance();
    continueCompaction(!app || QThread::currentThread() != app->thread());
}

void DocumentDb::continueCompaction(bool whole) {
    CompactionJob& job = *m_job;
    QElapsedTimer slice;
    slice.start();
    int sinceLook = 0;
    while (job.walkStore < m_stores.size()) {
        const Store& st = *m_stores[job.walkStore];
        if (job.stores.size() <= job.walkStore) {
            CompactionJob::StoreSnapshot snap;
            snap.prefix = st.prefix;
            snap.records.reserve(st.records.size());
            job.stores.push_back(std::move(snap));
        }
        auto& records = job.stores[job.walkStore].records;
        auto it = job.walkAfter ? st.records.upper_bound(*job.walkAfter) : st.records.begin();
        for (; it != st.records.end(); ++it) {
            records.emplace_back(it->first, it->second.text);
            if (whole || ++sinceLook < 256) continue;
            sinceLook = 0;
            if (slice.elapsed() < kSnapshotSliceMs) continue;
            job.walkAfter = it->first;
            QTimer::singleShot(0, m_changes.get(), [this] {
                if (m_job && m_job->walking) continueCompaction(false);
            });
            return;
        }
        ++job.walkStore;
        job.walkAfter.reset();
    }
    job.walking = false;
    CompactionJob* raw = &job;
    job.thread =
        std::thread([raw, path = m_path, appender = m_appender.get()] { runCompaction(*raw, path, *appender); });
}

std::exception_ptr DocumentDb::reapCompaction(bool wait) {
    if (!m_job || (!wait && !m_job->done.load(std::memory_order_acquire))) return nullptr;
    if (m_job->walking) continueCompaction(true);
    m_job->thread.join();
    const std::unique_ptr<CompactionJob> job = std::move(m_job);
    if (job->renamed) {
        // The lines appended since the snapshot were carried over into the new file.
        m_lines = job->written + (m_lines - job->linesAtStart);
        m_obsolete -= job->obsoleteAtStart;
        m_damaged = false;
    } else if (job->error) {
        // The appended lines are safe in the old file; only the rewrite is put off.
        m_compactRetryAtLines = m_lines + kCompactionRetryLines;
        LogA::w(QStringLiteral("Database: compaction failed"), errorText(job->error));
    }
    return job->error;
}

void DocumentDb::waitForCompaction() { reapCompaction(true); }

void DocumentDb::compact() {
    reapCompaction(true);
    startCompaction();
    if (std::exception_ptr error = reapCompaction(true)) std::rethrow_exception(error);
}

void DocumentDb::sync() { m_appender->sync(); }

namespace {
// Thrown by the compaction's thread when a probe abandons it.
struct Abandoned {};
}  // namespace

void DocumentDb::runCompaction(CompactionJob& job, const QString& path, DbAppender& appender) {
    const QString tmp = tempPathFor(path);
    const QByteArray tmpName = QFile::encodeName(tmp);
    auto reached = [&](CompactionStep step) {
        if (job.probe && !job.probe(step)) throw Abandoned{};
    };
    int fd = -1;
    bool mirroring = false;
    bool handedOver = false;
    // The old file, for the lines appended while the rewrite is written: opened before the
    // rename, so it stays that file.
    const int in = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const auto closeIn = qScopeGuard([in] {
        if (in >= 0) ::close(in);
    });
    try {
        if (in < 0) throw AppError(sysError(QStringLiteral("Cannot open"), path));
        if (::unlink(tmpName.constData()) != 0 && errno != ENOENT)
            throw AppError(sysError(QStringLiteral("Cannot remove"), tmp));
        fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) throw AppError(sysError(QStringLiteral("Cannot create"), tmp));
        std::string buf = job.meta + "\n";
        qint64 written = 1;
        for (const auto& st : job.stores) {
            for (const auto& [key, text] : st.records) {
                buf += lineFor(st.prefix, key, *text);
                ++written;
                if (buf.size() > kCompactionFlushChars) {
                    writeAll(fd, buf.data(), buf.size(), tmp);
                    buf.clear();
                }
            }
        }
        writeAll(fd, buf.data(), buf.size(), tmp);
        std::string().swap(buf);
        reached(CompactionStep::TempWritten);
        if (::fsync(fd) != 0) throw AppError(sysError(QStringLiteral("Cannot sync"), tmp));
        reached(CompactionStep::TempSynced);
        // Carry over what was appended meanwhile, read back from the old file; the bulk of it
        // without holding up appends.
        while (appender.copyCaptured(in, fd, tmp) >= kCatchUpChars) {
        }
        appender.mirrorTo(in, fd, tmp);
        mirroring = true;
        reached(CompactionStep::CaughtUp);
        // rename() replaces the old file in one step: a crash leaves either file whole, and
        // both hold every line appended so far, since appends go to both meanwhile.
        if (!renameFile(tmp, path)) throw AppError(sysError(QStringLiteral("Cannot rename"), tmp));
        appender.switchToMirror();
        handedOver = true;
        job.written = written;
        job.renamed = true;
        reached(CompactionStep::Renamed);
        if (::fdatasync(fd) != 0) throw AppError(sysError(QStringLiteral("Cannot sync"), path));
        syncFolderOf(path);
        reached(CompactionStep::FolderSynced);
    } catch (const Abandoned&) {
        // As a crash would leave it: no clean-up.
        if (!handedOver) {
            if (mirroring) appender.stopMirror();
            ::close(fd);
            appender.endCapture();
        }
    } catch (...) {
        if (!handedOver) {
            if (mirroring) appender.stopMirror();
            if (fd >= 0) ::close(fd);
            ::unlink(tmpName.constData());
            appender.endCapture();
        }
        job.error = std::current_exception();
    }
    job.done.store(true, std::memory_order_release);
}

QString DocumentDb::generateKey(const Store& store) {
    static const char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    for (;;) {
        qint64 ms = std::max<qint64>(0, Clock::defaultClock().nowMs());
        if (ms == m_lastKeyMs) {
            for (int i = 11; i >= 0; --i) {
                if (m_lastRandom[i] < 63) {
                    ++m_lastRandom[i];
                    break;
                }
                m_lastRandom[i] = 0;
            }
        } else {
            m_lastKeyMs = ms;
            for (int& d : m_lastRandom) d = static_cast<int>(QRandomGenerator::system()->bounded(64));
        }
        char out[20];
        for (int i = 7; i >= 0; --i) {
            out[i] = kAlphabet[ms % 64];
            ms /= 64;
        }
        for (int i = 0; i < 12; ++i) out[8 + i] = kAlphabet[m_lastRandom[i]];
        QString key = QString::fromLatin1(out, 20);
        if (store.records.find(key) == store.records.end()) return key;
    }
}

}  // namespace halvo
