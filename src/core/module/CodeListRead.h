#pragma once
// A list of stored codes as a module answers it ("rf.codes_get_all", "ir.codes_get_all"). A
// reply that is no list is an error, never an empty library; items that are no map are
// skipped, and a list longer than any module keeps is cut at that length (the rest is
// counted, so the page can say so, and logged).
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"

#include <QList>

namespace halvo {

// Far more codes than a module's library keeps; a page builds no more rows than this.
inline constexpr qsizetype kMostCodesShown = 500;

template <typename T>
struct CodeListRead {
    QList<T> codes;
    qsizetype refused = 0;  // items past kMostCodesShown
};

template <typename T>
CodeListRead<T> readCodeList(const Json& reply, const char* what) {
    if (!reply.is_array())
        throw AppError(QStringLiteral("Invalid module response"), AppError::Kind::Format);
    CodeListRead<T> out;
    for (const Json& item : reply) {
        if (!item.is_object()) continue;
        if (out.codes.size() == kMostCodesShown) {
            ++out.refused;
            continue;
        }
        out.codes << T::fromMap(item);
    }
    if (out.refused > 0)
        LogA::w(QLatin1String(what) + QStringLiteral(": %1 codes past the first %2 left out")
                                          .arg(out.refused)
                                          .arg(kMostCodesShown));
    return out;
}

}  // namespace halvo
