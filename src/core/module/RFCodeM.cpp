/*
 * Turns stored RF code records into RFCodeM values and back, and builds the texts that show them.
 * Reading goes through the codekeys helpers, which try a short key and then a long one and turn
 * unreadable values into absent ones. The display texts treat blank names as missing, though the
 * record keeps them as read.
 */
#include "core/module/RFCodeM.h"

#include <QStringList>

namespace halvo {

namespace codekeys {

// The fallback is tried only when the first key finds nothing. A value that is found but cannot be
// read as a number does not make intOf try the other key.
const Json* firstOf(const Json& map, std::string_view key, std::string_view fallbackKey) {
    if (const Json* v = json::find(map, key)) return v;
    return fallbackKey.empty() ? nullptr : json::find(map, fallbackKey);
}

std::optional<int64_t> intOf(const Json& map, std::string_view key, std::string_view fallbackKey) {
    return json::lenientInt(firstOf(map, key, fallbackKey));
}

// A number such as 12 becomes the text "12".
std::optional<QString> textOf(const Json& map, std::string_view key, std::string_view fallbackKey) {
    const Json* v = firstOf(map, key, fallbackKey);
    if (!v) return std::nullopt;
    const QString t = v->is_string() ? toQ(v->get_ref<const std::string&>()) : dumpJsonQ(*v);
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QString> nonBlank(const std::optional<QString>& t) {
    if (!t) return std::nullopt;
    const QString s = t->trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}

}  // namespace codekeys

RFCodeM RFCodeM::fromMap(const Json& map) {
    RFCodeM r;
    if (!map.is_object()) return r;
    r.code = codekeys::intOf(map, "c", "code");
    r.rid = codekeys::intOf(map, "rid", "id");
    r.name = codekeys::textOf(map, "n", "name");
    r.device = codekeys::textOf(map, "dev", "device");
    // A boolean true is not a hidden mark: the module writes 1.
    r.hidden = codekeys::intOf(map, "rh", "hidden") == 1;
    return r;
}

// Writes short keys only, so a record read from long keys changes form. Absent fields are left
// out.
Json RFCodeM::toMap() const {
    Json m = Json::object();
    if (code) m["c"] = *code;
    if (rid) m["rid"] = *rid;
    if (name) m["n"] = jsonText(*name);
    if (device) m["dev"] = jsonText(*device);
    if (hidden) m["rh"] = 1;
    return m;
}

// A blank name with device "Gate" gives "Gate"; with neither, code 1234 gives "RF 1234".
QString RFCodeM::displayName() const {
    if (auto n = codekeys::nonBlank(name)) return *n;
    if (auto d = codekeys::nonBlank(device)) return *d;
    return code ? QStringLiteral("RF ") + QString::number(*code) : QStringLiteral("RF");
}

// Gives "Gate - Code 1234", one part alone, or an empty text.
QString RFCodeM::detailLine() const {
    QStringList parts;
    if (auto d = codekeys::nonBlank(device)) parts << *d;
    if (code) parts << QStringLiteral("Code ") + QString::number(*code);
    return parts.join(QStringLiteral(" - "));
}

}  // namespace halvo
