#pragma once
// Readers for the shapes that recur across records: a table code, an optional sub-record,
// and a list of plain numbers. Each keeps the strictness of the record that uses it: a value
// of the wrong kind throws AppError, a code the table lacks is simply absent.
#include "core/json/Json.h"
#include "core/util/AppError.h"

#include <QList>
#include <type_traits>

namespace halvo::json {

// A strict integer looked up in a code table (T::fromInt); absent, null or a code without a
// member gives none, any other kind throws.
template <class T>
auto optCode(const Json& map, std::string_view key) -> decltype(T::fromInt(int64_t{})) {
    const auto code = optInt(map, key);
    if (!code) return std::nullopt;
    return T::fromInt(*code);
}

// A sub-record read with T::fromMap when the key holds a map; anything else is ignored.
template <class T>
std::optional<T> optRecordIfMap(const Json& map, std::string_view key) {
    const Json* v = find(map, key);
    if (!v || !v->is_object()) return std::nullopt;
    return T::fromMap(*v);
}

enum class NullItems { Fail, Skip };

// The items of a list of numbers. An integral T takes integers only; a real T takes any
// number. Another kind (null too, unless skipped) throws "<what>: expected …".
template <class T>
QList<T> numberItems(const Json& list, std::string_view what, NullItems nulls = NullItems::Fail) {
    static_assert(std::is_arithmetic_v<T>);
    QList<T> out;
    out.reserve(qsizetype(list.size()));
    for (const Json& item : list) {
        if (item.is_null() && nulls == NullItems::Skip) continue;
        const bool ok = std::is_integral_v<T> ? item.is_number_integer() : item.is_number();
        if (!ok) {
            const QLatin1String kind(std::is_integral_v<T> ? "integers" : "numbers");
            throw AppError(QLatin1String(what.data(), qsizetype(what.size())) + QLatin1String(": expected ") + kind,
                           AppError::Kind::Format);
        }
        out << item.get<T>();
    }
    return out;
}

}  // namespace halvo::json
