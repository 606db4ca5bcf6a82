#pragma once
// One stored per-module list: {"t", "_v", "_c", "mid", "items"}. "_c" is the module's
// revision counter of the list; "_v" is always written as null and never read.
#include "core/json/Json.h"
#include "core/json/JsonWrite.h"
#include "core/module/Document.h"
#include "core/util/AppError.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace halvo {

// The collection types a module keeps, with the state counter that reports each revision.
struct CollectionType {
    const char* type;
    const char* stateCounter;

    static const QList<CollectionType>& all();
    static std::optional<CollectionType> of(const QString& type);
    static bool isKnown(const QString& type) { return of(type).has_value(); }
};

namespace collection {
inline constexpr const char* Douts = "douts";
inline constexpr const char* Dins = "dins";
inline constexpr const char* Sensors = "sensors";
inline constexpr const char* Scenes = "scenes";
inline constexpr const char* Groups = "groups";
inline constexpr const char* Scheds = "scheds";
inline constexpr const char* Ifts = "ifts";
inline constexpr const char* Acs = "acs";
}  // namespace collection

template <DocumentItem T>
class Collection {
public:
    using Reader = std::function<T(const Json&)>;

    std::optional<QString> type;
    std::optional<int64_t> revision;  // "_c"
    std::optional<QString> mid;
    QList<T> items;

    // A new list for a module that has none stored yet: no revision, no items.
    static Collection empty(const QString& mid, const QString& type) {
        Collection c;
        c.mid = mid;
        c.type = type;
        return c;
    }

    // Every element of "items" must be a map and goes through the reader; the first item
    // that fails fails this document only.
    static Collection fromMap(const Json& map, const Reader& reader = &T::fromMap) {
        json::requireObject(map, "collection");
        Collection c;
        c.revision = json::optInt(map, "_c");
        c.type = json::optText(map, "t");
        c.mid = json::optText(map, "mid");
        if (const Json* list = json::optList(map, "items")) {
            c.items.reserve(static_cast<qsizetype>(list->size()));
            qsizetype index = 0;
            for (const Json& item : *list) {
                if (!item.is_object())
                    throw AppError(QStringLiteral("items[%1]: expected a map").arg(index), AppError::Kind::Format);
                try {
                    c.items.append(reader(item));
                } catch (const AppError& e) {
                    throw AppError(QStringLiteral("items[%1]: %2").arg(index).arg(e.message()), e.kind());
                } catch (const std::exception& e) {
                    throw AppError(QStringLiteral("items[%1]: %2").arg(index).arg(QString::fromUtf8(e.what())),
                                   AppError::Kind::Format);
                }
                ++index;
            }
        }
        return c;
    }

    Json toMap() const {
        Json m = Json::object();
        json::putOrNull(m, "t", type);
        m["_v"] = nullptr;
        json::putOrNull(m, "_c", revision);
        json::putOrNull(m, "mid", mid);
        m["items"] = json::mapList(items);
        return m;
    }

    int64_t cnt() const { return revision.value_or(0); }
    const T& operator[](qsizetype i) const { return items[i]; }
    T& operator[](qsizetype i) { return items[i]; }

    QString toString() const {
        QStringList parts;
        for (const T& item : items) parts << item.toString();
        return QStringLiteral("Collection{mid: %1, t: %2, _c: %3, items: [%4]}")
            .arg(mid.value_or(QStringLiteral("null")), type.value_or(QStringLiteral("null")),
                 revision ? QString::number(*revision) : QStringLiteral("null"), parts.join(QLatin1String(", ")));
    }
};

}  // namespace halvo
