/*
 * Carries a module's local configuration between JSON and a record in which an unset field means
 * "leave it alone". Reading fills the fields found and writing emits the fields set, so a partial
 * change is made by setting a few fields on a fresh record and calling toMap(). The two lists have
 * rules of their own: users without a phone digit and rules that write nothing fall out during
 * writing, and an empty result is treated differently for each list.
 */
#include "core/module/LConfigM.h"

#include "core/json/JsonWrite.h"
#include "core/util/EnumText.h"
#include "core/util/TextForm.h"

#include <tuple>

namespace halvo {

QString toString(RemoteConnection r) {
    switch (r) {
    case RemoteConnection::undefined: return enumText("RemoteConnection", "undefined");
    case RemoteConnection::disabled: return enumText("RemoteConnection", "disabled");
    case RemoteConnection::enabled: return enumText("RemoteConnection", "enabled");
    }
    return {};
}

// Both texts are cleaned here and not when read: "+12 34-5" is written as "12345", and a blank
// name is omitted.
std::optional<Json> SimUserM::toMap() const {
    const QString digits = phone::digitsOnly(ph.value_or(QString()));
    if (digits.isEmpty()) return std::nullopt;
    Json m = Json::object();
    m["ph"] = jsonText(digits);
    if (n && !n->trimmed().isEmpty()) m["n"] = jsonText(n->trimmed());
    return m;
}

// Without a name the current one is kept. To drop it, pass an empty text, which toMap() then
// leaves out.
SimUserM SimUserM::copyWith(const QString& phone, std::optional<QString> name) const {
    return SimUserM{phone, name ? name : n};
}

LConfigM LConfigM::fromMap(const Json& map) {
    json::requireObject(map, "local configuration");
    LConfigM c;
    // A missing list, or a value of another kind, leaves the field unset, while an empty array
    // sets an empty list. For "dnotifs" toMap() depends on that difference.
    if (const Json* list = json::find(map, "susers"); list && list->is_array()) {
        QList<SimUserM> users;
        for (const Json& item : *list)
            if (item.is_object()) users << SimUserM{json::optText(item, "ph"), json::optText(item, "n")};
        c.susers = users;
    }
    if (const Json* list = json::find(map, "dnotifs"); list && list->is_array()) {
        QList<DirectNotifRuleM> rules;
        for (const Json& item : *list)
            if (item.is_object()) rules << DirectNotifRuleM::fromMap(item);
        c.dnotifs = rules;
    }
    c.ssid = json::optText(map, "ssid");
    c.password = json::optText(map, "password");
    c.baseIp = json::optText(map, "baseIp");
    c.ips = json::optText(map, "ips");
    c.ipg = json::optText(map, "ipg");
    c.token = json::optText(map, "token");
    c.tokenm = json::optText(map, "tokenm");
    c.mqs = json::optText(map, "mqs");
    c.mqu = json::optText(map, "mqu");
    c.mqp = json::optText(map, "mqp");
    c.wp = json::optText(map, "wp");
    c.isAp = json::optInt(map, "isAp");
    c.msb = json::optInt(map, "msb");
    c.msi = json::optInt(map, "msi");
    c.mqe = json::optInt(map, "mqe");
    c.mqo = json::optInt(map, "mqo");
    c.nm = json::optInt(map, "nm");
    c.rt = json::optInt(map, "rt");
    // An absent "rc" matches neither number and reads as undefined, so a record read without it
    // writes "rc" as 0; a fresh record writes none.
    const auto rc = json::optInt(map, "rc");
    c.rc = rc == 1 ? RemoteConnection::disabled : rc == 2 ? RemoteConnection::enabled : RemoteConnection::undefined;
    return c;
}

Json LConfigM::toMap() const {
    using json::putOpt;
    Json m = Json::object();
    putOpt(m, "ssid", ssid);
    putOpt(m, "password", password);
    putOpt(m, "baseIp", baseIp);
    putOpt(m, "ips", ips);
    putOpt(m, "ipg", ipg);
    putOpt(m, "isAp", isAp);
    if (rc) m["rc"] = static_cast<int>(*rc);
    putOpt(m, "token", token);
    putOpt(m, "tokenm", tokenm);
    putOpt(m, "msb", msb);
    putOpt(m, "msi", msi);
    putOpt(m, "mqe", mqe);
    putOpt(m, "mqs", mqs);
    putOpt(m, "mqo", mqo);
    putOpt(m, "mqu", mqu);
    putOpt(m, "mqp", mqp);
    putOpt(m, "wp", wp);
    putOpt(m, "nm", nm);
    putOpt(m, "rt", rt);
    if (susers) {
        Json list = Json::array();
        for (const SimUserM& u : *susers)
            if (auto j = u.toMap()) list.push_back(std::move(*j));
        // No users left: leave the module's list alone rather than clearing it.
        if (!list.empty()) m["susers"] = std::move(list);
    }
    if (dnotifs) {
        // An empty rule list is written: it clears the module's rules.
        Json list = Json::array();
        // Rules that write nothing are skipped, yet the array is written even when all of them
        // were, with the same effect as an empty list.
        for (const DirectNotifRuleM& r : *dnotifs)
            if (auto j = r.toMap()) list.push_back(std::move(*j));
        m["dnotifs"] = std::move(list);
    }
    return m;
}

LConfigM LConfigM::copyWith(std::optional<QList<SimUserM>> users) const {
    LConfigM c = *this;
    if (users) c.susers = std::move(users);
    return c;
}

QString LConfigM::toString() const {
    return QStringLiteral("LConfigM(ssid: ") + text::of(ssid) + QStringLiteral(", ips: ") + text::of(ips) +
           QStringLiteral(", ipg: ") + text::of(ipg) + QStringLiteral(", isAp: ") + text::of(isAp) + u')';
}

// A new field has to be added to this tuple, or a change to it goes unnoticed. The tuple holds
// references, which works because both records outlive the call. Lists compare in order, so the
// same users in another order count as different.
bool LConfigM::operator==(const LConfigM& o) const {
    auto key = [](const LConfigM& c) {
        return std::tie(c.ssid, c.password, c.baseIp, c.ips, c.ipg, c.isAp, c.rc, c.tokenm, c.msb, c.msi, c.mqe, c.mqs,
                        c.mqo, c.mqu, c.mqp, c.nm, c.rt, c.susers, c.dnotifs);
    };
    return key(*this) == key(o);
}

}  // namespace halvo
