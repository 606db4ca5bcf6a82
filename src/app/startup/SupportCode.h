#pragma once
// The support code the start-up shell shows for a stage. Header-only: the executable shows it
// before the client's libraries are loaded.
#include <QString>

namespace halvo::startup {

// "STARTUP-" and the stage label upper-cased, runs outside A-Z0-9 folded to one "-".
inline QString startupSupportCode(const QString& stageLabel) {
    // A plain scan, not a regular expression: the shell shows this code in its first frame,
    // and compiling a pattern there costs more than the rest of the view's set-up.
    const QString upper = stageLabel.trimmed().toUpper();
    QString code;
    code.reserve(upper.size());
    bool gap = false;
    for (const QChar c : upper) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            if (gap && !code.isEmpty()) code += u'-';
            code += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return QStringLiteral("STARTUP-") + (code.isEmpty() ? QStringLiteral("UNKNOWN") : code);
}

}  // namespace halvo::startup
