#include "core/support/SupportDeviceOption.h"

namespace halvo {

namespace {
// Text form of a scalar: text as is, numbers and booleans by their JSON text. Absent,
// null and containers give none.
std::optional<QString> scalarText(const Json* v) {
    if (!v) return std::nullopt;
    if (v->is_string()) return toQ(v->get_ref<const std::string&>());
    if (v->is_number() || v->is_boolean()) return toQ(dumpJson(*v));
    return std::nullopt;
}

std::optional<QString> nonBlank(const Json* v) {
    auto t = scalarText(v);
    if (!t) return std::nullopt;
    QString s = t->trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}
}  // namespace

std::optional<QString> SupportDeviceOption::displayName() const {
    if (!name) return std::nullopt;
    const QString n = name->trimmed();
    if (n.isEmpty() || n.toUpper() == mid.trimmed().toUpper()) return std::nullopt;
    return n;
}

SupportDeviceOption SupportDeviceOption::fromAccountJson(const Json& row) {
    static const Json kEmpty = Json::object();
    const Json* m = json::find(row, "module");
    const Json& module = (m && m->is_object()) ? *m : kEmpty;
    SupportDeviceOption o;
    o.mid = scalarText(json::find(module, "mid")).value_or(QString()).trimmed();
    o.name = nonBlank(json::find(row, "deviceName"));
    if (!o.name) o.name = nonBlank(json::find(module, "name"));
    o.accountDevice = true;
    return o;
}

}  // namespace halvo
