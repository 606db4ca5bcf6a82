#pragma once
// Log set-up shared by the tests of this folder: nothing printed, an empty list, a level.
#include "core/log/LogA.h"

namespace halvo::test {

inline void quietLog(LogA::Level level = LogA::Level::Warning) {
    LogA::setPrintEnabled(false);
    LogA::clearEntries();
    LogA::configure(level);
}

// How many kept entries contain text.
inline int loggedCount(const QString& text) {
    int n = 0;
    for (const auto& e : LogA::getLogs())
        if (e.message.contains(text)) ++n;
    return n;
}

}  // namespace halvo::test
