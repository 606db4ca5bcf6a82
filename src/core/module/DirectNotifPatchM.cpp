/*
 * Builds the "dnotif.patch" request and checks the module's reply to it. A reply passes from its
 * "params" map through the event type to the method list, and the first breach throws, so no
 * partly read patch is returned. The checks live in dnotifcheck as small readers that hand back
 * normalised values: trimmed text and digits-only numbers.
 */
#include "core/module/DirectNotifPatchM.h"

#include "core/util/AppError.h"

#include <cmath>

namespace halvo {

namespace dnotifcheck {

void fail(const QString& message) { throw AppError(message, AppError::Kind::Format); }

static QString invalid(const char* label) { return QStringLiteral("Invalid ") + QLatin1String(label); }

const Json& strictObject(const Json* v, const char* label) {
    // The dereference below relies on fail never returning; the other readers here depend on that
    // too.
    if (!v || !v->is_object()) fail(invalid(label));
    return *v;
}

QString requiredText(const Json& map, std::string_view key, const char* label) {
    const Json* v = json::find(map, key);
    if (!v || !v->is_string()) fail(invalid(label));
    // Blanks around the text are accepted and removed, so " dcal " reads as "dcal", while text of
    // blanks alone is refused.
    const QString t = toQ(v->get_ref<const std::string&>()).trimmed();
    if (t.isEmpty()) fail(invalid(label));
    return t;
}

QString phoneNumber(const Json* v, const char* label) {
    if (!v || !v->is_string()) fail(invalid(label));
    const QString text = toQ(v->get_ref<const std::string&>());
    if (text.trimmed().isEmpty()) fail(invalid(label));
    // Separators and a leading plus are dropped: "+1 555-0100" becomes "15550100". Text without a
    // digit is refused.
    const QString digits = phone::digitsOnly(text);
    if (digits.isEmpty()) fail(invalid(label));
    return digits;
}

QString eventType(const Json& map) {
    const QString t = requiredText(map, "t", "direct notification event type");
    if (!directNotifEventTypes().contains(t)) fail(QStringLiteral("Invalid direct notification event type"));
    return t;
}

static DirectNotifMethodM method(const Json& item) {
    const Json& map = strictObject(&item, "direct notification method");
    DirectNotifMethodM m;
    const QString id = requiredText(map, "m", "direct notification method ID");
    if (id != QLatin1String("dsms") && id != QLatin1String("dcal"))
        fail(QStringLiteral("Invalid direct notification method ID"));
    m.m = id;
    const Json* u = json::find(map, "u");
    // One to eight recipients are allowed.
    if (!u || !u->is_array() || u->empty() || u->size() > 8)
        fail(QStringLiteral("Invalid direct notification recipients"));
    for (const Json& r : *u) {
        const QString p = phoneNumber(&r, "direct notification recipient");
        // Compared after reduction to digits, so "555-0100" and "5550100" count as the same
        // recipient and fail.
        if (m.u.contains(p)) fail(QStringLiteral("Duplicate direct notification recipient"));
        m.u << p;
    }
    if (auto it = map.find("du"); it != map.end()) {
        const Json& du = *it;
        // A "du" that is present must belong to "dcal" and be a whole number from 0 to 65535. 30.0
        // passes and is stored as 30; 30.5, null, or any "du" on "dsms" fails. is_number comes
        // first so that the conversions run on numbers alone.
        const bool ok = id == QLatin1String("dcal") && du.is_number() && std::isfinite(du.get<double>()) &&
                        du.get<double>() == std::trunc(du.get<double>()) && du.get<double>() >= 0 &&
                        du.get<double>() <= 65535;
        if (!ok) fail(QStringLiteral("Invalid direct notification duration"));
        m.du = static_cast<int64_t>(du.get<double>());
    }
    return m;
}

QList<DirectNotifMethodM> methodList(const Json* v, bool allowEmpty) {
    // Two is the ceiling because there are two method IDs and neither may appear twice.
    if (!v || !v->is_array() || v->size() > 2 || (!allowEmpty && v->empty()))
        fail(QStringLiteral("Invalid direct notification methods"));
    QList<DirectNotifMethodM> out;
    for (const Json& item : *v) {
        DirectNotifMethodM m = method(item);
        for (const auto& seen : out)
            if (seen.m == m.m) fail(QStringLiteral("Duplicate direct notification method"));
        out << m;
    }
    return out;
}

}  // namespace dnotifcheck

DirectNotifPatchM::DirectNotifPatchM(const QString& type, QList<DirectNotifMethodM> methods)
    : m_type(type.trimmed()), m_methods(std::move(methods)) {
    if (m_type.isEmpty()) throw AppError(QStringLiteral("Invalid argument(s) (type): must not be empty"));
}

DirectNotifPatchM DirectNotifPatchM::fromRpcResponse(const Json& reply) {
    using namespace dnotifcheck;
    const Json& params = strictObject(json::find(reply, "params"), "direct notification patch response");
    // The type comes back trimmed and from the known list, so the constructor's empty check cannot
    // fail here.
    const QString type = eventType(params);
    // An empty list is accepted, since that is how a removed rule is reported.
    return DirectNotifPatchM(type, methodList(json::find(params, "ms"), true));
}

Json DirectNotifPatchM::toRequest() const {
    Json ms = Json::array();
    for (const DirectNotifMethodM& m : m_methods) {
        auto j = m.toMap();
        // A method without an ID or a usable recipient writes nothing. Throwing stops the request
        // from going out with that method silently missing.
        if (!j) dnotifcheck::fail(QStringLiteral("Invalid direct notification method"));
        ms.push_back(std::move(*j));
    }
    Json params = Json::object();
    params["t"] = jsonText(m_type);
    params["ms"] = std::move(ms);
    Json req = Json::object();
    req["method"] = "dnotif.patch";
    req["params"] = std::move(params);
    return req;
}

}  // namespace halvo
