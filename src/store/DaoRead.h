#pragma once
// Helpers shared by the data-access objects.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/IDb.h"

#include <QList>
#include <optional>

namespace halvo {

// The text of a map's "mid" (any kind, as text), or empty when absent or null.
QString midText(const Json& map);

namespace db {
inline FilterData midFilter(const QString& mid) {
    Json filter = Json::object();
    filter["mid"] = toStd(mid);
    return FilterData(std::move(filter));
}
}  // namespace db

// Reads every stored map of the store that matches filter with reader (returning T or
// std::optional<T>), each where it is (no copy of the maps). A map that does not read is
// logged and left out: one damaged module must not hide the others.
template <class T, class Reader>
QList<T> readEach(const IDb& db, const QString& store, const std::optional<FilterData>& filter, const QString& what,
                  Reader reader) {
    QList<T> out;
    db.queryEach(store, filter, [&](const Json& map) {
        try {
            if constexpr (std::is_same_v<std::decay_t<decltype(reader(map))>, std::optional<T>>) {
                if (auto v = reader(map)) out.append(std::move(*v));
            } else {
                out.append(reader(map));
            }
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("Stored %1 of module %2 skipped").arg(what, midText(map)), errorText(e));
        }
    });
    return out;
}

}  // namespace halvo
