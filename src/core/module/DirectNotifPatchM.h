#pragma once
// The new state of one event type's direct-alert rule ("dnotif.patch"): its methods, or
// none to remove the rule. Replies are checked strictly; any breach is a format error.
#include "core/module/DirectNotifRuleM.h"

namespace halvo {

// The event types a module can alert on directly.
inline const QStringList& directNotifEventTypes() {
    static const QStringList types{QStringLiteral("SS_TRG"), QStringLiteral("SS_ARM"), QStringLiteral("SS_DSM"),
                                   QStringLiteral("SCH_RUN")};
    return types;
}

class DirectNotifPatchM {
public:
    // Throws AppError when the trimmed type is empty.
    DirectNotifPatchM(const QString& type, QList<DirectNotifMethodM> methods);

    const QString& type() const { return m_type; }
    const QList<DirectNotifMethodM>& methods() const { return m_methods; }

    // The patch the module reports; recipients are not checked against SIM users here.
    static DirectNotifPatchM fromRpcResponse(const Json& reply);
    // {"method": "dnotif.patch", "params": {"t", "ms"}}; throws when a method writes nothing.
    Json toRequest() const;
    DirectNotifRuleM toRule() const { return DirectNotifRuleM{m_type, m_methods}; }

private:
    QString m_type;
    QList<DirectNotifMethodM> m_methods;
};

// Strict readers shared with the snapshot reader.
namespace dnotifcheck {
[[noreturn]] void fail(const QString& message);
const Json& strictObject(const Json* v, const char* label);
QString requiredText(const Json& map, std::string_view key, const char* label);
QString phoneNumber(const Json* v, const char* label);
QString eventType(const Json& map);
QList<DirectNotifMethodM> methodList(const Json* v, bool allowEmpty);
}  // namespace dnotifcheck

}  // namespace halvo
