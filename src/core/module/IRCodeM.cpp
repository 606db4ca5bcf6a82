/*
 * Reads an infrared code leniently from either key style, writes it back under one set of keys,
 * and makes the texts that show it. A bad field does not stop the read but stays at its default,
 * and writing omits what is absent or false, so a read followed by a write brings both styles to
 * one form. The display texts fall back to the hash, which has a value even for an empty record.
 */
#include "core/module/IRCodeM.h"

#include "core/module/RFCodeM.h"

#include <QStringList>

namespace halvo {

namespace {

// Numbers count as true unless zero, so 2 is true. Text is compared without case or surrounding
// blanks, so " TRUE " is true but "yes" is false.
bool flagOf(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) {
        const QString t = toQ(v->get_ref<const std::string&>()).trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1");
    }
    return false;
}

}  // namespace

IRCodeM IRCodeM::fromMap(const Json& map) {
    using namespace codekeys;
    IRCodeM c;
    if (!map.is_object()) return c;
    c.id = intOf(map, "i", "id");
    c.name = textOf(map, "n", "name");
    c.device = textOf(map, "dev", "device");
    c.hash = intOf(map, "hash", "h").value_or(0);
    c.ts = intOf(map, "ts");
    c.protocol = textOf(map, "p", "protocol");
    c.decodeType = intOf(map, "pt", "decodeType");
    c.bits = intOf(map, "bits");
    c.value = textOf(map, "v", "value");
    c.address = intOf(map, "a", "address");
    c.command = intOf(map, "c", "command");
    c.rawLen = intOf(map, "rl", "rawLen");
    c.freqKHz = intOf(map, "frq", "freqKHz");
    c.rep = flagOf(map, "rep");
    c.ovf = flagOf(map, "ovf");
    c.ac = flagOf(map, "ac");
    // Unreadable timings are dropped, so the list can be shorter than the array received; an empty
    // array still sets it and is written back as [].
    if (const Json* raw = json::find(map, "raw"); raw && raw->is_array()) {
        QList<int64_t> timings;
        for (const Json& item : *raw)
            if (auto t = json::lenientInt(&item)) timings << *t;
        c.raw = timings;
    }
    return c;
}

Json IRCodeM::toMap() const {
    Json m = Json::object();
    auto putInt = [&m](const char* key, const std::optional<int64_t>& v) {
        if (v) m[key] = *v;
    };
    auto putText = [&m](const char* key, const std::optional<QString>& v) {
        if (v) m[key] = jsonText(*v);
    };
    putInt("id", id);
    putText("n", name);
    putText("dev", device);
    m["hash"] = hash;
    putInt("ts", ts);
    putText("p", protocol);
    putInt("pt", decodeType);
    putInt("bits", bits);
    putText("v", value);
    putInt("a", address);
    putInt("c", command);
    putInt("rl", rawLen);
    putInt("frq", freqKHz);
    if (rep) m["rep"] = true;
    if (ovf) m["ovf"] = true;
    if (ac) m["ac"] = true;
    if (raw) m["raw"] = Json(std::vector<int64_t>(raw->begin(), raw->end()));
    return m;
}

// 255 gives 0x000000FF. Padding to eight digits does not shorten a longer number, so -1 gives 0x
// and sixteen F.
QString IRCodeM::hashHex() const {
    // Negative hashes print as their 32-bit (or wider) two's complement, never with a sign.
    return QStringLiteral("0x") + QString::number(static_cast<quint64>(hash), 16).toUpper().rightJustified(8, u'0');
}

QString IRCodeM::displayName() const {
    using codekeys::nonBlank;
    if (auto n = nonBlank(name)) return *n;
    if (auto d = nonBlank(device)) return *d;
    if (auto p = nonBlank(protocol)) return *p;
    return hashHex();
}

QString IRCodeM::detailLine() const {
    QStringList parts;
    if (auto p = codekeys::nonBlank(protocol)) parts << *p;
    // Zero and negative counts are left out like absent ones: without a protocol, 32 bits and a
    // raw length of 0 give just "32 bits".
    if (bits.value_or(0) > 0) parts << QString::number(*bits) + QStringLiteral(" bits");
    if (rawLen.value_or(0) > 0) parts << QString::number(*rawLen) + QStringLiteral(" raw");
    return parts.isEmpty() ? hashHex() : parts.join(QStringLiteral(" - "));
}

}  // namespace halvo
