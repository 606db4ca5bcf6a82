#pragma once
// The security system's arming state (state key "sss") and runtime state (state key "ssr").
#include "core/security/SSCodeTable.h"

namespace halvo {

enum class SSStateCode : int { undefined = 0, off = 1, away = 2, stay = 3, night = 4 };

class SSState : public SSCode<SSState, SSStateCode> {
public:
    using enum SSStateCode;
    using SSCode::SSCode;
    static constexpr const char* typeName = "SSState";
    static const QList<SSCodeRow<SSStateCode>>& rows();

    QString localizedLabel() const { return label(); }
    // Screens that hold a peer's number rather than a state show "Unknown" for the rest.
    static QString labelOf(std::optional<SSState> s) { return s.value_or(SSState(undefined)).localizedLabel(); }
};

enum class SSRuntimeStateCode : int { idle = 0, alarm = 7, trouble = 8 };

class SSRuntimeState : public SSCode<SSRuntimeState, SSRuntimeStateCode> {
public:
    using enum SSRuntimeStateCode;
    using SSCode::SSCode;
    static constexpr const char* typeName = "SSRuntimeState";
    static const QList<SSCodeRow<SSRuntimeStateCode>>& rows();

    QString localizedLabel() const { return label(); }
    // Anything that is neither alarm nor trouble shows as idle.
    static QString labelOf(std::optional<SSRuntimeState> s) {
        return s.value_or(SSRuntimeState(idle)).localizedLabel();
    }
};

}  // namespace halvo
