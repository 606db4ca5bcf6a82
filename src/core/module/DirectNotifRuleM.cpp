/*
 * Reads and writes direct-alert rules leniently: unusable parts are skipped rather than reported.
 * A rule hands its items to the method reader and writer, and a method or rule with nothing left
 * to say writes no map. Recipients are reduced to unique digit strings on both reading and
 * writing.
 */
#include "core/module/DirectNotifRuleM.h"

#include <algorithm>
#include <vector>

namespace halvo {

namespace phone {
QString digitsOnly(const QString& text) {
    QString out;
    // The range test keeps ASCII digits only; digits of other scripts are dropped, which
    // QChar::isDigit would let through.
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}
}  // namespace phone

namespace {

// Lets a recipient sent as the number 5550100 read like the string "5550100".
QString textForm(const Json& v) { return v.is_string() ? toQ(v.get_ref<const std::string&>()) : dumpJsonQ(v); }

// Digits only, empty ones dropped, first occurrence of each kept.
QStringList normalisedRecipients(const QStringList& in) {
    QStringList out;
    for (const QString& r : in) {
        const QString d = phone::digitsOnly(r);
        // Duplicates are judged after the reduction, so "12-3" and "123" leave a single "123".
        if (!d.isEmpty() && !out.contains(d)) out << d;
    }
    return out;
}

}  // namespace

DirectNotifMethodM DirectNotifMethodM::fromMap(const Json& map) {
    DirectNotifMethodM m;
    if (const Json* u = json::find(map, "u"); u && u->is_array()) {
        QStringList raw;
        for (const Json& item : *u)
            if (!item.is_null()) raw << textForm(item);
        m.u = normalisedRecipients(raw);
    }
    if (const Json* id = json::find(map, "m")) m.m = textForm(*id);
    if (const Json* du = json::find(map, "du"); du && du->is_number()) m.du = json::lenientInt(du);
    return m;
}

std::optional<Json> DirectNotifMethodM::toMap() const {
    const QString id = m.value_or(QString()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    // Normalised again because u is open to direct changes after reading.
    const QStringList recipients = normalisedRecipients(u);
    if (recipients.isEmpty()) return std::nullopt;
    Json out = Json::object();
    out["m"] = jsonText(id);
    Json list = Json::array();
    for (const QString& r : recipients) list.push_back(jsonText(r));
    out["u"] = std::move(list);
    // A duration of 0 or less, or one on a method other than "dcal", is left out.
    if (id == QLatin1String("dcal") && du.value_or(0) > 0) out["du"] = *du;
    return out;
}

DirectNotifRuleM DirectNotifRuleM::fromMap(const Json& map) {
    DirectNotifRuleM r;
    if (const Json* t = json::find(map, "t")) r.t = textForm(*t);
    if (const Json* ms = json::find(map, "ms"); ms && ms->is_array())
        for (const Json& item : *ms)
            if (item.is_object()) r.ms << DirectNotifMethodM::fromMap(item);
    return r;
}

std::optional<Json> DirectNotifRuleM::toMap() const {
    const QString type = t.value_or(QString()).trimmed();
    if (type.isEmpty()) return std::nullopt;
    Json methods = Json::array();
    for (const DirectNotifMethodM& m : ms)
        if (auto j = m.toMap()) methods.push_back(std::move(*j));
    // Also reached when the rule has methods but none of them could be written.
    if (methods.empty()) return std::nullopt;
    Json out = Json::object();
    out["t"] = jsonText(type);
    out["ms"] = std::move(methods);
    return out;
}

// Gives one text for lists that differ only in the order of methods or recipients, so two lists
// can be compared as strings. Methods that write nothing do not count.
QString canonicalDirectMethods(const QList<DirectNotifMethodM>& methods) {
    std::vector<Json> written;
    for (const DirectNotifMethodM& m : methods) {
        std::optional<Json> w = m.toMap();
        if (!w) continue;
        std::vector<std::string> u;
        for (const Json& r : (*w)["u"]) u.push_back(r.get<std::string>());
        // Sorted as text, not by value: "10" comes before "9".
        std::sort(u.begin(), u.end());
        (*w)["u"] = u;
        written.push_back(std::move(*w));
    }
    // Methods sharing an ID keep their given order, so their order still shows in the text.
    std::stable_sort(written.begin(), written.end(), [](const Json& a, const Json& b) {
        return a["m"].get<std::string>() < b["m"].get<std::string>();
    });
    return dumpJsonQ(Json(written));
}

}  // namespace halvo
