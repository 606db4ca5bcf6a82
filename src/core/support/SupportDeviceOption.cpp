/*
 * Builds a selectable module from an account row and decides whether its name is worth showing. A
 * missing or malformed module object is tolerated and leaves an empty id, which the merge later
 * skips.
 */
#include "core/support/SupportDeviceOption.h"

namespace halvo {

namespace {
std::optional<QString> nonBlank(const Json* v) {
    auto t = json::scalarText(v);
    if (!t) return std::nullopt;
    QString s = t->trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}
}  // namespace

std::optional<QString> SupportDeviceOption::displayName() const {
    if (!name) return std::nullopt;
    const QString n = name->trimmed();
    // With the id "ab12", the name " AB12 " gives none.
    if (n.isEmpty() || n.toUpper() == mid.trimmed().toUpper()) return std::nullopt;
    return n;
}

SupportDeviceOption SupportDeviceOption::fromAccountJson(const Json& row) {
    static const Json kEmpty = Json::object();
    const Json* m = json::find(row, "module");
    const Json& module = (m && m->is_object()) ? *m : kEmpty;
    SupportDeviceOption o;
    o.mid = json::scalarText(json::find(module, "mid")).value_or(QString()).trimmed();
    o.name = nonBlank(json::find(row, "deviceName"));
    // A blank deviceName counts as missing, so the module's own name is tried next.
    if (!o.name) o.name = nonBlank(json::find(module, "name"));
    o.accountDevice = true;
    return o;
}

}  // namespace halvo
