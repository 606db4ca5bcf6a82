#pragma once
// Enumerations print as their type name, a dot and the member name ("SSState.away"), in
// logs and record text forms alike.
#include <QString>

namespace halvo {

inline QString enumText(const char* typeName, const char* memberName) {
    return QLatin1String(typeName) + u'.' + QLatin1String(memberName);
}

}  // namespace halvo
