/*
 * Reads single fields out of a shared decoded packet and renders the packet as text. The accessors
 * go through field(), which answers nullptr for a missing packet or one that is not a map. The
 * pointers lead into the shared document, so use them only while something keeps it alive.
 */
#include "net/router/WSData.h"

namespace halvo {

namespace {
const Json* field(const std::shared_ptr<const Json>& packet, const char* key) {
    if (!packet || !packet->is_object()) return nullptr;
    return json::find(*packet, key);
}
const Json* mapField(const std::shared_ptr<const Json>& packet, const char* key) {
    const Json* v = field(packet, key);
    return v && v->is_object() ? v : nullptr;
}
QString dumpedOrNull(const Json* v) { return v ? dumpJsonQ(*v) : QStringLiteral("null"); }
}  // namespace

const Json* WSData::params() const { return field(packet, "params"); }

std::optional<QString> WSData::method() const {
    const Json* v = field(packet, "method");
    if (!v || !v->is_string()) return std::nullopt;
    return toQ(v->get<std::string>());
}

const Json* WSData::header() const { return mapField(packet, "header"); }
const Json* WSData::payload() const { return mapField(packet, "payload"); }

QString WSData::toString() const {
    // Needs both maps: a packet with a header alone prints in the params form below, which also
    // shows srcIp.
    if (header() && payload())
        return QLatin1String("WSData(header: ") + dumpedOrNull(header()) + QLatin1String(", payload: ") +
               dumpedOrNull(payload()) + u')';
    const std::optional<QString> m = method();
    return QLatin1String("WSData(params: ") + dumpedOrNull(params()) + QLatin1String(", method: ") +
           (m ? *m : QStringLiteral("null")) + QLatin1String(", srcIp: ") + srcIp + u')';
}

}  // namespace halvo
