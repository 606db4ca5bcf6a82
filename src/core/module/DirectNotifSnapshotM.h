#pragma once
// A module's direct-alert settings as the client has checked them: its SIM users and at most
// one rule per event type. A snapshot never changes after it is built.
#include "core/module/DirectNotifPatchM.h"
#include "core/module/LConfigM.h"

namespace halvo {

class DirectNotifSnapshotM {
public:
    DirectNotifSnapshotM() = default;
    DirectNotifSnapshotM(QList<DirectNotifRuleM> rules, QList<SimUserM> simUsers)
        : m_rules(std::move(rules)), m_simUsers(std::move(simUsers)) {}

    // The checked settings of a "dnotif.get" reply; throws AppError (format) with the first
    // breach: limits of 8 users, 4 rules, 2 methods, 8 recipients, known event types and
    // methods, no repeats, every recipient a SIM user.
    static DirectNotifSnapshotM fromRpcResponse(const Json& reply);
    // The rules an older module keeps in its local configuration, unchecked.
    static DirectNotifSnapshotM fromLegacyLConfig(const LConfigM& lconfig);

    const QList<DirectNotifRuleM>& rules() const { return m_rules; }
    const QList<SimUserM>& simUsers() const { return m_simUsers; }
    bool hasRules() const { return !m_rules.isEmpty(); }
    std::optional<DirectNotifRuleM> ruleFor(const QString& eventType) const;

    // This snapshot after the module applied a patch: the event type's rule replaced (moved
    // last) or, for a patch without methods, removed.
    DirectNotifSnapshotM applied(const DirectNotifPatchM& patch) const;

private:
    QList<DirectNotifRuleM> m_rules;
    QList<SimUserM> m_simUsers;
};

}  // namespace halvo
