/*
 * Turns relay and input entries of a configuration into structs and back into JSON, and hashes and
 * prints them. Both fromMap methods demand an object before reading single keys, and toMap writes
 * under the same keys, with the icon reduced to its id. The qHash overloads mix the fields that
 * the defaulted == compares, so equal entries hash alike. A field added to a struct has to be
 * added to fromMap and toMap as well, or it is lost on a round trip.
 */
#include "core/module/RelayM.h"

#include "core/json/JsonWrite.h"
#include "core/module/ElementId.h"
#include "core/util/TextForm.h"

namespace halvo {

namespace {
// An absent value hashes to a fixed constant, so two entries that both lack a field still agree on
// it.
size_t h(const std::optional<int64_t>& v) { return v ? std::hash<int64_t>{}(*v) : 0x9e37; }
size_t h(const std::optional<double>& v) { return v ? std::hash<double>{}(*v) : 0x9e37; }
size_t h(const std::optional<QString>& v) { return v ? ::qHash(*v) : 0x9e37; }
}  // namespace

size_t qHash(const RelayM& r, size_t seed) {
    // The icon is hashed by address because == compares the pointer too: two entries match only
    // when they share the same icon object.
    return seed ^ h(r.name) ^ std::hash<const void*>{}(r.icon) ^ h(r.thresh) ^ h(r.hyst) ^ std::hash<int64_t>{}(r.ac) ^
           h(r.inv) ^ h(r.d) ^ h(r.offDelay);
}

size_t qHash(const InputM& in, size_t seed) {
    return seed ^ h(in.name) ^ std::hash<const void*>{}(in.icon) ^ std::hash<int64_t>{}(in.t) ^ h(in.boundOutputId) ^
           h(in.inv) ^ h(in.it);
}

static QString iconText(const CIcon* icon) { return icon ? QString::number(icon->id) : QStringLiteral("null"); }

RelayM RelayM::fromMap(const Json& map) {
    json::requireObject(map, "relay");
    RelayM r;
    r.name = json::optText(map, "n");
    r.icon = CIcon::fromMapKey(map, "ic");
    r.thresh = json::optReal(map, "thr");
    r.hyst = json::optReal(map, "hys");
    // A missing "ac" becomes 0 here and toMap writes it regardless, so {"n":"A"} comes back with
    // "ac":0 added.
    r.ac = json::optInt(map, "ac").value_or(0);
    r.inv = json::optInt(map, "inv");
    r.d = json::optInt(map, "d");
    r.offDelay = json::optInt(map, "off_delay");
    return r;
}

Json RelayM::toMap() const {
    Json m = Json::object();
    json::putOpt(m, "n", name);
    json::putOptReal(m, "thr", thresh);
    json::putOptReal(m, "hys", hyst);
    m["ac"] = ac;
    json::putOpt(m, "inv", inv);
    json::putOpt(m, "d", d);
    json::putOpt(m, "off_delay", offDelay);
    if (icon) m["ic"] = icon->id;
    return m;
}

QString RelayM::toString() const {
    return QStringLiteral("RelayM{name: %1, thresh: %2, hyst: %3, ac: %4, inverted: %5}")
        .arg(text::of(name), text::of(thresh), text::of(hyst), QString::number(ac), text::of(inv));
}

InputM InputM::fromMap(const Json& map) {
    json::requireObject(map, "input");
    InputM in;
    in.name = json::optText(map, "n");
    in.icon = CIcon::fromMapKey(map, "ic");
    in.t = json::optInt(map, "t").value_or(0);
    in.boundOutputId = optElementId(map, "o");
    in.inv = json::optInt(map, "inv");
    in.it = json::optInt(map, "it");
    return in;
}

Json InputM::toMap() const {
    Json m = Json::object();
    json::putOpt(m, "n", name);
    if (icon) m["ic"] = icon->id;
    m["t"] = t;
    json::putOpt(m, "o", boundOutputId);
    json::putOpt(m, "inv", inv);
    json::putOpt(m, "it", it);
    return m;
}

QString InputM::toString() const {
    // The many-argument form of arg fills all places in one pass, so a name containing "%2" is
    // printed as it is.
    return QStringLiteral("InputM{name: %1, icon: %2, type: %3, boundOutputId: %4, inverted: %5, inching_time_s: %6}")
        .arg(text::of(name), iconText(icon), QString::number(t), text::of(boundOutputId), text::of(inv), text::of(it));
}

}  // namespace halvo
