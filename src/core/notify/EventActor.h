#pragma once
// Who or what caused a module event, as the event history names it: a masked label (never
// a full phone number), the key its "User" filter groups by, and a one-line summary.
#include <QString>
#include <optional>

namespace halvo {

struct EventActor {
    std::optional<QString> kind;      // "a"
    std::optional<QString> name;      // "an"
    std::optional<QString> phone;     // "ap4"
    std::optional<QString> platform;  // "p"
    std::optional<QString> route;     // "r"
};

// "Name · •••• 1234", "•••• 1234", "Name" or empty. Only the last four digits are shown,
// and only when the phone has at least four.
QString eventActorLabel(const std::optional<QString>& name, const std::optional<QString>& phone);
// The label; else the kind (an empty kind gives the empty key); else "Unknown".
QString eventActorFilterKey(const std::optional<QString>& kind, const std::optional<QString>& name,
                            const std::optional<QString>& phone);
// One line in the current language, possibly empty.
QString eventActorSummary(const EventActor& actor);
QString eventPlatformLabel(const std::optional<QString>& platform);
QString eventRouteLabel(const std::optional<QString>& route);

}  // namespace halvo
