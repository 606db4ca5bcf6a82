/*
 * Builds the client's view of a module's direct alerts, either by a strict read of an RPC reply or
 * by an unchecked copy from the local configuration, and derives the next view once a patch has
 * been applied. The strict read takes the users first, because the recipients in the rules are
 * matched against the phones collected there. The snapshot is built after the last check, so a
 * refused reply leaves nothing half-filled.
 */
#include "core/module/DirectNotifSnapshotM.h"

namespace halvo {

DirectNotifSnapshotM DirectNotifSnapshotM::fromRpcResponse(const Json& reply) {
    using namespace dnotifcheck;
    const Json& params = strictObject(json::find(reply, "params"), "direct notification response");
    const Json* users = json::find(params, "susers");
    const Json* rules = json::find(params, "dnotifs");
    // Empty arrays pass but a missing one does not: a module without rules has to say so with [].
    // The pointers are dereferenced below, which relies on fail() throwing.
    if (!users || !users->is_array() || users->size() > 8 || !rules || !rules->is_array() || rules->size() > 4)
        fail(QStringLiteral("Direct notification response must contain explicit arrays"));

    QList<SimUserM> simUsers;
    QStringList phones;
    for (const Json& item : *users) {
        const Json& user = strictObject(&item, "direct notification user");
        const QString ph = phoneNumber(json::find(user, "ph"), "direct notification user phone");
        std::optional<QString> name;
        if (const Json* n = json::find(user, "n")) {
            if (!n->is_string()) fail(QStringLiteral("Invalid direct notification user name"));
            const QString t = toQ(n->get_ref<const std::string&>()).trimmed();
            if (!t.isEmpty()) name = t;
        }
        if (phones.contains(ph)) fail(QStringLiteral("Duplicate direct notification user"));
        phones << ph;
        simUsers << SimUserM{ph, name};
    }

    QList<DirectNotifRuleM> out;
    QStringList types;
    for (const Json& item : *rules) {
        const Json& rule = strictObject(&item, "direct notification rule");
        const QString type = eventType(rule);
        QList<DirectNotifMethodM> methods = methodList(json::find(rule, "ms"), false);
        if (types.contains(type)) fail(QStringLiteral("Duplicate direct notification rule"));
        types << type;
        out << DirectNotifRuleM{type, methods};
    }
    for (const DirectNotifRuleM& r : out)
        for (const DirectNotifMethodM& m : r.ms)
            for (const QString& to : m.u)
                if (!phones.contains(to)) fail(QStringLiteral("Direct notification recipient is not a SIM user"));
    return DirectNotifSnapshotM(out, simUsers);
}

// An absent list becomes an empty one, so the result cannot tell "not sent" from "none set".
DirectNotifSnapshotM DirectNotifSnapshotM::fromLegacyLConfig(const LConfigM& lconfig) {
    return DirectNotifSnapshotM(lconfig.dnotifs.value_or(QList<DirectNotifRuleM>{}),
                                lconfig.susers.value_or(QList<SimUserM>{}));
}

// Rules from the local configuration may repeat a type or lack one: the first match wins, and a
// rule without a type matches nothing.
std::optional<DirectNotifRuleM> DirectNotifSnapshotM::ruleFor(const QString& eventType) const {
    for (const DirectNotifRuleM& r : m_rules)
        if (r.t == eventType) return r;
    return std::nullopt;
}

// Rules A, B with a patch for A that has methods give B, A; without methods they give B. The SIM
// users carry over unchanged.
DirectNotifSnapshotM DirectNotifSnapshotM::applied(const DirectNotifPatchM& patch) const {
    QList<DirectNotifRuleM> rules;
    for (const DirectNotifRuleM& r : m_rules)
        if (r.t != patch.type()) rules << r;
    if (!patch.methods().isEmpty()) rules << patch.toRule();
    return DirectNotifSnapshotM(rules, m_simUsers);
}

}  // namespace halvo
