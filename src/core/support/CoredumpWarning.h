#pragma once
// A module's crash with a core dump, as kept in the module's entry of the stored device list.
// The client only reads it back from that list and writes it again; nothing here creates one.
#include "core/json/Json.h"
#include "core/time/Timestamp.h"

#include <QString>
#include <optional>

namespace halvo {

struct CoredumpWarning {
    Micros crashAt;  // UTC
    QString status = QStringLiteral("unknown");
    bool valid = false;
    bool hasImage = false;
    std::optional<int64_t> imageSize;  // bytes
    std::optional<QString> module;     // the code module that crashed
    std::optional<int64_t> line;

    // None for anything but a map, and for a map without a readable "crashAt": a warning
    // without its crash time does not exist. Other fields are read leniently.
    static std::optional<CoredumpWarning> fromJson(const Json& value);
    // All seven keys in their fixed order; absent fields as null.
    Json toJson() const;

    bool operator==(const CoredumpWarning&) const = default;
};

}  // namespace halvo
