/*
 * Turns a JSON security entry into an SSSensor and back. Reading converts numeric codes through
 * the SSSensorCodes tables and fills gaps with defaults, some of which depend on the zone, so the
 * zone is read before the night and siren values. Writing leaves out siren and chime values equal
 * to those defaults.
 */
#include "core/security/SSSensor.h"

#include "core/log/LogA.h"
#include "core/util/TextForm.h"

namespace halvo {

namespace {

// Integer, truncated real, or text holding a whole decimal number; anything else none.
std::optional<int64_t> wholeNumber(const Json* v) {
    if (!v) return std::nullopt;
    // The number 12.7 reads as 12, while the text "12.7" yields none because toLongLong rejects
    // it. Booleans, null, arrays and objects are dumped to JSON text and fail the same parse.
    if (v->is_number()) return json::lenientInt(v);
    const QString text = v->is_string() ? toQ(v->get_ref<const std::string&>()) : dumpJsonQ(*v);
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

int64_t wholeNumberOr(const Json& map, std::string_view key, int64_t fallback) {
    return wholeNumber(json::find(map, key)).value_or(fallback);
}

template <class T>
QString textOf(const std::optional<T>& v) {
    return v ? v->toString() : QStringLiteral("null");
}

}  // namespace

QString SSSensor::fallbackName() {
    // translate() gives the English source text until a translator is installed.
    return QCoreApplication::translate("SSSensor", "Unnamed");
}

SSSensor SSSensor::fromMap(const Json& map) {
    json::requireObject(map, "security entry");
    SSSensor s;
    if (auto t = json::optInt(map, "t")) {
        // A kind that is present but unlisted throws here, whereas a missing one is logged and
        // read as RF.
        s.type = SSSensorType::fromValueOrThrow(*t);
    } else {
        LogA::w(QStringLiteral("RF security entry has no type"));
        s.type = SSSensorType::RF;
    }
    s.zone = SSSensorZone::fromValue(json::optInt(map, "z"));
    s.rid = wholeNumber(json::find(map, "rid"));
    s.code = wholeNumber(json::find(map, "c"));
    s.name = json::optText(map, "n").value_or(fallbackName());
    s.remote_action = SSRemoteAction::fromValue(json::optInt(map, "a"));
    s.night_active = s.zone == SSSensorZone::interior ? wholeNumberOr(map, "na", 0) : 0;
    const int64_t sirenDefault = s.zone ? s.zone->defaultSiren() : 1;
    // The zone's default applies when the key is missing: a panic24h entry without "si" gets 0. A
    // value that cannot be parsed gives 1, even in that zone.
    s.siren_enabled = json::has(map, "si") ? wholeNumberOr(map, "si", 1) : sirenDefault;
    s.chime_enabled = wholeNumberOr(map, "ch", 0);
    return s;
}

Json SSSensor::toMap() const {
    Json m = Json::object();
    if (rid) m["rid"] = *rid;
    if (code) m["c"] = *code;
    m["n"] = jsonText(name.value_or(QString()));
    if (zone) m["z"] = zone->value();
    if (remote_action) m["a"] = remote_action->value();
    m["t"] = type.value();
    // This test must use the same default as fromMap. A panic24h sensor with siren 1 has to write
    // "si", or the next read would turn it to 0.
    if (siren_enabled != (zone ? zone->defaultSiren() : 1)) m["si"] = siren_enabled;
    if (chime_enabled != 0) m["ch"] = chime_enabled;
    return m;
}

SSSensor SSSensor::copyWith(const Changes& c) const {
    SSSensor s = *this;
    if (c.name) s.name = c.name;
    // A new zone leaves siren_enabled and night_active as they were unless the changes give them
    // too.
    if (c.zone) s.zone = c.zone->clone();
    if (c.remote_action) s.remote_action = c.remote_action->clone();
    if (c.night_active) s.night_active = *c.night_active;
    if (c.siren_enabled) s.siren_enabled = *c.siren_enabled;
    if (c.chime_enabled) s.chime_enabled = *c.chime_enabled;
    return s;
}

QString SSSensor::toString() const {
    return QStringLiteral("SSSensor(name: ") + text::of(name) + QStringLiteral(", zone: ") + textOf(zone) +
           QStringLiteral(", type: ") + type.toString() + QStringLiteral(", remote_action: ") + textOf(remote_action) +
           QStringLiteral(", night_active: ") + QString::number(night_active) + QStringLiteral(", siren_enabled: ") +
           QString::number(siren_enabled) + QStringLiteral(", chime_enabled: ") + QString::number(chime_enabled) + u')';
}

}  // namespace halvo
