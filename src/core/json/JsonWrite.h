#pragma once
// Small writers for record maps: "only when present" and "always, null when absent".
#include "core/json/Json.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <string_view>

namespace halvo::json {

inline Json toJsonValue(const QString& v) { return jsonText(v); }
template <class T>
Json toJsonValue(const T& v) {
    return Json(v);
}

inline Json textListJson(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& t : texts) list.push_back(jsonText(t));
    return list;
}

// Writes key only when v holds a value.
template <class T>
void putOpt(Json& map, std::string_view key, const std::optional<T>& v) {
    if (v) map[std::string(key)] = toJsonValue(*v);
}

// Writes key always; an absent value as null.
template <class T>
void putOrNull(Json& map, std::string_view key, const std::optional<T>& v) {
    map[std::string(key)] = v ? toJsonValue(*v) : Json(nullptr);
}

// Text written only when present and not empty.
inline void putNonEmpty(Json& map, std::string_view key, const std::optional<QString>& v) {
    if (v && !v->isEmpty()) map[std::string(key)] = jsonText(*v);
}

// Reals are written as reals even when integral ("30.0", never "30").
inline void putOptReal(Json& map, std::string_view key, const std::optional<double>& v) {
    if (v) map[std::string(key)] = Json(static_cast<double>(*v));
}

// A list of plain values (numbers, flags) as a JSON array.
template <class T>
Json arrayOf(const QList<T>& items) {
    Json list = Json::array();
    for (const T& item : items) list.push_back(item);
    return list;
}

// The maps of a list of records, in order.
template <class List>
Json mapList(const List& items) {
    Json list = Json::array();
    for (const auto& item : items) list.push_back(item.toMap());
    return list;
}

// Writes the list only when present; a present empty list is written as [].
template <class List>
void putOptList(Json& map, std::string_view key, const std::optional<List>& items) {
    if (items) map[std::string(key)] = mapList(*items);
}

}  // namespace halvo::json
