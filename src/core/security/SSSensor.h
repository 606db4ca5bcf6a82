#pragma once
// One entry of a module's security list ("sss" in the configuration): a wired sensor on
// one of the module's inputs, an RF sensor or an RF keyfob.
#include "core/json/Json.h"
#include "core/security/SSSensorCodes.h"

#include <optional>

namespace halvo {

struct SSSensor {
    std::optional<int64_t> rid;   // the module's opaque id; absent until the module numbers it
    std::optional<int64_t> code;  // "c": RF code, or the 0-based input index of a wired sensor
    std::optional<QString> name;  // "n"; a read always fills it
    std::optional<SSSensorZone> zone;
    std::optional<SSRemoteAction> remote_action;
    SSSensorType type = SSSensorType::RF;
    int64_t night_active = 0;  // kept for interior sensors only
    int64_t siren_enabled = 1;
    int64_t chime_enabled = 0;

    // Throws AppError when "t" is not a known kind, when "z" or "a" is not an integer or when
    // "n" is not text. Unparsable numbers elsewhere fall back quietly.
    static SSSensor fromMap(const Json& map);
    Json toMap() const;

    // Each given value replaces the entry's own; nothing given is a plain copy. rid, code and
    // type never change and name, zone and action cannot be cleared.
    struct Changes {
        std::optional<QString> name = std::nullopt;
        std::optional<SSSensorZone> zone = std::nullopt;
        std::optional<SSRemoteAction> remote_action = std::nullopt;
        std::optional<int64_t> night_active = std::nullopt;
        std::optional<int64_t> siren_enabled = std::nullopt;
        std::optional<int64_t> chime_enabled = std::nullopt;
    };
    SSSensor copyWith(const Changes& c) const;
    SSSensor copyWith() const { return *this; }

    // Debug text; the raw code and the module's id stay out of it.
    QString toString() const;

    // The name of an entry that has none, in the active language.
    static QString fallbackName();

    bool operator==(const SSSensor&) const = default;
};

}  // namespace halvo
