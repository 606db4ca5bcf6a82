#pragma once
// Shared bits of the record tests: JSON from test text, and text of a written map.
#include "core/json/Json.h"

#include <QTest>

namespace halvo::test {

inline Json jm(const char* text) {
    auto j = parseJson(std::string_view(text));
    if (!j) qFatal("test JSON does not parse: %s", text);
    return *j;
}
inline Json jm(const QString& text) { return jm(text.toUtf8().constData()); }

}  // namespace halvo::test
