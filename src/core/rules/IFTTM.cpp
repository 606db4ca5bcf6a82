/*
 * Reads a rule from JSON, writes it in two key styles and copies it. A rule holds groups of
 * conditions in ifs and a flat list of actions in thens; reading and writing the single items is
 * left to the condition and action classes. toMap is the one place that lists the rule's fields,
 * and toMap_v0 only rewrites its result, so a new field reaches both forms from there.
 */
#include "core/rules/IFTTM.h"

#include "core/json/JsonWrite.h"
#include "core/util/AppError.h"
#include "core/util/TextForm.h"

namespace halvo {

IFTTM IFTTM::fromMap(const Json& map) {
    json::requireObject(map, "rule");
    IFTTM r;
    if (const Json* groups = json::optList(map, "ifs")) {
        for (const Json& group : *groups) {
            // A wrong shape throws and gives up the whole rule, rather than loading it with a
            // condition missing.
            if (!group.is_array())
                throw AppError(QStringLiteral("ifs: expected a list of lists"), AppError::Kind::Format);
            QList<IfPtr> conds;
            for (const Json& c : group) {
                if (!c.is_object())
                    throw AppError(QStringLiteral("ifs: expected condition maps"), AppError::Kind::Format);
                conds << IfBase::fromMap(c);
            }
            r.ifs << conds;
        }
    }
    // toMap writes the id as "i" and toMap_v0 as "id", so both keys are looked up.
    r.id = IfBase::_to_int_v0(IfBase::firstOf(map, {"i", "id"}));
    r.name = json::optText(map, "n");
    r.e = json::optInt(map, "e");
    r.rp = IfBase::_to_int_v0(IfBase::firstOf(map, {"rp", "repeatPeriod"}));
    if (const Json* list = json::optList(map, "thens")) {
        for (const Json& a : *list) {
            if (!a.is_object()) throw AppError(QStringLiteral("thens: expected action maps"), AppError::Kind::Format);
            r.thens << ThenBase::fromMap(a);
        }
    }
    return r;
}

// Both lists are written even when empty. The pointers are followed without a test, so neither
// list may hold a null one.
Json IFTTM::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    Json groups = Json::array();
    for (const auto& group : ifs) {
        Json g = Json::array();
        for (const IfPtr& c : group) g.push_back(c->toMap());
        groups.push_back(std::move(g));
    }
    m["ifs"] = std::move(groups);
    Json actions = Json::array();
    for (const ThenPtr& a : thens) actions.push_back(a->toMap());
    m["thens"] = std::move(actions);
    json::putOpt(m, "n", name);
    json::putOpt(m, "e", e);
    // A period of 0 or less is left out and so reads back as absent.
    if (rp && *rp > 0) m["rp"] = *rp;
    return m;
}

// Walks the whole value, renaming keys and dropping nulls at every depth. {"i": 3, "n": null,
// "ifs": [[{"i": 1, "i2": 0}]]} becomes {"id": 3, "ifs": [[{"id": 1, "id2": 0}]]}. The renaming
// goes by key alone, so "i" and "i2" change wherever they occur.
Json IFTTM::toLegacy(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : value.items()) {
            if (v.is_null()) continue;
            const std::string key = k == "i" ? "id" : k == "i2" ? "id2" : k;
            out[key] = toLegacy(v);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        // Dropping a null moves the later items of the array forward.
        for (const Json& v : value)
            if (!v.is_null()) out.push_back(toLegacy(v));
        return out;
    }
    return value;
}

Json IFTTM::toMap_v0() const { return toLegacy(toMap()); }

QString IFTTM::toString() const {
    QStringList groups;
    for (const auto& group : ifs) {
        QStringList conds;
        // Conditions appear as their JSON, actions through their own toString.
        for (const IfPtr& c : group) conds << dumpJsonQ(c->toMap());
        groups << u'[' + conds.join(QLatin1String(", ")) + u']';
    }
    QStringList actions;
    for (const ThenPtr& a : thens) actions << a->toString();
    return QStringLiteral("IFTTM{id: %1, name: %2, e: %3, rp: %4, ifs: [%5], thens: [%6]}")
        .arg(text::of(id), text::of(name), text::of(e), text::of(rp), groups.join(QLatin1String(", ")),
             actions.join(QLatin1String(", ")));
}

IFTTM IFTTM::deepCopy() const {
    // This copies the pointers only, so both rules share their conditions and actions until the
    // loops below put clones in place. Without them, an edit to the copy would change the
    // original.
    IFTTM c = *this;
    for (auto& group : c.ifs)
        for (IfPtr& cond : group) cond = cond->clone();
    for (ThenPtr& a : c.thens) a = a->clone();
    return c;
}

}  // namespace halvo
