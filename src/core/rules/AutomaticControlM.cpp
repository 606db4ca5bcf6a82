/*
 * Holds one automatic control as optional fields and converts it to and from the short-keyed JSON
 * map. fromMap and toMap must use the same keys, or a field is lost between reading and writing.
 * The switching band is stored as a centre and a half width; the threshold methods derive its ends
 * and setThresholds turns two ends back into the stored pair. Equality and hash cover the same
 * fields, so a new field has to be added to both.
 */
#include "core/rules/AutomaticControlM.h"

#include "core/json/JsonRead.h"
#include "core/json/JsonWrite.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>
#include <functional>

namespace halvo {

// The code identifies a type in JSON, in comparisons and in the hash; the name serves as text
// only.
const AC_t AC_t::NA{0, "NA"};
const AC_t AC_t::BANG_BANG{1, "BANG BANG"};
const AC_t AC_t::PID{2, "PID"};

// A code other than 0, 1 or 2 gives none rather than NA, so the caller can tell an unknown type
// from a stated one.
std::optional<AC_t> AC_t::fromInt(int64_t code) {
    for (const AC_t* t : {&NA, &BANG_BANG, &PID})
        if (t->code == code) return *t;
    return std::nullopt;
}

QString AC_t::toLocalizedString() const {
    switch (code) {
    case 0: return QCoreApplication::translate("AC_t", "N/A");
    case 1: return QCoreApplication::translate("AC_t", "Bang-Bang");
    case 2: return QCoreApplication::translate("AC_t", "PID");
    }
    // Reached only for a code without a case above, so a new type shows its untranslated name
    // until it gets one.
    return QString::fromLatin1(name);
}

AutomaticControlM AutomaticControlM::fromMap(const Json& map) {
    json::requireObject(map, "automatic control");
    AutomaticControlM a;
    a.id = json::optInt(map, "i");
    a.name = json::optText(map, "n");
    a.enabled = json::optInt(map, "e");
    a.type = json::optCode<AC_t>(map, "t");
    a.i1 = json::optInt(map, "i1");
    a.i2 = json::optInt(map, "i2");
    a.oid = json::optInt(map, "io");
    a.output_inverted = json::optInt(map, "oin");
    a.setpoint = json::optReal(map, "s");
    a.hysteresis = json::optReal(map, "h");
    a.stable_time_s = json::optInt(map, "st");
    return a;
}

Json AutomaticControlM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    json::putNonEmpty(m, "n", name);
    json::putOpt(m, "e", enabled);
    // Written as the bare number; an absent type leaves the key out.
    if (type) m["t"] = type->code;
    json::putOpt(m, "i1", i1);
    json::putOpt(m, "i2", i2);
    json::putOpt(m, "io", oid);
    json::putOpt(m, "oin", output_inverted);
    json::putOptReal(m, "s", setpoint);
    json::putOptReal(m, "h", hysteresis);
    json::putOpt(m, "st", stable_time_s);
    return m;
}

// Passing no name keeps the present one, so this cannot clear a name.
AutomaticControlM AutomaticControlM::copyWith(std::optional<QString> newName) const {
    AutomaticControlM c = *this;
    if (newName) c.name = std::move(newName);
    return c;
}

// Set-point 20 with hysteresis 2 gives 18 here and 22 for the upper end.
std::optional<double> AutomaticControlM::lowerThreshold() const {
    if (!setpoint || !hysteresis) return std::nullopt;
    return *setpoint - *hysteresis;
}

std::optional<double> AutomaticControlM::upperThreshold() const {
    if (!setpoint || !hysteresis) return std::nullopt;
    return *setpoint + *hysteresis;
}

// Stores the midpoint and half the width: 18 and 22 become set-point 20 and hysteresis 2. A lower
// end above the upper one gives a negative hysteresis, and the two threshold methods still return
// the ends as given.
void AutomaticControlM::setThresholds(double lower, double upper) {
    setpoint = (lower + upper) / 2;
    hysteresis = (upper - lower) / 2;
}

bool AutomaticControlM::operator==(const AutomaticControlM& o) const {
    return id == o.id && name == o.name && enabled == o.enabled && type == o.type && i1 == o.i1 && i2 == o.i2 &&
           oid == o.oid && output_inverted == o.output_inverted && setpoint == o.setpoint &&
           hysteresis == o.hysteresis && stable_time_s == o.stable_time_s;
}

size_t AutomaticControlM::hash() const {
    auto h = [](const auto& v) -> size_t {
        using T = typename std::decay_t<decltype(v)>::value_type;
        // An absent field adds 0, which leaves the XOR below unchanged.
        if (!v) return 0;
        // The type is hashed by its code because operator== compares codes; equal controls must
        // have equal hashes.
        if constexpr (std::is_same_v<T, QString>) return qHash(*v);
        else if constexpr (std::is_same_v<T, AC_t>) return std::hash<int>{}(v->code);
        else return std::hash<T>{}(*v);
    };
    return h(id) ^ h(name) ^ h(enabled) ^ h(type) ^ h(i1) ^ h(i2) ^ h(oid) ^ h(output_inverted) ^ h(setpoint) ^
           h(hysteresis) ^ h(stable_time_s);
}

QString AutomaticControlM::toString() const {
    // The first arg call takes nine values for %1 to %9, and the second fills %10.
    return QStringLiteral(
               "AutomaticcontrolM{id: %1, name: %2, enabled: %3, type: %4, i1: %5, i2: %6, oid: %7, "
               "setpoint: %8, hysteresis: %9, stable_time_s: %10}")
        .arg(text::of(id), text::of(name), text::of(enabled),
             type ? QString::fromLatin1(type->name) : QStringLiteral("null"), text::of(i1), text::of(i2), text::of(oid),
             text::of(setpoint), text::of(hysteresis))
        .arg(text::of(stable_time_s));
}

}  // namespace halvo
