/*
 * Parses JSON written in a test, aborting the run on bad text, and turns JSON back into text.
 */
#pragma once
#include "core/json/Json.h"

#include <QString>
#include <QTest>

namespace halvo::test {

inline Json J(const QString& text) {
    auto j = parseJson(text.toUtf8());
    if (!j) qFatal("bad JSON in test: %s", qPrintable(text));
    return *j;
}
inline QString dumpQ(const Json& j) { return dumpJsonQ(j); }

}  // namespace halvo::test
