/*
 * Names a source's load state by using the enum value as an index, so names must follow the enum's
 * order.
 */
#include "core/notify/NotificationSourceState.h"

#include "core/util/EnumText.h"

namespace halvo {

QString toString(NotificationSourceState s) {
    static const char* const names[] = {"loading",     "loaded",    "loadedEmpty", "unreachable",
                                        "unsupported", "forbidden", "error"};
    return enumText("NotificationSourceState", names[static_cast<int>(s)]);
}

}  // namespace halvo
