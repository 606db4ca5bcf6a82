#pragma once
// What the rule screens decide without widgets: the id of a new rule, the rule list's
// limit, the card summary, moving an action, the editor's save rules, and the value an
// action editor hands back.
#include "core/rules/IFTTM.h"

#include <QList>
#include <optional>

namespace halvo {

class ModuleVM;

namespace rules {

// A module keeps at most this many rules; "New" is off at this count.
inline constexpr int kMaxRules = 12;

// The first of 1..100 that no rule has, or 100 when all are taken.
int64_t firstAvailableId(const QList<IFTTM>& rules);

// Enabled when "e" is present and not 0.
bool isEnabled(const IFTTM& rule);

// A new rule: that id, enabled, no groups, no actions, no name, no repeat period.
IFTTM newRule(int64_t id);

// The first condition of the first group that has one, and how many conditions the
// groups hold together.
IfPtr firstCondition(const IFTTM& rule);
int conditionCount(const IFTTM& rule);

// Moves the item at from to to, to counted in the list before the move (a drop after the
// last item is size()). Positions outside the list change nothing.
template <class T>
void moveItem(QList<T>& items, int from, int to) {
    if (from < 0 || from >= items.size() || to < 0 || to > items.size()) return;
    if (from < to) --to;
    T item = items.takeAt(from);
    items.insert(to, std::move(item));
}

enum class RuleSaveProblem { none, noName };

// The editor's Save: a missing or empty name (not trimmed) refuses it; otherwise a repeat
// period is dropped when the module's firmware cannot repeat.
RuleSaveProblem prepareForSave(IFTTM& rule, const ModuleVM& module);

// A repeat period chosen in the sheet: whole seconds, off below one second.
void setRepeatPeriod(IFTTM& rule, std::optional<int64_t> seconds);

// What an action editor page (or the action type chooser) hands back through the
// navigator: a new action object; the rule editor puts it in the place of the one it
// opened, or appends it when that was a fresh one.
struct RuleActionResult {
    ThenPtr action;
};

// Opening an action editor: the action to edit (the editor works on its own copy).
struct RuleActionArgs {
    ThenPtr action;
};

// Opening the condition group editor, and what its Save hands back: the group's
// conditions (an empty list removes the group).
struct RuleGroupArgs {
    QList<IfPtr> conditions;
};
struct RuleGroupResult {
    QList<IfPtr> conditions;
};

}  // namespace rules
}  // namespace halvo
