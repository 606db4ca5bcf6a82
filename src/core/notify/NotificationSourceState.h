#pragma once
// Load state of one notification source (the backend's rules, the module's direct rules).
#include <QString>

namespace halvo {

enum class NotificationSourceState { loading, loaded, loadedEmpty, unreachable, unsupported, forbidden, error };

// Everything but the two loaded states, loading included.
inline bool isUnavailable(NotificationSourceState s) {
    return s != NotificationSourceState::loaded && s != NotificationSourceState::loadedEmpty;
}
QString toString(NotificationSourceState s);  // "NotificationSourceState.loaded"

}  // namespace halvo
