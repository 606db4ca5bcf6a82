#pragma once
// Direct alerts a module sends from its own SIM: one rule per event type, each with up to
// two methods (SMS "dsms", call "dcal") and their recipients. This is the lenient form the
// local configuration carries; the checked form of the "dnotif." replies builds on it.
#include "core/json/Json.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace halvo {

namespace phone {
// Every character but the digits 0-9 removed.
QString digitsOnly(const QString& text);
}  // namespace phone

struct DirectNotifMethodM {
    std::optional<QString> m;   // "dsms" or "dcal"
    QStringList u;              // recipients, digits only, no repeats
    std::optional<int64_t> du;  // call duration in seconds ("dcal" only)

    static DirectNotifMethodM fromMap(const Json& map);
    // Nothing when the id is blank or no recipient is left.
    std::optional<Json> toMap() const;

    bool operator==(const DirectNotifMethodM&) const = default;
};

struct DirectNotifRuleM {
    std::optional<QString> t;  // event type code
    QList<DirectNotifMethodM> ms;

    static DirectNotifRuleM fromMap(const Json& map);
    // Nothing when the event type is blank or no method writes anything.
    std::optional<Json> toMap() const;

    bool operator==(const DirectNotifRuleM&) const = default;
};

// The methods as one comparable text: each written form (methods without one skipped) with
// its recipients sorted, the forms sorted by method id. Two lists that differ only in the
// order of methods or recipients, in non-digits of a phone, or by a call duration of 0
// against none, give the same text.
QString canonicalDirectMethods(const QList<DirectNotifMethodM>& methods);

}  // namespace halvo
