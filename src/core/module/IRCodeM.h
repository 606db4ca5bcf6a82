#pragma once
// One infrared code a module has learned or received ("NotifyIRCode", "ir.codes_get_all").
// Current firmware writes short keys, older firmware long ones; both are read.
#include "core/json/Json.h"

#include <QList>
#include <optional>

namespace halvo {

struct IRCodeM {
    std::optional<int64_t> id;      // read "i" / "id", written "id"
    std::optional<QString> name;    // "n" / "name"
    std::optional<QString> device;  // "dev" / "device"
    int64_t hash = 0;               // "hash" / "h"
    std::optional<int64_t> ts;
    std::optional<QString> protocol;    // "p" / "protocol"
    std::optional<int64_t> decodeType;  // "pt" / "decodeType"
    std::optional<int64_t> bits;
    std::optional<QString> value;    // "v" / "value"
    std::optional<int64_t> address;  // "a" / "address"
    std::optional<int64_t> command;  // "c" / "command"
    std::optional<int64_t> rawLen;   // "rl" / "rawLen"
    std::optional<int64_t> freqKHz;  // "frq" / "freqKHz"
    bool rep = false;
    bool ovf = false;
    bool ac = false;
    std::optional<QList<int64_t>> raw;

    // Never fails: unreadable values are absent, false, or 0 for the hash.
    static IRCodeM fromMap(const Json& map);
    Json toMap() const;

    QString hashHex() const;  // "0x000000FF"
    QString displayName() const;
    QString detailLine() const;

    bool operator==(const IRCodeM&) const = default;
};

}  // namespace halvo
