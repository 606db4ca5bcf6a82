/*
 * Supplies the rows from which the arming and runtime states get their names and labels. The first
 * row of each table is what row() falls back to, and labelOf shows its label for an absent state.
 */
#include "core/security/SSState.h"

namespace halvo {

const QList<SSCodeRow<SSStateCode>>& SSState::rows() {
    static const QList<SSCodeRow<SSStateCode>> t{
        {undefined, "undefined", QT_TRANSLATE_NOOP("SSState", "Unknown")},
        {off, "off", QT_TRANSLATE_NOOP("SSState", "Off")},
        {away, "away", QT_TRANSLATE_NOOP("SSState", "Away")},
        {stay, "stay", QT_TRANSLATE_NOOP("SSState", "Stay")},
        {night, "night", QT_TRANSLATE_NOOP("SSState", "Night")},
    };
    return t;
}

// The numbers have gaps: fromValue(1) gives none, and labelOf then shows the idle label.
const QList<SSCodeRow<SSRuntimeStateCode>>& SSRuntimeState::rows() {
    static const QList<SSCodeRow<SSRuntimeStateCode>> t{
        {idle, "idle", QT_TRANSLATE_NOOP("SSRuntimeState", "Idle")},
        {alarm, "alarm", QT_TRANSLATE_NOOP("SSRuntimeState", "Alarm")},
        {trouble, "trouble", QT_TRANSLATE_NOOP("SSRuntimeState", "Trouble")},
    };
    return t;
}

}  // namespace halvo
