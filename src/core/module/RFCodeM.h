#pragma once
// One RF code stored on a module ("rfs" of the configuration, "rf.codes_get_all"). Raw codes
// must never travel through the cloud; the opaque "rid" names a code there instead.
// Current firmware writes short keys, older firmware long ones; both are read.
#include "core/json/Json.h"

#include <optional>

namespace halvo {

struct RFCodeM {
    std::optional<int64_t> code;    // "c" / "code"
    std::optional<int64_t> rid;     // "rid" / "id"
    std::optional<QString> name;    // "n" / "name"
    std::optional<QString> device;  // "dev" / "device"
    bool hidden = false;            // "rh" / "hidden", exactly 1

    // Never fails: unreadable values are absent.
    static RFCodeM fromMap(const Json& map);
    Json toMap() const;
    RFCodeM copyWith() const { return *this; }

    QString displayName() const;
    QString detailLine() const;

    bool operator==(const RFCodeM&) const = default;
};

// Readers shared by the IR and RF code records: the first of two keys that holds a value,
// and text forms of any value.
namespace codekeys {
const Json* firstOf(const Json& map, std::string_view key, std::string_view fallbackKey);
std::optional<int64_t> intOf(const Json& map, std::string_view key, std::string_view fallbackKey = {});
// The value's text form (text as it is, other values as written JSON); empty gives none.
std::optional<QString> textOf(const Json& map, std::string_view key, std::string_view fallbackKey = {});
// The trimmed text when it is not blank.
std::optional<QString> nonBlank(const std::optional<QString>& t);
}  // namespace codekeys

}  // namespace halvo
