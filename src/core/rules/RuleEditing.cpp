/*
 * Works on plain IFTTM values, so the rule screens can create, summarise and check a rule without
 * widgets. prepareForSave belongs last, since it may change the rule.
 */
#include "core/rules/RuleEditing.h"

#include "core/module/ModuleVM.h"

#include <QSet>

namespace halvo::rules {

int64_t firstAvailableId(const QList<IFTTM>& rules) {
    QSet<int64_t> taken;
    for (const IFTTM& r : rules)
        if (r.id) taken.insert(*r.id);
    for (int64_t id = 1; id <= 100; ++id)
        if (!taken.contains(id)) return id;
    // This id is already in use, so callers must keep the rule count below 100.
    return 100;
}

bool isEnabled(const IFTTM& rule) { return rule.e && *rule.e != 0; }

IFTTM newRule(int64_t id) {
    IFTTM r;
    r.id = id;
    r.e = 1;
    return r;
}

IfPtr firstCondition(const IFTTM& rule) {
    for (const QList<IfPtr>& group : rule.ifs)
        for (const IfPtr& c : group)
            if (c) return c;
    return nullptr;
}

int conditionCount(const IFTTM& rule) {
    int n = 0;
    // Null entries count here, though firstCondition skips them.
    for (const QList<IfPtr>& group : rule.ifs) n += group.size();
    return n;
}

RuleSaveProblem prepareForSave(IFTTM& rule, const ModuleVM& module) {
    if (!rule.name || rule.name->isEmpty()) return RuleSaveProblem::noName;
    // Runs after the name check, so a refused save changes nothing.
    if (!module.supportsIfttRepeatPeriod()) rule.rp.reset();
    return RuleSaveProblem::none;
}

void setRepeatPeriod(IFTTM& rule, std::optional<int64_t> seconds) {
    // None keeps the present period; 0 clears it.
    if (!seconds) return;
    if (*seconds < 1)
        rule.rp.reset();
    else
        rule.rp = *seconds;
}

}  // namespace halvo::rules
