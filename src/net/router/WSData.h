#pragma once
// One decoded inbound packet as the hub's broadcast stream hands it to screens (the RF and
// IR code screens wait for their codes there). It shares the decoded document: handing a
// packet to several listeners copies nothing.
#include "core/json/Json.h"

#include <QString>
#include <memory>

namespace halvo {

struct WSData {
    std::shared_ptr<const Json> packet;  // the whole decoded object
    QString srcIp;                       // the delivering socket's URL, query redacted

    // The packet's fields; nullptr when absent. method() is absent unless it is text.
    const Json* params() const;
    std::optional<QString> method() const;
    const Json* header() const;   // only when a map
    const Json* payload() const;  // only when a map

    QString toString() const;
};

}  // namespace halvo
