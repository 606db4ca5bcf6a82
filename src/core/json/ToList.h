#pragma once
// The shared JSON list reader of records: absent (missing or null) gives none; anything
// but a list is a format error; each item goes through fromMap (and must then be a
// string-keyed map) or is read as T; a record type T uses its own fromMap by default.
#include "core/json/Json.h"
#include "core/util/AppError.h"

#include <QList>
#include <concepts>
#include <functional>
#include <type_traits>

namespace halvo {

namespace detail {
// Records read their list items with their own fromMap unless the caller gives another reader.
template <typename T>
concept HasFromMap = requires(const Json& j) {
    { T::fromMap(j) } -> std::convertible_to<T>;
};

inline void requireMapItem(const Json& item) {
    if (!item.is_object()) throw AppError(QStringLiteral("List item is not a map"), AppError::Kind::Format);
}

template <typename T>
T listItemAs(const Json& item) {
    if constexpr (std::is_same_v<T, Json>) {
        return item;
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!item.is_string()) throw AppError(QStringLiteral("List item is not text"), AppError::Kind::Format);
        return toQ(item.get_ref<const std::string&>());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!item.is_boolean()) throw AppError(QStringLiteral("List item is not a boolean"), AppError::Kind::Format);
        return item.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!item.is_number_integer())
            throw AppError(QStringLiteral("List item is not an integer"), AppError::Kind::Format);
        return item.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!item.is_number()) throw AppError(QStringLiteral("List item is not a number"), AppError::Kind::Format);
        return item.get<T>();
    } else {
        static_assert(sizeof(T) == 0, "tolist: give a fromMap function for this item type");
    }
}
}  // namespace detail

template <typename T>
std::optional<QList<T>> tolist(const Json* value, const std::function<T(const Json&)>& fromMap = {}) {
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) throw AppError(QStringLiteral("Expected a list"), AppError::Kind::Format);
    QList<T> out;
    out.reserve(qsizetype(value->size()));
    for (const auto& item : *value) {
        if (fromMap) {
            detail::requireMapItem(item);
            out.append(fromMap(item));
        } else if constexpr (detail::HasFromMap<T>) {
            detail::requireMapItem(item);
            out.append(T::fromMap(item));
        } else {
            out.append(detail::listItemAs<T>(item));
        }
    }
    return out;
}

template <typename T>
std::optional<QList<T>> tolist(const Json& value, const std::function<T(const Json&)>& fromMap = {}) {
    return tolist<T>(&value, fromMap);
}

// The list under `key` of a record map, read as tolist reads it; a failure names the key, so a
// log line says which list of a record was malformed.
template <typename T>
std::optional<QList<T>> tolistAt(const Json& map, std::string_view key) {
    try {
        return tolist<T>(json::find(map, key));
    } catch (const AppError& e) {
        throw AppError(QLatin1String(key.data(), qsizetype(key.size())) + QLatin1String(": ") + e.message(), e.kind());
    }
}

}  // namespace halvo
